/*
 * Supplies the about panel's translated title and text, with the application's version filled in
 * when the text is asked for.
 */
#include "app/desktop/about_text.h"

#include <QCoreApplication>

namespace kelo {

// Uses the same context and source text as the menu's about item, so one translation serves both.
QString aboutTitle() {
    return QCoreApplication::translate("kelo::MenuLayout", "About Kelo HD");
}

QString aboutText() {
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) version = QCoreApplication::translate("kelo::AboutText", "unknown");
    return QCoreApplication::translate(
               "kelo::AboutText",
               "Kelo HD\nVersion %1\n\n"
               "A music companion for the desktop, shaped like a 2009 portable media player: it "
               "browses your music folder and plays through an MPRIS2 player.")
        .arg(version);
}

} // namespace kelo
