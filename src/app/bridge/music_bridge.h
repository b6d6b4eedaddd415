#pragma once

#include "app/bridge/music_operations.h"
#include "app/bridge/player_launcher.h"
#include "app/bridge/script_runner.h"
#include "app/common/clock.h"

#include <QObject>
#include <memory>

namespace kelo {

// The one channel to the Music application: scripts run one at a time on the serial queue of
// its ScriptRunner, and every failure comes back as a MusicError. UI thread only: results come
// back on the UI thread when the caller attaches its continuation with a context object.
class MusicBridge final : public QObject, public MusicOperations {
public:
    // The parts a bridge is made of; tests pass doubles.
    MusicBridge(ScriptRunner::CompilerFactory makeCompiler,
                std::unique_ptr<PlayerLauncher> launcher, Clock& sleeper);
    ~MusicBridge() override;

    // The process's bridge, over the script layer and the player named by KELO_PLAYER (start-up
    // then switches it to the player chosen); created on first use.
    static MusicBridge& shared();

    // Compiles (or, with `cached`, takes from the cache) and runs one script.
    QFuture<MusicResult<script::Descriptor>> run(const QString& source, bool cached);
    // Returns when the player runs and answers a trivial query; launches the default player.
    QFuture<MusicStatus> ensureRunning();

    QFuture<bool> isRunning() override;
    QFuture<MusicResult<PlaybackSnapshot>> snapshot() override;
    QFuture<std::optional<QImage>> currentArtwork() override;
    QFuture<MusicStatus> setPosition(double seconds) override;
    QFuture<MusicStatus> setVolume(qint64 level) override;
    QFuture<MusicStatus> setShuffle(bool on) override;
    QFuture<MusicStatus> play(const PlayRequest& request) override;
    QFuture<MusicStatus> tell(const QString& body) override;
    QString player() const override { return launcher_->player(); }
    void usePlayer(const QString& player) override;

    static QList<QString> queueOrder(const QList<QString>& ids, qint64 start, qint64 limit);

    static constexpr int probeAttempts = 40;
    static constexpr std::chrono::milliseconds probePause{250};

    const ScriptRunner& runner() const { return runner_; }

private:
    using StatusPromise = std::shared_ptr<QPromise<MusicStatus>>;
    void probe(StatusPromise promise, int attempt);

    ScriptRunner runner_;
    std::unique_ptr<PlayerLauncher> launcher_;
    Clock& sleeper_;
};

} // namespace kelo
