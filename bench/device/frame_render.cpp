// The time to draw one frame of the device at two pixels per point with the software scene
// graph, as the window and the snapshot draw it: the lock screen (ribbons at a new time, clock,
// texts) and the home page (every node drawn again, and with every painted item repainted too).
#include "app/bridge/music_bridge.h"
#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/views/window/device_scene.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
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

void frame(benchmark::State& state) {
    const QImage image = device().window.grabWindow();
    if (image.size() != QSize(600, 1180)) state.SkipWithError("not two pixels per point");
}

void LockFrame(benchmark::State& state) {
    Device& d = device();
    d.controller.setLocked(true);
    QCoreApplication::processEvents();
    QQuickItem* ribbons = nullptr;
    d.each(d.view, [&](QQuickItem* item) {
        if (item->inherits("kelo::RibbonCanvas")) ribbons = item;
    });
    if (!ribbons) state.SkipWithError("no ribbons on the lock screen");
    double t = 800'000'000;
    for (auto _ : state) {
        t += 1.0 / 24;
        if (ribbons) ribbons->setProperty("time", t);
        frame(state);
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

// The CPU time of every thread: painting may run on the global thread pool.
BENCHMARK(LockFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(HomeFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(HomeFrameRepaintingEverything)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
