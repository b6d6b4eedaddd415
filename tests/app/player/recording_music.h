#pragma once

#include "app/bridge/music_operations.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

namespace kelo::testing {

// A music bridge that records every operation as a line of text ("tell next track",
// "volume 60", "play playlist P 3/5", ...) and answers from what the test set. With `deferred`
// set, answers wait until the test calls resolveNext(), in call order.
class RecordingMusic final : public MusicOperations {
public:
    bool running = true;
    bool deferred = false;
    QString playerName = QStringLiteral("kelo");
    QStringList calls;
    // The next snapshot answers; when empty, `snapshotResult` answers.
    std::deque<MusicResult<PlaybackSnapshot>> snapshots;
    MusicResult<PlaybackSnapshot> snapshotResult{PlaybackSnapshot{}};
    MusicStatus status{Done{}};
    std::optional<QImage> artwork;

    QFuture<bool> isRunning() override { return QtFuture::makeReadyFuture(running); }

    QFuture<MusicResult<PlaybackSnapshot>> snapshot() override {
        calls << QStringLiteral("snapshot");
        MusicResult<PlaybackSnapshot> answer = snapshotResult;
        if (!snapshots.empty()) {
            answer = snapshots.front();
            snapshots.pop_front();
        }
        return answerWith(answer);
    }
    QFuture<std::optional<QImage>> currentArtwork() override {
        calls << QStringLiteral("artwork");
        return answerWith(artwork);
    }
    QFuture<MusicStatus> setPosition(double seconds) override {
        return command(QStringLiteral("position %1").arg(seconds));
    }
    QFuture<MusicStatus> setVolume(qint64 level) override {
        return command(QStringLiteral("volume %1").arg(level));
    }
    QFuture<MusicStatus> setShuffle(bool on) override {
        return command(QStringLiteral("shuffle %1").arg(on ? "true" : "false"));
    }
    QFuture<MusicStatus> play(const PlayRequest& request) override {
        return command(QStringLiteral("play ") + describe(request));
    }
    QFuture<MusicStatus> tell(const QString& body) override {
        return command(QStringLiteral("tell ") + body);
    }
    QString player() const override { return playerName; }
    void usePlayer(const QString& player) override {
        calls << QStringLiteral("use ") + player;
        playerName = player;
    }

    // Answers the oldest open call, or the one at `position` among the open calls.
    void resolveNext(std::size_t position = 0) {
        auto resolve = std::move(pending_.at(position));
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(position));
        resolve();
    }
    // Drops the oldest open call unanswered: its future is cancelled.
    void cancelNext() { pending_.pop_front(); }
    std::size_t pendingCount() const { return pending_.size(); }

    static QString describe(const PlayRequest& request) {
        if (auto* t = std::get_if<PlayRequest::LibraryTrack>(&request.kind))
            return QStringLiteral("track ") + t->id;
        if (auto* p = std::get_if<PlayRequest::Playlist>(&request.kind))
            return QStringLiteral("playlist %1 %2/%3")
                .arg(p->id)
                .arg(p->index)
                .arg(p->trackIDs.size());
        if (auto* q = std::get_if<PlayRequest::Queue>(&request.kind))
            return QStringLiteral("queue %1 from %2").arg(q->ids.join(',')).arg(q->start);
        return QStringLiteral("shuffle all");
    }

private:
    QFuture<MusicStatus> command(const QString& line) {
        calls << line;
        return answerWith(status);
    }

    template <class T> QFuture<T> answerWith(T value) {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        auto finish = [promise, value] {
            promise->addResult(value);
            promise->finish();
        };
        if (deferred)
            pending_.push_back(finish);
        else
            finish();
        return promise->future();
    }

    std::deque<std::function<void()>> pending_;
};

} // namespace kelo::testing
