/*
 * Runs tables of inputs through the rules for dragging, cycling and sliders, and compares the
 * results with fixed values. The rules are called as plain functions, with no object set up
 * between calls. Drag distances are negative upwards.
 */
#include "app/views/rules/interaction_rules.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

// Two ranges unlock: less than 6 points either way, which counts as a tap, and more than 50 up.
// Both limits are exclusive, so 6 and -50 do not unlock while 5.9 and -50.5 do. Only the final
// distance is passed in, so a drag up 100 and back to 20 is judged as -20.
TEST(InteractionRules, UnlockDecisionFromTheFinalTranslation) {
    struct Case {
        const char* name;
        double translation;
        bool unlocks;
    };
    const Case cases[] = {
        {"exactly 50 up springs back", -50, false},
        {"50.5 up unlocks", -50.5, true},
        {"a long swipe up", -300, true},
        {"a tap", 0, true},
        {"a tap that moved 5.9 up", -5.9, true},
        {"a tap that moved 5.9 down", 5.9, true},
        {"6 up is a short drag", -6, false},
        {"6 down is a drag", 6, false},
        {"a downward drag", 120, false},
        {"up 100 and back to 20", -20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InteractionRules::unlocks(c.translation), c.unlocks) << c.name;
}

// Upward distances pass through unchanged, with no limit even at -520; downward ones become 0.
TEST(InteractionRules, LockScreenFollowsUpwardDragsOnly) {
    const std::pair<double, double> cases[] = {{-30, -30}, {0, 0}, {45, 0}, {-520, -520}};
    for (const auto& [translation, offset] : cases)
        EXPECT_DOUBLE_EQ(InteractionRules::lockDragOffset(translation), offset) << translation;
}

TEST(InteractionRules, NextAccentCyclesThroughTheFiveInOrder) {
    const std::pair<Accent, Accent> steps[] = {{Accent::orange, Accent::magenta},
                                               {Accent::magenta, Accent::blue},
                                               {Accent::blue, Accent::green},
                                               {Accent::green, Accent::red},
                                               {Accent::red, Accent::orange}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(InteractionRules::nextAccent(from), to) << rawValue(from).toStdString();
    // The first four steps must not meet the start again and the fifth must return to it, so a
    // shorter cycle fails from whichever accent it begins.
    for (Accent start : allAccents()) {
        Accent accent = start;
        for (int i = 0; i < 5; ++i) {
            accent = InteractionRules::nextAccent(accent);
            if (i < 4) {
                EXPECT_NE(accent, start);
            }
        }
        EXPECT_EQ(accent, start);
    }
}

TEST(InteractionRules, NextRepeatModeGoesOffAllOne) {
    EXPECT_EQ(InteractionRules::nextRepeatMode(RepeatMode::off), RepeatMode::all);
    EXPECT_EQ(InteractionRules::nextRepeatMode(RepeatMode::all), RepeatMode::one);
    EXPECT_EQ(InteractionRules::nextRepeatMode(RepeatMode::one), RepeatMode::off);
}

TEST(InteractionRules, SliderFillAndKnob) {
    struct Case {
        double fraction;
        double width;
        double fill;
        double knob;
    };
    // The values fit a fill of fraction * width, at least 3, and a knob 12 wide centred on the
    // fill's end: fraction * width - 6, kept between 0 and width - 12. For 0.05 of 200 the fill is
    // 10 and the knob at 4; for 0.98 the fill is 196 and the knob stops at 188 instead of 190. At
    // width 0 the upper bound would be -12, and the knob stays at 0.
    const Case cases[] = {
        {0, 200, 3, 0},     // a 3-point stub and the knob flush with the leading edge
        {1, 200, 200, 188}, // the fill spans the track, the knob ends flush with the trailing edge
        {0.5, 200, 100, 94},   {0.01, 200, 3, 0},    {0.05, 200, 10, 4},
        {0.98, 200, 196, 188}, {1.5, 200, 300, 188}, // the fill is not clamped; the knob is
        {-0.2, 200, 3, 0},     {0.5, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << " of " << c.width);
        EXPECT_DOUBLE_EQ(InteractionRules::sliderFillWidth(c.fraction, c.width), c.fill);
        EXPECT_DOUBLE_EQ(InteractionRules::sliderKnobOffset(c.fraction, c.width), c.knob);
    }
}

} // namespace
} // namespace kelo
