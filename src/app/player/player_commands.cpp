/*
 * Carries out playback commands through music_ and polls once an ordinary command has finished.
 * Volume and seek take another path: they update the model at once, store the newest value as
 * pending and let a 90 ms timer send it, so a burst of changes becomes one request. While managed_
 * holds a playlist, stepping forward or back plays its entries by position instead of sending
 * track commands, and snapshots advance it through followManagedPlaylist().
 */
#include "app/common/when_finished.h"
#include "app/player/player_model.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kelo {
namespace {

constexpr double restartThreshold = 3.0; // seconds played before "previous" restarts instead
constexpr auto holdWindow = std::chrono::milliseconds(1200);
constexpr auto flushDelay = std::chrono::milliseconds(90);

} // namespace

void PlayerModel::send(QFuture<MusicStatus> operation) {
    whenFinished(std::move(operation), this, [this](const std::optional<MusicStatus>& status) {
        if (status && !status->ok()) noteFailure(status->error());
        poll();
    });
}

void PlayerModel::playPause() {
    if (state_ == PlaybackState::playing || state_ == PlaybackState::paused) {
        const auto now = clock_.now();
        const double p = position(now);
        setState(state_ == PlaybackState::playing ? PlaybackState::paused : PlaybackState::playing);
        setBase(p, now);
        send(music_.tell(QStringLiteral("playpause")));
        return;
    }
    play(PlayRequest::shuffleAll());
}

void PlayerModel::next() {
    if (managed_) {
        stepManaged(+1);
        return;
    }
    send(music_.tell(QStringLiteral("next track")));
}

void PlayerModel::previous() {
    const auto now = clock_.now();
    if (position(now) > restartThreshold) {
        emit changed();
        setBase(0, now);
        send(music_.tell(QStringLiteral("back track")));
    } else if (managed_) {
        stepManaged(-1);
    } else {
        send(music_.tell(QStringLiteral("previous track")));
    }
}

void PlayerModel::adjustVolume(int delta) {
    // The sum is taken in 64 bits so a huge delta cannot overflow before clamping; 95 plus 10
    // gives 100.
    setVolume(static_cast<int>(std::clamp<qint64>(qint64(volume_) + delta, 0, 100)));
    holdUntil_ = clock_.now() + holdWindow;
    pendingVolume_ = volume_;
    if (!flushing_) flushLater();
}

void PlayerModel::seek(double delta) {
    if (!track_ || !(track_->duration > 0) || std::isnan(delta)) return;
    const auto now = clock_.now();
    // Stops one second before the end: in a 200 second track at 195, a delta of 10 gives 199, and
    // -300 gives 0.
    const double target =
        std::min(std::max(track_->duration - 1, 0.0), std::max(position(now) + delta, 0.0));
    emit changed();
    setBase(target, now);
    holdUntil_ = now + holdWindow;
    pendingPosition_ = target;
    if (!flushing_) flushLater();
}

void PlayerModel::flushLater() {
    flushing_ = true;
    clock_.after(flushDelay, this, [this] {
        // Cleared before sending, so a change made while the request is under way can start its
        // own timer.
        flushing_ = false;
        if (!pendingVolume_) {
            flushPendingPosition();
            return;
        }
        // Taken out before sending, so a newer level set meanwhile stays pending. The position
        // goes out after this request has finished, whatever its result.
        const int level = *std::exchange(pendingVolume_, std::nullopt);
        whenFinished(music_.setVolume(level), this,
                     [this](const std::optional<MusicStatus>&) { flushPendingPosition(); });
    });
}

void PlayerModel::flushPendingPosition() {
    auto again = [this] {
        // Picks up changes that arrived during the requests, unless a timer is already running for
        // them.
        if ((pendingVolume_ || pendingPosition_) && !flushing_) flushLater();
    };
    if (!pendingPosition_) {
        again();
        return;
    }
    const double target = *std::exchange(pendingPosition_, std::nullopt);
    whenFinished(music_.setPosition(target), this,
                 [again](const std::optional<MusicStatus>&) { again(); });
}

void PlayerModel::setShuffle(bool on) {
    setShuffleValue(on);
    send(music_.setShuffle(on));
}

void PlayerModel::setRepeat(RepeatMode mode) {
    setRepeatValue(mode);
    send(music_.tell(QStringLiteral("set song repeat to ") + rawValue(mode)));
}

void PlayerModel::play(const PlayRequest& request) {
    // A request that yields no record also ends the following of an earlier playlist.
    managed_ = ManagedPlaylist::forRequest(request);
    whenFinished(music_.play(request), this, [this](const std::optional<MusicStatus>& status) {
        if (status && status->ok())
            setLastError(std::nullopt);
        else if (status)
            noteFailure(status->error());
        poll();
    });
}

void PlayerModel::followManagedPlaylist(const PlaybackSnapshot& snapshot) {
    if (!managed_) return;
    switch (managed_->follow(snapshot)) {
    case ManagedPlaylist::Verdict::keep:
        break;
    case ManagedPlaylist::Verdict::end:
        managed_.reset();
        break;
    case ManagedPlaylist::Verdict::stepForward:
        stepManaged(+1);
        break;
    }
}

void PlayerModel::stepManaged(qint64 delta) {
    if (!managed_) return;
    const qint64 n = managed_->index + delta;
    if (n >= 1 && n <= managed_->ids.size()) {
        managed_->index = n;
        // The next snapshots may still show the track being left; with the flag cleared, follow()
        // does not take it for another track taking over.
        managed_->seenPlaying = false;
        send(music_.play(managed_->requestAt(n)));
    } else if (delta >= 1) {
        // Past the last entry the following ends and no command is sent; stepping back from the
        // first entry changes nothing.
        managed_.reset();
    }
}

} // namespace kelo
