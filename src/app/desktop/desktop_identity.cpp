/*
 * Sets the application's version, desktop file name and icon, which must happen before the about
 * box is built, since it reads version and icon.
 */
#include "app/desktop/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace kelo {

QString desktopEntryName() {
    return QStringLiteral("kelo-hd");
}

void applyDesktopIdentity(QGuiApplication& application) {
    application.setApplicationVersion(QStringLiteral(KELO_VERSION));
    application.setDesktopFileName(desktopEntryName());
    application.setWindowIcon(QIcon(QStringLiteral(":/kelo/kelo-hd.svg")));
}

} // namespace kelo
