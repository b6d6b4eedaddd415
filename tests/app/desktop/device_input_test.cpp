/*
 * Sends key and context menu events to the shown device window and checks what the shell makes of
 * them. A key that belongs to a menu item runs its command and is swallowed; another key passes on
 * to the window, where the fixture's counter sees it. Effects are read from the controller, the
 * player, the recorded bridge calls and the window. The last test opens the menu itself and
 * follows it down to one item.
 */
#include "app/views/rules/device_geometry.h"
#include "desktop_fixture.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace kelo::testing {
namespace {

class DeviceInputTest : public DesktopFixture {
protected:
    DeviceInputTest() {
        window.show();
        window.requestActivate();
    }

    // A press and release of `key` on the device window, delivered as the platform would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window, key, modifiers);
        settle();
    }
};

// Every row starts from home, music, more on the songs page, so an unchanged stack means the key
// did not navigate. The keypad modifier is ignored in matching, but an extra Shift makes Ctrl+1 a
// different key that reaches the window. Return and keypad Enter belong to unlock: while unlocked
// they do nothing, yet are still swallowed. The Alt arrows turn the page even with another screen
// on top.
TEST_F(DeviceInputTest, KeyEquivalentsWorkWithTheMenuClosed) {
    const Screen home = Screen::home(), hub = Screen::music(), more = Screen::more();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool locked;
        QList<Screen> stack;
        MusicTab tab;
        bool expectedLocked;
        int clicks;
        const char* call; // a bridge call the key makes, or empty
        int keysReachingTheWindow;
    } cases[] = {
        {"space",
         Qt::Key_Space,
         Qt::NoModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "play shuffle all",
         0},
        {"ctrl right",
         Qt::Key_Right,
         Qt::ControlModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "tell next track",
         0},
        {"ctrl right on the keypad",
         Qt::Key_Right,
         Qt::ControlModifier | Qt::KeypadModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "tell next track",
         0},
        {"ctrl left",
         Qt::Key_Left,
         Qt::ControlModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "tell previous track",
         0},
        {"escape",
         Qt::Key_Escape,
         Qt::NoModifier,
         false,
         {home, hub},
         MusicTab::songs,
         false,
         1,
         "",
         0},
        {"ctrl [",
         Qt::Key_BracketLeft,
         Qt::ControlModifier,
         false,
         {home, hub},
         MusicTab::songs,
         false,
         1,
         "",
         0},
        {"ctrl 1", Qt::Key_1, Qt::ControlModifier, false, {home}, MusicTab::songs, false, 0, "", 0},
        {"alt left",
         Qt::Key_Left,
         Qt::AltModifier,
         false,
         {home, hub, more},
         MusicTab::playlists,
         false,
         0,
         "",
         0},
        {"alt right",
         Qt::Key_Right,
         Qt::AltModifier,
         false,
         {home, hub, more},
         MusicTab::genres,
         false,
         0,
         "",
         0},
        {"ctrl l", Qt::Key_L, Qt::ControlModifier, false, {home}, MusicTab::songs, true, 0, "", 0},
        {"return while locked",
         Qt::Key_Return,
         Qt::NoModifier,
         true,
         {home, hub, more},
         MusicTab::songs,
         false,
         1,
         "",
         0},
        {"keypad enter while locked",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         true,
         {home, hub, more},
         MusicTab::songs,
         false,
         1,
         "",
         0},
        {"keypad enter while unlocked",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "",
         0},
        {"return while unlocked",
         Qt::Key_Return,
         Qt::NoModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "",
         0},
        {"a key without an item",
         Qt::Key_A,
         Qt::NoModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "",
         1},
        {"a plain arrow",
         Qt::Key_Right,
         Qt::NoModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "",
         1},
        {"an extra modifier",
         Qt::Key_1,
         Qt::ControlModifier | Qt::ShiftModifier,
         false,
         {home, hub, more},
         MusicTab::songs,
         false,
         0,
         "",
         1},
    };
    for (const auto& c : cases) {
        setStack({home, hub, more});
        controller.setMusicTab(MusicTab::songs);
        // Locking directly leaves the stack alone, so the rows that unlock find all three screens
        // still there; the lock command of Ctrl+L goes home as well.
        controller.setLocked(c.locked);
        feedback.clicks = 0;
        music.calls.clear();
        reaching.keys = 0;
        press(c.key, c.modifiers);
        EXPECT_EQ(controller.stack(), c.stack) << c.name;
        EXPECT_EQ(controller.musicTab(), c.tab) << c.name;
        EXPECT_EQ(controller.locked(), c.expectedLocked) << c.name;
        EXPECT_EQ(feedback.clicks, c.clicks) << c.name;
        // Rows with an empty call make no claim about the bridge.
        if (*c.call) {
            EXPECT_TRUE(music.calls.contains(c.call)) << c.name;
        }
        EXPECT_EQ(reaching.keys, c.keysReachingTheWindow) << c.name;
    }
}

// Two steps up and one down come to 6 + 6 - 6 = 6 above the start.
TEST_F(DeviceInputTest, KeyEquivalentsOfTheWindow) {
    const int volume = player.volume();
    press(Qt::Key_Up, Qt::ControlModifier);
    press(Qt::Key_Up, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(player.volume(), volume + 6);

    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMinimized));
    // Restored between the keys, so that each check sees the work of its own key. Ctrl+W comes
    // last because it closes the window.
    window.showNormal();
    press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMinimized));
    window.showNormal();
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

// The keyboard request carries a useless position of 0, 0, so the menu has to find its own place:
// with the window at 100, 120 and 300 by 590 large, the middle is 100 + 150 = 250 and 120 + 295 =
// 415.
TEST_F(DeviceInputTest, ContextMenuRequestsOpenTheTree) {
    QMenu& menu = shell.menu().menu();
    const struct {
        const char* name;
        QContextMenuEvent::Reason reason;
        QPoint globalAt;
        QPoint expected;
    } cases[] = {
        {"a right click", QContextMenuEvent::Mouse, {160, 200}, {160, 200}},
        // The menu key opens it in the middle of the window at (100, 120).
        {"the menu key", QContextMenuEvent::Keyboard, {0, 0}, {250, 415}},
    };
    for (const auto& c : cases) {
        // The event takes the position within the window first, then the global one: 160, 200 on
        // the screen is 60, 80 in the window.
        QContextMenuEvent request(c.reason, c.globalAt - window.position(), c.globalAt);
        EXPECT_TRUE(QCoreApplication::sendEvent(&window, &request)) << c.name;
        EXPECT_TRUE(menu.isVisible()) << c.name;
        EXPECT_EQ(menu.pos(), c.expected) << c.name;
        // On Wayland a popup is placed relative to its parent window, so the menu's window must
        // have the device window as its parent.
        EXPECT_EQ(menu.windowHandle()->transientParent(), &window) << c.name;
        // Hidden again so that the next row's visibility check is about its own request.
        menu.hide();
    }

    // Choosing an item of the opened tree runs its action.
    QContextMenuEvent request(QContextMenuEvent::Mouse, {10, 10}, {110, 130});
    QCoreApplication::sendEvent(&window, &request);
    // Items are found by position, counting from 0 and including separators: the third entry of
    // the tree, the third in that submenu, then the third size. Adding or moving an entry before
    // one of them means changing these indexes.
    QMenu* look = menu.actions().at(2)->menu<QMenu*>();
    QMenu* size = look->actions().at(2)->menu<QMenu*>();
    size->actions().at(2)->trigger(); // Large
    settle();
    EXPECT_EQ(settings.scale(), 1.25);
    EXPECT_EQ(window.geometry(),
              QRect(DeviceGeometry::placedInside({100, 120}, {375, 738},
                                                 window.screen()->availableGeometry()),
                    QSize(375, 738)));
    // Triggering the action from code does not close the menu, as a click on it would.
    menu.hide();
}

} // namespace
} // namespace kelo::testing
