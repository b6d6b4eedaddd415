#pragma once

#include "music/media_check.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kelo {

// Works out, off the UI thread, what an OpenUri plays: the file or the playlist's entries with
// their checks (resolveMedia), and that the entry playback starts with decodes. Leading entries
// that do not decode are dropped. Requests are answered one at a time in the order they came; a
// request that a later one replaces stops early and is answered with an error. UI thread only;
// the work runs on one worker thread.
class MediaOpener : public QObject {
    Q_OBJECT
public:
    using Decoder = std::function<std::optional<MediaError>(const QString& path)>;
    using Done = std::function<void(MediaList media)>;

    MediaOpener(PlaylistReader playlists, Decoder decoder, QObject* parent = nullptr);
    ~MediaOpener() override;
    MediaOpener(const MediaOpener&) = delete;
    MediaOpener& operator=(const MediaOpener&) = delete;

    // `done` runs on the UI thread, later, unless the opener is destroyed first.
    void open(const QString& uri, Done done);

private:
    PlaylistReader readPlaylist_;
    Decoder decode_;
    std::shared_ptr<std::atomic<quint64>> latest_; // the newest request's number
    QThreadPool pool_;
};

} // namespace kelo
