#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace kelo {

// The bridge's error record; its description is exactly `message`.
struct MusicError {
    qint64 code = -1;
    QString message;
    // The player could not be started: the platform's launch error, not an answer of the
    // player, which the player model leaves out of its lastError.
    bool launchFailure = false;
    bool operator==(const MusicError&) const = default;
};

// The outcome of a bridge operation: a value or a MusicError. Errors travel as values, never as
// exceptions across the event loop.
template <class T> class MusicResult {
public:
    MusicResult(T value) : v_(std::move(value)) {}
    MusicResult(MusicError error) : v_(std::move(error)) {}
    bool ok() const { return std::holds_alternative<T>(v_); }
    const T& value() const { return std::get<T>(v_); }
    const MusicError& error() const { return std::get<MusicError>(v_); }

private:
    std::variant<T, MusicError> v_;
};
struct Done {
    bool operator==(const Done&) const = default;
};
using MusicStatus = MusicResult<Done>;

// What to play.
struct PlayRequest {
    struct LibraryTrack {
        QString id;
        bool operator==(const LibraryTrack&) const = default;
    };
    struct Playlist {
        QString id;
        qint64 index = 1; // 1-based
        QList<QString> trackIDs;
        bool operator==(const Playlist&) const = default;
    };
    struct Queue {
        QList<QString> ids;
        qint64 start = 0; // 0-based
        bool operator==(const Queue&) const = default;
    };
    struct ShuffleAll {
        bool operator==(const ShuffleAll&) const = default;
    };

    std::variant<LibraryTrack, Playlist, Queue, ShuffleAll> kind;

    static PlayRequest libraryTrack(QString id) { return {LibraryTrack{std::move(id)}}; }
    static PlayRequest playlist(QString id, qint64 index, QList<QString> trackIDs) {
        return {Playlist{std::move(id), index, std::move(trackIDs)}};
    }
    static PlayRequest queue(QList<QString> ids, qint64 start) {
        return {Queue{std::move(ids), start}};
    }
    static PlayRequest shuffleAll() { return {ShuffleAll{}}; }
    bool operator==(const PlayRequest&) const = default;
};

// The current track as the player reports it.
struct NowPlayingTrack {
    QString id;
    QString title;
    QString artist;
    QString album;
    double duration = 0; // seconds
    qint64 rating = 0;
    qint64 index = 0;
    qint64 count = 0;
    bool operator==(const NowPlayingTrack&) const = default;
};

// The parsed answer of the state query.
struct PlaybackSnapshot {
    QString state;       // the player's word, unchanged ("playing", "paused", "stopped", ...)
    double position = 0; // seconds, centisecond resolution
    qint64 volume = 0;
    bool shuffle = false;
    QString repeatMode; // "off", "one", "all" or whatever the player said
    std::optional<NowPlayingTrack> track;
    bool operator==(const PlaybackSnapshot&) const = default;
};

} // namespace kelo
