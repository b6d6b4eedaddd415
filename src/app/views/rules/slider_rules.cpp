/*
 * Passes the slider's knob and fill geometry on to InteractionRules and its touch position to
 * Pivot, giving QML one stateless place to ask.
 */
#include "app/views/rules/slider_rules.h"

#include "app/views/rules/interaction_rules.h"
#include "core/pivot.h"

namespace kelo {

double SliderRules::knobOffset(double fraction, double width) {
    return InteractionRules::sliderKnobOffset(fraction, width);
}

double SliderRules::fillWidth(double fraction, double width) {
    return InteractionRules::sliderFillWidth(fraction, width);
}

double SliderRules::touchFraction(double x, double width) { return Pivot::fraction(x, width); }

} // namespace kelo
