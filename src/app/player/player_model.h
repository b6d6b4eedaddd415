#pragma once

#include "app/bridge/music_operations.h"
#include "app/common/clock.h"
#include "app/player/managed_playlist.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace kelo {

// The system's picture of what the music player is doing: polled every half second through the
// bridge's operations, changed at once by the commands, the position extrapolated from the clock
// between polls. Every property change emits changed() first, then the property's own signal.
// UI thread only.
class PlayerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(PlaybackState state READ state NOTIFY stateChanged)
    Q_PROPERTY(std::optional<kelo::NowPlayingTrack> track READ track NOTIFY trackChanged)
    Q_PROPERTY(QImage artwork READ artwork NOTIFY artworkChanged)
    Q_PROPERTY(int volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY shuffleChanged)
    Q_PROPERTY(RepeatMode repeatMode READ repeatMode NOTIFY repeatModeChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(int tick READ tick NOTIFY tickChanged)
    Q_PROPERTY(QString player READ player NOTIFY playerChanged)

public:
    enum class PlaybackState { off, stopped, playing, paused };
    Q_ENUM(PlaybackState)
    enum class RepeatMode { off, one, all };
    Q_ENUM(RepeatMode)

    // The library's artwork for a song id; a null image when it has none.
    using ArtworkLookup = std::function<QImage(const QString& id)>;

    // `music` and `clock` must outlive the model. Starts nothing.
    PlayerModel(ArtworkLookup artwork, MusicOperations& music, Clock& clock,
                QObject* parent = nullptr);

    PlaybackState state() const { return state_; }
    const std::optional<NowPlayingTrack>& track() const { return track_; }
    // Null when there is none.
    const QImage& artwork() const { return artwork_; }
    int volume() const { return volume_; }
    bool shuffle() const { return shuffle_; }
    RepeatMode repeatMode() const { return repeatMode_; }
    // "permission" when the player refused automation, else the last failure's message; absent
    // after every successful poll or play. A failure to launch the player leaves it unchanged.
    const std::optional<QString>& lastError() const { return lastError_; }
    // Counts the applied snapshots.
    int tick() const { return tick_; }
    // The MPRIS2 player shown and driven, the name after "org.mpris.MediaPlayer2.".
    const QString& player() const { return player_; }
    // Whether that is the built-in kelo-music, the one player started on demand.
    bool playerIsBuiltIn() const;
    // The playlist being followed, if any.
    const std::optional<ManagedPlaylist>& managed() const { return managed_; }
    // The clock that positions are read against.
    Clock& clock() const { return clock_; }

    // Polls now and then every 0.5 s; a second call does nothing.
    void start();
    // One poll, unless one is in flight. Never launches the player.
    void poll();
    // The playback position in seconds at `time`, extrapolated while playing.
    double position(Clock::TimePoint time) const;
    // Shows the built-in demo track, for runs without polling.
    void injectDemoTrack();
    // Shows and drives `player` from now on: what the last one reported goes (the state is off
    // until the new one answers, the followed playlist is let go), and a started model polls
    // the new one at once. Answers still on their way from the last one are dropped.
    void usePlayer(const QString& player);

    // The commands: each changes what it can at once and sends its script, then polls.
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void adjustVolume(int delta);
    // A delta that is not a number changes nothing.
    Q_INVOKABLE void seek(double delta);
    Q_INVOKABLE void setShuffle(bool on);
    Q_INVOKABLE void setRepeat(RepeatMode mode);
    // Plays `request` (following a playlist started in the middle), then polls.
    void play(const PlayRequest& request);
    // Moves the followed playlist by `delta` entries; stepping past the end stops following.
    void stepManaged(qint64 delta);

signals:
    void changed();
    void stateChanged();
    void trackChanged();
    void artworkChanged();
    void volumeChanged();
    void shuffleChanged();
    void repeatModeChanged();
    void lastErrorChanged();
    void tickChanged();
    void playerChanged();

private:
    void scheduleTimer();
    void apply(const PlaybackSnapshot& snapshot);
    void updateArtwork(const PlaybackSnapshot& snapshot);
    void followManagedPlaylist(const PlaybackSnapshot& snapshot);
    void send(QFuture<MusicStatus> operation);
    void noteFailure(const MusicError& error);
    void flushLater();
    void flushPendingPosition();
    void setBase(double position, Clock::TimePoint stamp);

    void setState(PlaybackState state);
    void setTrack(std::optional<NowPlayingTrack> track);
    void setArtwork(QImage artwork);
    void setVolume(int volume);
    void setShuffleValue(bool on);
    void setRepeatValue(RepeatMode mode);
    void setLastError(std::optional<QString> error);

    PlaybackState state_ = PlaybackState::off;
    std::optional<NowPlayingTrack> track_;
    QImage artwork_;
    int volume_ = 50;
    bool shuffle_ = false;
    RepeatMode repeatMode_ = RepeatMode::off;
    std::optional<QString> lastError_;
    int tick_ = 0;

    std::optional<ManagedPlaylist> managed_;
    MusicOperations& music_;
    QString player_;
    // Counts the players used, so that a poll's answer about an earlier one is dropped.
    int generation_ = 0;
    Clock& clock_;
    ArtworkLookup artworkLookup_;
    double basePosition_ = 0;
    Clock::TimePoint positionStamp_;
    bool polling_ = false;
    bool timerStarted_ = false;
    QString artworkID_;
    std::optional<int> pendingVolume_;
    std::optional<double> pendingPosition_;
    Clock::TimePoint holdUntil_ = Clock::TimePoint::min();
    bool flushing_ = false;
};

using PlaybackState = PlayerModel::PlaybackState;
using RepeatMode = PlayerModel::RepeatMode;

// "off", "one", "all"; any other text gives no value.
QString rawValue(RepeatMode mode);
std::optional<RepeatMode> repeatModeFromRawValue(QStringView raw);

} // namespace kelo
