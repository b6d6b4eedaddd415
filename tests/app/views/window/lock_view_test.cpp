#include "device_fixture.h"

namespace kelo::testing {
namespace {

// The lock screen over the home page, at the design size: its drag offset is the LockView's
// `drag`, and the unlock ends in the controller's lock and the recorded click.
class Lock : public DeviceFixture {
protected:
    QQuickItem* lockView() const {
        return find([](QQuickItem* item) {
            return item->metaObject()->indexOfProperty("drag") >= 0 &&
                   QByteArray(item->metaObject()->className()).startsWith("LockView");
        });
    }
    double drag() const {
        QQuickItem* lock = lockView();
        return lock ? lock->property("drag").toDouble() : std::nan("");
    }

    // A drag from `start` by `path` (vertical translations in points), released at the last.
    void dragBy(std::initializer_list<double> path, QPointF start = {150, 300}) {
        press(start);
        double last = 0;
        for (double dy : path) {
            moveTo(start + QPointF(0, dy));
            last = dy;
        }
        release(start + QPointF(0, last));
    }

    // Waits until the lock screen is gone, or springs back and rests at 0 for a while.
    bool unlocked() {
        return spinUntil([this] { return !controller.locked(); }, std::chrono::seconds(5));
    }
    void expectSpringsBack() {
        EXPECT_TRUE(spinUntil([this] { return drag() == 0; }, std::chrono::seconds(5)));
        QTest::qWait(400);
        EXPECT_TRUE(controller.locked());
        EXPECT_EQ(drag(), 0);
        EXPECT_EQ(feedback.clicks, 0);
    }
};

TEST_F(Lock, ATapSlidesTheLockAwayThenUnlocksWithAClick) {
    ASSERT_TRUE(controller.locked());
    ASSERT_NE(lockView(), nullptr);
    // The lock is cleared only after the slide-away has run to its end.
    QPointer<QQuickItem> lock = lockView();
    double dragWhenUnlocked = 0;
    int clicksWhenUnlocked = -1;
    QObject::connect(&controller, &KeloController::lockedChanged, [&] {
        dragWhenUnlocked = lock ? lock->property("drag").toDouble() : std::nan("");
        clicksWhenUnlocked = feedback.clicks;
    });
    dragBy({0});
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(dragWhenUnlocked, -520);
    EXPECT_EQ(clicksWhenUnlocked, 1);
    settleViews();
    EXPECT_EQ(lockView(), nullptr);
    EXPECT_EQ(feedback.clicks, 1);
}

TEST_F(Lock, ATapThatMovedUnderSixPointsUnlocks) {
    dragBy({3, 5.9});
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(feedback.clicks, 1);
}

TEST_F(Lock, TheLockScreenFollowsAnUpwardDrag) {
    press({150, 300});
    moveTo({150, 270});
    EXPECT_EQ(drag(), -30);
    moveTo({150, 200});
    EXPECT_EQ(drag(), -100);
    release({150, 200});
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(feedback.clicks, 1);
}

TEST_F(Lock, JustOverFiftyPointsUpUnlocks) {
    dragBy({-20, -50.5});
    EXPECT_TRUE(unlocked());
}

TEST_F(Lock, ExactlyFiftyPointsUpSpringsBack) {
    dragBy({-20, -50});
    expectSpringsBack();
}

TEST_F(Lock, AShortDragSpringsBack) {
    press({150, 300});
    moveTo({150, 280});
    EXPECT_EQ(drag(), -20);
    release({150, 280});
    expectSpringsBack();
}

TEST_F(Lock, ADownwardDragNeverMovesTheLockScreen) {
    press({150, 200});
    for (double dy : {10.0, 40.0, 120.0}) {
        moveTo({150, 200 + dy});
        EXPECT_EQ(drag(), 0) << dy;
    }
    release({150, 320});
    expectSpringsBack();
}

TEST_F(Lock, UpAHundredAndBackToTwentySpringsBack) {
    dragBy({-50, -100, -60, -20});
    expectSpringsBack();
}

TEST_F(Lock, ChinButtonsWorkWhileLocked) {
    click(chinHome);
    EXPECT_TRUE(controller.locked());
    click(chinBack);
    EXPECT_TRUE(controller.locked());
    EXPECT_NE(lockView(), nullptr);
}

} // namespace
} // namespace kelo::testing
