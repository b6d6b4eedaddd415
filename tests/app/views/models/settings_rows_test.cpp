/*
 * Checks the rows of the settings page, where one index picks a label, a value, a check state and
 * a description, and activate() acts on the row at that index. The seven rows keep the order of
 * labels(): 0 is shuffle, 1 repeat, 2 and 3 the colours, 4 and 5 the switches, 6 the lock. Values
 * go through the settings, the player or the controller and are read back from the rows.
 */
#include "app/controller/controller_fixture.h"
#include "app/views/device/device_model.h"
#include "app/views/models/settings_rows.h"

#include <QSignalSpy>

namespace kelo::testing {
namespace {

class SettingsRowsTest : public ControllerFixture {
protected:
    kelo::Device device{controller, false};
};

TEST_F(SettingsRowsTest, ReadTheirValuesInUpperCase) {
    SettingsRows rows;
    rows.setDevice(&device);
    EXPECT_EQ(rows.labels(), (QStringList{"shuffle", "repeat", "accent colour", "device colour",
                                          "click sounds", "haptics", "lock"}));
    // Both switches are set explicitly, so the expected values do not rest on their defaults; the
    // other rows do.
    settings.setClickSound(true);
    settings.setHaptics(false);
    EXPECT_EQ(rows.values(), (QStringList{"OFF", "OFF", "ORANGE", "PLATINUM", "ON", "OFF", ""}));
    rows.activate(2);
    rows.activate(3);
    EXPECT_EQ(rows.values()[2], "MAGENTA");
    EXPECT_EQ(rows.values()[3], "BLACK");
    // Rows out of range do nothing.
    rows.activate(-1);
    rows.activate(7);
    EXPECT_EQ(rows.values()[2], "MAGENTA");
    // Unlocked and one screen deep first, so that the lock row has both something to lock and a
    // stack to bring back to home.
    controller.setLocked(false);
    controller.push(Screen::settings());
    rows.activate(6);
    EXPECT_TRUE(controller.locked());
    EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
}

TEST_F(SettingsRowsTest, ScreenReadersGetCheckBoxesForTheOnOffRowsAndRepeat) {
    SettingsRows rows;
    rows.setDevice(&device);
    settings.setClickSound(true);
    settings.setHaptics(false);
    // Marks a row that is no check box. Qt::CheckState runs from 0 to 2, so -1 cannot be mistaken
    // for a state.
    constexpr int button = -1;
    EXPECT_EQ(rows.checkStates(), (QList<int>{Qt::Unchecked, Qt::Unchecked, button, button,
                                              Qt::Checked, Qt::Unchecked, button}));
    // The check state says an on/off row's value; repeat's three states come with their word.
    EXPECT_EQ(rows.descriptions(), (QStringList{"", "off", "orange", "platinum", "", "", ""}));
    // The player shows what it was asked for until the player answers.
    music.deferred = true;
    QSignalSpy changes(&rows, &SettingsRows::valuesChanged);
    // From off, each activation moves one step, so the third brings repeat back to where it began.
    const std::pair<int, const char*> repeatCycle[] = {
        {Qt::Checked, "all"}, {Qt::PartiallyChecked, "one"}, {Qt::Unchecked, "off"}};
    for (const auto& [state, word] : repeatCycle) {
        rows.activate(1);
        EXPECT_EQ(rows.checkStates()[1], state) << word;
        EXPECT_EQ(rows.descriptions()[1], word);
    }
    // A lower bound: three steps announce at least three times, and further announcements are
    // allowed.
    EXPECT_GE(changes.count(), 3);
    rows.activate(0);
    rows.activate(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.checkStates()[0], Qt::Checked);
    EXPECT_EQ(rows.checkStates()[5], Qt::Checked);
    EXPECT_EQ(rows.values()[5], "ON");
}

} // namespace
} // namespace kelo::testing
