// Timed figures of the music-folder library (scripts/bench-library.sh):
//   kelo_library_bench generate <folder> <songs> [own]   makes a library of generated, tagged
//       files: ten songs an album, ten albums an artist; with "own", every song has an album and
//       an artist of its own, all names ending in numbers
//   kelo_library_bench measure <folder> <cache> [evict]  prints the reading figures; with
//       "evict", the cold reading starts with the files' pages dropped from the page cache
#include "app/library/library_reading.h"
#include "app/library/library_store.h"
#include "platform/library/library_fixture.h"
#include "platform/library/music_folder_source.h"
#include "platform/library/playlist_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace kelo;
using Steady = std::chrono::steady_clock;

namespace {

double millisSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int generate(const QString& root, int count, bool ownAlbums) {
    const testing::AudioFormat formats[] = {testing::AudioFormat::Mp3, testing::AudioFormat::Flac,
                                            testing::AudioFormat::Ogg, testing::AudioFormat::Opus,
                                            testing::AudioFormat::M4a, testing::AudioFormat::Wav};
    const QByteArray cover = testing::makeJpeg(300, 300, Qt::darkRed, Qt::darkBlue);
    std::vector<int> indexes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        indexes[std::size_t(i)] = i;
    std::vector<QString> paths(static_cast<std::size_t>(count));
    std::atomic<int> failures = 0;
    QtConcurrent::blockingMap(indexes, [&](int i) {
        const int artist = ownAlbums ? i : i / 100, album = ownAlbums ? 0 : i / 10 % 10;
        const int track = ownAlbums ? 1 : i % 10 + 1;
        const testing::AudioFormat format = formats[i % 6];
        const QString path = QStringLiteral("%1/Artist %2/Album %3/%4 Song %5.%6")
                                 .arg(root)
                                 .arg(artist)
                                 .arg(album)
                                 .arg(track, 2, 10, QLatin1Char('0'))
                                 .arg(i)
                                 .arg(testing::suffixOf(format));
        testing::TagValues tags;
        tags.title = QStringLiteral("Song %1").arg(i);
        tags.artist = QStringLiteral("Artist %1").arg(artist);
        tags.album = QStringLiteral("Album %1 of %2").arg(album).arg(artist);
        tags.genre = QStringLiteral("Genre %1").arg(i % 17);
        tags.track = QStringLiteral("%1/10").arg(track);
        tags.disc = QStringLiteral("1/1");
        if (track == 1) tags.frontCover = cover;
        if (!testing::makeAudio(path, format) || !testing::writeTags(path, tags)) ++failures;
        paths[std::size_t(i)] = path;
    });
    for (int list = 0; list < 20; ++list) {
        QStringList entries;
        for (int i = list; i < count; i += count / 100 + 1)
            entries << paths[std::size_t(i)];
        PlaylistFile::write(QStringLiteral("%1/Playlists/Mix %2.m3u8").arg(root).arg(list),
                            entries);
    }
    std::printf("generated %d songs in %s (%d failures)\n", count, qPrintable(root), int(failures));
    return failures == 0 ? 0 : 1;
}

// Asks the kernel to drop the cached pages of every file under `root` (ours, just generated), so
// the cold reading reads from the disk.
void evictFromPageCache(const QString& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root.toStdString(), error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        if (!it->is_regular_file(error)) continue;
        const int fd = open(it->path().c_str(), O_RDONLY);
        if (fd < 0) continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// The yardstick: a plain recursive walk that stats every file.
std::size_t plainWalk(const QString& root) {
    namespace fs = std::filesystem;
    std::size_t files = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(
             root.toStdString(), fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        const fs::file_status status = it->status(error);
        if (fs::is_regular_file(status)) {
            (void)it->file_size(error);
            (void)it->last_write_time(error);
            ++files;
        }
    }
    return files;
}

int measure(const QString& root, const QString& cache, bool evict) {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(cache + QLatin1String(suffix));
    const MusicFolderSource source({root, QString(), cache});
    if (evict) evictFromPageCache(root);

    auto start = Steady::now();
    MusicFolderSource::Reading cold = source.read();
    const double coldRead = millisSince(start);
    if (!cold.library) {
        std::fprintf(stderr, "reading failed: %s\n", qPrintable(cold.error));
        return 1;
    }
    start = Steady::now();
    const LoadedLibrary coldLoaded = buildLoadedLibrary(cold.library);
    const double coldCatalog = millisSince(start);
    const std::size_t songs = coldLoaded.catalog->libraryTracks().size();

    plainWalk(root); // the same page cache for every warm figure
    std::vector<double> walks, warmReads, warmCatalogs;
    int warmParsed = 0;
    for (int run = 0; run < 7; ++run) {
        start = Steady::now();
        plainWalk(root);
        walks.push_back(millisSince(start));
        start = Steady::now();
        MusicFolderSource::Reading warm = source.read();
        warmReads.push_back(millisSince(start));
        warmParsed += warm.stats.parsed;
        start = Steady::now();
        const LoadedLibrary loaded = buildLoadedLibrary(warm.library);
        warmCatalogs.push_back(millisSince(start));
    }

    // From the end of a background reading to the catalog published on the UI thread, through
    // the same hand-over as LibraryStore (a QFuture continuation on the UI thread's context).
    std::vector<double> handovers;
    {
        QThreadPool pool;
        QObject context;
        for (int run = 0; run < 7; ++run) {
            Steady::time_point finished;
            bool published = false;
            std::shared_ptr<const Catalog> publishedCatalog;
            QtConcurrent::run(&pool, [&] {
                LoadedLibrary loaded = buildLoadedLibrary(source.read().library);
                finished = Steady::now();
                return loaded;
            }).then(&context, [&](LoadedLibrary loaded) {
                publishedCatalog = std::move(loaded.catalog);
                handovers.push_back(millisSince(finished));
                published = true;
            });
            while (!published)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    // The real store, warm: load(force) to the published catalog. Its first reading reads the
    // cache file; the later ones are the in-process re-reads.
    double firstStoreLoad = 0;
    std::vector<double> storeLoads;
    {
        LibraryStore store(root, cache, QString(), kelo::Clock::system());
        for (int run = 0; run < 8; ++run) {
            start = Steady::now();
            store.load(true);
            while (store.isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            const double took = millisSince(start);
            if (!store.status().isReady()) {
                std::fprintf(stderr, "store reading failed: %s\n",
                             qPrintable(store.status().message()));
                return 1;
            }
            if (run == 0)
                firstStoreLoad = took;
            else
                storeLoads.push_back(took);
        }
    }

    // The catalog build alone, from the reading's records.
    std::vector<double> catalogBuilds;
    {
        const LoadedLibrary loaded = buildLoadedLibrary(source.read().library);
        std::vector<Track> tracks;
        for (const auto& [id, track] : loaded.catalog->tracksByID())
            tracks.push_back(*track);
        const std::vector<PlaylistInfo> playlists = loaded.catalog->playlists();
        for (int run = 0; run < 9; ++run) {
            std::vector<Track> t = tracks;
            std::vector<PlaylistInfo> p = playlists;
            start = Steady::now();
            const Catalog catalog(std::move(t), std::move(p));
            catalogBuilds.push_back(millisSince(start));
        }
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double walk = median(walks), warmRead = median(warmReads),
                 warmCatalog = median(warmCatalogs);
    std::printf("library: %zu songs, %d files parsed cold on %d threads\n", songs,
                cold.stats.parsed, QThreadPool::globalInstance()->maxThreadCount());
    std::printf("cold reading (file contents evicted from the page cache): %.0f ms (%.0f songs/s); "
                "with catalog %.0f ms (%.0f songs/s)\n",
                coldRead, songs / (coldRead / 1000.0), coldRead + coldCatalog,
                songs / ((coldRead + coldCatalog) / 1000.0));
    std::printf("bare walk (stat of every file): %.1f ms (median of 7)\n", walk);
    std::printf("warm reading: %.1f ms = %.2f x bare walk (files parsed: %d); records and "
                "catalog %.1f ms; with catalog %.1f ms = %.2f x bare walk\n",
                warmRead, warmRead / walk, warmParsed, warmCatalog, warmRead + warmCatalog,
                (warmRead + warmCatalog) / walk);
    std::printf("finished reading to published catalog: %.3f ms (median of 7)\n",
                median(handovers));
    const double reRead = median(storeLoads);
    std::printf("LibraryStore first load(true) of the process (cache file) to published catalog: "
                "%.1f ms\n",
                firstStoreLoad);
    std::printf("in-process warm re-read, load(true) to published catalog: %.1f ms (median of 7) "
                "= %.2f x bare walk %.1f ms; catalog build %.1f ms (median of 9)\n",
                reRead, reRead / walk, walk, median(catalogBuilds));
    std::printf("peak memory (max RSS): %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool extra = args.size() == 5;
    if ((args.size() == 4 || extra) && args[1] == QLatin1String("generate") &&
        (!extra || args[4] == QLatin1String("own")))
        return generate(QDir(args[2]).absolutePath(), args[3].toInt(), extra);
    if ((args.size() == 4 || extra) && args[1] == QLatin1String("measure") &&
        (!extra || args[4] == QLatin1String("evict")))
        return measure(QDir(args[2]).absolutePath(), args[3], extra);
    std::fprintf(stderr,
                 "usage: %s generate <folder> <songs> [own] | measure <folder> <cache> [evict]\n",
                 argv[0]);
    return 2;
}
