// Timed figures of the music pages on the software renderer at two pixels per point:
//   kelo_views_bench open            time to open the songs pivot and the album grid at 10,000
//                                    and 100,000 songs, and the worst frame of a fling down the
//                                    songs list
//   kelo_views_bench generate DIR N  writes a library of N albums with covers into DIR
//   kelo_views_bench thumbs DIR      scrolls the album grid of DIR end to end and prints the
//                                    thumbnail memory against the store's budget
#include "app/controller/kelo_controller.h"
#include "app/feedback/navigation_feedback.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/device_scene.h"
#include "app/bridge/music_bridge.h"
#include "core/synthetic_library.h"
#include "platform/defaults/defaults_store.h"
#include "platform/library/library_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(KeloPlugin)

namespace kelo {
namespace {

class NoFeedback final : public NavigationFeedback {
public:
    void click() override {}
    void tick() override {}
};

// Milliseconds of CPU this thread used: the software renderer draws on it, so this is a frame's
// cost without the time spent waiting for a core on a busy machine.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name)) return found;
    return nullptr;
}

// The device's screen host in a window of the screen's size, over `library`.
struct Bench {
    explicit Bench(LibraryStore& library)
        : library(library), store(QDir(dir.path()).filePath("defaults.json")), settings(store),
          player([](const QString&) { return QImage(); }, MusicBridge::shared(), Clock::system()),
          controller(library, player, settings, feedback), scene(controller, true) {
        controller.setLocked(false);
        window.resize(272, 480);
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
        host = scene.create(QStringLiteral("ScreenHost"), window.contentItem());
        host->setSize(QSizeF(272, 480));
        window.show();
        nextFrame();
    }

    // Milliseconds until the next frame is on screen; `cpu` gets this thread's CPU meanwhile.
    double nextFrame(double* cpu = nullptr) {
        QElapsedTimer timer;
        timer.start();
        const double startCpu = threadCpuMs();
        const int seen = frames;
        window.requestUpdate();
        while (frames == seen && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (cpu) *cpu = threadCpuMs() - startCpu;
        return double(timer.nsecsElapsed()) / 1e6;
    }
    // Milliseconds from asking for `page` to its first frame, with its content made.
    double open(MusicTab tab, const QString& content, double* cpu = nullptr) {
        controller.home();
        nextFrame();
        QElapsedTimer timer;
        timer.start();
        const double startCpu = threadCpuMs();
        controller.setMusicTab(tab);
        controller.push(Screen::music());
        nextFrame();
        while (!findIn(window.contentItem(), content) && timer.elapsed() < 10000)
            nextFrame();
        const double took = double(timer.nsecsElapsed()) / 1e6;
        if (cpu) *cpu = threadCpuMs() - startCpu;
        // The page transition ends and the page before is gone.
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < 600)
            nextFrame();
        return took;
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
};

struct Fling {
    double worst = 0;
    double median = 0;
    double worstCpu = 0;
    double medianCpu = 0;
    int frames = 0;
};

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Scrolls `list` from top to bottom by `step` points a frame and times every frame.
Fling fling(Bench& bench, QQuickItem* list, double step, double limit) {
    std::vector<double> times;
    std::vector<double> cpus;
    const double end = std::min(limit, list->property("contentHeight").toDouble() - list->height());
    for (double y = 0; y <= end; y += step) {
        list->setProperty("contentY", y);
        double cpu = 0;
        times.push_back(bench.nextFrame(&cpu));
        cpus.push_back(cpu);
    }
    Fling result;
    if (times.empty()) return result;
    result.frames = static_cast<int>(times.size());
    result.worst = *std::max_element(times.begin(), times.end());
    result.worstCpu = *std::max_element(cpus.begin(), cpus.end());
    result.median = median(times);
    result.medianCpu = median(cpus);
    return result;
}

int open() {
    for (int songs : {10000, 100000}) {
        bench::SyntheticLibrary made(songs);
        QTemporaryDir empty;
        LibraryStore library(empty.path(), QString(), empty.path(), Clock::system());
        library.adoptCatalog(std::make_shared<const Catalog>(made.tracks, made.playlists));
        Bench bench(library);
        // The first opening also loads the page types; the figures are of a second one.
        bench.open(MusicTab::songs, QStringLiteral("song0"));
        bench.open(MusicTab::albums, QStringLiteral("album0"));
        double songsCpu = 0;
        double gridCpu = 0;
        const double songsPivot = bench.open(MusicTab::songs, QStringLiteral("song0"), &songsCpu);
        const double grid = bench.open(MusicTab::albums, QStringLiteral("album0"), &gridCpu);
        std::printf("%6d songs, %5zu albums: songs pivot opens in %.1f ms (%.1f ms CPU), album grid "
                    "in %.1f ms (%.1f ms CPU)\n",
                    songs, bench.controller.albums().size(), songsPivot, songsCpu, grid, gridCpu);
        bench.open(MusicTab::songs, QStringLiteral("song0"));
        QQuickItem* list = bench.find(QStringLiteral("songRows"));
        // 2 pixels per point; 40 points a frame is a fast fling (2400 points a second at 60 Hz).
        const Fling result = fling(bench, list, 40, songs > 10000 ? 440000 : 1e12);
        std::printf("%6d songs: fling of %d frames down the songs list: median %.2f ms, worst %.2f ms; "
                    "CPU per frame median %.2f ms, worst %.2f ms\n",
                    songs, result.frames, result.median, result.worst, result.medianCpu,
                    result.worstCpu);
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
        tags.frontCover = cover;
        if (!testing::makeAudio(path, testing::AudioFormat::Flac) || !testing::writeTags(path, tags)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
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
    qint64 peak = 0;
    const double end = grid->property("contentHeight").toDouble() - grid->height();
    for (double y = 0; y <= end + 40; y += 40) {
        grid->setProperty("contentY", std::min(y, end));
        for (int i = 0; i < 6; ++i)
            bench.nextFrame();
        peak = std::max(peak, library.thumbnailBytes());
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("%zu albums scrolled end to end: thumbnails hold %.1f MiB (peak %.1f MiB) of a %.1f MiB budget\n",
                bench.controller.albums().size(), double(library.thumbnailBytes()) / 1048576,
                double(peak) / 1048576, double(library.thumbnailBudget()) / 1048576);
    return 0;
}

} // namespace
} // namespace kelo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QStringLiteral("open")) return kelo::open();
    if (mode == QStringLiteral("generate") && argc > 3)
        return kelo::generate(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    if (mode == QStringLiteral("thumbs") && argc > 2) return kelo::thumbs(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: kelo_views_bench open | generate DIR ALBUMS | thumbs DIR\n");
    return 2;
}
