#include "kelo_environment.h"
#include "snapshot_pixels.h"
#include "x11_session.h"

#include <QDir>
#include <QImage>
#include <QMargins>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

// The real kelo window on a private X display under openbox, driven by xdotool and wmctrl and
// read back through screenshots of the display.
namespace kelo::testing {
namespace {

constexpr QSize screenSize(1280, 1024);

// The window's helpers on a display that a suite shares.
class WindowOnDisplay : public ::testing::Test {
protected:
    explicit WindowOnDisplay(X11Session& display, const QString& startError)
        : session(&display), startError(startError) {}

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
        keepKeloInside(environment, dir, "kelo-window-test-nobody");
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

    // What the device shows now, one pixel per point at scale 1.
    QImage shown() const {
        const QString path = dir.filePath("screen.png");
        QFile::remove(path);
        const QString grab = qEnvironmentVariable("KELO_SCREEN_GRAB");
        if (session->run(grab, {path}).first != 0) return {};
        return QImage(path).copy(body());
    }

    // The margins the window declares around the device's body (_GTK_FRAME_EXTENTS), none when
    // it declares none.
    QMargins frameExtents() const {
        const auto [status, out] = session->run("xprop", {"-id", window, "_GTK_FRAME_EXTENTS"});
        static const QRegularExpression pattern(R"(= (\d+), (\d+), (\d+), (\d+))");
        const auto match = pattern.match(out);
        if (status != 0 || !match.hasMatch()) return {};
        return QMargins(match.captured(1).toInt(), match.captured(3).toInt(),
                        match.captured(2).toInt(), match.captured(4).toInt());
    }
    // The device's rectangle on the screen: the window less its declared margins.
    QRect body() const { return geometry().marginsRemoved(frameExtents()); }
    // The whole screen as the display shows it.
    QImage screenShown() const {
        const QString path = dir.filePath("screen.png");
        QFile::remove(path);
        if (session->run(qEnvironmentVariable("KELO_SCREEN_GRAB"), {path}).first != 0) return {};
        return QImage(path);
    }
    // Opens the menu with a right click and walks it with `keys`, waiting for each submenu.
    void chooseFromMenu(const QStringList& keys) const {
        const QString pid = QString::number(kelo.processId());
        const auto popups = [&] {
            return session->run("xdotool", {"search", "--onlyvisible", "--pid", pid})
                .second.split('\n', Qt::SkipEmptyParts)
                .size();
        };
        qsizetype before = popups();
        session->run("xdotool", {"mousemove", "--window", window, "150", "300", "click", "3"});
        ASSERT_TRUE(X11Session::waitFor([&] { return popups() > before; })) << "no menu opened";
        // The pointer leaves the menu, so that only the keys choose.
        session->run("xdotool", {"mousemove", "2", "2"});
        for (const QString& key : keys) {
            before = popups();
            session->run("xdotool", {"key", key});
            if (key == "Right") {
                ASSERT_TRUE(X11Session::waitFor([&] { return popups() > before; }))
                    << "no submenu opened";
            }
        }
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

    X11Session* session;
    QString startError;
    QTemporaryDir dir;
    QProcess kelo;
    QString window;
};

// A display of `screenSize` under openbox, shared by the suite.
class Window : public WindowOnDisplay {
protected:
    Window() : WindowOnDisplay(*display, displayError) {}
    static void SetUpTestSuite() {
        display = std::make_unique<X11Session>();
        displayError = display->start(screenSize);
    }
    static void TearDownTestSuite() { display.reset(); }

    static inline std::unique_ptr<X11Session> display;
    static inline QString displayError;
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
    // The device stays under the pointer: the window moves as far as the pointer did, the step
    // past the drag distance included.
    EXPECT_TRUE(X11Session::waitFor([&] {
        const QRect after = geometry();
        return after.x() - before.x() >= 30 && before.y() - after.y() >= 24;
    })) << "the window stayed at "
        << before.x() << ',' << before.y();
    EXPECT_TRUE(X11Session::waitFor([&] {
        return geometry().topLeft() - before.topLeft() == QPoint(60, -48);
    })) << "the window moved by " << (geometry().x() - before.x()) << ','
        << (geometry().y() - before.y()) << ", the pointer by 60,-48";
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

TEST_F(Window, WithoutACompositorTheWindowIsShapedToTheBodyWithACleanEdge) {
    const QColor desktop(208, 208, 208);
    ASSERT_EQ(session->run("xsetroot", {"-solid", desktop.name()}).first, 0);
    ASSERT_TRUE(open());
    ASSERT_TRUE(eventually(showsLock));
    EXPECT_EQ(frameExtents(), QMargins());
    EXPECT_EQ(geometry().size(), QSize(300, 590));
    const QImage image = shown();
    ASSERT_FALSE(image.isNull());
    // The corners show the desktop.
    for (const QPoint corner : {QPoint(1, 1), QPoint(298, 1), QPoint(1, 588), QPoint(298, 588)})
        EXPECT_LE(distance(image.pixelColor(corner), desktop), 4)
            << corner.x() << ',' << corner.y();
    // Along the rounded bottom corners every pixel is the desktop's or the light body's, never
    // darker: a half-covered edge pixel would show black.
    int dark = 0;
    for (const QRect corner : {QRect(0, 548, 30, 42), QRect(270, 548, 30, 42)})
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                if (distance(image.pixelColor(x, y), desktop) > 4 && qGray(image.pixel(x, y)) < 150)
                    ++dark;
    EXPECT_EQ(dark, 0);
}

// A 1080-pixel screen under openbox with picom compositing it, shared by the suite.
class CompositedWindow : public WindowOnDisplay {
protected:
    CompositedWindow() : WindowOnDisplay(*display, displayError) {}
    static void SetUpTestSuite() {
        display = std::make_unique<X11Session>();
        displayError = display->start(QSize(1920, 1080), true);
    }
    static void TearDownTestSuite() { display.reset(); }

    static inline std::unique_ptr<X11Session> display;
    static inline QString displayError;
};

TEST_F(CompositedWindow, TheDeviceDrawsItsShadowAroundItsBodyAtEveryScale) {
    for (const auto& [scale, size] : {std::pair{1.0, QSize(300, 590)}, {1.25, QSize(375, 738)}}) {
        SCOPED_TRACE(scale);
        storeScale(scale);
        ASSERT_TRUE(open());
        ASSERT_TRUE(eventually(showsLock));
        // The window holds the shadow in a margin it declares; without it, the body is the
        // device's size.
        const QMargins margins = frameExtents();
        EXPECT_GT(margins.bottom(), margins.top());
        EXPECT_GT(margins.left(), 20 * scale);
        EXPECT_EQ(margins.left(), margins.right());
        const QRect device = body();
        EXPECT_EQ(device.size(), size);
        EXPECT_NEAR(device.center().x(), 960, 2);
        EXPECT_NEAR(device.center().y(), 540, 2);
        const QImage image = screenShown();
        ASSERT_FALSE(image.isNull());
        const QColor desktop = image.pixelColor(20, 20);
        // Below the body, 6 pixels under its edge, the shadow darkens the desktop; far from it
        // the desktop is untouched.
        const QColor under = image.pixelColor(device.center().x(), device.bottom() + 6);
        EXPECT_GE(qGray(desktop.rgb()) - qGray(under.rgb()), 12)
            << "desktop " << qGray(desktop.rgb()) << ", under the edge " << qGray(under.rgb());
        const QColor beside = image.pixelColor(device.left() - 3, device.center().y());
        EXPECT_GE(qGray(desktop.rgb()) - qGray(beside.rgb()), 12);
        EXPECT_EQ(image.pixelColor(device.center().x(), device.bottom() + margins.bottom() + 20),
                  desktop);
        kelo.kill();
        kelo.waitForFinished(10'000);
    }
}

TEST_F(CompositedWindow, ClicksOnTheShadowReachTheWindowBelow) {
    // A window below the device that prints the presses it gets.
    QProcess below;
    below.setProcessEnvironment(session->environment());
    below.start("xev", {"-geometry", "1900x1060+0+0", "-name", "below", "-event", "button"});
    ASSERT_TRUE(below.waitForStarted(10'000));
    ASSERT_TRUE(X11Session::waitFor([&] {
        return session->run("xdotool", {"search", "--onlyvisible", "--name", "^below$"}).first == 0;
    }));
    ASSERT_TRUE(open());
    ASSERT_TRUE(eventually(showsLock));
    const QRect device = body();
    const auto pressesBelow = [&] {
        below.waitForReadyRead(100);
        return QString::fromLocal8Bit(below.readAllStandardOutput()).count("ButtonPress");
    };
    pressesBelow();
    // On the body the device takes the press (and unlocks); on its shadow the window below does.
    session->run("xdotool", {"mousemove", QString::number(device.center().x()),
                             QString::number(device.center().y()), "click", "1"});
    EXPECT_TRUE(eventually(showsHome));
    EXPECT_EQ(pressesBelow(), 0);
    session->run("xdotool", {"mousemove", QString::number(device.center().x()),
                             QString::number(device.bottom() + 6), "click", "1"});
    int presses = 0;
    EXPECT_TRUE(X11Session::waitFor([&] { return (presses += pressesBelow()) > 0; }));
    below.kill();
    below.waitForFinished(10'000);
}

TEST_F(CompositedWindow, ExtraLargeStaysOnTheScreen) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(eventually(showsLock));
    const QRect before = body();
    // Look, Size, Extra Large.
    chooseFromMenu({"Down", "Down", "Down", "Right", "Down", "Down", "Right", "Down", "Down",
                    "Down", "Return"});
    ASSERT_TRUE(X11Session::waitFor([&] { return body().size() == QSize(450, 885); }))
        << body().width() << 'x' << body().height();
    const QRect after = body();
    EXPECT_EQ(after.x(), before.x());
    EXPECT_GE(after.top(), 0);
    EXPECT_LE(after.bottom(), 1079);
    EXPECT_EQ(after.bottom(), 1079) << "moved no further than it must";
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
