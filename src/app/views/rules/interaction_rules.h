#pragma once

#include "app/player/player_model.h"
#include "app/settings/app_settings.h"

// The decisions behind the device's gestures and rows. Pure functions, thread-safe.
namespace kelo::InteractionRules {

// The lock screen's offset while dragged by `translation` points (never below its place).
double lockDragOffset(double translation);
// Whether a lock-screen drag that ended at `translation` unlocks: an upward swipe of more than 50
// points or a tap that moved less than 6 points either way. Otherwise it springs back.
bool unlocks(double translation);

// The next accent in the order orange, magenta, blue, green, red, then orange again.
Accent nextAccent(Accent accent);
// off -> all -> one -> off.
RepeatMode nextRepeatMode(RepeatMode mode);

// The slider's knob offset from its leading edge: fraction x width - 6, kept inside the track.
double sliderKnobOffset(double fraction, double width);
// The slider's fill width: fraction x width, at least 3.
double sliderFillWidth(double fraction, double width);

} // namespace kelo::InteractionRules
