#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelo::music_app {

// What the Music application facade reads from the music-folder library: its songs, the
// playlist files and artwork. Called from the script worker thread; an implementation answers
// synchronously and must be safe to call from that thread.
class LibrarySource {
public:
    struct Song {
        QString id;   // persistent id, 16 upper-case hexadecimal digits
        QString path; // canonical absolute file path
        QString title;
        QString artist;
        QString album;
        double duration = 0; // seconds; 0 when unknown
    };
    struct Playlist {
        QString id;          // persistent id of the playlist file
        QString name;        // file name without extension
        QString path;        // absolute path of the .m3u / .m3u8 file
        QStringList entries; // the songs' absolute paths, in playlist order
    };

    virtual ~LibrarySource() = default;

    // The library's songs, in library order.
    virtual QList<Song> songs() = 0;
    // A song of the library or of its playlists by persistent id (either case).
    virtual std::optional<Song> song(const QString& id) = 0;
    // The playlist files, those of the library and of the own playlist folder.
    virtual QList<Playlist> playlists() = 0;
    // Where playlists of our own are written; empty when there is none.
    virtual QString playlistFolder() = 0;
    // The artwork bytes of an audio file; empty when it has none.
    virtual QByteArray artwork(const QString& songPath) = 0;
};

} // namespace kelo::music_app
