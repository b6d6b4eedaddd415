/*
 * Settings values are turned into the words and check states that show them, and the tests compare
 * these with the expected literals.
 */
#include "app/views/rules/setting_values.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(SettingValues, RepeatReadsAsAThreeStateCheckBoxWithItsWord) {
    struct Case {
        RepeatMode mode;
        const char* word;
        Qt::CheckState state;
    };
    // Repeating one song takes the partially checked state, so that all three modes stay distinct
    // in a single check box.
    const Case cases[] = {
        {RepeatMode::off, "off", Qt::Unchecked},
        {RepeatMode::all, "all", Qt::Checked},
        {RepeatMode::one, "one", Qt::PartiallyChecked},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingValues::repeatMode(c.mode), c.word);
        EXPECT_EQ(SettingValues::repeatCheckState(c.mode), c.state) << c.word;
    }
}

TEST(SettingValues, OnOffAndTheNamesOfAccentsAndShells) {
    EXPECT_EQ(SettingValues::onOff(true), "on");
    EXPECT_EQ(SettingValues::onOff(false), "off");
    EXPECT_EQ(SettingValues::checkState(true), Qt::Checked);
    EXPECT_EQ(SettingValues::checkState(false), Qt::Unchecked);
    QStringList accents, shells;
    // The loops cover every accent and shell that the lists return, so adding, removing or
    // reordering one means changing the expected names below.
    for (Accent accent : allAccents())
        accents << SettingValues::accent(accent);
    for (Shell shell : allShells())
        shells << SettingValues::shell(shell);
    EXPECT_EQ(accents, (QStringList{"orange", "magenta", "blue", "green", "red"}));
    EXPECT_EQ(shells, (QStringList{"platinum", "black"}));
}

} // namespace
} // namespace kelo
