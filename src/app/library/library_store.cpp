/*
 * Runs library readings on a one-thread pool and brings each outcome back to the UI thread, where
 * finish() swaps in the new catalog and items and emits the signals. load() and finish() share
 * loading_ and lastLoad_, which keep readings from overlapping or following too closely. Pictures
 * are looked up in the caches first, then through items_; thumbnails are decoded on a second pool
 * and cached back on the UI thread, so the caches need no lock.
 */
#include "app/library/library_store.h"

#include "app/common/when_finished.h"
#include "app/library/thumbnail_decoder.h"
#include "platform/library/music_folder_source.h"

#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace kelo {

namespace {

constexpr auto throttle = std::chrono::seconds(60);
// Byte budgets of the two picture caches.
constexpr qsizetype artBudget = 96LL * 1024 * 1024;
constexpr qsizetype thumbBudget = 64LL * 1024 * 1024;

// One reading's result: on success a catalog and an empty error, on failure a null catalog, which
// finish() takes as the sign of failure.
struct Outcome {
    LoadedLibrary loaded;
    QString error;
};

// Runs on the reading thread. Standard exceptions become an error text here, because one escaping
// a pool task would end the program instead of reaching finish().
Outcome readLibrary(const MusicFolderSource& source, const std::atomic<bool>* cancel) {
    const MusicFolderLocations& locations = source.locations();
    try {
        MusicFolderSource::Reading reading = source.read(cancel);
        if (!reading.library) return {{}, reading.error};
        return {buildLoadedLibrary(std::move(reading.library)), {}};
    } catch (const std::exception& error) {
        return {{},
                QStringLiteral("The music folder %1 cannot be read: %2")
                    .arg(locations.root, QString::fromUtf8(error.what()))};
    }
}

QString defaultPlaylistsDir() {
    return MusicFolderLocations::fromEnvironment().playlistsDir;
}

} // namespace

LibraryStore::LibraryStore(QObject* parent)
    : LibraryStore(MusicFolderLocations::fromEnvironment().root,
                   MusicFolderLocations::fromEnvironment().cachePath, defaultPlaylistsDir(),
                   Clock::system(), parent) {}

LibraryStore::LibraryStore(QString root, QString cachePath, Clock& clock, QObject* parent)
    : LibraryStore(std::move(root), std::move(cachePath), defaultPlaylistsDir(), clock, parent) {}

// source_ is built from root_, playlistsDir_ and cachePath_, not from the moved-out parameters, so
// those three must stay declared before it.
LibraryStore::LibraryStore(QString root, QString cachePath, QString playlistsDir, Clock& clock,
                           QObject* parent)
    : QObject(parent), root_(std::move(root)), cachePath_(std::move(cachePath)),
      playlistsDir_(std::move(playlistsDir)), clock_(clock),
      source_(std::make_shared<MusicFolderSource>(
          MusicFolderLocations{root_, playlistsDir_, cachePath_})),
      catalog_(Catalog::empty()), artCache_(artBudget), thumbCache_(thumbBudget) {
    readPool_.setObjectName(QStringLiteral("kelo.library"));
    readPool_.setMaxThreadCount(1);
    // The reading thread stays between readings, and with it its collation tables, which a new
    // thread would build again for every activation's reading.
    readPool_.setExpiryTimeout(-1);
    thumbQueue_.setObjectName(QStringLiteral("kelo.thumbs"));
}

// The reading task uses `this` to post its outcome, so it must end before the object does; the
// flag set first asks a running reading to stop early. An outcome posted but not yet delivered is
// dropped with the object.
LibraryStore::~LibraryStore() {
    cancel_->store(true);
    thumbQueue_.waitForDone();
    readPool_.waitForDone();
}

void LibraryStore::load(bool force) {
    if (loading_) return;
    // Counted from the end of the last reading: at exactly 60 seconds a reading is still refused,
    // just after that it is allowed.
    if (!force && lastLoad_ && clock_.now() - *lastLoad_ <= throttle) return;
    loading_ = true;
    emit loadingChanged();
    // Always posted, even when the reading is over before this returns: load() never finishes a
    // reading itself. The destructor waits for the task, so `this` outlives the posting.
    readPool_.start([this, source = source_, cancel = cancel_] {
        Outcome outcome = readLibrary(*source, cancel.get());
        QMetaObject::invokeMethod(
            this,
            [this, outcome = std::move(outcome)]() mutable {
                finish(std::move(outcome.loaded), std::move(outcome.error));
            },
            Qt::QueuedConnection);
    });
}

void LibraryStore::finish(LoadedLibrary loaded, QString error) {
    loading_ = false;
    // Set after a failure too, so a failed reading is throttled like a good one.
    lastLoad_ = clock_.now();
    const bool succeeded = loaded.catalog != nullptr;
    const LibraryStatus status =
        succeeded ? LibraryStatus::ready() : LibraryStatus::failed(std::move(error));
    // Compared before status_ is overwritten; two failures in a row with the same message emit no
    // statusChanged().
    const bool statusChanges = status_ != status;
    // A failure leaves the last catalog, items and library in place, so they stay usable.
    if (succeeded) {
        // The last reading's objects are let go on the reading thread: freeing thousands of
        // items and records is no work for the UI thread.
        auto last = std::make_shared<LoadedLibrary>(
            LoadedLibrary{std::move(catalog_), std::move(items_), std::move(library_)});
        readPool_.start([last = std::move(last)]() mutable { last.reset(); });
        catalog_ = std::move(loaded.catalog);
        items_ = std::move(loaded.items);
        library_ = std::move(loaded.library);
    }
    status_ = status;
    if (succeeded) emit catalogChanged();
    if (statusChanges) emit statusChanged();
    emit loadingChanged();
}

// Leaves items_ null, so artwork() and thumbnail() find nothing beyond what the caches already
// hold.
void LibraryStore::adoptCatalog(std::shared_ptr<const Catalog> catalog) {
    LoadedLibrary loaded;
    loaded.catalog = std::move(catalog);
    finish(std::move(loaded), {});
}

QString LibraryStore::thumbnailKey(const QString& id, int maxPixel) {
    return id + u'@' + QString::number(maxPixel);
}

QImage LibraryStore::artwork(const QString& id) {
    if (const QImage* cached = artCache_.object(id)) return *cached;
    if (!items_) return {};
    const auto found = items_->find(id);
    if (found == items_->end()) return {};
    QImage image = found->second->artworkImage();
    if (image.isNull()) return {};
    // The cache owns the copy and deletes it at once when it alone exceeds the budget, so the
    // local image is returned rather than the cached one.
    artCache_.insert(id, new QImage(image), image.sizeInBytes());
    return image;
}

QImage LibraryStore::cachedThumbnail(const QString& id, int maxPixel) const {
    const QImage* cached = thumbCache_.object(thumbnailKey(id, maxPixel));
    return cached ? *cached : QImage();
}

QFuture<QImage> LibraryStore::thumbnail(const QString& id, int maxPixel) {
    const QString key = thumbnailKey(id, maxPixel);
    if (const QImage* cached = thumbCache_.object(key)) return QtFuture::makeReadyFuture(*cached);
    if (!items_) return QtFuture::makeReadyFuture(QImage());
    const auto found = items_->find(id);
    if (found == items_->end()) return QtFuture::makeReadyFuture(QImage());
    // The copied pointer keeps the item alive while it is decoded, even if a new reading replaces
    // items_ meanwhile.
    MediaItemPtr item = found->second;
    return QtConcurrent::run(
               &thumbQueue_,
               [item, maxPixel] { return decodeThumbnail(item->artworkData(), maxPixel); })
        .then(this, [this, key](QImage image) {
            // Null results are not cached, so a song without artwork is tried again on the next
            // request.
            if (!image.isNull()) thumbCache_.insert(key, new QImage(image), image.sizeInBytes());
            return image;
        });
}

void LibraryStore::thumbnail(const QString& id, int maxPixel, QObject* context,
                             std::function<void(const QImage&)> done) {
    // Qt 6.4's then(context, ...) asserts when the context dies first; the watcher does not.
    whenFinished(
        thumbnail(id, maxPixel), context,
        [done = std::move(done)](std::optional<QImage> image) { done(image.value_or(QImage())); });
}

} // namespace kelo
