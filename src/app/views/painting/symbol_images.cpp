/*
 * Turns a symbol name into the path of an SVG file. iconPath() drives the lookup: it translates
 * the name through the table in iconName(), joins the result to iconDirectory() and checks the
 * disk. An empty string carries a failure from the table through to the caller.
 */
#include "app/views/painting/symbol_images.h"

#include <QFileInfo>
#include <QHash>
#include <QtGlobal>

namespace kelo::SymbolImages {

QString iconName(QStringView symbol) {
    // Built at the first call under the language's guard for local statics and only read
    // afterwards, so concurrent callers need no lock.
    static const QHash<QString, QString> table{
        {QStringLiteral("arrow.left"), QStringLiteral("arrow-left")},
        {QStringLiteral("house"), QStringLiteral("house")},
        {QStringLiteral("music.note"), QStringLiteral("music-note")},
        {QStringLiteral("play.circle"), QStringLiteral("play-circle")},
        {QStringLiteral("pause.circle"), QStringLiteral("pause-circle")},
        {QStringLiteral("play.fill"), QStringLiteral("play-fill")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause-fill")},
        {QStringLiteral("pause"), QStringLiteral("pause")},
        {QStringLiteral("shuffle"), QStringLiteral("shuffle")},
        {QStringLiteral("repeat"), QStringLiteral("repeat")},
        {QStringLiteral("repeat.1"), QStringLiteral("repeat-1")},
        {QStringLiteral("backward.fill"), QStringLiteral("rewind-fill")},
        {QStringLiteral("forward.fill"), QStringLiteral("fast-forward-fill")},
        {QStringLiteral("speaker.fill"), QStringLiteral("volume-off-fill")},
        {QStringLiteral("speaker.wave.3.fill"), QStringLiteral("volume-up-fill")},
    };
    return table.value(symbol.toString());
}

QString iconDirectory() {
    const QString chosen = qEnvironmentVariable("KELO_ICON_DIR");
    // A variable set to nothing counts as unset.
    return chosen.isEmpty() ? QStringLiteral("/usr/share/bootstrap-icons/svg") : chosen;
}

QString iconPath(QStringView symbol) {
    const QString name = iconName(symbol);
    if (name.isEmpty()) return {};
    const QString path = iconDirectory() + u'/' + name + QStringLiteral(".svg");
    // Checked at each call: "backward.fill" gives a path ending in /rewind-fill.svg if that file
    // exists.
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace kelo::SymbolImages
