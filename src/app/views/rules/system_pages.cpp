/*
 * Supplies the menu entries, destinations and texts of the device's built-in pages. The lists hold
 * English words that serve both as keys for navigation and as source texts for translation, so
 * moreDestination() and emptyPageLine() need the untranslated word, while displayName() turns it
 * into the user's language for showing. The lookups share one translation context, which has to
 * match the one in the marks around the words. Counts take a separate path that picks plural
 * forms.
 */
#include "app/views/rules/system_pages.h"

#include "app/bridge/music_operations.h"
#include "app/views/rules/device_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <limits>

namespace kelo::SystemPages {

const QList<HomeItem>& homeItems() {
    // Built once on first use and kept for the program's life, so the returned reference stays
    // valid. QT_TRANSLATE_NOOP leaves the English text in place and marks it for the translation
    // tools, which could not find it in displayName()'s run-time lookup.
    static const QList<HomeItem> items{
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "music")),
         QStringLiteral(
             QT_TRANSLATE_NOOP("kelo::SystemPages", "albums artists playlists songs genres")),
         Screen::music()},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "videos")),
         QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "all")),
         Screen::empty(QStringLiteral("videos"))},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "pictures")),
         QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "by date by folder")),
         Screen::empty(QStringLiteral("pictures"))},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "radio")),
         {},
         Screen::empty(QStringLiteral("radio"))},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "marketplace")),
         {},
         Screen::empty(QStringLiteral("marketplace"))},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "social")),
         {},
         Screen::empty(QStringLiteral("social"))},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "more")), {}, Screen::more()},
    };
    return items;
}

const QStringList& moreNames() {
    static const QStringList names{
        QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "settings")),
        QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "clock")),
        QStringLiteral(QT_TRANSLATE_NOOP("kelo::SystemPages", "about"))};
    return names;
}

Screen moreDestination(QStringView name) {
    if (name == u"settings") return Screen::settings();
    if (name == u"clock") return Screen::clock();
    return Screen::about();
}

QString displayName(const QString& name) {
    return QCoreApplication::translate("kelo::SystemPages", name.toUtf8().constData());
}

QString emptyPageLine(QStringView what) {
    if (what == u"videos")
        return QCoreApplication::translate(
            "kelo::SystemPages",
            "this kelo has no videos. it only plays what's in your music app.");
    if (what == u"pictures")
        return QCoreApplication::translate("kelo::SystemPages", "no pictures on this kelo.");
    if (what == u"radio")
        return QCoreApplication::translate("kelo::SystemPages",
                                           "no signal. the antenna is imaginary.");
    if (what == u"marketplace")
        return QCoreApplication::translate(
            "kelo::SystemPages",
            "the kelo marketplace closed in 2015. your music lives in the music app now.");
    // Reached by "social" and by a name that matches none of the above.
    return QCoreApplication::translate("kelo::SystemPages", "no friends here. it's a kelo.");
}

QString aboutLine(const QString& player) {
    const QString name = player == QLatin1String(builtInPlayer)
                             ? QString::fromLatin1(builtInPlayerIdentity)
                             : player;
    return QCoreApplication::translate("kelo::SystemPages",
                                       "A tribute to the 2009 Kelo HD. It plays whatever %1 "
                                       "plays, and reads your library to browse it.")
        .arg(name);
}

namespace {

// The texts with a count, for translation with their plural forms.
constexpr const char* songsText = QT_TRANSLATE_N_NOOP("kelo::SystemPages", "%n song(s)");
constexpr const char* artistsText = QT_TRANSLATE_N_NOOP("kelo::SystemPages", "%n artist(s)");
constexpr const char* albumsText = QT_TRANSLATE_N_NOOP("kelo::SystemPages", "%n album(s)");

// `text` for `count`, in the plural form the count takes. Qt chooses plural forms by an int: a
// count beyond one chooses by a number with the same last six digits, as plural rules look at
// no more, and the text shows the count itself.
QString counted(const char* text, qint64 count) {
    constexpr qint64 largest = std::numeric_limits<int>::max();
    // Example: 3000000021 is above the int range, so it becomes 21 + 1000000 = 1000021. Adding the
    // million keeps 3000000001 from choosing the form of a plain 1, and gives a seven-digit number
    // that can be found again in the text.
    const int chooser = static_cast<int>(count <= largest ? count : count % 1000000 + 1000000);
    QString shown = QCoreApplication::translate("kelo::SystemPages", text, nullptr, chooser);
    // translate() has put the chooser in for %n, so "1000021" is swapped for "3000000021" here.
    if (chooser != count) shown.replace(QString::number(chooser), QString::number(count));
    return shown;
}

} // namespace

QString statisticsText(qint64 songs, qint64 artists, qint64 albums) {
    // One translate() call takes a single number for its plural form, so the three parts are
    // translated apart and then joined by a pattern that can itself be translated.
    return QCoreApplication::translate("kelo::SystemPages", "%1 · %2 · %3")
        .arg(counted(songsText, songs), counted(artistsText, artists), counted(albumsText, albums));
}

QString unlockHint() {
    // Upper-casing comes after the translation, so a translation written in small letters shows in
    // capitals too.
    return DeviceTexts::upper(
        QCoreApplication::translate("kelo::SystemPages", "TAP OR SWIPE UP TO UNLOCK"), QLocale());
}

} // namespace kelo::SystemPages
