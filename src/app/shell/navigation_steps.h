#pragma once

#include "app/controller/screen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The words of "--nav": the steps that push a screen, the pivot steps "tab:<pivot>", and
// "album" and "artist", which open the first of their kind. Plain values; thread-safe.
namespace kelo::NavigationSteps {

// The steps that push a screen, each with its screen.
const QList<std::pair<QString, Screen>>& screenSteps();
// "tab:"
const QString& tabPrefix();
// Every step, as the help lists them: the screens, "album", "artist", then "tab:" with each
// pivot.
const QStringList& names();
// Whether `step` is one of names().
bool isKnown(const QString& step);

} // namespace kelo::NavigationSteps
