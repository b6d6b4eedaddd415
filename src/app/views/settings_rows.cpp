/*
 * Presents the player's modes and the app's settings as seven rows of labels and values, and
 * changes them when a row is activated. Nothing is cached: values() reads the models afresh, and
 * activate() writes to them without announcing anything itself. Listeners learn of a change from
 * valuesChanged, which the connections made in setDevice() emit when the models report one.
 */
#include "app/views/settings_rows.h"

#include "app/controller/kelo_controller.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/device_model.h"
#include "app/views/device_texts.h"
#include "app/views/interaction_rules.h"
#include "app/views/navigation_adapter.h"

#include <QLocale>

namespace kelo {
namespace {

// Positions in labels() and values(), from shuffleRow 0 to lockRow 6; a new or moved row has to
// change in both lists and in activate() together.
enum Row { shuffleRow, repeatRow, accentRow, shellRow, clickRow, hapticsRow, lockRow };

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

} // namespace

SettingsRows::SettingsRows(QObject* parent) : QObject(parent) {}

void SettingsRows::setDevice(Device* device) {
    if (device == device_) return;
    if (device_) disconnect(device_, nullptr, this, nullptr);
    device_ = device;
    if (device_) {
        KeloController& controller = device_->controller();
        const auto changed = [this] { emit valuesChanged(); };
        // Queued, so valuesChanged follows from the event loop, after the code that changed the
        // setting has returned.
        connect(&controller.settings(), &AppSettings::changed, this, changed, Qt::QueuedConnection);
        connect(&controller.player(), &PlayerModel::shuffleChanged, this, changed);
        connect(&controller.player(), &PlayerModel::repeatModeChanged, this, changed);
    }
    emit valuesChanged();
}

QStringList SettingsRows::labels() const {
    return {QStringLiteral("shuffle"),       QStringLiteral("repeat"),
            QStringLiteral("accent colour"), QStringLiteral("device colour"),
            QStringLiteral("click sounds"),  QStringLiteral("haptics"),
            QStringLiteral("lock")};
}

QStringList SettingsRows::values() const {
    // Seven empty strings keep the list as long as labels() while no device is set.
    if (!device_) return QStringList(7);
    KeloController& controller = device_->controller();
    const AppSettings& settings = controller.settings();
    const PlayerModel& player = controller.player();
    QStringList values{onOff(player.shuffle()),       rawValue(player.repeatMode()),
                       rawValue(settings.accent()),   rawValue(settings.shell()),
                       onOff(settings.clickSound()),  onOff(settings.haptics()),
                       QString()};
    // The lock row's empty string stays empty: that row is an action without a value.
    for (QString& value : values)
        value = DeviceTexts::upper(value, QLocale());
    return values;
}

void SettingsRows::activate(int row) {
    if (!device_) return;
    KeloController& controller = device_->controller();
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
    case lockRow: device_->nav()->lock(); break;
    // A row number outside 0 to 6 does nothing.
    default: break;
    }
}

} // namespace kelo
