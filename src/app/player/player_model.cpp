/*
 * Keeps a local picture of the player by polling it. A timer calls poll(), which asks whether the
 * player runs, then for a snapshot, and apply() folds that into the properties through the
 * setters. The answers arrive later, so polling_ keeps polls from overlapping and generation_
 * marks the answers that belong to an earlier player. Between polls, position() extrapolates from
 * the last base position and its time stamp.
 */
#include "app/player/player_model.h"

#include "app/common/when_finished.h"

#include <QPointer>
#include <algorithm>
#include <chrono>

namespace kelo {
namespace {

constexpr auto pollInterval = std::chrono::milliseconds(500);

} // namespace

QString rawValue(RepeatMode mode) {
    switch (mode) {
    case RepeatMode::off:
        return QStringLiteral("off");
    case RepeatMode::one:
        return QStringLiteral("one");
    case RepeatMode::all:
        return QStringLiteral("all");
    }
    return {};
}

std::optional<RepeatMode> repeatModeFromRawValue(QStringView raw) {
    for (RepeatMode mode : {RepeatMode::off, RepeatMode::one, RepeatMode::all})
        if (raw == rawValue(mode)) return mode;
    return std::nullopt;
}

PlayerModel::PlayerModel(ArtworkLookup artwork, MusicOperations& music, Clock& clock,
                         QObject* parent)
    : QObject(parent), music_(music), player_(music.player()), clock_(clock),
      artworkLookup_(std::move(artwork)), positionStamp_(clock.now()) {}

bool PlayerModel::playerIsBuiltIn() const {
    return player_ == QLatin1String(builtInPlayer);
}

void PlayerModel::usePlayer(const QString& player) {
    if (player == player_) return;
    music_.usePlayer(player);
    // Sent while player_ still holds the old name, the order assign() keeps for the other
    // properties.
    emit changed();
    player_ = player;
    emit playerChanged();
    // Callbacks of a poll in flight now see a different generation and return without touching
    // polling_. It must therefore be cleared here, or no later poll would start.
    ++generation_;
    polling_ = false;
    managed_.reset();
    setState(PlaybackState::off);
    setTrack(std::nullopt);
    setArtwork({});
    artworkID_.clear();
    setLastError(std::nullopt);
    if (timerStarted_) poll();
}

void PlayerModel::start() {
    if (timerStarted_) return;
    timerStarted_ = true;
    scheduleTimer();
    poll();
}

void PlayerModel::scheduleTimer() {
    clock_.after(pollInterval, this, [this] {
        // Rearms before polling, so the timer goes on even when poll() returns at once because an
        // earlier one is unanswered.
        scheduleTimer();
        poll();
    });
}

void PlayerModel::poll() {
    if (polling_) return;
    polling_ = true;
    const int generation = generation_;
    whenFinished(music_.isRunning(), this, [this, generation](const std::optional<bool>& running) {
        if (generation != generation_) return;
        // No answer counts as not running. The properties are cleared only on the change to off,
        // so later polls of an absent player emit nothing.
        if (!running.value_or(false)) {
            polling_ = false;
            if (state_ != PlaybackState::off) {
                setState(PlaybackState::off);
                setTrack(std::nullopt);
                setArtwork({});
                artworkID_.clear();
            }
            return;
        }
        whenFinished(
            music_.snapshot(), this,
            [this, generation](const std::optional<MusicResult<PlaybackSnapshot>>& result) {
                if (generation != generation_) return;
                if (result && result->ok()) {
                    setLastError(std::nullopt);
                    apply(result->value());
                } else if (result) {
                    noteFailure(result->error());
                }
                // Reached after a failure or a missing result too, which leave the last snapshot's
                // values standing but must let the next poll start.
                polling_ = false;
            });
    });
}

void PlayerModel::apply(const PlaybackSnapshot& snapshot) {
    if (snapshot.state == QLatin1String("playing"))
        setState(PlaybackState::playing);
    else if (snapshot.state == QLatin1String("paused"))
        setState(PlaybackState::paused);
    else
        setState(PlaybackState::stopped);

    const auto now = clock_.now();
    // Up to and including holdUntil_, the model's own volume and position stand and the snapshot's
    // are ignored. The initial minimum lets the first snapshot through.
    if (now > holdUntil_) {
        setVolume(static_cast<int>(snapshot.volume));
        setBase(snapshot.position, now);
    }
    setShuffleValue(snapshot.shuffle);
    // An unknown repeat text counts as off.
    setRepeatValue(repeatModeFromRawValue(snapshot.repeatMode).value_or(RepeatMode::off));
    if (snapshot.track != track_) setTrack(snapshot.track);
    followManagedPlaylist(snapshot);
    updateArtwork(snapshot);

    emit changed();
    ++tick_;
    emit tickChanged();
}

void PlayerModel::updateArtwork(const PlaybackSnapshot& snapshot) {
    if (!snapshot.track) {
        artworkID_.clear();
        setArtwork({});
        return;
    }
    const QString id = snapshot.track->id;
    if (id == artworkID_) return;
    // Noted before the lookup, so that a song without artwork is not looked up again at each poll,
    // and so that the late answer below can be matched to its song.
    artworkID_ = id;
    setArtwork(artworkLookup_ ? artworkLookup_(id) : QImage());
    if (!artwork_.isNull()) return;
    // The player is asked only when the library has no image for the song.
    whenFinished(music_.currentArtwork(), this,
                 [this, id](const std::optional<std::optional<QImage>>& image) {
                     // Another track may have taken over while the image was on its way.
                     if (artworkID_ != id) return;
                     setArtwork(image && *image ? **image : QImage());
                 });
}

double PlayerModel::position(Clock::TimePoint time) const {
    if (state_ != PlaybackState::playing) return basePosition_;
    // With a base of 30 s stamped 0.4 s ago this gives 30.4; a track lasting 30.2 s caps it at
    // 30.2.
    const double p = basePosition_ + std::chrono::duration<double>(time - positionStamp_).count();
    return track_ ? std::min(p, track_->duration) : p;
}

void PlayerModel::injectDemoTrack() {
    setState(PlaybackState::playing);
    setTrack(NowPlayingTrack{QStringLiteral("demo"), QStringLiteral("Paper Comet"),
                             QStringLiteral("Tessel"), QStringLiteral("Slow Lanterns"), 197, 100, 2,
                             10});
    setVolume(60);
}

// Sets both values together, since position() adds the time since the stamp to the base. No signal
// is emitted.
void PlayerModel::setBase(double position, Clock::TimePoint stamp) {
    basePosition_ = position;
    positionStamp_ = stamp;
}

void PlayerModel::noteFailure(const MusicError& error) {
    // A player that could not be started said nothing; what it said last stands.
    if (error.launchFailure) return;
    // This one code becomes a fixed word that readers can tell from free message text.
    setLastError(error.code == -1743 ? QStringLiteral("permission") : error.message);
}

namespace {

// An equal value emits nothing. Otherwise changed() goes out while the field still holds the old
// value, and the property's own signal once it holds the new one.
template <class T, class Signal> void assign(PlayerModel* model, T& field, T value, Signal signal) {
    if (field == value) return;
    emit model->changed();
    field = std::move(value);
    emit(model->*signal)();
}

} // namespace

void PlayerModel::setState(PlaybackState state) {
    assign(this, state_, state, &PlayerModel::stateChanged);
}
void PlayerModel::setTrack(std::optional<NowPlayingTrack> track) {
    assign(this, track_, std::move(track), &PlayerModel::trackChanged);
}
void PlayerModel::setArtwork(QImage artwork) {
    // Images are not compared: only null replacing null is skipped, and any other call emits both
    // signals.
    if (artwork.isNull() && artwork_.isNull()) return;
    emit changed();
    artwork_ = std::move(artwork);
    emit artworkChanged();
}
void PlayerModel::setVolume(int volume) {
    assign(this, volume_, volume, &PlayerModel::volumeChanged);
}
void PlayerModel::setShuffleValue(bool on) {
    assign(this, shuffle_, on, &PlayerModel::shuffleChanged);
}
void PlayerModel::setRepeatValue(RepeatMode mode) {
    assign(this, repeatMode_, mode, &PlayerModel::repeatModeChanged);
}
void PlayerModel::setLastError(std::optional<QString> error) {
    assign(this, lastError_, std::move(error), &PlayerModel::lastErrorChanged);
}

} // namespace kelo
