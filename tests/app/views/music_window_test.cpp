// The real kelo window under Xvfb, on a private session bus, with kelo-music playing into a
// silent sink: a song tapped in an album plays with the rest of the album queued, the now-playing
// page shows it, and its pause cell pauses kelo-music.
#include "app/bridge/music_fixture.h"
#include "music_library.h"
#include "support/event_loop.h"
#include "x11_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace kelo {
namespace {

using testing::MusicLibrary;

class MusicWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MusicLibrary::shared().ok());
        // The display answers and openbox manages it before kelo starts.
        const QString error = session.start(QSize(1024, 768));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QDir(home.path()).mkpath(QStringLiteral("config"));
        env = session.environment();
        env.insert(QStringLiteral("KELO_LIBRARY"), MusicLibrary::shared().root());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("KELO_PLAYER"));
    }

    void TearDown() override {
        if (kelo.state() != QProcess::NotRunning) {
            kelo.terminate();
            if (!kelo.waitForFinished(5000)) kelo.kill();
            kelo.waitForFinished(2000);
        }
        if (const uint pid = testing::playerPid()) ::kill(pid_t(pid), SIGTERM);
    }

    // Starts kelo and waits until its window is shown; an empty string, else what went wrong.
    QString open(const QStringList& arguments) {
        testing::endWithTest(kelo);
        kelo.setProcessEnvironment(env);
        kelo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kelo.start(qEnvironmentVariable("KELO_BIN"), arguments);
        if (!kelo.waitForStarted(20000)) return QStringLiteral("kelo did not start");
        const QString pid = QString::number(kelo.processId());
        QString geometry;
        const bool shown = testing::spinUntil(
            [&] {
                if (kelo.state() == QProcess::NotRunning) return true;
                const auto [status, found] =
                    session.run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                                 QStringLiteral("^Kelo HD$")});
                window = found.section(u'\n', 0, 0).trimmed();
                if (status != 0 || window.isEmpty()) return false;
                geometry = session
                               .run(QStringLiteral("xdotool"),
                                    {QStringLiteral("getwindowgeometry"), window})
                               .second;
                return geometry.contains(QStringLiteral("Geometry: "));
            },
            std::chrono::seconds(60)); // a loaded machine takes its time to start a GUI
        if (kelo.state() == QProcess::NotRunning)
            return QStringLiteral("kelo ended with status %1 before showing its window")
                .arg(kelo.exitCode());
        if (!shown) return QStringLiteral("no window of kelo shown within 60 s");
        scale =
            geometry.section(QStringLiteral("Geometry: "), 1).section(u'x', 0, 0).toDouble() / 300;
        return scale > 0 ? QString() : QStringLiteral("window geometry: ") + geometry;
    }

    // Clicks the device screen at (x, y) points of its 272 × 480 screen.
    void click(double x, double y) {
        const int sx = qRound((14 + x) * scale);
        const int sy = qRound((16 + y) * scale);
        session.run(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                     QString::number(sx), QString::number(sy), QStringLiteral("click"),
                     QStringLiteral("1")});
    }

    QImage grab() {
        const QString path = home.filePath(QStringLiteral("window.png"));
        QFile::remove(path);
        session.run(QStringLiteral("import"), {QStringLiteral("-window"), window, path});
        return QImage(path);
    }

    // Waits until the window shows what `shows` accepts, failing early when kelo ends.
    bool waitForPicture(const std::function<bool(const QImage&)>& shows) {
        return testing::spinUntil(
                   [&] {
                       if (kelo.state() == QProcess::NotRunning) return true;
                       const QImage image = grab();
                       return !image.isNull() && shows(image);
                   },
                   std::chrono::seconds(60)) &&
               kelo.state() != QProcess::NotRunning;
    }

    // The application object comes first, so that the processes' notifiers have an event loop.
    int app = (testing::application(), 0);
    testing::X11Session session;
    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess kelo;
    QString window;
    double scale = 1;
};

TEST_F(MusicWindow, ASongTappedInAnAlbumPlaysWithTheAlbumQueuedAndPausesFromNowPlaying) {
    const QString opened = open(
        {QStringLiteral("--unlocked"), QStringLiteral("--nav"), QStringLiteral("music,album")});
    ASSERT_TRUE(opened.isEmpty()) << opened.toStdString();
    // The album page lists First and Second; give the library its reading first.
    ASSERT_TRUE(waitForPicture([&](const QImage& image) {
        // The album's red and blue cover in the header.
        return qRed(image.pixel(qRound((14 + 30) * scale), qRound((16 + 104) * scale))) > 150;
    }));

    click(136, 186); // the first row: First
    ASSERT_TRUE(testing::spinUntil(
        [] {
            return testing::mprisMetadata().value(QStringLiteral("xesam:title")).toString() ==
                   QStringLiteral("First");
        },
        std::chrono::seconds(60)));
    const QString album = MusicLibrary::shared().root() + QStringLiteral("/Orvo/Alpha/");
    EXPECT_EQ(testing::mprisTrackPaths(),
              (QStringList{album + QStringLiteral("01.flac"), album + QStringLiteral("02.flac")}));
    ASSERT_TRUE(testing::spinUntil([] {
        return testing::mprisProperty(QStringLiteral("Player"), QStringLiteral("PlaybackStatus"))
                   .toString() == QStringLiteral("Playing");
    }));

    // Now playing: the song's cover in the artwork square, left red and right blue.
    ASSERT_TRUE(waitForPicture([&](const QImage& image) {
        const QRgb left = image.pixel(qRound((14 + 80) * scale), qRound((16 + 160) * scale));
        const QRgb right = image.pixel(qRound((14 + 190) * scale), qRound((16 + 160) * scale));
        return qRed(left) > 150 && qBlue(left) < 100 && qBlue(right) > 150 && qRed(right) < 100;
    }));

    click(136, 413); // the play/pause cell
    EXPECT_TRUE(testing::spinUntil([] {
        return testing::mprisProperty(QStringLiteral("Player"), QStringLiteral("PlaybackStatus"))
                   .toString() == QStringLiteral("Paused");
    }));
}

} // namespace
} // namespace kelo
