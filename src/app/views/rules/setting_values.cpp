/*
 * Turns setting values into translated words and check states. Enum values go through their raw
 * name, which doubles as the translation key, so a new value needs its raw name in the table below
 * to be picked up for translation.
 */
#include "app/views/rules/setting_values.h"

#include <QCoreApplication>

namespace kelo::SettingValues {
namespace {

// The repeat modes, accents and shells by their raw names, for translation.
[[maybe_unused]] constexpr const char* rawNames[] = {
    QT_TRANSLATE_NOOP("kelo::SettingValues", "off"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "one"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "all"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "orange"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "magenta"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "blue"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "green"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "red"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "platinum"),
    QT_TRANSLATE_NOOP("kelo::SettingValues", "black"),
};

// Qt returns the key itself when no translation is installed, so "magenta" then shows as
// "magenta". The UTF-8 bytes are a temporary that lives until the call returns.
QString word(const QString& raw) {
    return QCoreApplication::translate("kelo::SettingValues", raw.toUtf8().constData());
}

} // namespace

QString onOff(bool on) {
    return on ? QCoreApplication::translate("kelo::SettingValues", "on")
              : QCoreApplication::translate("kelo::SettingValues", "off");
}

QString repeatMode(RepeatMode mode) {
    return word(rawValue(mode));
}

QString accent(Accent accent) {
    return word(rawValue(accent));
}

QString shell(Shell shell) {
    return word(rawValue(shell));
}

Qt::CheckState checkState(bool on) {
    return on ? Qt::Checked : Qt::Unchecked;
}

// Maps the three modes onto a three-state check box: repeating one track is the partial state
// between off and all.
Qt::CheckState repeatCheckState(RepeatMode mode) {
    switch (mode) {
    case RepeatMode::off:
        return Qt::Unchecked;
    case RepeatMode::all:
        return Qt::Checked;
    case RepeatMode::one:
        return Qt::PartiallyChecked;
    }
    return Qt::Unchecked;
}

} // namespace kelo::SettingValues
