/*
 * Runs each request as a task on a one-thread pool and posts the answer back to the object's own
 * thread. A shared counter holds the newest request's number; a task whose number no longer
 * matches it stops between files and answers with an error.
 */
#include "music/media_opener.h"

#include <limits>

namespace kelo {

namespace {

// The entries from the first one that decodes on; the first entry's refusal when none does.
MediaList fromFirstDecodable(MediaList media, const MediaOpener::Decoder& decode,
                             const std::function<bool()>& replaced) {
    // With entries a, b, c, d where a and b fail and c decodes, the result is c, d; d is not
    // tried.
    std::optional<MediaError> refusal;
    for (auto entry = media.paths.begin(); entry != media.paths.end() && !replaced(); ++entry) {
        auto error = decode(*entry);
        if (!error) {
            media.paths.erase(media.paths.begin(), entry);
            return media;
        }
        if (!refusal) refusal = std::move(error);
    }
    return {{}, refusal};
}

MediaError replacedBy(const QString& uri) {
    return {QStringLiteral("org.freedesktop.DBus.Error.Failed"),
            QStringLiteral("OpenUri of %1 was replaced by a later one").arg(uri)};
}

} // namespace

MediaOpener::MediaOpener(PlaylistReader playlists, Decoder decoder, QObject* parent)
    : QObject(parent), readPlaylist_(std::move(playlists)), decode_(std::move(decoder)),
      latest_(std::make_shared<std::atomic<quint64>>(0)) {
    pool_.setMaxThreadCount(1);
    pool_.setObjectName(QStringLiteral("kelo-music.open"));
}

MediaOpener::~MediaOpener() {
    // The order matters: no task has this number, so the running one stops early, then queued ones
    // are dropped, and the wait is left with one task at most.
    latest_->store(std::numeric_limits<quint64>::max());
    pool_.clear();
    pool_.waitForDone();
}

void MediaOpener::open(const QString& uri, Done done) {
    // The first request is 1; a second one stores 2, and the first then sees 2 != 1.
    const quint64 number = latest_->fetch_add(1) + 1;
    pool_.start([this, uri, number, latest = latest_, done = std::move(done)]() mutable {
        const auto replaced = [&] { return latest->load() != number; };
        MediaList media = resolveMedia(uri, readPlaylist_, replaced);
        if (!media.error && decode_)
            media = fromFirstDecodable(std::move(media), decode_, replaced);
        // A list cut short by `replaced` looks like a complete one, so it is swapped for the error
        // here.
        if (replaced()) media = {{}, replacedBy(uri)};
        // The destructor waits for this task, so `this` is alive; the call is dropped if it goes.
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done), media = std::move(media)]() mutable {
                done(std::move(media));
            },
            Qt::QueuedConnection);
    });
}

} // namespace kelo
