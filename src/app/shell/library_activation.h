#pragma once

#include <QObject>

class QGuiApplication;

namespace kelo {

class LibraryStore;

// Asks `library` for an unforced reading, which it throttles, each time `application` becomes
// active. Nothing happens once `context` is gone; `library` must outlive `context`. UI thread
// only.
void loadLibraryOnActivation(QGuiApplication& application, LibraryStore& library, QObject* context);

} // namespace kelo
