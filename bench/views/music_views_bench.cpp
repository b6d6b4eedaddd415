// Timed figures of the music pages on the software renderer, at two pixels per point (and, for
// open, at one as well, or at --scale=N alone); CPU is the process's, every thread's:
//   kelo_views_bench open [SONGS...] time to open the songs pivot and the album grid at 10,000
//                                    and 100,000 songs (or SONGS), and the CPU of every frame of
//                                    a fling down the songs list with where the GUI thread's went
//   kelo_views_bench generate DIR N  writes a library of N albums with covers into DIR
//   kelo_views_bench thumbs DIR      scrolls the album grid of DIR end to end and prints the
//                                    thumbnail memory against the store's budget
#include "app/controller/kelo_controller.h"
#include "app/feedback/navigation_feedback.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/painting/art_square.h"
#include "app/views/window/device_scene.h"
#include "app/bridge/music_bridge.h"
#include "core/synthetic_library.h"
#include "platform/defaults/defaults_store.h"
#include "platform/library/library_fixture.h"
#include "pixel_scales.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <unistd.h>
#include <functional>

Q_IMPORT_QML_PLUGIN(KeloPlugin)

namespace kelo {
namespace {

class NoFeedback final : public NavigationFeedback {
public:
    void click() override {}
    void tick() override {}
};

// Milliseconds of CPU this thread used: the software renderer draws on it, so the phases of a
// frame are read on this clock.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Milliseconds of CPU every thread of the process used: work handed to another thread is still
// the frame's, and none of the time spent waiting for a core on a busy machine counts.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name)) return found;
    return nullptr;
}

// Where a frame's CPU went, in milliseconds: the change before it (a list moving its rows),
// animations and polish, the scene graph's sync, the painting, and the rest (the swap, events).
struct Phases {
    double change = 0;
    double polish = 0;
    double sync = 0;
    double render = 0;
    double rest = 0;
    int frame = 0; // which frame of a run
};

// The device's screen host in a window of the screen's size, over `library`.
struct Bench {
    explicit Bench(LibraryStore& library)
        : library(library), store(QDir(dir.path()).filePath("defaults.json")), settings(store),
          player([](const QString&) { return QImage(); }, MusicBridge::shared(), Clock::system()),
          controller(library, player, settings, feedback), scene(controller, true) {
        controller.setLocked(false);
        window.resize(272, 480);
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        // The frame's phases on this thread's CPU clock: animations and polish (where a list
        // makes and lays out its rows) end at beforeSynchronizing, the scene graph's update of the
        // items ends at beforeRendering, the software renderer's painting at afterRendering.
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window,
                         [this] { marks.synchronizing = threadCpuMs(); }, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::beforeRendering, &window,
                         [this] { marks.rendering = threadCpuMs(); }, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterRendering, &window,
                         [this] { marks.rendered = threadCpuMs(); }, Qt::DirectConnection);
        host = scene.create(QStringLiteral("ScreenHost"), window.contentItem());
        host->setSize(QSizeF(272, 480));
        window.show();
        nextFrame();
    }

    // Milliseconds until the next frame is on screen after `change`, which runs first as part of
    // the frame (as a flick's animation step does); `cpu` gets the process's CPU meanwhile. The
    // thread sleeps while it waits, so the CPU is the frame's own work.
    double nextFrame(double* cpu = nullptr, const std::function<void()>& change = {}) {
        QElapsedTimer timer;
        timer.start();
        const double startCpu = threadCpuMs();
        const double startProcessCpu = processCpuMs();
        const int seen = frames;
        if (change) change();
        const double changed = threadCpuMs();
        window.update();
        wait(10000, &window);
        if (frames == seen) std::fprintf(stderr, "no frame within 10 s\n");
        const double end = threadCpuMs();
        if (cpu) *cpu = processCpuMs() - startProcessCpu;
        last = {changed - startCpu, marks.synchronizing - changed, marks.rendering - marks.synchronizing,
                marks.rendered - marks.rendering, end - marks.rendered};
        return double(timer.nsecsElapsed()) / 1e6;
    }
    // Runs the event loop for `ms`, or until `swapping` shows a frame if it is given. A real loop, as
    // the application's, so that objects deleted later (a list's discarded rows, finished
    // requests) are deleted; the thread sleeps while nothing happens.
    static void wait(int ms, const QQuickWindow* swapping = nullptr) {
        QEventLoop loop;
        if (swapping) QObject::connect(swapping, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        // A timer of this scope, gone with it: a single-shot one per frame would linger until it
        // fired, and thousands of them slow every timer of the thread.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(ms);
        loop.exec();
    }
    // Milliseconds from asking for `page` to its first frame, with its content made. The page
    // left for home is gone first: while it slides away it would still follow the pivot asked
    // for, and fill a page nobody sees.
    double open(MusicTab tab, const QString& content, double* cpu = nullptr) {
        controller.home();
        settle();
        QElapsedTimer timer;
        timer.start();
        const double startCpu = processCpuMs();
        controller.setMusicTab(tab);
        controller.push(Screen::music());
        nextFrame();
        while (!findIn(window.contentItem(), content) && timer.elapsed() < 10000)
            nextFrame();
        const double took = double(timer.nsecsElapsed()) / 1e6;
        if (cpu) *cpu = processCpuMs() - startCpu;
        settle();
        return took;
    }
    // The page transition ends and the page before is gone.
    void settle() {
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < 600)
            nextFrame();
    }
    QQuickItem* find(const QString& name) { return findIn(window.contentItem(), name); }

    LibraryStore& library;
    QTemporaryDir dir;
    DefaultsStore store;
    AppSettings settings;
    NoFeedback feedback;
    PlayerModel player;
    KeloController controller;
    DeviceScene scene;
    QQuickWindow window;
    QQuickItem* host = nullptr;
    int frames = 0;
    struct {
        double synchronizing = 0;
        double rendering = 0;
        double rendered = 0;
    } marks;
    Phases last;
};

struct Fling {
    std::vector<Phases> worstPhases; // the five costliest frames, costliest first
    int frames = 0;
    double medianCpu = 0;  // of each frame's least CPU over the passes
    double worstCpu = 0;   // the same
    double rawWorstCpu = 0; // the costliest frame of any pass
    double rawWorst = 0;   // the longest frame of any pass, waits for a core included
    Phases rawWorstPhases;  // where the costliest frame of any pass went
    int rawWorstPass = 0;
};

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Scrolls `list` from top to bottom by `step` points a frame, `passes` times, and times every
// frame. The passes show the same rows in the same frames, so a frame's least CPU over them is its
// own cost, which other programs on a busy machine (sharing the core's caches and its time) can
// only inflate; the worst of any pass is printed beside it.
Fling fling(Bench& bench, QQuickItem* list, double step, double limit, int passes) {
    const double end = std::min(limit, list->property("contentHeight").toDouble() - list->height());
    std::vector<double> least;
    std::vector<Phases> phases;
    Fling result;
    for (int pass = 0; pass < passes; ++pass) {
        list->setProperty("contentY", 0);
        bench.nextFrame();
        std::size_t frame = 0;
        for (double y = 0; y <= end; y += step, ++frame) {
            double cpu = 0;
            const double took = bench.nextFrame(&cpu, [&] { list->setProperty("contentY", y); });
            result.rawWorst = std::max(result.rawWorst, took);
            if (cpu > result.rawWorstCpu) {
                result.rawWorstCpu = cpu;
                result.rawWorstPhases = bench.last;
                result.rawWorstPhases.frame = static_cast<int>(frame);
                result.rawWorstPass = pass;
            }
            if (frame == least.size()) {
                least.push_back(cpu);
                phases.push_back(bench.last);
                phases.back().frame = static_cast<int>(frame);
            } else if (cpu < least[frame]) {
                least[frame] = cpu;
                phases[frame] = bench.last;
                phases[frame].frame = static_cast<int>(frame);
            }
        }
    }
    if (least.empty()) return result;
    std::vector<std::size_t> order(least.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto shown = std::min<std::ptrdiff_t>(5, std::ssize(order));
    std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                      [&](std::size_t a, std::size_t b) { return least[a] > least[b]; });
    for (std::ptrdiff_t i = 0; i < shown; ++i)
        result.worstPhases.push_back(phases[order[static_cast<std::size_t>(i)]]);
    result.frames = static_cast<int>(least.size());
    result.worstCpu = least[order.front()];
    result.medianCpu = median(least);
    return result;
}

// The least and the median of `runs` values of `measure`.
struct Spread {
    double least = 0;
    double median = 0;
};
Spread spread(int runs, const std::function<double()>& measure) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(measure());
    return {*std::min_element(values.begin(), values.end()), median(values)};
}

int open(const std::vector<int>& sizes, bool flings) {
    for (int songs : sizes) {
        bench::SyntheticLibrary made(songs);
        QTemporaryDir empty;
        LibraryStore library(empty.path(), QString(), empty.path(), Clock::system());
        library.adoptCatalog(std::make_shared<const Catalog>(made.tracks, made.playlists));
        Bench bench(library);
        // The first opening also loads the page types; the figures are of a second one.
        bench.open(MusicTab::songs, QStringLiteral("song0"));
        bench.open(MusicTab::albums, QStringLiteral("album0"));
        // Each opening's CPU the least of five (what the machine's other programs can only
        // inflate), its median beside it.
        const auto opening = [&](MusicTab tab, const QString& content) {
            double clock = 1e9;
            const Spread cpu = spread(5, [&] {
                double used = 0;
                clock = std::min(clock, bench.open(tab, content, &used));
                return used;
            });
            return std::pair(clock, cpu);
        };
        const auto [songsPivot, songsCpu] = opening(MusicTab::songs, QStringLiteral("song0"));
        const auto [grid, gridCpu] = opening(MusicTab::albums, QStringLiteral("album0"));
        std::printf("%6d songs, %5zu albums: songs pivot opens in %.1f ms CPU (least of 5; median "
                    "%.1f; at least %.1f ms on the clock), album grid in %.1f ms CPU (median %.1f; "
                    "at least %.1f ms on the clock)\n",
                    songs, bench.controller.albums().size(), songsCpu.least, songsCpu.median,
                    songsPivot, gridCpu.least, gridCpu.median, grid);
        std::fflush(stdout);
        if (!flings) continue;
        bench.open(MusicTab::songs, QStringLiteral("song0"));
        QQuickItem* list = bench.find(QStringLiteral("songRows"));
        // 2 pixels per point; 40 points a frame is a fast fling (2400 points a second at 60 Hz).
        const int passes = 3;
        const Fling result = fling(bench, list, 40, songs > 10000 ? 440000 : 1e12, passes);
        std::printf("%6d songs: fling of %d frames down the songs list, %d passes: CPU per frame (its "
                    "least of the passes) median %.2f ms, worst %.2f ms; worst of any pass %.2f ms "
                    "CPU, %.2f ms on the clock\n",
                    songs, result.frames, passes, result.medianCpu, result.worstCpu,
                    result.rawWorstCpu, result.rawWorst);
        const Phases& raw = result.rawWorstPhases;
        std::printf("        costliest of any pass: frame %d of pass %d: move %.2f, polish %.2f, sync %.2f, "
                    "paint %.2f, rest %.2f ms\n",
                    raw.frame, result.rawWorstPass + 1, raw.change, raw.polish, raw.sync, raw.render, raw.rest);
        for (const Phases& p : result.worstPhases)
            std::printf("        costly frame %d: move %.2f, polish %.2f, sync %.2f, paint %.2f, rest %.2f ms\n",
                        p.frame, p.change, p.polish, p.sync, p.render, p.rest);
        std::fflush(stdout);
    }
    return 0;
}

int generate(const QString& folder, int albums) {
    const QByteArray cover = testing::makeJpeg(600, 600, QColor(200, 60, 40), QColor(40, 60, 200));
    for (int i = 0; i < albums; ++i) {
        const QString path = QStringLiteral("%1/Artist %2/Album %3/01.flac").arg(folder).arg(i % 40).arg(i);
        testing::TagValues tags;
        tags.title = QStringLiteral("Song %1").arg(i);
        tags.artist = QStringLiteral("Artist %1").arg(i % 40);
        tags.album = QStringLiteral("Album %1").arg(i);
        if (!qEnvironmentVariableIsSet("NOCOVER")) tags.frontCover = cover;
        if (!testing::makeAudio(path, testing::AudioFormat::Flac) || !testing::writeTags(path, tags)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// Bytes of the thumbnails alive: the store's cache, and the pictures that the grid's cells (on
// screen, cached or waiting for reuse) still hold after the cache dropped them.
qint64 liveThumbnailBytes(Bench& bench) {
    qint64 bytes = bench.library.thumbnailBytes();
    QSet<qint64> counted;
    std::vector<const ArtSquare*> arts;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (const auto* art = qobject_cast<const ArtSquare*>(item)) arts.push_back(art);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(bench.window.contentItem());
    if (qEnvironmentVariableIsSet("DEBUGARTS")) std::printf("%zu art squares\n", arts.size());
    for (const ArtSquare* art : arts) {
        const QImage held = art->picture();
        if (held.isNull() || counted.contains(held.cacheKey())) continue;
        counted.insert(held.cacheKey());
        if (bench.library.cachedThumbnail(art->trackId(), art->maxPixel()).cacheKey() != held.cacheKey())
            bytes += held.sizeInBytes();
    }
    return bytes;
}

// Resident memory once malloc has handed its free pages back, so that only live memory counts.
double residentMiB() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576 : 0;
}

int thumbs(const QString& folder) {
    QTemporaryDir other;
    LibraryStore library(folder, QString(), other.path(), Clock::system());
    library.load(true);
    while (!library.status().isReady() && !library.status().isFailed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Bench bench(library);
    bench.open(MusicTab::albums, QStringLiteral("album0"));
    QQuickItem* grid = bench.find(QStringLiteral("albumCells"));
    const double residentBefore = residentMiB();
    qint64 peak = 0;
    const double end = grid->property("contentHeight").toDouble() - grid->height();
    for (double y = 0; y <= end + 40; y += 40) {
        grid->setProperty("contentY", std::min(y, end));
        // A few frames at each place, for the thumbnails of the cells shown to arrive.
        for (int i = 0; i < 6; ++i)
            bench.nextFrame();
        peak = std::max(peak, liveThumbnailBytes(bench));
    }
    Bench::wait(1000);
    std::printf("%zu albums scrolled end to end: the store caches %.1f MiB of thumbnails; with those "
                "the cells still hold, %.1f MiB alive (peak %.1f MiB); budget %.1f MiB; the process "
                "grew from %.0f to %.0f MiB resident\n",
                bench.controller.albums().size(), double(library.thumbnailBytes()) / 1048576,
                double(liveThumbnailBytes(bench)) / 1048576, double(peak) / 1048576,
                double(library.thumbnailBudget()) / 1048576, residentBefore, residentMiB());
    return 0;
}

} // namespace
} // namespace kelo

int main(int argc, char** argv) {
    const auto run = [](int count, char** arguments) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A frame asked for is drawn at once rather than after the platform's 5 ms idle pause, so
        // a fling of ten thousand frames takes seconds.
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QGuiApplication app(count, arguments);
        const QString mode = count > 1 ? QString::fromLocal8Bit(arguments[1]) : QString();
        if (mode == QStringLiteral("open") || mode == QStringLiteral("openings")) {
            std::vector<int> sizes;
            for (int i = 2; i < count; ++i)
                sizes.push_back(QString::fromLocal8Bit(arguments[i]).toInt());
            if (sizes.empty()) sizes = {10000, 100000};
            return kelo::open(sizes, mode == QStringLiteral("open"));
        }
        if (mode == QStringLiteral("generate") && count > 3)
            return kelo::generate(QString::fromLocal8Bit(arguments[2]),
                                  QString::fromLocal8Bit(arguments[3]).toInt());
        if (mode == QStringLiteral("thumbs") && count > 2)
            return kelo::thumbs(QString::fromLocal8Bit(arguments[2]));
        std::fprintf(stderr, "usage: kelo_views_bench open|openings [SONGS...] [--scale=N] | "
                             "generate DIR ALBUMS | thumbs DIR\n");
        return 2;
    };
    if (argc > 1 && (std::strcmp(argv[1], "open") == 0 || std::strcmp(argv[1], "openings") == 0))
        return kelo::bench::atEachScale(argc, argv, run);
    qputenv("QT_SCALE_FACTOR", "2");
    return run(argc, argv);
}
