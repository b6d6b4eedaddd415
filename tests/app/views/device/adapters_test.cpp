/*
 * Drives the adapters that a kelo::Device hands out through player(), nav() and look(), and
 * compares what they report with the state behind them. Each test changes something on the
 * fixture's player, controller or settings, or calls the adapter itself, then reads the result
 * back as a property value, a count of signals or a count of feedback clicks. The adapters are
 * fetched once per test and kept by reference, so later reads also show that the same object
 * follows the change.
 */
#include "app/controller/controller_fixture.h"
#include "app/views/device/device_model.h"

#include <QSignalSpy>

namespace kelo::testing {
namespace {

class Adapters : public ControllerFixture {
protected:
    // Declared in the derived fixture, so it is built after the base's controller and destroyed
    // before it.
    kelo::Device device{controller, false};
};

TEST_F(Adapters, NowPlayingLineAndSymbolsFollowThePlayer) {
    PlayerView& view = *device.player();
    EXPECT_FALSE(view.hasTrack());
    EXPECT_EQ(view.nowPlayingLine(), "");
    EXPECT_EQ(view.playGlyph(), "play.circle");
    EXPECT_EQ(view.miniSymbol(), "play.fill");
    player.injectDemoTrack();
    EXPECT_TRUE(view.hasTrack());
    EXPECT_EQ(view.nowPlayingLine(), QString::fromUtf8("▶  PAPER COMET · TESSEL"));
    EXPECT_EQ(view.artistCaps(), "TESSEL");
    EXPECT_EQ(view.playGlyph(), "pause.circle");
    EXPECT_EQ(view.miniSymbol(), "pause");
}

TEST_F(Adapters, ShuffleAndRepeatAsCheckStatesForScreenReaders) {
    PlayerView& view = *device.player();
    QSignalSpy repeats(&view, &PlayerView::repeatModeChanged);
    QSignalSpy shuffles(&view, &PlayerView::shuffleChanged);
    EXPECT_EQ(view.shuffleState(), Qt::Unchecked);
    EXPECT_EQ(view.repeatState(), Qt::Unchecked);
    EXPECT_EQ(view.spokenRepeat(), "off");
    // The player shows what it was asked for until the player answers.
    music.deferred = true;
    player.setShuffle(true);
    player.setRepeat(RepeatMode::one);
    EXPECT_EQ(view.shuffleState(), Qt::Checked);
    // Repeat has three modes on a three-state check: off is Unchecked and one is PartiallyChecked.
    EXPECT_EQ(view.repeatState(), Qt::PartiallyChecked);
    EXPECT_EQ(view.spokenRepeat(), "one");
    EXPECT_EQ(repeats.count(), 1);
    EXPECT_EQ(shuffles.count(), 1);
}

TEST_F(Adapters, HomeCaptionsShownInCapitalsAndSpokenAsTheyAre) {
    Navigation& nav = *device.nav();
    EXPECT_EQ(nav.homeCaptions().value(0), "ALBUMS ARTISTS PLAYLISTS SONGS GENRES");
    EXPECT_EQ(nav.homeDescriptions(), (QStringList{"albums artists playlists songs genres", "all",
                                                   "by date by folder", "", "", "", ""}));
}

TEST_F(Adapters, FinishingAnUnlockClicksOnlyWhileStillLocked) {
    Navigation& nav = *device.nav();
    ASSERT_TRUE(nav.locked());
    nav.finishUnlock();
    EXPECT_FALSE(controller.locked());
    EXPECT_EQ(feedback.clicks, 1);
    // Unlocked by another path during the slide: the late step changes nothing.
    controller.setLocked(true);
    controller.setLocked(false);
    nav.finishUnlock();
    EXPECT_FALSE(controller.locked());
    // Still the one click from the first finishUnlock(): neither setLocked() call nor the late
    // finish added to it.
    EXPECT_EQ(feedback.clicks, 1);
}

TEST_F(Adapters, TopChangesOnlyWhenTheTopScreenChangesByValue) {
    Navigation& nav = *device.nav();
    QSignalSpy tops(&nav, &Navigation::topChanged);
    controller.push(Screen::more());
    EXPECT_EQ(tops.count(), 1);
    EXPECT_EQ(nav.page(), "MoreView.qml");
    // An equal screen, the lock and the accent leave the top's value as it was, so the count stays
    // at 1.
    controller.push(Screen::more());
    controller.setLocked(false);
    settings.setAccent(Accent::red);
    EXPECT_EQ(tops.count(), 1);
    controller.push(Screen::empty("videos"));
    controller.push(Screen::empty("radio"));
    // One for the first push plus one for each empty screen: "videos" and "radio" share a kind,
    // but their text differs.
    EXPECT_EQ(tops.count(), 3);
    EXPECT_EQ(nav.top().kind(), "empty");
    EXPECT_EQ(nav.top().text(), "radio");
    EXPECT_EQ(nav.page(), "EmptyPage.qml");
}

TEST_F(Adapters, AppearanceFollowsTheShell) {
    Appearance& look = *device.look();
    EXPECT_EQ(look.chinSymbol(), QColor(74, 76, 82));
    EXPECT_EQ(look.chinColors().first(), QColor(233, 234, 236));
    settings.setShell(Shell::black);
    EXPECT_EQ(look.chinSymbol(), QColor(201, 203, 207));
    EXPECT_EQ(look.chinColors().last(), QColor(20, 20, 22));
    EXPECT_EQ(look.gray(), QColor(140, 140, 140));
}

} // namespace
} // namespace kelo::testing
