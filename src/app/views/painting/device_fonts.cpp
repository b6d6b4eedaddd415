/*
 * Registers the font files with Qt and sets the application font, in a static initialiser that
 * runs on the first load() and whose result later calls return.
 */
#include "app/views/painting/device_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace kelo::DeviceFonts {

QString family() { return QStringLiteral("Inter"); }

bool load() {
    static const bool loaded = [] {
        const QString inter = QStringLiteral("/usr/share/fonts/opentype/inter/Inter-%1.otf");
        bool any = false;
        // addApplicationFont() returns -1 on failure, so a single weight that loads is enough for
        // true.
        for (const char* weight : {"Thin", "ExtraLight", "Light", "Regular", "Medium", "SemiBold"})
            any |= QFontDatabase::addApplicationFont(inter.arg(QLatin1String(weight))) >= 0;
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QFont::insertSubstitution(family(), QStringLiteral("DejaVu Sans"));
        QFont font(family());
        font.setHintingPreference(QFont::PreferNoHinting);
        QGuiApplication::setFont(font);
        return any;
    }();
    return loaded;
}

} // namespace kelo::DeviceFonts
