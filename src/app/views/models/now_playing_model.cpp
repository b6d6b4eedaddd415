/*
 * Presents the player's state to the now-playing page and turns its controls into player calls.
 * Apart from the timer nothing is stored: each getter asks the device's player or settings when
 * read. Changes in either lead to reload(), which sets the timer going or stops it and then emits
 * both signals, while a tick emits only `progressChanged`. Without a device the getters give
 * neutral values and the actions do nothing.
 */
#include "app/views/models/now_playing_model.h"

#include "app/controller/kelo_controller.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/interaction_rules.h"
#include "app/views/rules/music_rules.h"
#include "core/format.h"

#include <QCoreApplication>
#include <algorithm>

namespace kelo {

NowPlayingModel::NowPlayingModel(QObject* parent) : PageObject(parent) {
    ticks_.setInterval(250);
    // A tick carries no position; QML reads the progress properties again on the signal, and they
    // work it out then.
    connect(&ticks_, &QTimer::timeout, this, &NowPlayingModel::progressChanged);
}

DeviceFollower::Connections NowPlayingModel::follow(KeloController& controller) {
    // Queued, so reload() runs from the event loop once the code that emitted the signal has
    // returned. The getters then read the state of that later moment, not of the emission.
    return {connect(&controller.player(), &PlayerModel::changed, this, &NowPlayingModel::reload,
                    Qt::QueuedConnection),
            connect(&controller.settings(), &AppSettings::changed, this, &NowPlayingModel::reload,
                    Qt::QueuedConnection)};
}

void NowPlayingModel::reload() {
    followPlayState();
    emit stateChanged();
    // Needed besides `stateChanged`: a new track or a seek while paused moves the progress too,
    // and no tick would announce it then.
    emit progressChanged();
}

bool NowPlayingModel::playing() const {
    return device() && device()->controller().player().state() == PlaybackState::playing;
}

// start() on a running QTimer begins its interval again, so without the isActive() check a run of
// changes less than 250 ms apart would keep putting off the tick.
void NowPlayingModel::followPlayState() {
    // A paused or stopped position does not move: only a playing one needs reading again.
    if (!playing())
        ticks_.stop();
    else if (!ticks_.isActive())
        ticks_.start();
}

double NowPlayingModel::position() const {
    if (!device()) return 0;
    const PlayerModel& player = device()->controller().player();
    // The time comes from the player's own clock, so that both sides of the calculation share one
    // time base.
    return player.position(player.clock().now());
}

namespace {

// No device and no track both give length 0, which also holds positionSeconds() at 0.
double durationOf(const Device* device) {
    if (!device) return 0;
    const auto& track = device->controller().player().track();
    return track ? track->duration : 0;
}

QColor lit(const Device* device, bool on) {
    return on && device ? accentColor(device->controller().settings().accent()) : QColor(Qt::white);
}

} // namespace

double NowPlayingModel::progress() const {
    return MusicRules::progressFraction(position(), durationOf(device()));
}

QString NowPlayingModel::elapsedText() const {
    return QString::fromStdString(Format::clock(position()));
}

QString NowPlayingModel::lengthText() const {
    return QString::fromStdString(Format::clock(durationOf(device())));
}

double NowPlayingModel::volume() const {
    // Percent to a fraction, 45 giving 0.45; the divisor is a double so that no integer division
    // can drop the fraction.
    return device() ? device()->controller().player().volume() / 100.0 : 0;
}

QColor NowPlayingModel::shuffleColor() const {
    return lit(device(), device() && device()->controller().player().shuffle());
}

QColor NowPlayingModel::repeatColor() const {
    // Every mode but off is lit; repeatSymbol() tells repeating one track from the rest.
    return lit(device(),
               device() && device()->controller().player().repeatMode() != RepeatMode::off);
}

QString NowPlayingModel::repeatSymbol() const {
    const bool one = device() && device()->controller().player().repeatMode() == RepeatMode::one;
    return one ? QStringLiteral("repeat.1") : QStringLiteral("repeat");
}

QString NowPlayingModel::playSymbol() const {
    // The symbol shows what a press will do, not the present state.
    return playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

double NowPlayingModel::playShift() const {
    return playing() ? 0 : 2;
}

// The order matters: a refused bus is checked before the off state, so the user is told about the
// permission instead of being asked to start a player. The built-in player skips the second hint,
// as playing something starts it.
QString NowPlayingModel::hint() const {
    if (!device())
        return QCoreApplication::translate("kelo::NowPlayingModel",
                                           "nothing playing. pick something from music.");
    const PlayerModel& player = device()->controller().player();
    // The player's bus refused us: a sandbox or a bus policy keeps Kelo HD from its name.
    if (player.lastError() == QStringLiteral("permission"))
        return QCoreApplication::translate("kelo::NowPlayingModel",
                                           "allow Kelo HD to talk to org.mpris.MediaPlayer2.* in "
                                           "its sandbox › permissions › session bus.");
    // Only kelo-music is started when something is played; another player must be started.
    if (player.state() == PlaybackState::off && !player.playerIsBuiltIn())
        return QCoreApplication::translate("kelo::NowPlayingModel",
                                           "%1 isn't running. start it, or pick another player.")
            .arg(player.player());
    return QCoreApplication::translate("kelo::NowPlayingModel",
                                       "nothing playing. pick something from music.");
}

int NowPlayingModel::positionSeconds() const {
    // Kept within the track's length, then cut to whole seconds: 61.9 becomes 61.
    return static_cast<int>(std::clamp(position(), 0.0, durationOf(device())));
}

int NowPlayingModel::lengthSeconds() const {
    return static_cast<int>(durationOf(device()));
}

int NowPlayingModel::volumePercent() const {
    return device() ? device()->controller().player().volume() : 0;
}

void NowPlayingModel::stepPosition(int steps) {
    if (!device()) return;
    // seek() takes a distance in seconds, so -2 steps ask for 20 s back.
    device()->controller().player().seek(steps * positionStep());
    // Announced at once, as the timer stands still while paused and otherwise ticks up to 250 ms
    // later.
    emit progressChanged();
}

void NowPlayingModel::stepVolume(int steps) {
    // Three steps ask for 18 more; the slider follows when the player reports its change.
    if (device()) device()->controller().player().adjustVolume(steps * volumeStep());
}

void NowPlayingModel::seekTo(double fraction) {
    if (!device()) return;
    // The slider gives a place but seek() wants a distance, so the current position goes into the
    // sum.
    device()->controller().player().seek(
        MusicRules::seekDelta(fraction, durationOf(device()), position()));
    emit progressChanged();
}

void NowPlayingModel::setVolumeTo(double fraction) {
    if (!device()) return;
    PlayerModel& player = device()->controller().player();
    // As with seeking, the player takes a difference, worked out from its present volume.
    player.adjustVolume(MusicRules::volumeDelta(fraction, player.volume()));
}

void NowPlayingModel::toggleShuffle() {
    if (device())
        device()->controller().player().setShuffle(!device()->controller().player().shuffle());
}

void NowPlayingModel::cycleRepeat() {
    if (!device()) return;
    PlayerModel& player = device()->controller().player();
    // The settings page's repeat row uses the same rule, so both controls step through the modes
    // alike.
    player.setRepeat(InteractionRules::nextRepeatMode(player.repeatMode()));
}

void NowPlayingModel::playPause() {
    if (device()) device()->controller().player().playPause();
}

void NowPlayingModel::previous() {
    if (device()) device()->controller().player().previous();
}

void NowPlayingModel::next() {
    if (device()) device()->controller().player().next();
}

} // namespace kelo
