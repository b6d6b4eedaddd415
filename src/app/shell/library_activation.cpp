/*
 * Ties the application's state signal to the library's unforced load; the store is captured by
 * reference, and the connection's life is bounded by the context object.
 */
#include "app/shell/library_activation.h"

#include "app/library/library_store.h"

#include <QGuiApplication>

namespace kelo {

void loadLibraryOnActivation(QGuiApplication& application, LibraryStore& library,
                             QObject* context) {
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, context,
                     [&library](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) library.load(false);
                     });
}

} // namespace kelo
