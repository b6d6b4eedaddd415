#include "snapshot_pixels.h"
#include "x11_session.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

// The real kelo window on a private X display under openbox, driven by xdotool and wmctrl and
// read back through screenshots of the display.
namespace kelo::testing {
namespace {

constexpr QSize screenSize(1280, 1024);

class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        session = std::make_unique<X11Session>();
        startError = session->start(screenSize);
    }
    static void TearDownTestSuite() { session.reset(); }

    void SetUp() override {
        ASSERT_TRUE(startError.isEmpty()) << startError.toStdString();
        QDir(dir.path()).mkpath("library");
        QDir(dir.path()).mkpath("config/kelo");
    }
    void TearDown() override {
        if (kelo.state() != QProcess::NotRunning) {
            kelo.kill();
            kelo.waitForFinished(10'000);
        }
    }

    void storeScale(double scale) {
        QFile file(dir.filePath("config/kelo/defaults.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("{\"scale\":%1}").arg(scale).toUtf8());
    }

    // Starts kelo and waits for its window; false when none appeared.
    bool open() {
        QProcessEnvironment environment = session->environment();
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        environment.insert("XDG_DATA_HOME", dir.filePath("data"));
        environment.insert("KELO_LIBRARY", dir.filePath("library"));
        // No player answers under this name, so the polls find none and nothing is started.
        environment.insert("KELO_PLAYER", "kelo-window-test-nobody");
        kelo.setProcessEnvironment(environment);
        kelo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kelo.start(qEnvironmentVariable("KELO_BIN"), {});
        if (!kelo.waitForStarted(20'000)) return false;
        return X11Session::waitFor(
            [&] {
                const auto [status, out] =
                    session->run("xdotool", {"search", "--onlyvisible", "--name", "^Kelo HD$"});
                window = out.split('\n', Qt::SkipEmptyParts).value(0);
                return status == 0 && !window.isEmpty() && geometry().isValid();
            },
            60); // a loaded machine takes its time to start a GUI
    }

    // The window's place and size on the screen.
    QRect geometry() const {
        const auto [status, out] = session->run("xdotool", {"getwindowgeometry", window});
        static const QRegularExpression pattern(
            R"(Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+))",
            QRegularExpression::DotMatchesEverythingOption);
        const auto match = pattern.match(out);
        if (status != 0 || !match.hasMatch()) return {};
        return QRect(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt(), match.captured(4).toInt());
    }

    // What the window shows now, one pixel per point at scale 1.
    QImage shown() const {
        const QString path = dir.filePath("screen.png");
        QFile::remove(path);
        const QString grab = qEnvironmentVariable("KELO_SCREEN_GRAB");
        if (session->run(grab, {path}).first != 0) return {};
        return QImage(path).copy(geometry());
    }

    // Clicks at a point of the window.
    void clickAt(QPoint at) const {
        session->run("xdotool", {"mousemove", "--window", window, QString::number(at.x()),
                                 QString::number(at.y()), "click", "1"});
    }

    // The back button's white ring, which only framed pages show.
    static bool showsFramedPage(const QImage& image) {
        return countNear(image, QRectF(28, 28, 32, 32), QColor(255, 255, 255), 10, 1) > 20;
    }
    // The more page: a framed page whose third white name, "about", sits below the title.
    static bool showsMorePage(const QImage& image) {
        return showsFramedPage(image) &&
               countNear(image, QRectF(30, 222, 80, 30), QColor(255, 255, 255), 10, 1) > 40;
    }
    // The home menu's large white words.
    static bool showsHome(const QImage& image) {
        return !showsFramedPage(image) &&
               countNear(image, QRectF(60, 40, 130, 40), QColor(255, 255, 255), 10, 1) > 100;
    }
    // The lock screen: its top is dark, without words.
    static bool showsLock(const QImage& image) {
        return !image.isNull() &&
               countNear(image, QRectF(30, 30, 240, 80), QColor(255, 255, 255), 60, 1) == 0 &&
               distance(pixelAt(image, {150, 80}, 1), QColor(0, 0, 0)) < 30;
    }

    bool eventually(const std::function<bool(const QImage&)>& shows) const {
        return X11Session::waitFor([&] { return shows(shown()); });
    }

    static inline std::unique_ptr<X11Session> session;
    static inline QString startError;
    QTemporaryDir dir;
    QProcess kelo;
    QString window;
};

TEST_F(Window, OpensCentredAtTheDesignSize) {
    ASSERT_TRUE(open());
    const QRect at = geometry();
    EXPECT_EQ(at.size(), QSize(300, 590));
    EXPECT_NEAR(at.center().x(), screenSize.width() / 2, 2);
    EXPECT_NEAR(at.center().y(), screenSize.height() / 2, 2);
    EXPECT_TRUE(eventually(showsLock));
}

TEST_F(Window, OpensAtTheStoredScale) {
    storeScale(1.25);
    ASSERT_TRUE(open());
    const QRect at = geometry();
    EXPECT_EQ(at.size(), QSize(375, 738));
    EXPECT_NEAR(at.center().x(), screenSize.width() / 2, 2);
    EXPECT_NEAR(at.center().y(), screenSize.height() / 2, 2);
}

TEST_F(Window, UnlocksNavigatesGoesBackMovesAndCloses) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(eventually(showsLock));

    clickAt({150, 300});
    ASSERT_TRUE(eventually(showsHome)) << "a click on the lock screen unlocks after the slide";

    // "more", the last home word, in the lower part of the menu.
    clickAt({150, 428});
    EXPECT_TRUE(eventually(showsMorePage)) << "a click on more opens the more page";

    clickAt({50, 559});
    EXPECT_TRUE(eventually(showsHome)) << "the back chin button goes back";

    // A drag on the body between the chin buttons moves the window.
    const QRect before = geometry();
    session->run("xdotool", {"mousemove", "--window", window, "150", "565", "mousedown", "1"});
    for (int step = 1; step <= 6; ++step)
        session->run("xdotool", {"mousemove_relative", "--", "10", "-8"});
    session->run("xdotool", {"mouseup", "1"});
    EXPECT_TRUE(X11Session::waitFor([&] {
        const QRect after = geometry();
        return after.x() - before.x() >= 30 && before.y() - after.y() >= 24;
    })) << "the window stayed at "
        << before.x() << ',' << before.y();
    EXPECT_EQ(geometry().size(), QSize(300, 590));

    EXPECT_EQ(session->run("wmctrl", {"-c", "Kelo HD"}).first, 0);
    ASSERT_TRUE(kelo.waitForFinished(20'000));
    EXPECT_EQ(kelo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelo.exitCode(), 0);
}

TEST_F(Window, EndsAsWhenClosedOnSigtermAndSigint) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        storeScale(1.25);
        ASSERT_TRUE(open());
        ASSERT_EQ(::kill(pid_t(kelo.processId()), signal), 0);
        ASSERT_TRUE(kelo.waitForFinished(20'000));
        EXPECT_EQ(kelo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kelo.exitCode(), 0);
        QFile stored(dir.filePath("config/kelo/defaults.json"));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_TRUE(stored.readAll().contains("1.25"));
    }
}

TEST(WindowWithoutDisplay, SaysSoInOneLineAndExits2) {
    for (const char* platform : {"", "xcb", "wayland", "wayland;xcb"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        if (*platform) environment.insert("QT_QPA_PLATFORM", platform);
        QTemporaryDir home;
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        QProcess kelo;
        kelo.setProcessEnvironment(environment);
        kelo.start(qEnvironmentVariable("KELO_BIN"), {});
        ASSERT_TRUE(kelo.waitForFinished(20'000));
        EXPECT_EQ(kelo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kelo.exitCode(), 2);
        const QString said = QString::fromLocal8Bit(kelo.readAllStandardError());
        EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
        EXPECT_TRUE(said.contains("--snapshot") && said.contains("--selftest-music"))
            << said.toStdString();
        EXPECT_TRUE(kelo.readAllStandardOutput().isEmpty());
    }
}

} // namespace
} // namespace kelo::testing
