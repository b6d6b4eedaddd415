/*
 * Whole-device tests: they put the controller on a screen, click in the offscreen window, then
 * read back the controller's stack, the settings, the recorded player calls or the visible items.
 * DeviceFixture supplies the window, the item search and the clicks, and Device adds the steps to
 * unlock, open screens and return home. Page changes are animated, so each step settles the views
 * before the next one looks for an item or clicks. Items are found by their exact visible text,
 * which ties the tests to the wording and the capitals on screen.
 */
#include "app/views/rules/system_pages.h"
#include "device_fixture.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is only available if its plugin is referenced like this. The
// macro declares a global function of the plugin, so it must stay outside the namespaces.
Q_IMPORT_QML_PLUGIN(KeloPlugin)

namespace kelo::testing {
namespace {

class Device : public DeviceFixture {
protected:
    // The screens are pushed on top of whatever the stack holds, so a test that loops has to call
    // goHome() between rounds. An empty list just unlocks the device. Settling once at the end is
    // enough, as only the last page is clicked.
    void unlockAndGo(const QList<Screen>& screens) {
        controller.setLocked(false);
        for (const Screen& screen : screens)
            controller.push(screen);
        settleViews();
    }
    void goHome() {
        controller.home();
        settleViews();
    }
};

TEST_F(Device, EachHomeItemOpensItsScreenFromAnywhereInItsRow) {
    unlockAndGo({});
    for (const auto& item : SystemPages::homeItems()) {
        SCOPED_TRACE(item.title.toStdString());
        for (double dx : {0.0, 120.0}) {
            // The word is looked up again in each round, because the click before led away from
            // the home page and its items need not have survived that.
            QQuickItem* word = text(item.title);
            ASSERT_NE(word, nullptr);
            // Right of the word is still the row (the word is at most 230 points wide).
            const QPoint at = centreOf(word) + QPoint(dx > 0 ? 250 - centreOf(word).x() : 0, 0);
            click(at);
            EXPECT_EQ(controller.stack(), (QList<Screen>{Screen::home(), item.go}));
            goHome();
        }
    }
}

TEST_F(Device, HomeShowsSevenWordsAndOnlyThreeCaptions) {
    unlockAndGo({});
    for (const char* caption :
         {"ALBUMS ARTISTS PLAYLISTS SONGS GENRES", "ALL", "BY DATE BY FOLDER"})
        EXPECT_NE(text(caption), nullptr) << caption;
    // The captionless items show no empty caption line either.
    int captions = 0;
    // The predicate always answers false, so find() never stops early and serves as a walk over
    // all the visible items. Captions are recognised by having a tracking property and a size of
    // 7.5, so restyling them means changing this test too.
    find([&](QQuickItem* item) {
        if (item->metaObject()->indexOfProperty("tracking") >= 0 &&
            qFuzzyCompare(item->property("size").toDouble(), 7.5))
            ++captions;
        return false;
    });
    EXPECT_EQ(captions, 3);
}

TEST_F(Device, MorePageItemsOpenTheirPages) {
    const std::pair<const char*, Screen> cases[] = {
        {"settings", Screen::settings()}, {"clock", Screen::clock()}, {"about", Screen::about()}};
    for (const auto& [name, screen] : cases) {
        SCOPED_TRACE(name);
        unlockAndGo({Screen::more()});
        ASSERT_TRUE(clickText(name));
        EXPECT_EQ(controller.stack(), (QList<Screen>{Screen::home(), Screen::more(), screen}));
        goHome();
    }
}

TEST_F(Device, FiveAccentClicksReturnToTheStartAndEveryValueTakesTheColour) {
    unlockAndGo({Screen::settings()});
    const QList<Accent> order{Accent::magenta, Accent::blue, Accent::green, Accent::red,
                              Accent::orange};
    // The expected order begins with the accent after orange, so another starting value would make
    // every round below fail.
    ASSERT_EQ(settings.accent(), Accent::orange);
    for (Accent expected : order) {
        SCOPED_TRACE(rawValue(expected).toStdString());
        ASSERT_TRUE(clickText("accent colour"));
        // The new value is waited for, since the label may follow the setting a little later.
        spinUntil([&] { return text(rawValue(expected).toUpper()) != nullptr; });
        EXPECT_EQ(settings.accent(), expected);
        QQuickItem* value = text(rawValue(expected).toUpper());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->property("color").value<QColor>(), accentColor(expected));
        // This is the first visible "OFF" on the page. Its colour shows that the accent reaches
        // values other than the one clicked.
        QQuickItem* shuffle = text("OFF");
        ASSERT_NE(shuffle, nullptr);
        EXPECT_EQ(shuffle->property("color").value<QColor>(), accentColor(expected));
    }
    EXPECT_EQ(settings.accent(), Accent::orange);
}

TEST_F(Device, SettingsRowsChangeTheirValues) {
    unlockAndGo({Screen::settings()});
    // The click lands 100 points to the right of the label's centre, so the row has to react
    // beyond its words. With two shells, the second click returns to platinum.
    ASSERT_TRUE(clickText("device colour", 100));
    EXPECT_EQ(settings.shell(), Shell::black);
    ASSERT_TRUE(clickText("device colour"));
    EXPECT_EQ(settings.shell(), Shell::platinum);
    // The starting values are read rather than assumed, so the test holds whatever the defaults
    // are.
    const bool sounds = settings.clickSound(), haptics = settings.haptics();
    ASSERT_TRUE(clickText("click sounds"));
    ASSERT_TRUE(clickText("haptics"));
    EXPECT_EQ(settings.clickSound(), !sounds);
    EXPECT_EQ(settings.haptics(), !haptics);
    ASSERT_TRUE(clickText("shuffle"));
    EXPECT_TRUE(music.calls.contains("shuffle true")) << music.calls.join('|').toStdString();
    // Repeat goes off, all, one, off; the player's answers wait, so no poll undoes a step.
    music.deferred = true;
    // The log is emptied so that the exact comparison at the end sees the repeat commands alone.
    music.calls.clear();
    for (const char* mode : {"all", "one", "off"}) {
        ASSERT_TRUE(clickText("repeat"));
        // The answers are still held back here, so the mode and its label must change at once,
        // without waiting for the player.
        EXPECT_EQ(rawValue(player.repeatMode()), mode);
        EXPECT_NE(text(QString(mode).toUpper()), nullptr) << mode;
    }
    EXPECT_EQ(music.calls,
              (QStringList{"tell set song repeat to all", "tell set song repeat to one",
                           "tell set song repeat to off"}));
}

TEST_F(Device, TheLockRowLocksAndGoesHome) {
    // Starting two pages deep shows that locking also empties the stack down to home.
    unlockAndGo({Screen::more(), Screen::settings()});
    ASSERT_TRUE(clickText("lock"));
    EXPECT_TRUE(controller.locked());
    EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
    EXPECT_NE(text("TAP OR SWIPE UP TO UNLOCK"), nullptr);
}

// Qt sends the resting pointer's hover through the tree again at every frame that changes an item
// (the lock screen's ribbons draw 24 a second) wherever an item takes hover; the device shows no
// hover, so none may, even where the desktop asks controls for hover effects, as X11's does.
struct HoverEffectsOn {
    HoverEffectsOn() : was(QGuiApplication::styleHints()->useHoverEffects()) {
        QGuiApplication::styleHints()->setUseHoverEffects(true);
    }
    ~HoverEffectsOn() { QGuiApplication::styleHints()->setUseHoverEffects(was); }
    bool was;
};
// The order of the bases matters: HoverEffectsOn is constructed before Device creates the window
// and its items, and destroyed after them. They therefore live wholly under the changed hint,
// which is application-wide and is put back for the tests that follow.
class DeviceWithHoverEffects : private HoverEffectsOn, public Device {};

TEST_F(DeviceWithHoverEffects, NoScreenTakesHover) {
    const auto hoverTaker = [this] {
        return find([](QQuickItem* item) { return item->acceptHoverEvents(); });
    };
    const auto named = [](QQuickItem* item) {
        return std::string(item->metaObject()->className()) + " " +
               item->objectName().toStdString();
    };
    // The lock screen can only be examined before the first unlockAndGo(), so the device has to
    // start locked.
    ASSERT_TRUE(controller.locked());
    QQuickItem* onLock = hoverTaker();
    // The message is evaluated only when the expectation fails, which is when the pointer is not
    // null, so named() never receives null.
    EXPECT_EQ(onLock, nullptr) << "on the lock screen: " << named(onLock);
    // The empty path stands for the home page itself. The pages behind the home items are added
    // below, so a new menu item is covered without a change here.
    QList<QList<Screen>> paths{{}, {Screen::more()}, {Screen::more(), Screen::settings()}};
    for (const auto& item : SystemPages::homeItems())
        paths.append({item.go});
    for (const auto& path : paths) {
        unlockAndGo(path);
        QQuickItem* taker = hoverTaker();
        EXPECT_EQ(taker, nullptr) << "on the screen " << paths.indexOf(path) << " of "
                                  << paths.size() << ": " << named(taker);
        goHome();
    }
}

TEST_F(Device, ChinButtons) {
    unlockAndGo({});
    // Pressing home while already on the home page changes nothing, so it must not give a click
    // either.
    const int clicks = feedback.clicks;
    click(chinHome);
    EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
    EXPECT_FALSE(controller.locked());
    EXPECT_EQ(feedback.clicks, clicks);

    // With no page left to go back to, the back key locks the device.
    click(chinBack);
    EXPECT_TRUE(controller.locked());
    // Locked, the chin still works: back on home sets the lock again.
    click(chinBack);
    EXPECT_TRUE(controller.locked());

    unlockAndGo({Screen::more(), Screen::about()});
    click(chinBack);
    EXPECT_EQ(controller.stack(), (QList<Screen>{Screen::home(), Screen::more()}));
    EXPECT_FALSE(controller.locked());
    click(chinHome);
    EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
    EXPECT_FALSE(controller.locked());
}

TEST_F(Device, TheBackButtonOnEveryFramedPageGoesBackOneScreen) {
    const Screen pages[] = {Screen::more(),          Screen::settings(),
                            Screen::about(),         Screen::clock(),
                            Screen::empty("videos"), Screen::empty("radio"),
                            Screen::empty("social"), Screen::empty("Videos")};
    for (const Screen& page : pages) {
        SCOPED_TRACE(page.text().toStdString() + std::to_string(int(page.kind())));
        unlockAndGo({page});
        click(backButton);
        EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
        // The same page is now opened above another one. Going back must uncover "pictures", which
        // tells one step back from a jump to home.
        unlockAndGo({Screen::empty("pictures"), page});
        click(backButton);
        EXPECT_EQ(controller.stack(), (QList<Screen>{Screen::home(), Screen::empty("pictures")}));
        goHome();
    }
}

TEST_F(Device, PlaceholderPagesShowTheirLines) {
    // The heading shows the name as it was given, while the line below matches it exactly, so
    // "Videos" keeps its capital but gets the general line.
    const std::pair<QString, QString> cases[] = {
        {"videos", "this kelo has no videos. it only plays what's in your music app."},
        {"social", "no friends here. it's a kelo."},
        {"Videos", "no friends here. it's a kelo."},
    };
    for (const auto& [what, line] : cases) {
        unlockAndGo({Screen::empty(what)});
        EXPECT_NE(text(what), nullptr) << what.toStdString();
        EXPECT_NE(text(line), nullptr) << what.toStdString();
        goHome();
    }
}

TEST_F(Device, AnEqualTopKeepsItsPageAndADifferentOneReplacesIt) {
    unlockAndGo({Screen::settings()});
    // A QPointer turns null when its item is destroyed, so the checks below can tell a kept page
    // from a deleted one without touching freed memory.
    QPointer<QQuickItem> page = currentPage();
    ASSERT_FALSE(page.isNull());
    // None of these changes puts a different screen on top, so none may rebuild the page: pushing
    // an equal screen, a new accent, another music tab, locking and unlocking, and reloading the
    // library.
    controller.push(Screen::settings());
    settings.setAccent(Accent::blue);
    controller.setMusicTab(MusicTab::songs);
    controller.setLocked(true);
    controller.setLocked(false);
    library.load(true);
    // The reload finishes later in the event loop, so its effect on the page can be judged only
    // after this wait.
    spinUntil([&] { return !library.status().isLoading(); });
    settleViews();
    EXPECT_EQ(currentPage(), page.data());
    EXPECT_FALSE(page.isNull());

    // A different screen replaces the page item, and the old one is destroyed even though settings
    // was not popped. Nothing kept only in a page's items outlives a move to another screen.
    controller.push(Screen::empty("videos"));
    settleViews();
    QPointer<QQuickItem> videos = currentPage();
    EXPECT_NE(videos.data(), page.data());
    EXPECT_TRUE(page.isNull()) << "the page left is gone";
    // Both pages are placeholders and differ only in their name, which is enough to count as a
    // different screen.
    controller.push(Screen::empty("radio"));
    settleViews();
    EXPECT_NE(currentPage(), videos.data());
    EXPECT_NE(text("radio"), nullptr);
}

} // namespace
} // namespace kelo::testing
