/*
 * Supplies fixed English texts and destinations for the device's built-in pages. The home list
 * pairs each word with the Screen it opens, and the placeholder entries pass their own word to
 * Screen::empty(), in the spelling emptyPageLine() compares with. The more page works in two
 * steps: moreNames() gives the words and moreDestination() maps a chosen one to its Screen.
 */
#include "app/views/system_pages.h"

#include <QCoreApplication>

namespace kelo::SystemPages {

const QList<HomeItem>& homeItems() {
    // Initialised once on the first call and then shared, so callers can keep the reference.
    static const QList<HomeItem> items{
        {QStringLiteral("music"), QStringLiteral("albums artists playlists songs genres"),
         Screen::music()},
        {QStringLiteral("videos"), QStringLiteral("all"), Screen::empty(QStringLiteral("videos"))},
        {QStringLiteral("pictures"), QStringLiteral("by date by folder"),
         Screen::empty(QStringLiteral("pictures"))},
        {QStringLiteral("radio"), {}, Screen::empty(QStringLiteral("radio"))},
        {QStringLiteral("marketplace"), {}, Screen::empty(QStringLiteral("marketplace"))},
        {QStringLiteral("social"), {}, Screen::empty(QStringLiteral("social"))},
        {QStringLiteral("more"), {}, Screen::more()},
    };
    return items;
}

const QStringList& moreNames() {
    static const QStringList names{QStringLiteral("settings"), QStringLiteral("clock"),
                                   QStringLiteral("about")};
    return names;
}

Screen moreDestination(QStringView name) {
    if (name == u"settings") return Screen::settings();
    if (name == u"clock") return Screen::clock();
    return Screen::about();
}

QString emptyPageLine(QStringView what) {
    if (what == u"videos")
        return QStringLiteral("this kelo has no videos. it only plays what's in your music app.");
    if (what == u"pictures") return QStringLiteral("no pictures on this kelo.");
    if (what == u"radio") return QStringLiteral("no signal. the antenna is imaginary.");
    if (what == u"marketplace")
        return QStringLiteral(
            "the kelo marketplace closed in 2015. your music lives in the music app now.");
    // "social" ends here, as does a word without a line of its own.
    return QStringLiteral("no friends here. it's a kelo.");
}

QString statisticsText(qint64 songs, qint64 artists, qint64 albums) {
    // The arg() calls fill %1, %2 and %3 in turn: 12, 3 and 4 give "12 songs · 3 artists · 4
    // albums".
    return QStringLiteral("%1 songs \u00B7 %2 artists \u00B7 %3 albums")
        .arg(songs)
        .arg(artists)
        .arg(albums);
}

} // namespace kelo::SystemPages
