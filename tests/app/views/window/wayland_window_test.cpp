#include "kelo_environment.h"
#include "snapshot_pixels.h"
#include "weston_session.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The real kelo window on Wayland: under a headless weston, read back through weston's
// screenshots, and under weston on a private X display, driven by xdotool through it.
namespace kelo::testing {
namespace {

constexpr QSize outputSize(1280, 1024);

// Where the device's body stands in a screenshot of the unlocked device: found by the black
// lower part of its screen (the screen's glare lights only its upper part, and the glass is never
// quite black), which ends 94 points above the body's bottom edge, 14 points in from its sides.
std::optional<QRect> deviceIn(const QImage& shot) {
    if (shot.isNull()) return std::nullopt;
    const auto black = [&](int x, int y) {
        const QRgb c = shot.pixel(x, y);
        return qRed(c) <= 2 && qGreen(c) <= 2 && qBlue(c) <= 2;
    };
    int bestTop = -1, bestLength = 0;
    for (int y = 0, runTop = -1; y <= shot.height(); ++y) {
        int count = 0;
        if (y < shot.height())
            for (int x = 0; x < shot.width(); ++x)
                count += black(x, y);
        if (count >= 200) {
            if (runTop < 0) runTop = y;
        } else if (runTop >= 0) {
            if (y - runTop > bestLength) {
                bestLength = y - runTop;
                bestTop = runTop;
            }
            runTop = -1;
        }
    }
    if (bestLength < 60) return std::nullopt;
    int left = -1, right = -1;
    for (int x = 0; x < shot.width(); ++x) {
        int count = 0;
        for (int y = bestTop; y < bestTop + bestLength; ++y)
            count += black(x, y);
        if (count > bestLength / 2) {
            if (left < 0) left = x;
            right = x;
        }
    }
    if (left < 0) return std::nullopt;
    const double scale = (right - left + 1) / 272.0;
    const int bottom = bestTop + bestLength; // the screen's bottom edge, y 496 of the body
    return QRect(qRound(left - 14 * scale), qRound(bottom - 496 * scale), qRound(300 * scale),
                 qRound(590 * scale));
}

class WaylandWindow : public ::testing::Test {
protected:
    void TearDown() override {
        if (kelo.state() != QProcess::NotRunning) {
            kelo.kill();
            kelo.waitForFinished(10'000);
        }
    }

    // Starts kelo on the compositor, with `arguments`, and waits until its device is shown.
    std::optional<QRect> open(const QStringList& arguments = {}) {
        QDir(dir.path()).mkpath("library");
        QProcessEnvironment environment = weston.clientEnvironment();
        keepKeloInside(environment, dir, "kelo-wayland-test-nobody");
        kelo.setProcessEnvironment(environment);
        kelo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kelo.start(qEnvironmentVariable("KELO_BIN"), arguments);
        if (!kelo.waitForStarted(20'000)) return std::nullopt;
        std::optional<QRect> found;
        X11Session::waitFor([&] { return (found = deviceIn(weston.screenshot())).has_value(); },
                            60);
        return found;
    }

    // Waits until a screenshot satisfies `shows`.
    bool eventually(const std::function<bool(const QImage&)>& shows) const {
        return X11Session::waitFor([&] { return shows(weston.screenshot()); });
    }

    WestonSession weston;
    QTemporaryDir dir;
    QProcess kelo;
};

// How many pixels of `shot` differ clearly from `before`.
int changedPixels(const QImage& shot, const QImage& before) {
    if (shot.size() != before.size()) return shot.width() * shot.height();
    int changed = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            changed += distance(shot.pixelColor(x, y), before.pixelColor(x, y)) > 40;
    return changed;
}

// The home menu's large white words at the top of the device's screen.
bool showsHome(const QImage& shot, const QRect& body) {
    return countNear(shot, QRectF(body.x() + 30, body.y() + 30, 200, 60), QColor(Qt::white), 8, 1) >
           100;
}

TEST_F(WaylandWindow, AppearsWithSeeThroughCornersAndItsShadowUnderAHeadlessWeston) {
    ASSERT_EQ(weston.start(WestonSession::Backend::headless, outputSize), QString());
    const QColor desktop = WestonSession::desktopColour;
    const std::optional<QRect> body = open({"--unlocked"});
    ASSERT_TRUE(body) << "no device on the screen";
    EXPECT_EQ(body->size(), QSize(300, 590));
    ASSERT_TRUE(eventually([&](const QImage& shot) { return showsHome(shot, *body); }));
    const QImage shot = weston.screenshot();
    // The corners outside the rounded body show the desktop, a little darkened by the shadow at
    // most; the body's own colour is light.
    for (const QPoint corner : {QPoint(1, 1), QPoint(298, 1), QPoint(1, 588), QPoint(298, 588)}) {
        const QColor shown = shot.pixelColor(body->topLeft() + corner);
        EXPECT_LE(qGray(shown.rgb()), qGray(desktop.rgb())) << corner.x() << ',' << corner.y();
        EXPECT_LT(distance(shown, desktop), 60) << corner.x() << ',' << corner.y();
    }
    // Six pixels under the body's bottom edge the shadow darkens the desktop, and beside it;
    // far below it the desktop is untouched.
    const int under = qGray(shot.pixel(body->center().x(), body->bottom() + 6));
    EXPECT_GE(qGray(desktop.rgb()) - under, 12) << qGray(desktop.rgb()) << " darkened to " << under;
    const int beside = qGray(shot.pixel(body->left() - 3, body->center().y()));
    EXPECT_GE(qGray(desktop.rgb()) - beside, 12);
    EXPECT_EQ(shot.pixelColor(body->center().x(), body->bottom() + 120), desktop);
}

TEST_F(WaylandWindow, KeysTheMenuKeepOnTopAndTheCompositorsMoveWorkUnderWeston) {
    ASSERT_EQ(weston.start(WestonSession::Backend::x11, outputSize), QString());
    const std::optional<QRect> found = open({"--unlocked"});
    ASSERT_TRUE(found) << "no device on the screen";
    const QRect body = *found;
    // Points the pointer at (x, y) of the device through relative motion from the display's
    // corner: weston's X11 window follows motion, not warps.
    const auto pointAt = [&](int x, int y) {
        weston.xdotool({"mousemove", "0", "0"});
        weston.xdotool(
            {"mousemove_relative", QString::number(body.x() + x), QString::number(body.y() + y)});
    };
    // The keys: Ctrl+L locks, Return unlocks.
    pointAt(150, 300);
    ASSERT_TRUE(eventually([&](const QImage& shot) { return showsHome(shot, body); }));
    weston.xdotool({"key", "ctrl+l"});
    EXPECT_TRUE(eventually([&](const QImage& shot) { return !showsHome(shot, body); }))
        << "Ctrl+L did not lock";
    weston.xdotool({"key", "Return"});
    EXPECT_TRUE(eventually([&](const QImage& shot) { return showsHome(shot, body); }))
        << "Return did not unlock";

    // A key that opens a menu is held until the menu shows: weston grants a menu's grab only to
    // the latest key event, and a loaded machine may open the menu after the key's release, which
    // weston then closes at once.
    const auto holdUntil = [&](const char* key, const std::function<bool(const QImage&)>& shows) {
        weston.xdotool({"keydown", key});
        const bool shown = eventually(shows);
        weston.xdotool({"keyup", key});
        return shown;
    };

    // The keyboard's menu key opens the menu; its keys walk it, and Escape closes it again.
    const QImage home = weston.screenshot();
    const auto menuShown = [&](const QImage& shot) { return changedPixels(shot, home) > 2000; };
    EXPECT_TRUE(holdUntil("Menu", menuShown)) << "the menu key opened no menu";
    weston.xdotool({"key", "Escape"});
    EXPECT_TRUE(eventually([&](const QImage& shot) { return !menuShown(shot); }));
    // So does a right click on the body; one on the shadow below it reaches the desktop and opens
    // nothing.
    pointAt(150, 300);
    weston.xdotool({"click", "3"});
    EXPECT_TRUE(eventually(menuShown)) << "a right click opened no menu";
    weston.xdotool({"key", "Escape"});
    EXPECT_TRUE(eventually([&](const QImage& shot) { return !menuShown(shot); }));
    pointAt(150, 596);
    weston.xdotool({"click", "3"});
    pointAt(150, 300);
    EXPECT_FALSE(menuShown(weston.screenshot())) << "a right click on the shadow opened the menu";

    // Keep on Top (Window, Keep on Top) has nothing to ask of a Wayland compositor: the device
    // stays where it is, in the normal stacking, and goes on answering.
    ASSERT_TRUE(holdUntil("Menu", menuShown));
    for (const char* key : {"Down", "Down", "Down", "Down"})
        weston.xdotool({"key", key});
    const QImage menu = weston.screenshot();
    ASSERT_TRUE(holdUntil("Right", [&](const QImage& shot) {
        return changedPixels(shot, menu) > 1000;
    })) << "the Window submenu did not open";
    for (const char* key : {"Down", "Down", "Return"})
        weston.xdotool({"key", key});
    EXPECT_TRUE(eventually([&](const QImage& shot) { return !menuShown(shot); }));
    EXPECT_EQ(kelo.state(), QProcess::Running);
    EXPECT_EQ(deviceIn(weston.screenshot()), body);
    weston.xdotool({"key", "ctrl+1"});

    // A drag on the body between the chin buttons moves the window by the compositor's move, as
    // far as the pointer went.
    pointAt(150, 565);
    weston.xdotool({"mousedown", "1"});
    for (int step = 1; step <= 6; ++step)
        weston.xdotool({"mousemove_relative", "--", "10", "-8"});
    weston.xdotool({"mouseup", "1"});
    const QRect moved = body.translated(60, -48);
    std::optional<QRect> now;
    EXPECT_TRUE(X11Session::waitFor([&] { return (now = deviceIn(weston.screenshot())) == moved; }))
        << "the device stands at " << (now ? now->x() : -1) << ',' << (now ? now->y() : -1)
        << ", not " << moved.x() << ',' << moved.y();
}

} // namespace
} // namespace kelo::testing
