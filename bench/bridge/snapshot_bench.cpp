// Times snapshot() against kelo-music while it plays, counts the bus round trips of a snapshot
// with dbus-monitor, and compares the process's memory after 100 and after 10,000 snapshots. Run
// it on a private session bus: scripts/bench-bridge.sh.
#include "app/bridge/music_bridge.h"
#include "app/bridge/music_fixture.h"
#include "support/event_loop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

const QString player = QStringLiteral("org.mpris.MediaPlayer2.kelo");

// The future's result, waited for as the application waits: asleep in its event loop until the
// answer's event arrives (a loop that polls would take a core from the threads that answer).
template <class T> T awaitAsleep(QFuture<T> future) {
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
    return future.result();
}

// The method calls sent to the player, as dbus-monitor sees them on the bus.
class CallCounter {
public:
    CallCounter() {
        monitor_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--session"), QStringLiteral("--profile"),
                        QStringLiteral("type='method_call',destination='%1'").arg(player)});
    }
    ~CallCounter() {
        monitor_.kill();
        monitor_.waitForFinished();
    }
    bool started() { return monitor_.waitForStarted(5000); }

    // The calls between two marker calls around `work`; -1 when the monitor saw no marker.
    int countDuring(const std::function<void()>& work) {
        if (!mark()) return -1;
        calls_ = 0;
        work();
        if (!mark()) return -1;
        return calls_;
    }

private:
    // Sends calls of its own (not counted) until the monitor shows one: it may take a moment to
    // become a monitor.
    bool mark() {
        const int before = markers_;
        QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!deadline.hasExpired()) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                player, QStringLiteral("/org/mpris/MediaPlayer2"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
            QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
            if (kelo::testing::spinUntil(
                    [&] {
                        read();
                        return markers_ > before;
                    },
                    std::chrono::milliseconds(200)))
                return true;
        }
        return false;
    }
    void read() {
        while (monitor_.canReadLine()) {
            const QByteArray line = monitor_.readLine().trimmed();
            if (!line.startsWith("mc\t")) continue;
            if (line.endsWith("\tPing"))
                ++markers_;
            else
                ++calls_;
        }
    }

    QProcess monitor_;
    int calls_ = 0;
    int markers_ = 0;
};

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

    CallCounter counter;
    if (!counter.started()) {
        std::fprintf(stderr, "dbus-monitor did not start\n");
        return 1;
    }
    constexpr int counted = 50;
    const int calls = counter.countDuring([&] {
        for (int i = 0; i < counted; ++i)
            testing::await(bridge.snapshot());
    });

    // Interleaved: one snapshot waited for asleep in the event loop, as the application waits,
    // the next with a loop that polls (the figure of earlier versions of this benchmark).
    std::vector<double> asleep, polling;
    asleep.reserve(std::size_t(total));
    polling.reserve(std::size_t(total));
    long after100 = 0;
    int failures = 0;
    for (int i = 0; i < total; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto result =
            i % 2 == 0 ? awaitAsleep(bridge.snapshot()) : testing::await(bridge.snapshot());
        (i % 2 == 0 ? asleep : polling).push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!result.ok() || result.value().state != QLatin1String("playing")) ++failures;
        if (i + 1 == 100) after100 = residentKiB();
    }
    // Yardsticks: the two calls a snapshot makes, each alone, blocking on this thread.
    const auto timeCalls = [](const QString& method, const QVariantList& args) {
        std::vector<double> times;
        for (int i = 0; i < 1000; ++i) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                player, QStringLiteral("/org/mpris/MediaPlayer2"),
                QStringLiteral("org.freedesktop.DBus.Properties"), method);
            call.setArguments(args);
            QElapsedTimer timer;
            timer.start();
            QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double getAll =
        timeCalls(QStringLiteral("GetAll"), {QStringLiteral("org.mpris.MediaPlayer2.Player")});
    const double getTracks = timeCalls(
        QStringLiteral("Get"),
        {QStringLiteral("org.mpris.MediaPlayer2.TrackList"), QStringLiteral("Tracks")});
    const double getPosition = timeCalls(
        QStringLiteral("Get"),
        {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Position")});
    const long afterAll = residentKiB();
    std::sort(asleep.begin(), asleep.end());
    std::sort(polling.begin(), polling.end());
    std::printf("bus round trips per snapshot: %.2f (%d calls in %d snapshots)\n",
                double(calls) / counted, calls, counted);
    std::printf("snapshots: %d (not playing or failed: %d)\n", total, failures);
    const auto print = [](const char* how, const std::vector<double>& sorted) {
        std::printf("snapshot, %s: median %.3f ms, p90 %.3f ms, p99 %.3f ms, max %.3f ms\n", how,
                    sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10],
                    sorted[sorted.size() * 99 / 100], sorted.back());
    };
    print("waiting asleep (as the application does)", asleep);
    print("waiting in a polling loop", polling);
    std::printf("one call alone, median of 1000: GetAll Player %.3f ms, Get Tracks %.3f ms, "
                "Get Position %.3f ms\n",
                getAll, getTracks, getPosition);
    std::printf("resident after 100: %ld KiB\n", after100);
    std::printf("resident after %d: %ld KiB (%+ld KiB)\n", total, afterAll, afterAll - after100);
    return failures == 0 ? 0 : 1;
}
