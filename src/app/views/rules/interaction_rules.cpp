/*
 * Holds the small numeric and cyclic rules behind gestures and rows, each computed from its
 * arguments alone.
 */
#include "app/views/rules/interaction_rules.h"

#include <algorithm>
#include <cmath>

namespace kelo::InteractionRules {

double lockDragOffset(double translation) { return std::min(translation, 0.0); }

bool unlocks(double translation) { return translation < -50 || std::abs(translation) < 6; }

// An accent missing from the list counts as the first, so the second follows it.
Accent nextAccent(Accent accent) {
    const QList<Accent>& order = allAccents();
    const auto at = order.indexOf(accent);
    return order[(std::max<qsizetype>(at, 0) + 1) % order.size()];
}

RepeatMode nextRepeatMode(RepeatMode mode) {
    switch (mode) {
    case RepeatMode::off: return RepeatMode::all;
    case RepeatMode::all: return RepeatMode::one;
    case RepeatMode::one: return RepeatMode::off;
    }
    return RepeatMode::off;
}

// At width 100, fraction 0 gives 0 and fraction 1 gives 88, not 94.
double sliderKnobOffset(double fraction, double width) {
    return std::max(0.0, std::min(fraction * width - 6, width - 12));
}

double sliderFillWidth(double fraction, double width) { return std::max(fraction * width, 3.0); }

} // namespace kelo::InteractionRules
