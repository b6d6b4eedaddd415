/*
 * Performs menu commands through the shell's actions, with no menu open, and checks what they
 * leave in the controller, the recorded bridge calls, the settings and the window. Most tests walk
 * a table of cases. The navigation table sets its whole state afresh for each row, while the
 * shell, accent and player tables carry the state on, so the order of their rows matters: a
 * refused value must leave what an earlier row chose.
 */
#include "app/desktop/about_text.h"
#include "app/views/rules/device_geometry.h"
#include "desktop_fixture.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>

namespace kelo::testing {
namespace {

using DesktopActionsTest = DesktopFixture;

const AlbumKey someAlbum("Artist", "Album");

// The last screen of a stack is the one on top, so back turns home, music, album into home, music.
// Going back and unlocking click and changing the page ticks, but only when something really
// changes: back at the root, the previous page at the first and unlock while unlocked stay silent.
// Home and lock make no sound even when they clear a deep stack.
TEST_F(DesktopActionsTest, NavigationAndLocking) {
    const Screen home = Screen::home(), music = Screen::music(), album = Screen::album(someAlbum);
    const struct {
        const char* name;
        MenuCommand command;
        QList<Screen> start;
        MusicTab tab;
        bool locked;
        QList<Screen> stack;
        MusicTab expectedTab;
        bool expectedLocked;
        int clicks;
        int ticks;
    } cases[] = {
        {"back",
         MenuCommand::goBack,
         {home, music, album},
         MusicTab::albums,
         false,
         {home, music},
         MusicTab::albums,
         false,
         1,
         0},
        {"back at the root",
         MenuCommand::goBack,
         {home},
         MusicTab::albums,
         false,
         {home},
         MusicTab::albums,
         false,
         0,
         0},
        {"home",
         MenuCommand::goHome,
         {home, music, album},
         MusicTab::albums,
         false,
         {home},
         MusicTab::albums,
         false,
         0,
         0},
        {"previous page",
         MenuCommand::tabLeft,
         {home, music},
         MusicTab::songs,
         false,
         {home, music},
         MusicTab::playlists,
         false,
         0,
         1},
        {"previous page at the first",
         MenuCommand::tabLeft,
         {home, music},
         MusicTab::albums,
         false,
         {home, music},
         MusicTab::albums,
         false,
         0,
         0},
        {"next page",
         MenuCommand::tabRight,
         {home, music},
         MusicTab::songs,
         false,
         {home, music},
         MusicTab::genres,
         false,
         0,
         1},
        {"lock from deep",
         MenuCommand::lock,
         {home, music, album},
         MusicTab::albums,
         false,
         {home},
         MusicTab::albums,
         true,
         0,
         0},
        {"lock while locked",
         MenuCommand::lock,
         {home},
         MusicTab::albums,
         true,
         {home},
         MusicTab::albums,
         true,
         0,
         0},
        {"unlock",
         MenuCommand::unlock,
         {home},
         MusicTab::albums,
         true,
         {home},
         MusicTab::albums,
         false,
         1,
         0},
        {"unlock while unlocked",
         MenuCommand::unlock,
         {home, music},
         MusicTab::albums,
         false,
         {home, music},
         MusicTab::albums,
         false,
         0,
         0},
    };
    for (const auto& c : cases) {
        setStack(c.start);
        controller.setMusicTab(c.tab);
        controller.setLocked(c.locked);
        // Cleared after the setup, so that only sounds of the command itself are counted.
        feedback.clicks = feedback.ticks = 0;
        shell.actions().perform(c.command);
        EXPECT_EQ(controller.stack(), c.stack) << c.name;
        EXPECT_EQ(controller.musicTab(), c.expectedTab) << c.name;
        EXPECT_EQ(controller.locked(), c.expectedLocked) << c.name;
        EXPECT_EQ(feedback.clicks, c.clicks) << c.name;
        EXPECT_EQ(feedback.ticks, c.ticks) << c.name;
    }
}

// Each volume row starts from the volume the row before it left. From 50, say, volumeUp expects 56
// and the call "volume 56", and volumeDown then expects 50 and "volume 50". The full step of 6 is
// expected, so the starting volume needs room above it.
TEST_F(DesktopActionsTest, PlayerControls) {
    const struct {
        MenuCommand command;
        const char* call; // with %1 for the volume expected
        int volumeChange;
    } cases[] = {
        {MenuCommand::playPause, "play shuffle all", 0},
        {MenuCommand::nextSong, "tell next track", 0},
        {MenuCommand::previousSong, "tell previous track", 0},
        {MenuCommand::volumeUp, "volume %1", 6},
        {MenuCommand::volumeDown, "volume %1", -6},
    };
    for (const auto& c : cases) {
        music.calls.clear();
        const int volume = player.volume();
        shell.actions().perform(c.command);
        if (c.volumeChange) {
            // Checked before the clock moves: the model must show the new volume at once, whereas
            // the bridge call is looked for only after a second has passed on the manual clock.
            EXPECT_EQ(player.volume(), volume + c.volumeChange) << c.call;
        }
        clock.advance(std::chrono::seconds(1));
        settle();
        // Only the volume texts hold a %1; QString::arg warns when there is no place marker to
        // fill.
        const QString call =
            c.volumeChange ? QString(c.call).arg(volume + c.volumeChange) : QString(c.call);
        EXPECT_TRUE(music.calls.contains(call))
            << call.toStdString() << " in " << music.calls.join(", ").toStdString();
    }
}

// Rows build on each other. "Platinum" fails for its capital letter and 1.0 for not being a
// string, so both leave the black of the first row. "platinum" is given to the accent, where it is
// no valid value, and red stays. The last row sets the shell once more and must not disturb the
// accent.
TEST_F(DesktopActionsTest, ShellAndAccentTakeOnlyTheirRawValues) {
    const struct {
        const char* name;
        MenuCommand command;
        QVariant value;
        Shell shell;
        Accent accent;
    } cases[] = {
        {"a shell", MenuCommand::setShell, QStringLiteral("black"), Shell::black, Accent::orange},
        {"a shell in capitals", MenuCommand::setShell, QStringLiteral("Platinum"), Shell::black,
         Accent::orange},
        {"a number as shell", MenuCommand::setShell, 1.0, Shell::black, Accent::orange},
        {"an accent", MenuCommand::setAccent, QStringLiteral("red"), Shell::black, Accent::red},
        {"no accent", MenuCommand::setAccent, QStringLiteral("purple"), Shell::black, Accent::red},
        {"a shell as accent", MenuCommand::setAccent, QStringLiteral("platinum"), Shell::black,
         Accent::red},
        {"the shell again", MenuCommand::setShell, QStringLiteral("black"), Shell::black,
         Accent::red},
    };
    for (const auto& c : cases) {
        shell.actions().perform(c.command, c.value);
        EXPECT_EQ(settings.shell(), c.shell) << c.name;
        EXPECT_EQ(settings.accent(), c.accent) << c.name;
    }
    // The store holds the raw strings, and no refused value has replaced them.
    EXPECT_EQ(store.value("shell").toString(), "black");
    EXPECT_EQ(store.value("accent").toString(), "red");
}

// The sizes are 300 by 590 times the scale, rounded to whole pixels: 1.25 gives 375 by 737.5,
// hence 738. The last row passes the scale as a string, which is refused, so the size and the
// stored 1.0 of the row before stay.
TEST_F(DesktopActionsTest, SizesResizeKeepingTheTopLeftCornerAndStoreTheScale) {
    window.show();
    const struct {
        QVariant value;
        QSize size;
        double stored;
    } cases[] = {
        {1.25, {375, 738}, 1.25},
        {0.8, {240, 472}, 0.8},
        {1.5, {450, 885}, 1.5},
        {1.0, {300, 590}, 1.0},
        {QStringLiteral("1.25"), {300, 590}, 1.0},
    };
    for (const auto& c : cases) {
        // Put back for every row, since a larger size may have moved the window to keep it on the
        // screen.
        window.setPosition(100, 120);
        settle();
        shell.actions().perform(MenuCommand::setSize, c.value);
        settle();
        // The top-left corner stays where the screen's work area holds the window; a larger one
        // moves the least that keeps it on the screen.
        const QRect area = window.screen()->availableGeometry();
        const QPoint at = DeviceGeometry::placedInside({100, 120}, c.size, area);
        // Checks the expectation itself, as placedInside also computes it. At scale 1.5 the bottom
        // row of pixels is 120 + 885 - 1 = 1004, so on a work area reaching that far down the
        // corner must not move.
        if (QRect(QPoint(100, 120), c.size).bottom() <= area.bottom()) {
            EXPECT_EQ(at, QPoint(100, 120));
        }
        EXPECT_EQ(window.geometry(), QRect(at, c.size)) << c.stored;
        // Equal minimum and maximum sizes keep the window from being resized by hand, so both have
        // to follow every change of scale.
        EXPECT_EQ(window.minimumSize(), c.size) << c.stored;
        EXPECT_EQ(window.maximumSize(), c.size) << c.stored;
        EXPECT_EQ(settings.scale(), c.stored);
        EXPECT_EQ(store.value("scale").toDouble(), c.stored);
    }
}

TEST_F(DesktopActionsTest, KeepOnTopTogglesTheWindowsFlag) {
    // Setting window flags replaces the whole set. The frameless flag is given here to show that
    // the toggle changes its own flag and keeps the others.
    window.setFlags(Qt::Window | Qt::FramelessWindowHint);
    for (const bool expected : {true, false, true}) {
        shell.actions().perform(MenuCommand::toggleOnTop);
        EXPECT_EQ(window.flags().testFlag(Qt::WindowStaysOnTopHint), expected);
        EXPECT_TRUE(window.flags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(shell.actions().onTop(), expected);
    }
}

TEST_F(DesktopActionsTest, HideMinimizeAndClose) {
    for (const MenuCommand command : {MenuCommand::hide, MenuCommand::minimize}) {
        // Hide and minimize both end in the minimized state, so the window is restored before
        // each; otherwise the second check would pass on the state left by the first.
        window.showNormal();
        shell.actions().perform(command);
        EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMinimized));
    }
    window.showNormal();
    shell.actions().perform(MenuCommand::close);
    EXPECT_FALSE(window.isVisible());
}

// Choosing a player stores it under "player" and switches the device to it at once; a value
// that names no player does nothing.
TEST_F(DesktopActionsTest, ChoosingAPlayerStoresItAndSwitchesAtOnce) {
    const struct {
        QVariant value;
        QString expected;
    } cases[] = {
        {QStringLiteral("mpv"), "mpv"},
        {QStringLiteral("org.mpris.MediaPlayer2.vlc"), "org.mpris.MediaPlayer2.vlc"},
        {QStringLiteral("two words"), "org.mpris.MediaPlayer2.vlc"},
        {QStringLiteral(""), "org.mpris.MediaPlayer2.vlc"},
        {QStringLiteral("9lives"), "org.mpris.MediaPlayer2.vlc"},
        {1.5, "org.mpris.MediaPlayer2.vlc"},
        {QStringLiteral("kelo"), "kelo"},
    };
    // Refused rows keep the player of the row before: a space, an empty string, a leading digit
    // and a number are all turned down, and the VLC name stays. The last row shows that the device
    // can be switched back to its own player.
    for (const auto& c : cases) {
        shell.actions().perform(MenuCommand::choosePlayer, c.value);
        EXPECT_EQ(player.player(), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(music.playerName, c.expected);
        EXPECT_EQ(settings.player(), c.expected);
        // A second store opened on the same path reads the file, which proves that the choice was
        // written out and not merely kept in memory.
        EXPECT_EQ(DefaultsStore(store.path()).value("player").toString(), c.expected);
        EXPECT_EQ(shell.actions().checkState().player, c.expected);
    }
}

// With KELO_PLAYER the menu shows the player and changes nothing.
TEST_F(DesktopActionsTest, AChoiceOfTheEnvironmentStands) {
    // A second shell on the same window, with the last argument marking the player as fixed; the
    // command goes to this one and not to the fixture's.
    DesktopShell fixed(window, controller, feedback, clock, true);
    fixed.actions().perform(MenuCommand::choosePlayer, QStringLiteral("mpv"));
    EXPECT_EQ(player.player(), "kelo");
    EXPECT_EQ(settings.player(), "");
    // Nothing in the fixture's setup may write a setting either, or the file would exist here.
    EXPECT_FALSE(QFile::exists(store.path()));
}

TEST_F(DesktopActionsTest, AboutPanelNamesTheProgramAndItsVersion) {
    // Set before the panel is first asked for, because its text carries the application version.
    QCoreApplication::setApplicationVersion("4.5.6");
    EXPECT_TRUE(aboutText().startsWith("Kelo HD\nVersion 4.5.6\n"));
    shell.actions().perform(MenuCommand::about);
    shell.actions().perform(MenuCommand::about); // shows the same panel again
    QList<QMessageBox*> panels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) panels << box;
    // Two requests must leave one visible panel. The assertion ends the test on any other count,
    // as front() on an empty list is undefined.
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels.front()->windowTitle(), "About Kelo HD");
    EXPECT_TRUE(panels.front()->text().contains("Version 4.5.6"));
    EXPECT_TRUE(panels.front()->text().contains("portable media player"));
    panels.front()->close();
}

} // namespace
} // namespace kelo::testing
