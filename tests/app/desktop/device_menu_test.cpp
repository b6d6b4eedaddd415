/*
 * Holds the device's menu to its contract, from the fixed tree and its keys to the marks a user
 * sees after a change. The plain tests build a DeviceMenu from hand-written callbacks or call
 * checkMark, playerMenuEntries and windowContentSize directly, so state goes in as arguments. One
 * player test adds a delayed source of entries that the test itself completes. The last test works
 * on the fixture's live settings, shell and window, where each change stays in force for the cases
 * after it.
 */
#include "app/views/rules/device_geometry.h"
#include "desktop_fixture.h"

#include <QAction>
#include <QMenu>
#include <QPromise>
#include <limits>

namespace kelo::testing {
namespace {

// One line per entry: the menu path, then "-" for a separator, or the title with its key
// equivalent after a tab and "[x]" for an item that takes check marks.
QStringList describe(const QMenu& menu, const QString& path = {}) {
    QStringList lines;
    // Separators are tested first, then submenus, and what is left is a plain item. A submenu
    // gives one line for itself and then its children, with its title added to the path, so Black
    // comes out as "Look/Device Colour/Black[x]".
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << path + QStringLiteral("-");
        } else if (QMenu* submenu = action->menu<QMenu*>()) {
            lines << path + action->text() + QStringLiteral(" >");
            lines << describe(*submenu, path + submenu->title() + u'/');
        } else {
            // Whether an item can be checked is printed, not whether it is, so the list does not
            // depend on the menu's state.
            lines << path + action->text() + (action->isCheckable() ? "[x]" : "");
        }
    }
    return lines;
}

TEST(DeviceMenuTree, HoldsTheFourMenusInOrderWithTheirKeys) {
    // The callbacks can be empty because nothing is triggered here. No source of players is given
    // either, which is why Music Player is expected as a heading without entries.
    const DeviceMenu menu([](MenuCommand, const QVariant&) {}, [] { return MenuCheckState{}; });
    const QStringList expected{
        "Kelo HD >",
        "Kelo HD/About Kelo HD",
        "Kelo HD/-",
        "Kelo HD/Music Player >",
        "Kelo HD/-",
        "Kelo HD/Hide Kelo HD\tCtrl+H",
        "Kelo HD/-",
        "Kelo HD/Quit Kelo HD\tCtrl+Q",
        "Controls >",
        "Controls/Play / Pause\tSpace",
        "Controls/Next Song\tCtrl+Right",
        "Controls/Previous Song\tCtrl+Left",
        "Controls/Volume Up\tCtrl+Up",
        "Controls/Volume Down\tCtrl+Down",
        "Controls/-",
        "Controls/Back\tCtrl+[",
        "Controls/Back (Escape)\tEsc",
        "Controls/Home\tCtrl+1",
        "Controls/Previous Page\tAlt+Left",
        "Controls/Next Page\tAlt+Right",
        "Controls/-",
        "Controls/Lock\tCtrl+L",
        "Controls/Unlock\tReturn",
        "Look >",
        "Look/Device Colour >",
        "Look/Device Colour/Platinum[x]",
        "Look/Device Colour/Black[x]",
        "Look/Accent Colour >",
        "Look/Accent Colour/Orange[x]",
        "Look/Accent Colour/Magenta[x]",
        "Look/Accent Colour/Blue[x]",
        "Look/Accent Colour/Green[x]",
        "Look/Accent Colour/Red[x]",
        "Look/Size >",
        "Look/Size/Small[x]",
        "Look/Size/Regular[x]",
        "Look/Size/Large[x]",
        "Look/Size/Extra Large[x]",
        "Window >",
        "Window/Minimize\tCtrl+M",
        "Window/Close\tCtrl+W",
        "Window/-",
        "Window/Keep on Top[x]",
    };
    EXPECT_EQ(describe(menu.menu()), expected);
}

TEST(DeviceMenuTree, ChoicesCarryTheirValues) {
    const auto& look = menuTree().at(2).submenu;
    QVariantList values;
    // Two levels are flattened in menu order: 2 shells, 5 accents and 4 scales make 11 values. An
    // entry placed directly in Look would add nothing.
    for (const MenuEntry& submenu : look)
        for (const MenuEntry& entry : submenu.submenu)
            values << entry.value;
    EXPECT_EQ(values, (QVariantList{"platinum", "black", "orange", "magenta", "blue", "green",
                                    "red", 0.8, 1.0, 1.25, 1.5}));
}

TEST(DeviceMenuTree, KeysFindTheirItems) {
    const DeviceMenu menu([](MenuCommand, const QVariant&) {}, [] { return MenuCheckState{}; });
    // The last four cases must find nothing: the keypad's Enter is a different key from Return,
    // and modifiers have to match exactly. Ctrl+Shift+1 is not the Ctrl+1 of Home, and a bare
    // Right or L does not stand for its Ctrl or Alt form.
    const struct {
        QKeyCombination key;
        const char* title; // empty: no item
    } cases[] = {
        {Qt::Key_Space, "Play / Pause\tSpace"},
        {Qt::Key_Escape, "Back (Escape)\tEsc"},
        {Qt::CTRL | Qt::Key_BracketLeft, "Back\tCtrl+["},
        {Qt::ALT | Qt::Key_Right, "Next Page\tAlt+Right"},
        {Qt::CTRL | Qt::Key_Right, "Next Song\tCtrl+Right"},
        {Qt::Key_Return, "Unlock\tReturn"},
        {Qt::Key_Enter, ""},
        {Qt::Key_Right, ""},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_1, ""},
        {Qt::Key_L, ""},
    };
    for (const auto& c : cases) {
        QAction* action = menu.actionForKey(c.key);
        // A null action becomes a null QString, which compares equal to the empty title, so one
        // comparison serves both outcomes.
        EXPECT_EQ(action ? action->text() : QString(), QString::fromUtf8(c.title))
            << QKeySequence(c.key).toString().toStdString();
    }
}

TEST(MenuChecks, FollowTheState) {
    const MenuEntry onTop{"Keep on Top", MenuCommand::toggleOnTop, {}, {}, {}};
    // The value is the text the menu item carries, while the state holds an enumerator, so
    // checkMark has to bring the two together before comparing.
    const MenuEntry black{"Black", MenuCommand::setShell, {}, QStringLiteral("black"), {}};
    const MenuEntry blue{"Blue", MenuCommand::setAccent, {}, QStringLiteral("blue"), {}};
    const MenuEntry large{"Large", MenuCommand::setSize, {}, 1.25, {}};
    const MenuEntry home{"Home", MenuCommand::goHome, Qt::CTRL | Qt::Key_1, {}, {}};
    const MenuEntry mpv{"mpv", MenuCommand::choosePlayer, {}, QStringLiteral("mpv"), {}};
    // A state lists on top, shell, accent, scale and player, in that order; {} takes the defaults,
    // which match none of the entries paired with it. The scale is compared exactly, so 1.2500001
    // does not mark the 1.25 item.
    const struct {
        const char* name;
        const MenuEntry& entry;
        MenuCheckState state;
        // Empty means that the item takes no marks at all, which is not the same as false, an item
        // that could be checked but is not.
        std::optional<bool> expected;
    } cases[] = {
        {"on top", onTop, {true, Shell::platinum, Accent::orange, 1.0, {}}, true},
        {"not on top", onTop, {}, false},
        {"the shell", black, {false, Shell::black, Accent::orange, 1.0, {}}, true},
        {"another shell", black, {}, false},
        {"the accent", blue, {false, Shell::platinum, Accent::blue, 1.0, {}}, true},
        {"another accent", blue, {}, false},
        {"the scale", large, {false, Shell::platinum, Accent::orange, 1.25, {}}, true},
        {"a scale near it", large, {false, Shell::platinum, Accent::orange, 1.2500001, {}}, false},
        {"the player", mpv, {false, Shell::platinum, Accent::orange, 1.0, "mpv"}, true},
        {"another player", mpv, {false, Shell::platinum, Accent::orange, 1.0, "kelo"}, false},
        {"an item without checks",
         home,
         {true, Shell::black, Accent::blue, 1.25, "mpv"},
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkMark(c.entry, c.state), c.expected) << c.name;
}

// The players' submenu: kelo-music first and always, the others by what they call themselves.
TEST(PlayerMenu, ListsTheBuiltInPlayerFirstAndTheOthersByName) {
    struct Case {
        const char* name;
        QList<FoundPlayer> found;
        QString current;
        bool fromEnvironment;
        QStringList titles; // "(off)" after a greyed-out entry
        QStringList values;
    };
    // Kelo Music is listed whether found or not, and the others are sorted without regard to case:
    // by plain character codes VLC would come before mpv. An empty name gives way to the
    // identifier, and of two equal names the one with the differing identifier shows it in
    // brackets. The player in use is listed in its sorted place even when it was not found, and a
    // repeated identifier counts once. With KELO_PLAYER in charge a heading is added and the whole
    // list is greyed out.
    const Case cases[] = {
        {"nothing on the bus", {}, "kelo", false, {"Kelo Music"}, {"kelo"}},
        {"kelo-music among others",
         {{"vlc", "VLC media player"}, {"kelo", "Kelo Music"}, {"mpv", "mpv Media Player"}},
         "mpv",
         false,
         {"Kelo Music", "mpv Media Player", "VLC media player"},
         {"kelo", "mpv", "vlc"}},
        {"a player that says nothing of itself",
         {{"quiet", ""}, {"Amp", "amp"}},
         "kelo",
         false,
         {"Kelo Music", "amp", "quiet"},
         {"kelo", "Amp", "quiet"}},
        {"two that call themselves alike",
         {{"mpv.instance2", "mpv"}, {"mpv", "mpv"}},
         "kelo",
         false,
         {"Kelo Music", "mpv", "mpv (mpv.instance2)"},
         {"kelo", "mpv", "mpv.instance2"}},
        {"the one in use is not running",
         {{"vlc", "VLC"}},
         "mpv",
         false,
         {"Kelo Music", "mpv (not running)", "VLC"},
         {"kelo", "mpv", "vlc"}},
        {"a player found twice",
         {{"vlc", "VLC"}, {"vlc", "VLC"}},
         "vlc",
         false,
         {"Kelo Music", "VLC"},
         {"kelo", "vlc"}},
        {"chosen by KELO_PLAYER",
         {{"mpv", "mpv"}},
         "mpv",
         true,
         {"Chosen by KELO_PLAYER for this run(off)", "Kelo Music(off)", "mpv(off)"},
         {"", "kelo", "mpv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList titles, values;
        for (const MenuEntry& entry : playerMenuEntries(c.found, c.current, c.fromEnvironment)) {
            titles << entry.title + (entry.enabled ? "" : "(off)");
            // The heading has no value, and an invalid QVariant turns into an empty string, which
            // the last case expects as "".
            values << entry.value.toString();
            // An entry chooses a player exactly when it carries a value; the heading has the
            // command none.
            EXPECT_EQ(entry.command,
                      entry.value.isValid() ? MenuCommand::choosePlayer : MenuCommand::none);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(values, c.values);
    }
}

// The submenu shows what is known as it opens, and what the bus answers once it has.
TEST(PlayerMenu, ShowsWhatIsKnownAtOnceAndWhatIsFoundLater) {
    // The test keeps the promise so that it decides when the search ends; until then the menu has
    // only a pending future.
    auto promise = std::make_shared<QPromise<std::vector<MenuEntry>>>();
    int looks = 0;
    QString chosen;
    const DeviceMenu menu(
        [&chosen](MenuCommand command, const QVariant& value) {
            if (command == MenuCommand::choosePlayer) chosen = value.toString();
        },
        [] {
            return MenuCheckState{false, Shell::platinum, Accent::orange, 1.0, "mpv"};
        },
        {[] { return playerMenuEntries({}, "mpv", false); },
         [&] {
             ++looks;
             promise->start();
             return promise->future();
         }});
    QMenu* players = menu.playerMenu();
    ASSERT_NE(players, nullptr);
    const auto shown = [players] {
        QStringList lines;
        for (QAction* action : players->actions())
            lines << action->text() + (action->isChecked() ? " [checked]" : "");
        return lines;
    };
    players->popup(QPoint(0, 0));
    EXPECT_EQ(shown(), (QStringList{"Kelo Music", "mpv (not running) [checked]"}));
    EXPECT_EQ(looks, 1);
    // The keyboard is on the player in use; the new list keeps it there.
    players->setActiveAction(players->actions().at(1));
    promise->addResult(playerMenuEntries({{"mpv", "mpv Media Player"}}, "mpv", false));
    promise->finish();
    // Both lists have two entries, so the count alone would not show the change; "mpv M" tells mpv
    // Media Player from mpv (not running). The size is tested first so that index 1 exists.
    ASSERT_TRUE(spinUntil([&] { return shown().size() == 2 && shown()[1].startsWith("mpv M"); }));
    EXPECT_EQ(shown(), (QStringList{"Kelo Music", "mpv Media Player [checked]"}));
    ASSERT_NE(players->activeAction(), nullptr);
    EXPECT_EQ(players->activeAction()->data().toString(), "mpv");
    players->actions().at(0)->trigger();
    EXPECT_EQ(chosen, "kelo");
    players->hide();
}

TEST(WindowSize, IsTheDesignSizeScaledAndRoundedHalfAwayFromZero) {
    constexpr int longestSide = (1 << 24) - 1;
    // Each side is 300 or 590 times the scale. At 0.001 the width is 0.3, which rounds to 0 and is
    // raised to 1, while 0.59 rounds to 1 by itself. Zero, negative, NaN and infinite scales fall
    // back to the design size, but 1e300 is finite and so is held to the upper limit. That limit
    // must act before the conversion to int, where 3e302 would be out of range.
    const struct {
        double scale;
        QSize expected;
    } cases[] = {
        {0.8, {240, 472}},
        {1.0, {300, 590}},
        {1.25, {375, 738}}, // 737.5 rounds up
        {1.5, {450, 885}},
        {3.0, {900, 1770}},
        {0.0025, {1, 1}}, // 0.75 and 1.475 round to 1
        {0.001, {1, 1}},  // a window keeps at least a point
        {0.0, {300, 590}},
        {-2.0, {300, 590}},
        {std::numeric_limits<double>::quiet_NaN(), {300, 590}},
        {std::numeric_limits<double>::infinity(), {300, 590}},
        {1e300, {longestSide, longestSide}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceGeometry::windowContentSize(c.scale), c.expected) << c.scale;
}

// The check marks of the live menu, read after each of its menus has opened.
class MenuChecksOnShow : public DesktopFixture {
protected:
    QStringList checked() {
        QStringList titles;
        collect(shell.menu().menu(), titles);
        return titles;
    }

private:
    static void collect(QMenu& menu, QStringList& titles) {
        // Opening is what brings the marks up to date, so each menu is shown before its items are
        // read. It is hidden again before the descent, which leaves no popup open behind the next
        // one.
        menu.popup(QPoint(0, 0));
        menu.hide();
        for (QAction* action : menu.actions()) {
            if (QMenu* submenu = action->menu<QMenu*>())
                collect(*submenu, titles);
            else if (action->isChecked())
                titles << action->text();
        }
    }
};

TEST_F(MenuChecksOnShow, FollowEachKindOfChange) {
    // The cases build on each other: those after the shell change expect Black as well, so their
    // order matters. A scale of 1.1 fits no preset and leaves the sizes without a mark. Keep on
    // Top is switched through the actions and later on the window itself, so the mark has to
    // follow the window's flag.
    const struct {
        const char* name;
        std::function<void()> change;
        QStringList expected;
    } cases[] = {
        {"the defaults", [] {}, {"Kelo Music", "Platinum", "Orange", "Regular"}},
        {"a shell",
         [&] { settings.setShell(Shell::black); },
         {"Kelo Music", "Black", "Orange", "Regular"}},
        {"an accent",
         [&] { settings.setAccent(Accent::green); },
         {"Kelo Music", "Black", "Green", "Regular"}},
        {"a preset", [&] { settings.setScale(1.25); }, {"Kelo Music", "Black", "Green", "Large"}},
        {"a scale outside the presets",
         [&] { settings.setScale(1.1); },
         {"Kelo Music", "Black", "Green"}},
        {"keep on top",
         [&] { shell.actions().perform(MenuCommand::toggleOnTop); },
         {"Kelo Music", "Black", "Green", "Keep on Top"}},
        {"keep on top again",
         [&] { shell.actions().perform(MenuCommand::toggleOnTop); },
         {"Kelo Music", "Black", "Green"}},
        {"a size from the menu",
         [&] { shell.actions().perform(MenuCommand::setSize, 0.8); },
         {"Kelo Music", "Black", "Green", "Small"}},
        {"the window's own flag",
         [&] { window.setFlag(Qt::WindowStaysOnTopHint, true); },
         {"Kelo Music", "Black", "Green", "Small", "Keep on Top"}},
        {"a player from the menu",
         [&] { shell.actions().perform(MenuCommand::choosePlayer, QStringLiteral("mpv")); },
         {"mpv (not running)", "Black", "Green", "Small", "Keep on Top"}},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(checked(), c.expected) << c.name;
    }
}

} // namespace
} // namespace kelo::testing
