#pragma once

#include "app/common/clock.h"
#include "app/library/library_reading.h"
#include "app/library/library_status.h"
#include "core/catalog.h"

#include <QCache>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kelo {

// The one long-lived reader of the music library: it reads the music folder in a background
// task, publishes the catalog and load status, and serves artwork and thumbnails of its songs.
// UI thread only (the reading and the decoding run on their own threads and report back here).
class MusicFolderSource;

class LibraryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<const kelo::Catalog> catalog READ catalog NOTIFY catalogChanged)
    Q_PROPERTY(kelo::LibraryStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    // The library root is $KELO_LIBRARY, else the XDG music folder; the cache is
    // $XDG_CACHE_HOME/kelo/library.sqlite; playlists are also read from
    // $XDG_DATA_HOME/kelo/playlists.
    explicit LibraryStore(QObject* parent = nullptr);
    // An empty `cachePath` reads without a cache.
    LibraryStore(QString root, QString cachePath, Clock& clock = Clock::system(),
                 QObject* parent = nullptr);
    LibraryStore(QString root, QString cachePath, QString playlistsDir, Clock& clock,
                 QObject* parent = nullptr);
    ~LibraryStore() override;

    // The catalog of the last successful reading; Catalog::empty() before the first.
    std::shared_ptr<const Catalog> catalog() const { return catalog_; }
    LibraryStatus status() const { return status_; }
    // Whether a reading is in progress.
    bool isLoading() const { return loading_; }

    // Starts a reading unless one runs, or unless `force` is false and the last reading ended 60
    // seconds ago or less.
    void load(bool force);

    // The song's full artwork, or a null image. Decodes on this thread; cached.
    QImage artwork(const QString& id);
    // The cached thumbnail of the song at `maxPixel`, or a null image; never decodes.
    QImage cachedThumbnail(const QString& id, int maxPixel) const;
    // The song's artwork with its longer side at most `maxPixel`, upright; a null image when it
    // has none. Decodes on the "kelo.thumbs" pool; the future finishes on this thread's event
    // loop after the thumbnail cache is updated.
    QFuture<QImage> thumbnail(const QString& id, int maxPixel);
    // The same, calling `done` on this thread unless `context` is gone by then.
    void thumbnail(const QString& id, int maxPixel, QObject* context,
                   std::function<void(const QImage&)> done);

    // The cache key of a thumbnail: "id@size".
    static QString thumbnailKey(const QString& id, int maxPixel);

    // Where the library lives, as given or as found at construction.
    const QString& root() const { return root_; }

    // The bytes the thumbnails in memory hold, and the most they may hold.
    qint64 thumbnailBytes() const { return thumbCache_.totalCost(); }
    qint64 thumbnailBudget() const { return thumbCache_.maxCost(); }
    // Publishes `catalog` as a finished reading's (without artwork), for benchmarks of the views
    // on libraries too large to write to disk.
    void adoptCatalog(std::shared_ptr<const Catalog> catalog);

signals:
    // A reading's outcome is wholly assigned (catalog, items, status, loading) before any of
    // these is emitted.
    void catalogChanged();
    void statusChanged();
    void loadingChanged();

private:
    // Ends a reading on the UI thread: `loaded.catalog` is null when it failed with `error`.
    void finish(LoadedLibrary loaded, QString error);

    QString root_;
    QString cachePath_;
    QString playlistsDir_;
    Clock& clock_;
    // Remembers what the last reading learnt, so that later ones only walk and stat the tree.
    std::shared_ptr<const MusicFolderSource> source_;

    std::shared_ptr<const Catalog> catalog_;
    LibraryStatus status_ = LibraryStatus::loading();
    std::shared_ptr<const LibraryItemMap> items_;
    std::shared_ptr<const MediaLibrary> library_;
    std::optional<Clock::TimePoint> lastLoad_;
    bool loading_ = false;
    // Ends a running reading early when the store goes.
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);

    QCache<QString, QImage> artCache_;
    QCache<QString, QImage> thumbCache_;
    QThreadPool readPool_;
    QThreadPool thumbQueue_;
};

} // namespace kelo
