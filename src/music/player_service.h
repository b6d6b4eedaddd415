#pragma once

#include "music/media_check.h"
#include "music/media_opener.h"
#include "music/track_facts_cache.h"
#include "music/track_metadata.h"
#include "music/track_queue.h"

#include <QDBusObjectPath>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kelo {

class PlaybackEngine;

// The player's state and rules behind the MPRIS2 interfaces: track list, transport, loop and
// shuffle, and the hand-over between entries. UI thread only.
class PlayerService : public QObject {
    Q_OBJECT
public:
    using FactsReader = TrackFactsCache::Reader;

    using OpenDone = std::function<void(std::optional<MediaError> error)>;

    // `facts` runs on worker threads; until it answers, a track shows what its path tells.
    // `decoder` tells whether a file decodes (checkDecodable), on the opener's worker thread.
    PlayerService(PlaybackEngine& engine, FactsReader facts, PlaylistReader playlists,
                  MediaOpener::Decoder decoder, QObject* parent = nullptr);

    enum class Status { Stopped, Playing, Paused };
    enum class Loop { None, Track, Playlist };

    QString playbackStatus() const;
    // The setters answer false, changing nothing, for a value that is none of the property's.
    QString loopStatus() const;
    bool setLoopStatus(const QString& value);
    bool shuffle() const { return queue_.shuffle(); }
    void setShuffle(bool on);
    double volume() const { return volume_; }
    bool setVolume(double value);
    bool setRate(double value);
    QVariantMap metadata() const;
    qint64 position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const { return !queue_.empty(); }
    bool canPause() const { return queue_.current().has_value(); }
    bool canSeek() const { return queue_.current().has_value(); }

    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void seek(qint64 offsetUs);
    void setPosition(const QDBusObjectPath& track, qint64 positionUs);
    // Replaces the track list with what `uri` names, once its files are read and checked off
    // this thread; `done` runs then, with the refusal if there is one. Meanwhile every other
    // call is answered; OpenUri calls take effect in the order they came.
    void openUri(const QString& uri, OpenDone done);

    QList<QDBusObjectPath> tracks() const;
    QList<QVariantMap> tracksMetadata(const QList<QDBusObjectPath>& ids);
    void goTo(const QDBusObjectPath& track);

    // Stops playback for good (Quit and signals).
    void shutDown();

signals:
    // Names of Player properties whose values changed.
    void playerPropertiesChanged(const QStringList& names);
    void seeked(qint64 positionUs);
    void trackListReplaced(const QList<QDBusObjectPath>& tracks, const QDBusObjectPath& current);
    void trackMetadataChanged(const QDBusObjectPath& track, const QVariantMap& metadata);

private:
    // What Metadata announcements follow: the track, the facts that arrived for it, its length.
    struct MetadataMark {
        std::optional<quint64> track;
        quint64 factsRevision = 0;
        qint64 length = 0;
        bool operator==(const MetadataMark&) const = default;
    };
    struct Observed;
    class ChangeGuard;
    Observed observe() const;
    MetadataMark metadataMark() const;
    // A track whose tags are still being read keeps its Metadata unannounced until they arrive
    // or the hold runs out, so that clients hear of it once, with its tags.
    void holdMetadataIfUnread(const QString& path);
    void releaseMetadata();

    void replaceTrackList(std::vector<QString> paths);
    void start(std::size_t entry, Status status);
    void endOfList();
    void publishPlan();
    void moveOn(std::size_t from, bool loopTrack);
    std::optional<std::size_t> nextPlayable(std::optional<std::size_t> candidate, bool wrap) const;
    void onFactsArrived(const QString& path);
    qint64 currentLengthUs() const;

    void onAdvanced(std::size_t entry);
    void onFinished();
    void onFailed(const QString& message, std::size_t entry);
    void onDurationChanged();

    PlaybackEngine& engine_;
    MediaOpener opener_;
    bool shutDown_ = false;
    TrackQueue queue_;
    Status status_ = Status::Stopped;
    Loop loop_ = Loop::None;
    double volume_ = 1.0;
    std::size_t failuresInARow_ = 0;
    qint64 engineLengthUs_ = 0;
    TrackFactsCache facts_;
    quint64 factsRevision_ = 0; // counts facts that arrived for the current track
    bool metadataHeld_ = false;
    bool metadataHoldAsked_ = false; // by the operation under way; its ChangeGuard starts the hold
    MetadataMark heldMark_;          // what clients were told last, while held
    QTimer metadataHold_;
};

} // namespace kelo
