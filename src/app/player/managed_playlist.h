#pragma once

#include "app/bridge/music_types.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelo {

// The bookkeeping of a user playlist started in the middle, which the player model steps through
// itself one track at a time. A plain value; thread-safe to share while no one writes it.
struct ManagedPlaylist {
    QString id;
    QList<QString> ids; // the playlist's track ids in playlist order
    qint64 index = 1;   // 1-based position in `ids` of the track that should be playing
    bool seenPlaying = false;

    // What a snapshot asks of the follower.
    enum class Verdict { keep, end, stepForward };

    // The record a play request starts: a playlist started at its second entry or later; none
    // for every other request, and none when the position lies outside the playlist.
    static std::optional<ManagedPlaylist> forRequest(const PlayRequest& request);

    // Folds one polled snapshot in: marks the expected track as seen playing, or says that
    // the following ends (another track took over) or moves on (the expected one played out).
    Verdict follow(const PlaybackSnapshot& snapshot);

    // The request that plays the entry at `position`.
    PlayRequest requestAt(qint64 position) const;

    bool operator==(const ManagedPlaylist&) const = default;
};

} // namespace kelo
