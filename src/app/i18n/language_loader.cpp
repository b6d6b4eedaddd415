/*
 * Loads the program's texts and then Qt's matching ones, installs both on the application and
 * returns plain pointers to them.
 */
#include "app/i18n/language_loader.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace kelo {
namespace {

// The application is the translator's parent, so it still has an owner after release(); if
// installing fails, the unique_ptr deletes it.
QTranslator* installed(std::unique_ptr<QTranslator> translator) {
    return QCoreApplication::installTranslator(translator.get()) ? translator.release() : nullptr;
}

} // namespace

UiLanguage installUiLanguage() {
    const QString ours = QStringLiteral(":/i18n");
    auto texts = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!texts->load(QLocale(), QStringLiteral("kelo"), QStringLiteral("_"), ours) &&
        !texts->load(QStringLiteral("kelo_en"), ours))
        return {};
    UiLanguage language;
    // Installed first, so that it is searched after ours.
    auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
    // Follows the language of the file loaded above, not the user's locale, so after the kelo_en
    // fallback Qt's texts do not come in another language.
    if (qt->load(QLocale(texts->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        language.qt = installed(std::move(qt));
    language.texts = installed(std::move(texts));
    return language;
}

} // namespace kelo
