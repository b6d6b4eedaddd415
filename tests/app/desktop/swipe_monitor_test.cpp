/*
 * Plays wheel events into a window and checks two results: which events the swipe monitor keeps
 * from the window, and where the navigation stack ends up. The tables describe finger movements as
 * Wheel values; send turns them into Qt events, moves the fixture's clock between them and writes
 * one letter per event. Stack, lock, music tab and clock persist within a test, so the loops set
 * up what they need before sending.
 */
#include "desktop_fixture.h"

#include <QPointingDevice>

namespace kelo::testing {
namespace {

using std::chrono::milliseconds;

// One scroll event: where it goes, its phase, its deltas and the time since the previous one.
struct Wheel {
    enum Target { device, other };
    Qt::ScrollPhase phase;
    QPoint pixels;
    QPoint angle = {};
    int afterMs = 16;
    Target target = device;
};

Wheel began(int dx, int dy = 0) {
    return {Qt::ScrollBegin, {dx, dy}};
}
Wheel moved(int dx, int dy = 0) {
    return {Qt::ScrollUpdate, {dx, dy}};
}
Wheel momentum(int dx, int dy = 0) {
    return {Qt::ScrollMomentum, {dx, dy}};
}
Wheel ended() {
    return {Qt::ScrollEnd, {}};
}
// A plain wheel or a touchpad under X11: no phases and no pixels, only the angle in eighths of a
// degree.
Wheel notch(int angleX, int angleY, int afterMs) {
    return {Qt::NoScrollPhase, {}, {angleX, angleY}, afterMs};
}
Wheel pixelsWithoutPhase(int dx, int afterMs) {
    return {Qt::NoScrollPhase, {dx, 0}, {}, afterMs};
}
Wheel after(int ms, Wheel wheel) {
    wheel.afterMs = ms;
    return wheel;
}
Wheel elsewhere(Wheel wheel) {
    wheel.target = Wheel::other;
    return wheel;
}

class SwipeMonitorTest : public DesktopFixture {
protected:
    // Sends the events; for each, '.' when the monitor swallowed it and 'p' when it passed on.
    std::string send(const std::vector<Wheel>& wheels) {
        std::string passed;
        for (const Wheel& wheel : wheels) {
            // The gap passes on the fixture's clock before the event goes out, so pauses need no
            // real waiting.
            clock.advance(milliseconds(wheel.afterMs));
            QWindow& target =
                wheel.target == Wheel::device ? static_cast<QWindow&>(window) : otherWindow;
            EventCounter& counter = wheel.target == Wheel::device ? reaching : reachingOther;
            const int before = counter.wheels;
            // The deltas are the fingers' movement, as natural scrolling reports it; the other
            // setting reports the content's, the other way round.
            const int sign = natural ? 1 : -1;
            // Sign and inverted flag change together: 30 points to the right go out as 30 with the
            // flag set, or as -30 without it, and must count the same.
            QWheelEvent event(QPointF(10, 10), QPointF(110, 130), sign * wheel.pixels,
                              sign * wheel.angle, Qt::NoButton, Qt::NoModifier, wheel.phase,
                              natural);
            QCoreApplication::sendEvent(&target, &event);
            // sendEvent returns after delivery, so the counter already shows whether this event
            // got through.
            passed += counter.wheels > before ? 'p' : '.';
        }
        return passed;
    }

    QWindow otherWindow;
    EventCounter reachingOther{otherWindow};
    bool natural = true;
};

TEST_F(SwipeMonitorTest, GesturesFireOnceWhenTheyPassFiftyPoints) {
    const Screen home = Screen::home(), more = Screen::more(), settingsPage = Screen::settings(),
                 about = Screen::about();
    // Four screens leave room for two swipes back in one case, each of which takes one screen off
    // the end.
    const QList<Screen> deep{home, more, settingsPage, about};
    // A swipe fires when the horizontal sum passes 50: 25 + 25 does not, 10 + 20 + 30 does. An
    // event counts only if it is more horizontal than vertical, so (10, 12) and the tie (10, 10)
    // pass through, and 30, then (30, 40), then 10 makes just 40. Momentum is swallowed uncounted,
    // and the end event passes.
    const struct {
        const char* name;
        bool locked;
        // Without phases, time divides the gestures. An angle of 320 does not pass the threshold
        // and 240 + 240 does; after a gap of 151 ms, 160 is not added to the earlier 320, though
        // 480 would have fired. With phases, 30 + 10 + 20 fires in spite of gaps of 500 ms.
        std::vector<Wheel> wheels;
        std::string passed;
        QList<Screen> stack;
    } cases[] = {
        {"30 points do nothing", false, {began(10), moved(20)}, "..", deep},
        {"60 points fire once",
         false,
         {began(10), moved(20), moved(30)},
         "...",
         {home, more, settingsPage}},
        {"going on fires no more",
         false,
         {began(30), moved(30), moved(30), moved(100), ended()},
         "....p",
         {home, more, settingsPage}},
        {"exactly 50 points do nothing", false, {began(25), moved(25)}, "..", deep},
        {"a swipe to the left does nothing here", false, {began(-30), moved(-30)}, "..", deep},
        {"momentum adds nothing and is swallowed",
         false,
         {began(20), moved(20), momentum(40), momentum(40), momentum(40)},
         ".....",
         deep},
        {"vertical drift passes and never fires",
         false,
         {began(10, 12), moved(10, 12), moved(10, 12), moved(10, 12), moved(10, 12), moved(10, 12),
          moved(10, 10)},
         "ppppppp",
         deep},
        {"a vertical event inside a swipe passes and adds nothing",
         false,
         {began(30), moved(30, 40), moved(10)},
         ".p.",
         deep},
        {"a new gesture by phase fires again",
         false,
         {began(60), moved(10), ended(), began(60)},
         "..p.",
         {home, more}},
        {"without phases a pause ends the gesture",
         false,
         {notch(240, 0, 500), notch(240, 0, 100), notch(240, 0, 150), notch(240, 0, 151),
          notch(240, 0, 10)},
         ".....",
         {home, more}},
        {"a pause starts counting afresh",
         false,
         {notch(320, 0, 500), notch(160, 0, 151), notch(160, 0, 20)},
         "...",
         deep},
        {"pixel deltas without phases",
         false,
         {pixelsWithoutPhase(30, 500), pixelsWithoutPhase(30, 40), pixelsWithoutPhase(30, 200),
          pixelsWithoutPhase(30, 40)},
         "....",
         {home, more}},
        {"phases ignore pauses",
         false,
         {began(30), after(500, moved(10)), after(500, moved(20))},
         "...",
         {home, more, settingsPage}},
        {"other windows are untouched",
         false,
         {elsewhere(began(30)), elsewhere(moved(30)), elsewhere(moved(30))},
         "ppp",
         deep},
        {"other windows are not part of the gesture",
         false,
         {began(30), elsewhere(moved(30)), moved(10)},
         ".p.",
         deep},
        {"locked", true, {began(30), moved(30), moved(30)}, "ppp", deep},
    };
    // The same finger movements, with natural scrolling on and off.
    for (const bool naturally : {true, false})
        for (const auto& c : cases) {
            natural = naturally;
            // A case that fires shortens the stack, so it is rebuilt each time.
            setStack(deep);
            controller.setLocked(c.locked);
            // Copied because the table is const and the first event's delay has to grow; a case
            // therefore needs at least one event.
            std::vector<Wheel> wheels = c.wheels;
            // Each case begins long after the previous one.
            wheels.front().afterMs += 1000;
            EXPECT_EQ(send(wheels), c.passed) << c.name << (naturally ? "" : ", not natural");
            EXPECT_EQ(controller.stack(), c.stack) << c.name << (naturally ? "" : ", not natural");
        }
}

TEST_F(SwipeMonitorTest, UnlockingMidGestureCountsOnlyWhatFollows) {
    setStack({Screen::home(), Screen::more()});
    controller.setLocked(true);
    EXPECT_EQ(send({began(40)}), "p");
    controller.setLocked(false);
    // Only this 40 counts. With the 40 sent while locked the sum would be 80 and the swipe would
    // fire here; instead it takes the next 20, for 60.
    EXPECT_EQ(send({moved(40)}), ".");
    EXPECT_EQ(controller.stack().size(), 2);
    EXPECT_EQ(send({moved(20)}), ".");
    EXPECT_EQ(controller.stack().size(), 1);
}

TEST_F(SwipeMonitorTest, SwipesMoveThroughTheMusicHubsPivots) {
    const Screen home = Screen::home(), music = Screen::music(),
                 album = Screen::album(AlbumKey("Artist", "Album"));
    // With the music hub on top, a swipe right moves from artists to albums and, from albums,
    // leaves the hub; a swipe left goes from albums to artists and does nothing at genres. On an
    // album page the tab is left alone: right goes back and left does nothing. In these cases only
    // a change of tab gives a tick.
    const struct {
        const char* name;
        QList<Screen> start;
        MusicTab tab;
        bool right;
        QList<Screen> stack;
        MusicTab expectedTab;
        int ticks;
    } cases[] = {
        {"right from artists",
         {home, music},
         MusicTab::artists,
         true,
         {home, music},
         MusicTab::albums,
         1},
        {"right from albums leaves the hub",
         {home, music},
         MusicTab::albums,
         true,
         {home},
         MusicTab::albums,
         0},
        {"left from albums",
         {home, music},
         MusicTab::albums,
         false,
         {home, music},
         MusicTab::artists,
         1},
        {"left from genres",
         {home, music},
         MusicTab::genres,
         false,
         {home, music},
         MusicTab::genres,
         0},
        {"left on an album page",
         {home, music, album},
         MusicTab::songs,
         false,
         {home, music, album},
         MusicTab::songs,
         0},
        {"right on an album page",
         {home, music, album},
         MusicTab::songs,
         true,
         {home, music},
         MusicTab::songs,
         0},
        {"right at home", {home}, MusicTab::albums, true, {home}, MusicTab::albums, 0},
    };
    for (const auto& c : cases) {
        feedback.ticks = 0;
        // The same swipe through the monitor and through the action itself.
        for (const bool throughMonitor : {true, false}) {
            // Stack and tab are set again for the second pass, because the first may have changed
            // them.
            setStack(c.start);
            controller.setMusicTab(c.tab);
            if (throughMonitor) {
                // One event of 60 points is over the threshold, so a single send is a whole swipe.
                Wheel start = began(c.right ? 60 : -60);
                start.afterMs = 1000;
                EXPECT_EQ(send({start}), ".") << c.name;
            } else {
                handleSwipe(controller, c.right);
            }
            EXPECT_EQ(controller.stack(), c.stack) << c.name << throughMonitor;
            EXPECT_EQ(controller.musicTab(), c.expectedTab) << c.name << throughMonitor;
        }
        // The counter covers both passes, hence twice the ticks of one swipe.
        EXPECT_EQ(feedback.ticks, 2 * c.ticks) << c.name;
    }
}

} // namespace
} // namespace kelo::testing
