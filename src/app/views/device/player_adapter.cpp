/*
 * Presents the player model to QML without keeping a copy of anything: getters read the model on
 * each call, and the model's signals are passed on so that bindings know when to read again.
 * Commands go straight to the model, and their effects come back through those same signals.
 * Without a track, the track's getters give an empty string or zero.
 */
#include "app/views/device/player_adapter.h"

#include "app/player/player_model.h"
#include "app/views/rules/device_texts.h"
#include "app/views/rules/setting_values.h"
#include "app/views/rules/spoken_texts.h"

#include <QLocale>

namespace kelo {

PlayerView::PlayerView(PlayerModel& player, QObject* parent) : QObject(parent), player_(player) {
    connect(&player_, &PlayerModel::trackChanged, this, &PlayerView::trackChanged);
    connect(&player_, &PlayerModel::stateChanged, this, &PlayerView::stateChanged);
    connect(&player_, &PlayerModel::artworkChanged, this, &PlayerView::artworkChanged);
    connect(&player_, &PlayerModel::volumeChanged, this, &PlayerView::volumeChanged);
    connect(&player_, &PlayerModel::shuffleChanged, this, &PlayerView::shuffleChanged);
    connect(&player_, &PlayerModel::repeatModeChanged, this, &PlayerView::repeatModeChanged);
    // The lock screen's line and the spoken track depend on both track and state, so either change
    // must announce them; with only one connection they would go stale on the other.
    connect(&player_, &PlayerModel::trackChanged, this, &PlayerView::lineChanged);
    connect(&player_, &PlayerModel::stateChanged, this, &PlayerView::lineChanged);
}

bool PlayerView::hasTrack() const {
    // The model's track is optional, so getters check this before they dereference it.
    return player_.track().has_value();
}

QString PlayerView::trackId() const {
    return hasTrack() ? player_.track()->id : QString();
}

QString PlayerView::title() const {
    return hasTrack() ? player_.track()->title : QString();
}

QString PlayerView::artist() const {
    return hasTrack() ? player_.track()->artist : QString();
}

QString PlayerView::artistCaps() const {
    return DeviceTexts::upper(artist(), QLocale());
}

QString PlayerView::album() const {
    return hasTrack() ? player_.track()->album : QString();
}

double PlayerView::duration() const {
    return hasTrack() ? player_.track()->duration : 0;
}

bool PlayerView::playing() const {
    // Any state other than playing counts as not playing, so the glyphs then show play.
    return player_.state() == PlaybackState::playing;
}

Picture PlayerView::artwork() const {
    return Picture(player_.artwork());
}

int PlayerView::volume() const {
    return player_.volume();
}

bool PlayerView::shuffle() const {
    return player_.shuffle();
}

QString PlayerView::repeatMode() const {
    return rawValue(player_.repeatMode());
}

int PlayerView::shuffleState() const {
    return SettingValues::checkState(player_.shuffle());
}

int PlayerView::repeatState() const {
    return SettingValues::repeatCheckState(player_.repeatMode());
}

QString PlayerView::spokenRepeat() const {
    return SettingValues::repeatMode(player_.repeatMode());
}

QString PlayerView::nowPlayingLine() const {
    // Returns before the dereferences below, which need a track.
    if (!hasTrack()) return {};
    return DeviceTexts::nowPlayingLine(playing(), player_.track()->title, player_.track()->artist,
                                       QLocale());
}

QString PlayerView::playGlyph() const {
    return playing() ? QStringLiteral("pause.circle") : QStringLiteral("play.circle");
}

QString PlayerView::miniSymbol() const {
    return playing() ? QStringLiteral("pause") : QStringLiteral("play.fill");
}

QString PlayerView::spokenTrack() const {
    // Needs no early return: without a track, title() and artist() are empty strings, and
    // hasTrack() is passed along to tell that case apart.
    return SpokenTexts::track(hasTrack(), playing(), title(), artist());
}

QString PlayerView::playPauseName() const {
    return SpokenTexts::playPause(playing());
}

void PlayerView::playPause() {
    player_.playPause();
}

void PlayerView::next() {
    player_.next();
}

void PlayerView::previous() {
    player_.previous();
}

} // namespace kelo
