#pragma once

#include <QString>

class QGuiApplication;

namespace kelo {

// The name of the desktop entry, kelo-hd.desktop without its extension. kelo-music names the
// same entry on the bus.
QString desktopEntryName();

// Names the application as its desktop entry does and gives its windows the program's icon,
// with the version for the about panel. UI thread only.
void applyDesktopIdentity(QGuiApplication& application);

} // namespace kelo
