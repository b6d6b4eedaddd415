#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelo::music_app {

// What the Music application facade reads from the music-folder library: the songs of the
// library playlist, user playlists and artwork. Called from the script worker thread; an
// implementation answers synchronously and must be safe to call from that thread.
class LibrarySource {
public:
    struct Song {
        QString id;   // persistent id, 16 upper-case hex digits
        QString path; // absolute file path
        QString title;
        QString artist;
        QString album;
        double duration = 0; // seconds; 0 when unknown
    };
    struct Playlist {
        QString id;   // persistent id of the playlist file
        QString name; // file name without extension
        QString path; // absolute path of the .m3u / .m3u8 file
    };

    virtual ~LibrarySource() = default;

    // The library's songs, in library order.
    virtual QList<Song> songs() = 0;
    virtual std::optional<Song> song(const QString& id) = 0;
    // The user playlists: the playlist files of the library and of the own playlist folder.
    virtual QList<Playlist> playlists() = 0;
    // The absolute paths of a playlist file's entries, in order (entries that are no songs
    // included, so that positions match the file).
    virtual std::optional<QStringList> playlistEntries(const QString& playlistPath) = 0;
    // The bytes of a song file's artwork, absent when it has none.
    virtual std::optional<QByteArray> artwork(const QString& songPath) = 0;
};

} // namespace kelo::music_app
