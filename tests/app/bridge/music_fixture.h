#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace kelo::testing {

// A music folder made for the test: short generated FLAC files tagged with TagLib, a red
// cover.png beside them, one playlist file, and temporary XDG folders; the environment points the
// library and the playlists there.
class MusicFixture {
public:
    struct Song {
        QString path;
        QString id; // the library's persistent id
        QString title;
        QString artist;
        QString album;
    };

    // `seconds` is the length of every song.
    MusicFixture(int songs, int seconds);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    const QList<Song>& songs() const { return songs_; }
    // "Mix": songs 1, 3, 4 and 2 of the library, in that order (0-based 0, 2, 3, 1).
    const QString& playlistPath() const { return playlistPath_; }
    QString playlistID() const;
    QList<QString> playlistTrackIDs() const;
    // Where new user playlists ("Kelo Queue" among them) are written.
    QString playlistFolder() const;

private:
    QTemporaryDir root_;
    QString error_;
    QList<Song> songs_;
    QString playlistPath_;
};

// Reads a property of the player's MPRIS interface ("Player" or "TrackList" or "" for the root).
QVariant mprisProperty(const QString& interface, const QString& name);
// The player's Metadata.
QVariantMap mprisMetadata();
// The local paths of the xesam:url values of the player's TrackList, in order.
QStringList mprisTrackPaths();
// The process id that owns the player's bus name; 0 when none.
uint playerPid();

} // namespace kelo::testing
