#pragma once

#include <QString>

// Whether a display server answers: the Wayland socket the session names, or the X server of
// $DISPLAY. Asked before the application object exists, since Qt aborts when its platform
// cannot connect.
namespace kelo {

bool displayServerReachable();

// Whether the platform Qt will load needs a display server: none chosen in $QT_QPA_PLATFORM, or
// only X11 ("xcb") and Wayland ones; offscreen, vnc, eglfs and the like need none.
// Whether the platform Qt will load needs a display server: none chosen (in `chosen`, the
// -platform option's value or $QT_QPA_PLATFORM), or only X11 ("xcb") and Wayland ones;
// offscreen, vnc, eglfs and the like need none.
bool platformNeedsDisplayServer(const QString& chosen);

} // namespace kelo
