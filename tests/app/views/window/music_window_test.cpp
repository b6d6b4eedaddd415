// The real kelo window under Xvfb, on a private session bus, with kelo-music playing into a
// silent sink: a song tapped in an album plays with the rest of the album queued, the now-playing
// page shows it, and its pause cell pauses kelo-music.
#include "app/bridge/music_fixture.h"
#include "app/bridge/odd_player.h"
#include "music_library.h"
#include "support/event_loop.h"
#include "x11_session.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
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

    // Starts kelo unlocked on the screens `nav` names and waits until its window is shown.
    ::testing::AssertionResult open(const QString& nav) {
        testing::endWithTest(kelo);
        kelo.setProcessEnvironment(env);
        kelo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kelo.start(qEnvironmentVariable("KELO_BIN"),
                   {QStringLiteral("--unlocked"), QStringLiteral("--nav"), nav});
        if (!kelo.waitForStarted(20000))
            return ::testing::AssertionFailure() << "kelo did not start";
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
            return ::testing::AssertionFailure()
                   << "kelo ended with status " << kelo.exitCode() << " before showing its window";
        if (!shown) {
            // What the display shows instead, for the report.
            const QString tree = session
                                     .run(QStringLiteral("xwininfo"),
                                          {QStringLiteral("-root"), QStringLiteral("-tree")})
                                     .second;
            QStringList named;
            for (const QString& line : tree.split(u'\n'))
                if (line.contains(u'"') && !line.contains(QStringLiteral("(has no name)")))
                    named << line.trimmed();
            return ::testing::AssertionFailure()
                   << "no window of kelo (process " << pid.toStdString()
                   << ") shown within 60 s; named windows: "
                   << named.join(QStringLiteral(" | ")).toStdString();
        }
        scale =
            geometry.section(QStringLiteral("Geometry: "), 1).section(u'x', 0, 0).toDouble() / 300;
        if (scale <= 0)
            return ::testing::AssertionFailure() << "window geometry: " << geometry.toStdString();
        return ::testing::AssertionSuccess();
    }

    // Presses `key` in the window.
    void key(const QString& key) {
        session.run(QStringLiteral("xdotool"),
                    {QStringLiteral("key"), QStringLiteral("--window"), window, key});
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
    ASSERT_TRUE(open(QStringLiteral("music,album")));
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

// A player whose next track has a title, artists and an album of a megabyte each: the window
// lays out no more than their start, and its keys keep working (a volume key reaches the player
// at once).
TEST_F(MusicWindow, APlayersMegabyteTitleLeavesTheWindowAnsweringKeys) {
    const QString huge(1 << 20, QLatin1Char('W'));
    const auto track = [](const QString& id, const QVariant& title, const QVariant& artists,
                          const QVariant& album) {
        return QVariantMap{
            {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(id))},
            {QStringLiteral("mpris:length"), qlonglong(200'000'000)},
            {QStringLiteral("xesam:title"), title},
            {QStringLiteral("xesam:artist"), artists},
            {QStringLiteral("xesam:album"), album},
        };
    };
    testing::OddPlayer player(
        QStringLiteral("hostile"),
        {{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
         {QStringLiteral("Volume"), 0.5},
         {QStringLiteral("Position"), qlonglong(1'000'000)},
         {QStringLiteral("Shuffle"), false},
         {QStringLiteral("LoopStatus"), QStringLiteral("None")},
         {QStringLiteral("Metadata"),
          track(QStringLiteral("/org/hostile/1"), QStringLiteral("Calm"),
                QStringList{QStringLiteral("Tessel")}, QStringLiteral("Slow Lanterns"))}});
    ASSERT_TRUE(player.registered());
    int polls = 0;
    int volumeSets = 0;
    player.received = [&](const QDBusMessage& message) {
        if (message.member() == QLatin1String("GetAll")) ++polls;
        if (message.member() == QLatin1String("Set") &&
            message.arguments().value(1).toString() == QLatin1String("Volume"))
            ++volumeSets;
    };
    env.insert(QStringLiteral("KELO_PLAYER"), QStringLiteral("hostile"));
    ASSERT_TRUE(open(QStringLiteral("now")));
    ASSERT_TRUE(testing::spinUntil([&] { return polls >= 2; }, std::chrono::seconds(30)));

    // The next track is the hostile one; the keys are pressed as soon as the window has it.
    player.setPlayerProperty(QStringLiteral("Metadata"),
                             track(QStringLiteral("/org/hostile/2"), huge,
                                   QStringList(20000, QString(50, QLatin1Char('A'))), huge));
    const int before = polls;
    ASSERT_TRUE(testing::spinUntil([&] { return polls > before; }, std::chrono::seconds(30)));
    qint64 worstMs = 0;
    for (int press = 1; press <= 4; ++press) {
        QElapsedTimer answer;
        answer.start();
        key(QStringLiteral("ctrl+Up"));
        ASSERT_TRUE(
            testing::spinUntil([&] { return volumeSets >= press; }, std::chrono::seconds(30)))
            << "press " << press;
        worstMs = std::max(worstMs, answer.elapsed());
    }
    std::printf("slowest volume key to the player: %lld ms\n", static_cast<long long>(worstMs));
    EXPECT_LT(worstMs, 1000);
    EXPECT_EQ(kelo.state(), QProcess::Running);
}

} // namespace
} // namespace kelo
