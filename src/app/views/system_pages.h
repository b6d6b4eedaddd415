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

// The seven home items, in menu order.
const QList<HomeItem>& homeItems();

// "settings", "clock", "about".
const QStringList& moreNames();
// Where a name of the more page leads: settings, clock, and about for any other name.
Screen moreDestination(QStringView name);

// The placeholder page's line for a missing feature (exact comparison).
QString emptyPageLine(QStringView what);

// "N songs · N artists · N albums".
QString statisticsText(qint64 songs, qint64 artists, qint64 albums);

} // namespace kelo::SystemPages
