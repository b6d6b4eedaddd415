/*
 * Maps the shell and accent choices to their text forms and to the colours they are drawn in. The
 * lists of cases drive the way back from text: each candidate's rawValue() is compared with the
 * input, so a case left out of its list can be written but not read back. AppSettings stores these
 * words, so changing one makes a saved choice fall back to its default.
 */
#include "app/settings/app_settings.h"

namespace kelo {

const QList<Shell>& allShells() {
    static const QList<Shell> shells{Shell::platinum, Shell::black};
    return shells;
}

const QList<Accent>& allAccents() {
    static const QList<Accent> accents{Accent::orange, Accent::magenta, Accent::blue, Accent::green,
                                       Accent::red};
    return accents;
}

QString rawValue(Shell shell) {
    switch (shell) {
    case Shell::platinum:
        return QStringLiteral("platinum");
    case Shell::black:
        return QStringLiteral("black");
    }
    // Reached only by a value outside the enum; the result is a null string.
    return {};
}

QString rawValue(Accent accent) {
    switch (accent) {
    case Accent::orange:
        return QStringLiteral("orange");
    case Accent::magenta:
        return QStringLiteral("magenta");
    case Accent::blue:
        return QStringLiteral("blue");
    case Accent::green:
        return QStringLiteral("green");
    case Accent::red:
        return QStringLiteral("red");
    }
    return {};
}

std::optional<Shell> shellFromRawValue(QStringView raw) {
    for (Shell shell : allShells()) {
        if (raw == rawValue(shell)) return shell;
    }
    return std::nullopt;
}

std::optional<Accent> accentFromRawValue(QStringView raw) {
    for (Accent accent : allAccents()) {
        if (raw == rawValue(accent)) return accent;
    }
    return std::nullopt;
}

QList<QColor> chinColors(Shell shell) {
    if (shell == Shell::black) return {QColor(58, 59, 63), QColor(35, 36, 39), QColor(20, 20, 22)};
    // Both sets run from light to dark, here from 233 to 169 in red.
    return {QColor(233, 234, 236), QColor(201, 203, 207), QColor(169, 172, 178)};
}

QList<QColor> rimColors(Shell shell) {
    if (shell == Shell::black)
        return {QColor(106, 107, 112), QColor(26, 27, 29), QColor(75, 76, 80)};
    // Unlike the body, the edge is darkest at its middle stop: red goes 247, 154, 218 here and
    // 106, 26, 75 for black.
    return {QColor(247, 247, 248), QColor(154, 157, 163), QColor(218, 220, 223)};
}

QColor accentColor(Accent accent) {
    switch (accent) {
    case Accent::orange:
        return QColor(255, 122, 0);
    case Accent::magenta:
        return QColor(227, 0, 140);
    case Accent::blue:
        return QColor(27, 161, 226);
    case Accent::green:
        return QColor(96, 169, 23);
    case Accent::red:
        return QColor(229, 20, 0);
    }
    // An invalid QColor, for a value outside the enum.
    return {};
}

QColor keloGray() {
    return QColor(140, 140, 140);
}

} // namespace kelo
