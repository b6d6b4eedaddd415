#pragma once

#include "platform/music_app/library_source.h"
#include "platform/music_app/mpris_client.h"
#include "platform/music_app/music_application.h"
#include "platform/script/specifier.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <optional>

namespace kelo::music_app {

// What a reference of the scripts designates.
struct TrackObject {
    enum class Kind { Current, Library, Entry };
    Kind kind = Kind::Current;
    LibrarySource::Song song; // Library and Entry
    QString playlistId;       // Entry: the playlist it is in
    qint64 position = 0;      // Library and Entry: 1-based
};

struct PlaylistObject {
    enum class Kind { Library, User, Current };
    Kind kind = Kind::User;
    LibrarySource::Playlist playlist; // User
};

// The facade's state and the resolution of references. Worker thread only.
struct MusicApplication::Impl {
    Impl(LibrarySource& source, QString playerName, std::chrono::milliseconds timeout);

    LibrarySource& library;
    QString player;
    std::chrono::milliseconds callTimeout;
    MprisClient mpris;
    int tellDepth = 0;
    std::optional<QVariantMap> playerCache;
    // The current track's metadata decoded from playerCache, once per outermost tell block.
    std::optional<QVariantMap> metadataCache;
    // The player's track list (or why it has none), read once per outermost tell block.
    std::optional<script::Outcome<QStringList>> trackListCache;
    // The two reads above asked for together at the start of an outermost tell block that will
    // need both, taken when first read.
    std::optional<MprisClient::Pending> playerAhead;
    std::optional<MprisClient::Pending> trackListAhead;
    // Playlists of our own folder changed in this session, by canonical path: the library may
    // not have read them yet. Changes are saved in one write per playlist when the outermost
    // tell block ends or before anything plays, not on every edit: each write makes the
    // library read itself again.
    QHash<QString, LibrarySource::Playlist> ownPlaylists;
    QSet<QString> unsaved;
    // The library's playlists, read once per outermost tell block.
    std::optional<QList<LibrarySource::Playlist>> libraryPlaylists;

    // Player properties and the track list, read once per outermost tell block.
    script::Outcome<QVariantMap> playerProperties();
    script::Outcome<QVariant> playerProperty(const QString& name);
    script::Outcome<QVariantMap> metadata();   // fails when no track is loaded
    script::Outcome<QString> currentTrackId(); // mpris:trackid
    script::Outcome<QStringList> trackList();
    script::Outcome<QStringList> readTrackList();
    void readAhead(const QStringList& mentioned);
    void invalidate() {
        playerCache.reset();
        metadataCache.reset();
        trackListCache.reset();
        playerAhead.reset();
        trackListAhead.reset();
    }
    void forgetLibraryPlaylists() { libraryPlaylists.reset(); }

    // References
    static bool designatesTrack(const script::Specifier& s);
    static bool designatesPlaylist(const script::Specifier& s);
    static bool designatesArtwork(const script::Specifier& s);
    script::Outcome<TrackObject> track(const script::Specifier& s);
    script::Outcome<QList<TrackObject>> tracks(const script::Specifier& s); // every / filtered
    script::Outcome<PlaylistObject> playlist(const script::Specifier& s);
    script::Outcome<QList<PlaylistObject>> playlists(const script::Specifier& s);
    QList<LibrarySource::Playlist> userPlaylists();
    script::Outcome<QList<TrackObject>> tracksOf(const PlaylistObject& p);

    // Canonical references handed out to scripts
    static script::SpecifierPtr referenceTo(const TrackObject& t);
    static script::SpecifierPtr referenceTo(const PlaylistObject& p);

    // Properties
    script::Outcome<script::Descriptor> trackProperty(const TrackObject& t, const QString& term);
    script::Outcome<script::Descriptor> playlistProperty(const PlaylistObject& p,
                                                         const QString& term);
    script::Outcome<QByteArray> artworkBytes(const TrackObject& t);
    script::Outcome<script::Descriptor> applicationProperty(const QString& term);
    std::optional<script::Failure> setApplicationProperty(const QString& term,
                                                          const script::Descriptor& value);

    // Own playlists
    void changeOwn(const LibrarySource::Playlist& p, const QStringList& entries);
    std::optional<script::Failure> saveOwn();
    std::optional<script::Failure> checkOwn(const PlaylistObject& p) const;
};

script::Failure missing(const QString& what);
script::Failure notUnderstood(const QString& what);

} // namespace kelo::music_app
