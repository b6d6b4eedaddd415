// Figures of kelo-music on a private session bus: the round trip of the two property reads that
// Kelo polls twice a second, the CPU time the service spends playing and paused, a 100,000-line
// playlist (its reading, the longest wait of a call meanwhile, memory), and its memory
// after many track changes (Next and Previous in turn, OpenUri of playable files) and after many
// OpenUri calls alternating a playable file and an undecodable one.
//   kelo_music_bench [calls] [seconds] [opens]
#include "music_fixture.h"

#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// A field of /proc/<pid>/status in kB, as MB.
double statusMb(qint64 pid, const QByteArray& field) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Resident memory of `pid` in MB.
double residentMb(qint64 pid) {
    return statusMb(pid, "VmRSS");
}

// Resident memory and its part that is the heap and stacks (not mapped files such as the
// GStreamer plugins a check loads), for the lines of the long playlist.
QString memoryOf(qint64 pid) {
    return QString("%1 MB resident, %2 MB of it anonymous")
        .arg(residentMb(pid), 0, 'f', 1)
        .arg(statusMb(pid, "RssAnon"), 0, 'f', 1);
}

// One OpenUri, then a wait until the player has dealt with the file: a playable one plays on
// from the start, an undecodable one is refused or skipped so that playback stops.
bool openAndSettle(MusicProcess& music, const QString& path, bool playable) {
    const QDBusMessage reply = music.openFile(path);
    if (playable)
        return reply.type() == QDBusMessage::ReplyMessage && kelo::test::waitFor([&] {
                   return music.get(MusicProcess::kPlayer, "Position").toLongLong() > 0;
               });
    return reply.type() == QDBusMessage::ErrorMessage ||
           kelo::test::waitFor([&] { return music.status() == "Stopped"; });
}

// Memory after 100 and after `opens` OpenUri calls that alternate `good` and `bad`.
bool measureOpens(MusicProcess& music, const QString& good, const QString& bad, int opens) {
    const qint64 pid = music.process().processId();
    std::printf("memory at start: %.1f MB\n", residentMb(pid));
    for (int i = 1; i <= opens; ++i) {
        const bool playable = i % 2 == 1;
        if (!openAndSettle(music, playable ? good : bad, playable)) {
            std::fprintf(stderr, "OpenUri %d of %s did not settle\n", i,
                         qPrintable(playable ? good : bad));
            return false;
        }
        if (i == 100 || i == opens)
            std::printf("memory after %d OpenUri calls: %.1f MB\n", i, residentMb(pid));
    }
    return true;
}

// Memory after 100 and after `changes` track changes made by `change(i)`, each waited for until
// the new track plays.
bool measureChanges(MusicProcess& music, const char* what, int changes,
                    const std::function<bool(int)>& change) {
    const qint64 pid = music.process().processId();
    std::printf("memory before %s: %.1f MB\n", what, residentMb(pid));
    for (int i = 1; i <= changes; ++i) {
        const QString before = music.currentTrackId();
        if (!change(i) || !kelo::test::waitFor([&] {
                return music.currentTrackId() != before &&
                       music.get(MusicProcess::kPlayer, "Position").toLongLong() > 0;
            })) {
            std::fprintf(stderr, "%s: change %d did not play\n", what, i);
            return false;
        }
        if (i == 100 || i == changes)
            std::printf("memory after %d %s: %.1f MB\n", i, what, residentMb(pid));
    }
    return true;
}

// A playlist of `lines` entries: how long it takes to open, the longest wait of a GetAll sent
// meanwhile, and memory before, with the list, and once a single file has replaced it.
bool measureLongPlaylist(MusicProcess& music, const QStringList& songs, int lines,
                         const QString& listPath) {
    QFile list(listPath);
    if (!list.open(QIODevice::WriteOnly)) return false;
    for (int i = 0; i < lines; ++i)
        list.write(songs[i % songs.size()].toUtf8() + '\n');
    list.close();
    const qint64 pid = music.process().processId();
    std::printf("memory before a %d-line playlist: %s\n", lines, qPrintable(memoryOf(pid)));
    QDBusMessage open = QDBusMessage::createMethodCall(MusicProcess::kService, MusicProcess::kPath,
                                                       MusicProcess::kPlayer, "OpenUri");
    open << QUrl::fromLocalFile(listPath).toString();
    QElapsedTimer reading;
    reading.start();
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(open, 300000);
    double longestMs = 0;
    int calls = 0;
    while (!pending.isFinished()) {
        QElapsedTimer timer;
        timer.start();
        music.getAll(MusicProcess::kPlayer);
        longestMs = std::max(longestMs, double(timer.nsecsElapsed()) / 1e6);
        ++calls;
    }
    pending.waitForFinished();
    const double readMs = double(reading.nsecsElapsed()) / 1e6;
    if (pending.isError()) {
        std::fprintf(stderr, "OpenUri of the playlist failed: %s\n",
                     qPrintable(pending.error().message()));
        return false;
    }
    std::printf("%d-line playlist opened in %.0f ms; %d GetAll meanwhile, the longest %.1f ms\n",
                lines, readMs, calls, longestMs);
    std::printf("memory with the playlist: %s\n", qPrintable(memoryOf(pid)));
    if (music.openFile(songs[0]).type() != QDBusMessage::ReplyMessage) return false;
    kelo::test::waitFor([] { return false; }, 2000);
    std::printf("memory once one file replaced it: %s\n", qPrintable(memoryOf(pid)));
    return true;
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
    const int opens = argc > 3 ? std::max(100, atoi(argv[3])) : 5000;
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

    // A long playlist read while the player answers.
    QStringList songs;
    for (int i = 0; i < 8; ++i)
        songs << kelo::test::makeAudioFile(home.filePath(QString("song%1.wav").arg(i)), 2.0);
    if (!measureLongPlaylist(music, songs, 100000, home.filePath("long.m3u"))) return 1;

    // Memory: track changes within a list of two, and from one file to another.
    const QString first = kelo::test::makeAudioFile(home.filePath("first.wav"), 30.0);
    const QString second = kelo::test::makeAudioFile(home.filePath("second.wav"), 30.0);
    QFile pair(home.filePath("pair.m3u"));
    if (!pair.open(QIODevice::WriteOnly) || pair.write((first + "\n" + second + "\n").toUtf8()) < 0)
        return 1;
    pair.close();
    music.set(MusicProcess::kPlayer, "LoopStatus", "None");
    if (music.openFile(pair.fileName()).type() != QDBusMessage::ReplyMessage) return 1;
    const bool changed =
        measureChanges(
            music, "Next/Previous", opens,
            [&](int i) {
                return music.call(MusicProcess::kPlayer, i % 2 ? "Next" : "Previous").type() ==
                       QDBusMessage::ReplyMessage;
            }) &&
        measureChanges(music, "OpenUri of a playable file", opens, [&](int i) {
            return music.openFile(i % 2 ? first : second).type() == QDBusMessage::ReplyMessage;
        });
    if (!changed) return 1;

    // Memory: a short playable file against noise with an audio name, in turn.
    const QString good = kelo::test::makeAudioFile(home.filePath("short.wav"), 1.0);
    const QString bad = home.filePath("noise.mp3");
    QFile noise(bad);
    if (!noise.open(QIODevice::WriteOnly) || noise.write(QByteArray(64 * 1024, '\x5a')) < 0)
        return 1;
    noise.close();
    return measureOpens(music, good, bad, opens) ? 0 : 1;
}
