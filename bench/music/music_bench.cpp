// Figures of kelo-music on a private session bus: the round trip of the two property reads that
// Kelo polls twice a second, and the CPU time the service spends playing and paused.
//   kelo_music_bench [calls] [seconds]
#include "music_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using kelo::test::MusicProcess;

struct RoundTrips {
    double medianMs;
    double maxMs;
};

RoundTrips measureGets(MusicProcess& music, const char* property, int calls) {
    std::vector<double> ms;
    ms.reserve(std::size_t(calls));
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QDBusMessage reply =
            music.call("org.freedesktop.DBus.Properties", "Get", {MusicProcess::kPlayer, property});
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "Get %s failed: %s\n", property, qPrintable(reply.errorMessage()));
            std::exit(1);
        }
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// User plus system CPU seconds of `pid` so far.
double cpuSeconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // Fields after the parenthesised command name; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double cpuPerMinute(MusicProcess& music, int seconds) {
    const double before = cpuSeconds(music.process().processId());
    kelo::test::waitFor([] { return false; }, seconds * 1000);
    const double after = cpuSeconds(music.process().processId());
    return (after - before) * 60.0 / seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int calls = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 30;
    QTemporaryDir home;
    MusicProcess music(home.path());
    if (!music.start()) {
        std::fprintf(stderr, "kelo-music did not start (KELO_MUSIC_BIN=%s)\n",
                     qPrintable(qEnvironmentVariable("KELO_MUSIC_BIN")));
        return 1;
    }
    const QString song =
        kelo::test::makeAudioFile(home.filePath("tone.flac"), 20.0, kelo::test::AudioKind::Flac);
    music.set(MusicProcess::kPlayer, "LoopStatus", "Track");
    if (music.openFile(song).type() != QDBusMessage::ReplyMessage ||
        !kelo::test::waitFor([&] { return music.status() == "Playing"; })) {
        std::fprintf(stderr, "kelo-music does not play %s\n", qPrintable(song));
        return 1;
    }
    kelo::test::waitFor([] { return false; }, 500);

    std::printf("kelo-music, sink \"%s\"\n", qPrintable(qEnvironmentVariable("KELO_MUSIC_SINK")));
    for (const char* property : {"Position", "Metadata"}) {
        const RoundTrips r = measureGets(music, property, calls);
        std::printf("Get %-8s while playing: median %.3f ms, max %.3f ms over %d calls\n", property,
                    r.medianMs, r.maxMs, calls);
    }
    std::printf("CPU while playing: %.3f s per minute (over %d s)\n", cpuPerMinute(music, seconds),
                seconds);
    music.call(MusicProcess::kPlayer, "Pause");
    kelo::test::waitFor([] { return false; }, 500);
    std::printf("CPU while paused:  %.3f s per minute (over %d s)\n", cpuPerMinute(music, seconds),
                seconds);
    return 0;
}
