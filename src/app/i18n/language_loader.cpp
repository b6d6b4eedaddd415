/*
 * Loads the translation matching the user's locale and registers it with the application, which is
 * also the translator's parent.
 */
#include "app/i18n/language_loader.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace kelo {

QTranslator* installUiLanguage() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("kelo"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    // Without this a translator that failed to load or install would stay with the application.
    delete translator;
    return nullptr;
}

} // namespace kelo
