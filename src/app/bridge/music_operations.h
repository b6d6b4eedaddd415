#pragma once

#include "app/bridge/music_types.h"

#include <QFuture>
#include <QImage>
#include <optional>

namespace kelo {

// The built-in player, kelo-music (org.mpris.MediaPlayer2.kelo): the default, and the only
// player started on demand.
inline constexpr const char* builtInPlayer = "kelo";
// What kelo-music calls itself (its Identity), also while it does not run.
inline constexpr const char* builtInPlayerIdentity = "Kelo Music";

// The operations of the Music bridge that the player model uses; MusicBridge implements them and
// tests substitute a recording double. Called from the UI thread. Every future completes once;
// callers take results on the UI thread with whenFinished (app/common/when_finished.h), which,
// unlike Qt 6.4's then(context, ...), is safe when the context goes first.
class MusicOperations {
public:
    virtual ~MusicOperations() = default;

    // Whether the player is running: its MPRIS bus name has an owner. Cheap, never blocks and
    // never launches it; finishes at once when the answer is known, else within a bound.
    virtual QFuture<bool> isRunning() = 0;

    virtual QFuture<MusicResult<PlaybackSnapshot>> snapshot() = 0;
    // Never fails: any failure is an absent image.
    virtual QFuture<std::optional<QImage>> currentArtwork() = 0;
    virtual QFuture<MusicStatus> setPosition(double seconds) = 0;
    virtual QFuture<MusicStatus> setVolume(qint64 level) = 0;
    virtual QFuture<MusicStatus> setShuffle(bool on) = 0;
    virtual QFuture<MusicStatus> play(const PlayRequest& request) = 0;
    // Wraps a command body in the tell block and runs it uncached.
    virtual QFuture<MusicStatus> tell(const QString& body) = 0;

    // The MPRIS2 player the operations talk to, the name after "org.mpris.MediaPlayer2.".
    virtual QString player() const = 0;
    // Talks to `player` from the next operation on; only the default player is ever launched.
    virtual void usePlayer(const QString& player) = 0;
};

} // namespace kelo
