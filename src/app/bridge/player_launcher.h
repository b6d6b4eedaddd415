#pragma once

#include "app/bridge/music_operations.h"
#include "app/bridge/music_types.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace kelo {

// Whether the MPRIS2 player runs, and starting it. UI thread only.
class PlayerLauncher {
public:
    virtual ~PlayerLauncher() = default;
    // Whether the player's bus name has an owner. Never blocks: finishes at once when the answer
    // is known, else within a bounded wait (false when none came).
    virtual QFuture<bool> isRunning() = 0;
    // Starts the player without waiting for it; the error (a launch failure) when it cannot be
    // started.
    virtual std::optional<MusicError> launch() = 0;
    // Told that a call found no owner of the player's name: a known answer is asked again.
    virtual void forget() {}
    // The player it looks after, the name after "org.mpris.MediaPlayer2.".
    virtual QString player() const = 0;
    // Looks after `player` from now on; what was known of the last one is forgotten, and a wait
    // for an answer is answered for the new one.
    virtual void usePlayer(const QString& player) = 0;
};

// The player named by KELO_PLAYER on the session bus. Only the default player, kelo-music, is
// launched; it is started detached and has no window. Whether it runs is followed by a watcher
// of its bus name, so asking costs no bus call; the first answer comes from one asynchronous
// NameHasOwner. UI thread only.
class MprisPlayerLauncher final : public QObject, public PlayerLauncher {
public:
    explicit MprisPlayerLauncher(QString player);
    ~MprisPlayerLauncher() override;

    QFuture<bool> isRunning() override;
    std::optional<MusicError> launch() override;
    // The watcher's news of a vanished player can come after a call has already failed for it.
    void forget() override { running_.reset(); }
    QString player() const override { return player_; }
    void usePlayer(const QString& player) override;

    // $KELO_MUSIC_BIN, else kelo-music next to the running program, else kelo-music on PATH;
    // "" when none is an executable file.
    static QString findMusicProgram();

    static constexpr auto defaultPlayer = builtInPlayer;
    // The longest an unanswered isRunning() waits before it says false.
    static constexpr int answerLimitMs = 2000;

private:
    void ask();
    void answer(bool running);

    QString player_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    std::optional<bool> running_;
    bool asking_ = false;
    // Counts the players looked after, so that an answer about an earlier one is dropped.
    int generation_ = 0;
    // What unanswered isRunning() calls wait for.
    std::shared_ptr<QPromise<bool>> waiting_;
};

} // namespace kelo
