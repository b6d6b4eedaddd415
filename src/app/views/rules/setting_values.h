#pragma once

#include "app/player/player_model.h"
#include "app/settings/app_settings.h"

#include <QString>

// The words the device shows and says for the settings' values and the player's modes, in the
// user's language (falling back to English), and the states a screen reader is told for them.
// Pure functions, thread-safe.
namespace kelo::SettingValues {

// "on" or "off".
QString onOff(bool on);
// "off", "one" or "all".
QString repeatMode(RepeatMode mode);
// "orange", "magenta", "blue", "green" or "red".
QString accent(Accent accent);
// "platinum" or "black".
QString shell(Shell shell);

// An on/off value as a check box's state.
Qt::CheckState checkState(bool on);
// Repeat as a three-state check box: off unchecked, all checked, one partly checked, so that
// each of the three reads differently.
Qt::CheckState repeatCheckState(RepeatMode mode);

} // namespace kelo::SettingValues
