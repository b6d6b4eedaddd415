/*
 * Describes the settings page's rows as parallel lists and carries out a click on one. The getters
 * read the settings and the player anew each time, and valueWords() feeds both the shown values
 * and the screen reader's descriptions. activate() only changes the source; the new value reaches
 * the page when the settings or the player signal it and follow() passes that on as
 * `valuesChanged`.
 */
#include "app/views/models/settings_rows.h"

#include "app/controller/kelo_controller.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/device/device_model.h"
#include "app/views/device/navigation_adapter.h"
#include "app/views/rules/device_texts.h"
#include "app/views/rules/interaction_rules.h"
#include "app/views/rules/setting_values.h"

#include <QCoreApplication>
#include <QList>
#include <QLocale>

namespace kelo {
namespace {

// The order is a contract: labels(), valueWords() and checkStates() list their entries in it, and
// activate() takes the same numbers from QML. A new or moved row has to be changed in all of them.
enum Row { shuffleRow, repeatRow, accentRow, shellRow, clickRow, hapticsRow, lockRow };

// The rows' values, not upper-cased: "on"/"off", the repeat mode, the accent, the shell, nothing.
QStringList valueWords(const Device* device) {
    // Seven empty strings, not an empty list: descriptions() writes to entries by row number even
    // without a device.
    if (!device) return QStringList(7);
    const KeloController& controller = device->controller();
    const AppSettings& settings = controller.settings();
    const PlayerModel& player = controller.player();
    return {SettingValues::onOff(player.shuffle()),
            SettingValues::repeatMode(player.repeatMode()),
            SettingValues::accent(settings.accent()),
            SettingValues::shell(settings.shell()),
            SettingValues::onOff(settings.clickSound()),
            SettingValues::onOff(settings.haptics()),
            QString()};
}

} // namespace

SettingsRows::SettingsRows(QObject* parent) : PageObject(parent) {}

DeviceFollower::Connections SettingsRows::follow(KeloController& controller) {
    // One handler for three sources, as all the values share a signal. The settings' connection is
    // queued and runs after the code that changed them has returned; the player's two are direct.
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

QStringList SettingsRows::values() const {
    QStringList values = valueWords(device());
    for (QString& value : values)
        value = DeviceTexts::upper(value, QLocale());
    return values;
}

QList<int> SettingsRows::checkStates() const {
    // Qt::CheckState runs from 0 to 2, so -1 cannot be mistaken for a state.
    constexpr int button = -1;
    if (!device()) return {button, button, button, button, button, button, button};
    const KeloController& controller = device()->controller();
    const AppSettings& settings = controller.settings();
    const PlayerModel& player = controller.player();
    return {SettingValues::checkState(player.shuffle()),
            SettingValues::repeatCheckState(player.repeatMode()),
            button,
            button,
            SettingValues::checkState(settings.clickSound()),
            SettingValues::checkState(settings.haptics()),
            button};
}

QStringList SettingsRows::descriptions() const {
    // An on/off row's check state says its value; repeat's three states need the word as well.
    QStringList words = valueWords(device());
    // The words are cleared, not removed, so the later rows keep their places.
    for (Row onOff : {shuffleRow, clickRow, hapticsRow})
        words[onOff].clear();
    return words;
}

void SettingsRows::activate(int row) {
    if (!device()) return;
    KeloController& controller = device()->controller();
    AppSettings& settings = controller.settings();
    PlayerModel& player = controller.player();
    switch (row) {
    case shuffleRow:
        player.setShuffle(!player.shuffle());
        break;
    case repeatRow:
        // Steps to the next mode by the same rule as the now-playing page's repeat button.
        player.setRepeat(InteractionRules::nextRepeatMode(player.repeatMode()));
        break;
    case accentRow:
        settings.setAccent(InteractionRules::nextAccent(settings.accent()));
        break;
    case shellRow:
        // Black turns to platinum, and whatever else is set turns back to black.
        settings.setShell(settings.shell() == Shell::black ? Shell::platinum : Shell::black);
        break;
    case clickRow:
        settings.setClickSound(!settings.clickSound());
        break;
    case hapticsRow:
        settings.setHaptics(!settings.haptics());
        break;
    case lockRow:
        // Goes to the device's navigation and changes no setting, which is why this row has no
        // value.
        device()->nav()->lock();
        break;
    // A number outside the seven rows does nothing.
    default:
        break;
    }
}

} // namespace kelo
