#pragma once

// Whether a display server answers: the Wayland socket the session names, or the X server of
// $DISPLAY. Asked before the application object exists, since Qt aborts when its platform
// cannot connect.
namespace kelo {

bool displayServerReachable();

} // namespace kelo
