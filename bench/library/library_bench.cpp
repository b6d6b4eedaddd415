// Timed figures of the music-folder library (scripts/bench-library.sh):
//   kelo_library_bench generate <folder> <songs> [own]   makes a library of generated, tagged
//       files: ten songs an album, ten albums an artist; with "own", every song has an album and
//       an artist of its own, all names ending in numbers
//   kelo_library_bench measure <folder> <cache> [evict]  prints the reading figures; with
//       "evict", the cold reading starts with the files' pages dropped from the page cache
//   kelo_library_bench warm <folder> <cache> [runs]      prints the warm figures alone, quickly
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
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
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

// load(true) and the event loop until the reading is published. The loop sleeps while it waits
// (processEvents with a time limit would spin, taking a core from the reading).
void loadAndWait(LibraryStore& store) {
    store.load(true);
    while (store.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The lean yardstick, as find(1) walks: one stat of every entry, relative to its open folder.
std::size_t leanWalk(int folder) {
    DIR* dir = fdopendir(folder);
    if (!dir) {
        close(folder);
        return 0;
    }
    std::size_t files = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode)) ++files;
        if (S_ISDIR(st.st_mode))
            files += leanWalk(openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    closedir(dir);
    return files;
}

std::size_t leanWalk(const QString& root) {
    return leanWalk(open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

double cpuMillis() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// Wall and CPU times of repeated runs of one piece of work.
struct Timings {
    std::vector<double> wall, cpu;

    template <typename F> auto time(F&& work) {
        const double cpuBefore = cpuMillis();
        const auto start = Steady::now();
        auto result = work();
        wall.push_back(millisSince(start));
        cpu.push_back(cpuMillis() - cpuBefore);
        return result;
    }
    double medianWall() const { return median(wall); }
    double medianCpu() const { return median(cpu); }
};

// The warm figures, each the median of `runs` interleaved runs: the two yardstick walks, the real
// store's in-process re-read (load(true) to the published catalog) and the catalog build, with
// the process's CPU time beside the wall time (which a busy machine stretches more). The store's
// first reading reads the cache file, cold when there is none.
// The catalog build alone, `runs` times over the songs of one reading of `root`, for profiling.
int measureCatalog(const QString& root, const QString& cache, int runs) {
    LibraryStore store(root, cache, QString(), kelo::Clock::system());
    loadAndWait(store);
    if (!store.status().isReady()) {
        std::fprintf(stderr, "store reading failed: %s\n", qPrintable(store.status().message()));
        return 1;
    }
    std::vector<Track> tracks;
    for (const auto& [id, track] : store.catalog()->tracksByID())
        tracks.push_back(*track);
    const std::vector<PlaylistInfo> playlists = store.catalog()->playlists();
    Timings build;
    for (int run = 0; run < runs; ++run) {
        std::vector<Track> t = tracks;
        std::vector<PlaylistInfo> p = playlists;
        build.time([&] { return std::make_unique<const Catalog>(std::move(t), std::move(p)); });
    }
    std::printf("catalog build of %zu songs, median of %d runs: %.2f ms wall, %.2f ms CPU\n",
                tracks.size(), runs, build.medianWall(), build.medianCpu());
    return 0;
}

int measureWarm(const QString& root, const QString& cache, int runs) {
    LibraryStore store(root, cache, QString(), kelo::Clock::system());
    const auto load = [&] {
        loadAndWait(store);
        return store.status().isReady();
    };
    Timings first, lean, bare, reRead, build;
    if (!first.time(load)) {
        std::fprintf(stderr, "store reading failed: %s\n", qPrintable(store.status().message()));
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        lean.time([&] { return leanWalk(root); });
        bare.time([&] { return plainWalk(root); });
        if (!reRead.time(load)) return 1;
    }
    std::vector<Track> tracks;
    for (const auto& [id, track] : store.catalog()->tracksByID())
        tracks.push_back(*track);
    const std::vector<PlaylistInfo> playlists = store.catalog()->playlists();
    for (int run = 0; run < runs; ++run) {
        std::vector<Track> t = tracks;
        std::vector<PlaylistInfo> p = playlists;
        build.time([&] { return std::make_unique<const Catalog>(std::move(t), std::move(p)); });
    }
    const auto row = [](const char* what, const Timings& t) {
        std::printf("  %-44s %8.1f ms wall %8.1f ms CPU\n", what, t.medianWall(), t.medianCpu());
    };
    std::printf("warm figures, %zu songs, medians of %d runs:\n", tracks.size(), runs);
    row("lean walk (one fstatat an entry, as find)", lean);
    row("bare walk (std::filesystem, 3 stats a file)", bare);
    row("in-process re-read (load to published)", reRead);
    row("catalog build", build);
    std::printf("  re-read = %.2f x lean walk, %.2f x bare walk (wall); %.2f x, %.2f x (CPU)\n",
                reRead.medianWall() / lean.medianWall(), reRead.medianWall() / bare.medianWall(),
                reRead.medianCpu() / lean.medianCpu(), reRead.medianCpu() / bare.medianCpu());
    std::printf("  first load of the process (cache file) %.1f ms\n", first.wall.front());
    return 0;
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
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double walk = median(walks), warmRead = median(warmReads),
                 warmCatalog = median(warmCatalogs);
    std::printf("library: %zu songs, %d files parsed cold on %d threads\n", songs,
                cold.stats.parsed, QThread::idealThreadCount());
    std::printf("cold reading (file contents evicted from the page cache): %.0f ms (%.0f songs/s); "
                "with catalog %.0f ms (%.0f songs/s)\n",
                coldRead, songs / (coldRead / 1000.0), coldRead + coldCatalog,
                songs / ((coldRead + coldCatalog) / 1000.0));
    std::printf("bare walk (std::filesystem, three stats a file): %.1f ms (median of 7)\n", walk);
    std::printf("warm reading: %.1f ms = %.2f x bare walk (files parsed: %d); records and "
                "catalog %.1f ms; with catalog %.1f ms = %.2f x bare walk\n",
                warmRead, warmRead / walk, warmParsed, warmCatalog, warmRead + warmCatalog,
                (warmRead + warmCatalog) / walk);
    std::printf("finished reading to published catalog: %.3f ms (median of 7)\n",
                median(handovers));
    // The real store and the catalog build alone; the store's first reading reads the cache file.
    if (const int failed = measureWarm(root, cache, 15)) return failed;
    getrusage(RUSAGE_SELF, &usage);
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
    if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("warm"))
        return measureWarm(QDir(args[2]).absolutePath(), args[3],
                           args.size() == 5 ? std::max(1, args[4].toInt()) : 15);
    if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("catalog"))
        return measureCatalog(QDir(args[2]).absolutePath(), args[3],
                              args.size() == 5 ? std::max(1, args[4].toInt()) : 15);
    std::fprintf(stderr,
                 "usage: %s generate <folder> <songs> [own] | measure <folder> <cache> [evict] | "
                 "warm <folder> <cache> [runs] | catalog <folder> <cache> [runs]\n",
                 argv[0]);
    return 2;
}
