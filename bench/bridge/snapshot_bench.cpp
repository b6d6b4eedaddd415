// Times snapshot() against kelo-music while it plays, and compares the process's memory after
// 100 and after 10,000 snapshots. Run it on a private session bus: scripts/bench-bridge.sh.
#include "support/event_loop.h"
#include "app/bridge/music_bridge.h"
#include "app/bridge/music_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace kelo;
    const int total = argc > 1 ? std::max(200, atoi(argv[1])) : 10000;
    testing::application();
    testing::MusicFixture fixture(4, 600);
    if (!fixture.ok()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(fixture.error()));
        return 1;
    }
    MusicBridge& bridge = MusicBridge::shared();
    const MusicStatus played =
        testing::await(bridge.play(PlayRequest::libraryTrack(fixture.songs().first().id)));
    if (!played.ok()) {
        std::fprintf(stderr, "play: %s\n", qPrintable(played.error().message));
        return 1;
    }

    std::vector<double> times;
    times.reserve(std::size_t(total));
    long after100 = 0;
    int failures = 0;
    for (int i = 0; i < total; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto result = testing::await(bridge.snapshot());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!result.ok() || result.value().state != QLatin1String("playing")) ++failures;
        if (i + 1 == 100) after100 = residentKiB();
    }
    const long afterAll = residentKiB();
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("snapshots: %d (not playing or failed: %d)\n", total, failures);
    std::printf("snapshot median: %.3f ms\n", sorted[sorted.size() / 2]);
    std::printf("snapshot p99: %.3f ms\n", sorted[sorted.size() * 99 / 100]);
    std::printf("snapshot max: %.3f ms\n", sorted.back());
    std::printf("resident after 100: %ld KiB\n", after100);
    std::printf("resident after %d: %ld KiB (%+ld KiB)\n", total, afterAll, afterAll - after100);
    return failures == 0 ? 0 : 1;
}
