/*
 * Loads six user choices from a defaults store at construction and writes each one back under the
 * same key from its setter. Stored values are checked on the way in: the read functions turn
 * missing or mistyped data into a default, so the constructor cannot fail on bad content. Setters
 * take their argument as it is.
 */
#include "app/settings/app_settings.h"

#include "platform/defaults/defaults_store.h"

#include <QJsonValue>

namespace kelo {

namespace {

const QString shellKey = QStringLiteral("shell");
const QString accentKey = QStringLiteral("accent");
const QString clickSoundKey = QStringLiteral("clickSound");
const QString hapticsKey = QStringLiteral("haptics");
const QString scaleKey = QStringLiteral("scale");
const QString playerKey = QStringLiteral("player");

Shell readShell(const QJsonValue& stored) {
    // The match is exact, so "Black", a number or a missing value gives platinum; toString()
    // returns an empty string for anything that is not text.
    return stored.toString() == QLatin1String("black") ? Shell::black : Shell::platinum;
}

Accent readAccent(const QJsonValue& stored) {
    return accentFromRawValue(stored.toString()).value_or(Accent::orange);
}

bool readSwitch(const QJsonValue& stored) {
    // Only a JSON boolean counts: a stored 0 or the text "false" reads as on.
    return stored.isBool() ? stored.toBool() : true;
}

double readScale(const QJsonValue& stored) {
    // Something that is not a number becomes 0.0 here and so falls to 1.0 below, as zero and
    // negatives do; 0.5 is kept.
    const double scale = stored.isDouble() ? stored.toDouble() : 0.0;
    return scale > 0 ? scale : 1.0;
}

} // namespace

AppSettings::AppSettings(DefaultsStore& store, QObject* parent)
    : QObject(parent), store_(store), shell_(readShell(store.value(shellKey))),
      accent_(readAccent(store.value(accentKey))),
      clickSound_(readSwitch(store.value(clickSoundKey))),
      haptics_(readSwitch(store.value(hapticsKey))), scale_(readScale(store.value(scaleKey))),
      player_(store.value(playerKey).toString()) {}

AppSettings& AppSettings::shared() {
    // Declared before the settings, so it is destroyed after them; they hold a reference to it.
    static DefaultsStore store(DefaultsStore::defaultPath());
    static AppSettings settings(store);
    return settings;
}

void AppSettings::setShell(Shell shell) {
    emit changed();
    shell_ = shell;
    emit shellChanged();
    store_.setValue(shellKey, rawValue(shell));
}

void AppSettings::setAccent(Accent accent) {
    emit changed();
    accent_ = accent;
    emit accentChanged();
    store_.setValue(accentKey, rawValue(accent));
}

void AppSettings::setClickSound(bool on) {
    emit changed();
    clickSound_ = on;
    emit clickSoundChanged();
    store_.setValue(clickSoundKey, on);
}

void AppSettings::setHaptics(bool on) {
    emit changed();
    haptics_ = on;
    emit hapticsChanged();
    store_.setValue(hapticsKey, on);
}

void AppSettings::setScale(double scale) {
    emit changed();
    scale_ = scale;
    emit scaleChanged();
    store_.setValue(scaleKey, scale);
}

void AppSettings::setPlayer(const QString& player) {
    emit changed();
    player_ = player;
    emit playerChanged();
    store_.setValue(playerKey, player);
}

} // namespace kelo
