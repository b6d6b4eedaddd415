/*
 * Turns player operations into scripts and their outcomes into futures. Each script goes through
 * run, on the serial runner; tell wraps a command body first, while the queries parse the
 * descriptor that comes back. Only play goes through ensureRunning, which launches the player if
 * needed and probes until it answers; the other operations send their script at once and report
 * failure if nobody is there. The runner and the launcher must name the same player, so usePlayer
 * changes both.
 */
#include "app/bridge/music_bridge.h"

#include "app/bridge/music_scripts.h"
#include "app/bridge/script_results.h"
#include "app/common/when_finished.h"

#include <QFuture>
#include <QPromise>
#include <cmath>

namespace kelo {

namespace {

using DescriptorResult = MusicResult<script::Descriptor>;

MusicStatus statusOf(const DescriptorResult& result) {
    if (result.ok()) return Done{};
    return result.error();
}

void finish(QPromise<MusicStatus>& promise, MusicStatus status) {
    promise.addResult(std::move(status));
    promise.finish();
}

} // namespace

MusicBridge::MusicBridge(ScriptRunner::CompilerFactory makeCompiler,
                         std::unique_ptr<PlayerLauncher> launcher, Clock& sleeper)
    : runner_(std::move(makeCompiler)), launcher_(std::move(launcher)), sleeper_(sleeper) {}

MusicBridge::~MusicBridge() = default;

QFuture<DescriptorResult> MusicBridge::run(const QString& source, bool cached) {
    return runner_.run(source, cached).then(this, [this](DescriptorResult result) {
        // -600 is the AppleScript code for an application that isn't running, so the launcher must
        // not go on trusting an earlier answer. The error still reaches the caller unchanged.
        if (!result.ok() && result.error().code == -600) launcher_->forget();
        return result;
    });
}

void MusicBridge::usePlayer(const QString& player) {
    if (player == launcher_->player()) return;
    runner_.usePlayer(player);
    launcher_->usePlayer(player);
}

QFuture<bool> MusicBridge::isRunning() {
    return launcher_->isRunning();
}

QFuture<MusicStatus> MusicBridge::tell(const QString& body) {
    return run(music_scripts::tellSource(body), false).then(statusOf);
}

QFuture<MusicStatus> MusicBridge::ensureRunning() {
    // QPromise can only be moved, so a shared pointer lets each callback of the chain hold it
    // until one of them finishes it.
    auto promise = std::make_shared<QPromise<MusicStatus>>();
    QFuture<MusicStatus> future = promise->future();
    promise->start();
    whenFinished(launcher_->isRunning(), this, [this, promise](const std::optional<bool>& running) {
        // An absent answer counts as not running and leads to a launch.
        if (!running.value_or(false)) {
            if (auto error = launcher_->launch()) {
                // Set here too, so the mark does not depend on which launcher made the error.
                error->launchFailure = true;
                return finish(*promise, *error);
            }
        }
        // A started process may not answer scripts yet, and an owned bus name does not prove that
        // it does, so both paths probe.
        probe(promise, 1);
    });
    return future;
}

void MusicBridge::probe(StatusPromise promise, int attempt) {
    run(music_scripts::probe(), false)
        .then(this, [this, promise, attempt](const DescriptorResult& result) {
            if (result.ok()) return finish(*promise, Done{});
            // The limit is tested after the pause, so a silent player costs 40 pauses of 250 ms,
            // 10 seconds, plus the time of the 40 scripts.
            sleeper_.after(probePause, this, [this, promise, attempt] {
                // Cancelling the future stops the retries here, with no result added.
                if (promise->isCanceled()) return promise->finish();
                if (attempt >= probeAttempts)
                    return finish(*promise, MusicError{-1, QStringLiteral("Music didn't respond")});
                probe(promise, attempt + 1);
            });
        });
}

QFuture<MusicResult<PlaybackSnapshot>> MusicBridge::snapshot() {
    return run(music_scripts::stateQuery(), true)
        .then([](const DescriptorResult& result) -> MusicResult<PlaybackSnapshot> {
            if (!result.ok()) return result.error();
            return script_results::readSnapshot(result.value());
        });
}

QFuture<std::optional<QImage>> MusicBridge::currentArtwork() {
    return run(music_scripts::artworkQuery(), false)
        .then([](const DescriptorResult& result) -> std::optional<QImage> {
            if (!result.ok()) return std::nullopt;
            return script_results::decodeArtwork(result.value().data());
        });
}

QFuture<MusicStatus> MusicBridge::setPosition(double seconds) {
    // Beyond this llround has no answer; no track is that long.
    constexpr double longest = 9e12;
    // NaN and the infinities fail the first test; exactly 9e12 still passes. A refused position
    // sends no script.
    if (!std::isfinite(seconds) || std::abs(seconds) > longest)
        return QtFuture::makeReadyFuture(
            MusicStatus(MusicError{-1, QStringLiteral("Position out of range")}));
    return tell(music_scripts::setPositionBody(seconds));
}

QFuture<MusicStatus> MusicBridge::setVolume(qint64 level) {
    return tell(music_scripts::setVolumeBody(level));
}

QFuture<MusicStatus> MusicBridge::setShuffle(bool on) {
    return tell(music_scripts::setShuffleBody(on));
}

QFuture<MusicStatus> MusicBridge::play(const PlayRequest& request) {
    auto promise = std::make_shared<QPromise<MusicStatus>>();
    QFuture<MusicStatus> future = promise->future();
    promise->start();
    // Built before the wait, because the request is a reference that may be gone when the player
    // answers.
    const QString body = music_scripts::playBody(request);
    ensureRunning().then(this, [this, promise, body](const MusicStatus& running) {
        // If the player could not be started or stayed silent, that error is the outcome and the
        // body is never sent.
        if (!running.ok()) return finish(*promise, running);
        tell(body).then(this, [promise](const MusicStatus& told) { finish(*promise, told); });
    });
    return future;
}

QList<QString> MusicBridge::queueOrder(const QList<QString>& ids, qint64 start, qint64 limit) {
    return music_scripts::queueOrder(ids, start, limit);
}

} // namespace kelo
