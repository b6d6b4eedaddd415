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

NowPlayingModel::NowPlayingModel(QObject* parent) : QObject(parent) {
    ticks_.setInterval(250);
    connect(&ticks_, &QTimer::timeout, this, &NowPlayingModel::progressChanged);
}

void NowPlayingModel::setDevice(Device* device) {
    if (device == device_) return;
    if (device_) {
        disconnect(&device_->controller().player(), nullptr, this, nullptr);
        disconnect(&device_->controller().settings(), nullptr, this, nullptr);
    }
    device_ = device;
    if (device_) {
        const auto changed = [this] {
            followPlayState();
            emit stateChanged();
            emit progressChanged();
        };
        connect(&device_->controller().player(), &PlayerModel::changed, this, changed,
                Qt::QueuedConnection);
        connect(&device_->controller().settings(), &AppSettings::changed, this, changed,
                Qt::QueuedConnection);
    }
    followPlayState();
    emit stateChanged();
    emit progressChanged();
}

bool NowPlayingModel::playing() const {
    return device_ && device_->controller().player().state() == PlaybackState::playing;
}

void NowPlayingModel::followPlayState() {
    // A paused or stopped position does not move: only a playing one needs reading again.
    if (!playing())
        ticks_.stop();
    else if (!ticks_.isActive())
        ticks_.start();
}

double NowPlayingModel::position() const {
    if (!device_) return 0;
    const PlayerModel& player = device_->controller().player();
    return player.position(player.clock().now());
}

namespace {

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
    return MusicRules::progressFraction(position(), durationOf(device_));
}

QString NowPlayingModel::elapsedText() const {
    return QString::fromStdString(Format::clock(position()));
}

QString NowPlayingModel::lengthText() const {
    return QString::fromStdString(Format::clock(durationOf(device_)));
}

double NowPlayingModel::volume() const {
    return device_ ? device_->controller().player().volume() / 100.0 : 0;
}

QColor NowPlayingModel::shuffleColor() const {
    return lit(device_, device_ && device_->controller().player().shuffle());
}

QColor NowPlayingModel::repeatColor() const {
    return lit(device_, device_ && device_->controller().player().repeatMode() != RepeatMode::off);
}

QString NowPlayingModel::repeatSymbol() const {
    const bool one = device_ && device_->controller().player().repeatMode() == RepeatMode::one;
    return one ? QStringLiteral("repeat.1") : QStringLiteral("repeat");
}

QString NowPlayingModel::playSymbol() const {
    return playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

double NowPlayingModel::playShift() const {
    return playing() ? 0 : 2;
}

QString NowPlayingModel::hint() const {
    if (!device_)
        return QCoreApplication::translate("kelo::NowPlayingModel",
                                           "nothing playing. pick something from music.");
    const PlayerModel& player = device_->controller().player();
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
    return static_cast<int>(std::clamp(position(), 0.0, durationOf(device_)));
}

int NowPlayingModel::lengthSeconds() const {
    return static_cast<int>(durationOf(device_));
}

int NowPlayingModel::volumePercent() const {
    return device_ ? device_->controller().player().volume() : 0;
}

void NowPlayingModel::stepPosition(int steps) {
    if (!device_) return;
    device_->controller().player().seek(steps * positionStep());
    emit progressChanged();
}

void NowPlayingModel::stepVolume(int steps) {
    if (device_) device_->controller().player().adjustVolume(steps * volumeStep());
}

void NowPlayingModel::seekTo(double fraction) {
    if (!device_) return;
    device_->controller().player().seek(
        MusicRules::seekDelta(fraction, durationOf(device_), position()));
    emit progressChanged();
}

void NowPlayingModel::setVolumeTo(double fraction) {
    if (!device_) return;
    PlayerModel& player = device_->controller().player();
    player.adjustVolume(MusicRules::volumeDelta(fraction, player.volume()));
}

void NowPlayingModel::toggleShuffle() {
    if (device_)
        device_->controller().player().setShuffle(!device_->controller().player().shuffle());
}

void NowPlayingModel::cycleRepeat() {
    if (!device_) return;
    PlayerModel& player = device_->controller().player();
    player.setRepeat(InteractionRules::nextRepeatMode(player.repeatMode()));
}

void NowPlayingModel::playPause() {
    if (device_) device_->controller().player().playPause();
}

void NowPlayingModel::previous() {
    if (device_) device_->controller().player().previous();
}

void NowPlayingModel::next() {
    if (device_) device_->controller().player().next();
}

} // namespace kelo
