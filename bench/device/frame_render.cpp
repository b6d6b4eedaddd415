// The time to draw one frame of the device with the software scene graph, at two pixels per
// point and at one: one picture of the lock screen's ribbons alone, the lock screen as the
// snapshot draws it (every node, the ribbons at a new time) and as the window does (the part that
// changed), and the home page (every node drawn again, and with every painted item repainted
// too). The CPU is the process's, every thread's: pictures are painted on pool threads.
#include "app/bridge/music_bridge.h"
#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/views/painting/ribbon_picture.h"
#include "app/views/painting/ribbons_item.h"
#include "app/views/window/device_scene.h"
#include "pixel_scales.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(KeloPlugin)

namespace {

struct Device {
    Device()
        : player([](const QString&) { return QImage(); }, kelo::MusicBridge::shared(),
                 kelo::Clock::system()),
          controller(library, player), scene(controller, false) {
        window.resize(300, 590);
        window.setColor(Qt::transparent);
        view = scene.create(QStringLiteral("DeviceView"), window.contentItem());
        window.show();
        QCoreApplication::processEvents();
    }
    ~Device() { delete view; }

    void each(QQuickItem* item, const std::function<void(QQuickItem*)>& action) {
        action(item);
        for (QQuickItem* child : item->childItems())
            each(child, action);
    }

    kelo::LibraryStore library;
    kelo::PlayerModel player;
    kelo::KeloController controller;
    kelo::DeviceScene scene;
    QQuickWindow window;
    QQuickItem* view = nullptr;
};

// Made on first use and gone before the application object, which its window needs.
std::unique_ptr<Device> made;

Device& device() {
    if (!made) made = std::make_unique<Device>();
    return *made;
}

QSize expectedImage() {
    const double scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    return QSize(static_cast<int>(300 * scale), static_cast<int>(590 * scale));
}

void frame(benchmark::State& state) {
    const QImage image = device().window.grabWindow();
    if (image.size() != expectedImage()) state.SkipWithError("not the pixels per point asked for");
}

// Runs the event loop, asleep between events, until `shown` holds after a signal of `sender` (or
// at once), or ten seconds pass.
template <typename Sender, typename Signal>
bool waitFor(const Sender* sender, Signal signal, const std::function<bool()>& shown) {
    if (shown()) return true;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (shown()) loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(10000);
    loop.exec();
    return shown();
}

// The lock screen's ribbon canvas, stopped so that only the benchmark's times are painted.
kelo::RibbonCanvas* stillRibbons(Device& d) {
    d.controller.setLocked(true);
    QCoreApplication::processEvents();
    kelo::RibbonCanvas* ribbons = nullptr;
    d.each(d.view, [&](QQuickItem* item) {
        if (auto* canvas = qobject_cast<kelo::RibbonCanvas*>(item)) ribbons = canvas;
    });
    if (ribbons) ribbons->setRunning(false);
    return ribbons;
}

// The ribbons at the next frame's time, once their picture is painted.
bool nextRibbons(kelo::RibbonCanvas* ribbons, double& t) {
    t += 1.0 / 24;
    ribbons->setTime(t);
    return waitFor(ribbons, &kelo::RibbonCanvas::shownTimeChanged,
                   [&] { return ribbons->shownTime() == t; });
}

// Every node drawn, as a snapshot does.
void LockFrame(benchmark::State& state) {
    kelo::RibbonCanvas* ribbons = stillRibbons(device());
    if (!ribbons) return state.SkipWithError("no ribbons on the lock screen");
    double t = 800'000'000;
    for (auto _ : state) {
        if (!nextRibbons(ribbons, t)) return state.SkipWithError("no picture within 10 s");
        frame(state);
    }
}

// What the window draws: the part of it that changed.
void LockWindowFrame(benchmark::State& state) {
    Device& d = device();
    kelo::RibbonCanvas* ribbons = stillRibbons(d);
    if (!ribbons) return state.SkipWithError("no ribbons on the lock screen");
    double t = 900'000'000;
    for (auto _ : state) {
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&d.window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        const bool painted = nextRibbons(ribbons, t);
        // The picture's arrival asks for the frame; the window's own request makes sure of one
        // after it (one asked for while none is pending adds nothing to draw).
        d.window.update();
        const bool drawn =
            painted && waitFor(&d.window, &QQuickWindow::frameSwapped, [&] { return frames > 0; });
        QObject::disconnect(counting);
        if (!drawn) return state.SkipWithError("no frame within 10 s");
    }
}

// Every node drawn again (the whole window dirty), the painted items' textures kept.
void HomeFrame(benchmark::State& state) {
    Device& d = device();
    d.controller.setLocked(false);
    d.controller.home();
    QCoreApplication::processEvents();
    bool odd = false;
    for (auto _ : state) {
        d.view->setOpacity((odd = !odd) ? 0.999 : 1.0);
        frame(state);
    }
    d.view->setOpacity(1);
}

void HomeFrameRepaintingEverything(benchmark::State& state) {
    Device& d = device();
    d.controller.setLocked(false);
    d.controller.home();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        d.each(d.view, [](QQuickItem* item) {
            if (auto* painted = qobject_cast<QQuickPaintedItem*>(item)) painted->update();
        });
        frame(state);
    }
}

// One picture of the lock screen's ribbons at the next frame's time, alone.
void RibbonPicture(benchmark::State& state) {
    const double scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    double t = 700'000'000;
    for (auto _ : state) {
        t += 1.0 / 24;
        benchmark::DoNotOptimize(kelo::RibbonPicture::paint(QSizeF(288, 520), t, scale));
    }
}

// The CPU time of every thread: painting may run on the global thread pool.
BENCHMARK(RibbonPicture)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(LockFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(LockWindowFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(HomeFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(HomeFrameRepaintingEverything)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    return kelo::bench::atEachScale(argc, argv, [](int count, char** arguments) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A frame asked for is drawn at once, not after the platform's idle pause.
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QGuiApplication app(count, arguments);
        benchmark::Initialize(&count, arguments);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        made.reset();
        return 0;
    });
}
