// Polls the music player the way the device window does (PlayerModel::start()) for a given
// number of seconds, then prints the CPU time this process used, per minute of polling.
#include "app/bridge/music_bridge.h"
#include "app/player/player_model.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 60.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: kelo-poll-load [seconds > 0]\n");
        return 2;
    }

    kelo::PlayerModel model([](const QString&) { return QImage(); }, kelo::MusicBridge::shared(),
                            kelo::Clock::system());
    // The first poll pays for compiling the cached script; measure the steady state after it.
    double startCpu = 0;
    int startTicks = 0;
    model.start();
    QTimer::singleShot(2000, &app, [&] {
        startCpu = cpuSeconds();
        startTicks = model.tick();
        QTimer::singleShot(int(seconds * 1000), &app, [&] {
            const double used = cpuSeconds() - startCpu;
            std::printf("polls %d state %s\n", model.tick() - startTicks,
                        model.state() == kelo::PlaybackState::paused ? "paused" : "not paused");
            std::printf("kelo cpu %.3f s over %.0f s = %.3f s per minute\n", used, seconds,
                        used * 60.0 / seconds);
            std::fflush(stdout);
            QCoreApplication::exit(model.lastError() ? 1 : 0);
        });
    });
    const int status = QCoreApplication::exec();
    std::fflush(nullptr);
    std::_Exit(status);
}
