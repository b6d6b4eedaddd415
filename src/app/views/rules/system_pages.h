#pragma once

#include "app/controller/screen.h"

#include <QList>
#include <QString>
#include <QStringView>

// What the device's own pages list and say: the home menu, the more page, the placeholder lines
// and the about page's statistics. Pure functions, thread-safe.
namespace kelo::SystemPages {

struct HomeItem {
    QString title;
    // A caption under the word; empty for none.
    QString sub;
    Screen go;
};

// Texts and names are English; the device shows them in the user's language through
// displayName() and the translated texts below, which fall back to English.

// The seven home items, in menu order.
const QList<HomeItem>& homeItems();

// "settings", "clock", "about".
const QStringList& moreNames();
// Where a name of the more page leads: settings, clock, and about for any other name.
Screen moreDestination(QStringView name);

// A page or item name ("music", "videos", "settings", ...) in the user's language; a name
// without a translation as it is.
QString displayName(const QString& name);

// The placeholder page's line for a missing feature (exact comparison).
QString emptyPageLine(QStringView what);

// The about page's line on what the device is, naming the music player it drives: kelo-music
// by what it calls itself, another player by its name after "org.mpris.MediaPlayer2.".
QString aboutLine(const QString& player);

// "1 song · 2 artists · 3 albums": each count with its noun in the plural form the number takes.
QString statisticsText(qint64 songs, qint64 artists, qint64 albums);

// "TAP OR SWIPE UP TO UNLOCK", upper-cased by the locale's rules.
QString unlockHint();

} // namespace kelo::SystemPages
