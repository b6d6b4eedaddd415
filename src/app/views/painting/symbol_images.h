#pragma once

#include <QString>
#include <QStringView>

// The symbol images the device names ("play.fill", "arrow.left", ...) on the bootstrap-icons
// set. Thread-safe.
namespace kelo::SymbolImages {

// The icon's file name in the set ("play-fill"), or empty for a name the table lacks.
QString iconName(QStringView symbol);
// The icon's SVG file, or empty when the table or the installed set lacks it.
QString iconPath(QStringView symbol);
// Where the set lives: $KELO_ICON_DIR, else /usr/share/bootstrap-icons/svg.
QString iconDirectory();

} // namespace kelo::SymbolImages
