#pragma once

#include <QString>

namespace kelo {

// The about panel's title, "About Kelo HD".
QString aboutTitle();
// The about panel's text: the name, the application's version and a line on what Kelo HD is.
QString aboutText();

} // namespace kelo
