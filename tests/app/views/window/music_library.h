#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kelo::testing {

// A small music folder for the music pages, made once per process: FLAC songs tagged with
// TagLib, album Alpha (ORVO, rock, a red and blue cover, tracks 1 and 2 reversed on disk), album
// Beta (Lanterns, jazz, no cover) and a song without an artist, and the playlist "Trip" that
// lists Second, a missing file, First and Second again.
class MusicLibrary {
public:
    static const MusicLibrary& shared();

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString root() const { return dir_.filePath(QStringLiteral("Music")); }
    QString playlistsDir() const { return dir_.filePath(QStringLiteral("playlists")); }
    // The library id of a song by its file under the root ("Orvo/Alpha/01.flac").
    QString id(const QString& relative) const;
    QString playlistID() const;

private:
    MusicLibrary();

    QTemporaryDir dir_;
    QString error_;
};

} // namespace kelo::testing
