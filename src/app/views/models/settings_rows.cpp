#include "app/views/models/settings_rows.h"

#include "app/controller/kelo_controller.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/device/device_model.h"
#include "app/views/device/navigation_adapter.h"
#include "app/views/rules/device_texts.h"
#include "app/views/rules/interaction_rules.h"

#include <QCoreApplication>
#include <QLocale>

namespace kelo {
namespace {

enum Row { shuffleRow, repeatRow, accentRow, shellRow, clickRow, hapticsRow, lockRow };

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

QString translated(const QString& text) {
    return QCoreApplication::translate("kelo::SettingsRows", text.toUtf8().constData());
}

// The value words, for translation: the repeat modes, accents and shells by their raw names.
[[maybe_unused]] constexpr const char* valueWords[] = {
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "on"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "off"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "one"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "all"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "orange"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "magenta"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "blue"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "green"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "red"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "platinum"),
    QT_TRANSLATE_NOOP("kelo::SettingsRows", "black"),
};

} // namespace

SettingsRows::SettingsRows(QObject* parent) : PageObject(parent) {}

DeviceFollower::Connections SettingsRows::follow(KeloController& controller) {
    const auto changed = [this] { emit valuesChanged(); };
    return {
        connect(&controller.settings(), &AppSettings::changed, this, changed, Qt::QueuedConnection),
        connect(&controller.player(), &PlayerModel::shuffleChanged, this, changed),
        connect(&controller.player(), &PlayerModel::repeatModeChanged, this, changed)};
}

void SettingsRows::reload() {
    emit valuesChanged();
}

QStringList SettingsRows::labels() const {
    return {QCoreApplication::translate("kelo::SettingsRows", "shuffle"),
            QCoreApplication::translate("kelo::SettingsRows", "repeat"),
            QCoreApplication::translate("kelo::SettingsRows", "accent colour"),
            QCoreApplication::translate("kelo::SettingsRows", "device colour"),
            QCoreApplication::translate("kelo::SettingsRows", "click sounds"),
            QCoreApplication::translate("kelo::SettingsRows", "haptics"),
            QCoreApplication::translate("kelo::SettingsRows", "lock")};
}

QStringList SettingsRows::spokenValues() const {
    if (!device()) return QStringList(7);
    KeloController& controller = device()->controller();
    const AppSettings& settings = controller.settings();
    const PlayerModel& player = controller.player();
    QStringList values{onOff(player.shuffle()),       rawValue(player.repeatMode()),
                       rawValue(settings.accent()),   rawValue(settings.shell()),
                       onOff(settings.clickSound()),  onOff(settings.haptics()),
                       QString()};
    for (QString& value : values)
        value = translated(value);
    return values;
}

QStringList SettingsRows::values() const {
    QStringList values = spokenValues();
    for (QString& value : values)
        value = DeviceTexts::upper(value, QLocale());
    return values;
}

void SettingsRows::activate(int row) {
    if (!device()) return;
    KeloController& controller = device()->controller();
    AppSettings& settings = controller.settings();
    PlayerModel& player = controller.player();
    switch (row) {
    case shuffleRow: player.setShuffle(!player.shuffle()); break;
    case repeatRow: player.setRepeat(InteractionRules::nextRepeatMode(player.repeatMode())); break;
    case accentRow: settings.setAccent(InteractionRules::nextAccent(settings.accent())); break;
    case shellRow:
        settings.setShell(settings.shell() == Shell::black ? Shell::platinum : Shell::black);
        break;
    case clickRow: settings.setClickSound(!settings.clickSound()); break;
    case hapticsRow: settings.setHaptics(!settings.haptics()); break;
    case lockRow:
        device()->nav()->lock();
        break;
    default: break;
    }
}

} // namespace kelo
