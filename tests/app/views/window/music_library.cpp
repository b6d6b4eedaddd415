/*
 * Builds a temporary folder of five tagged FLAC files and a playlist on the first call of
 * shared(), and works out the library ids that tests expect for them. The constructor stops at the
 * first song that fails and leaves the reason in error_, which ok() reads, so check ok() before
 * relying on the songs.
 */
#include "music_library.h"

#include "platform/library/library_fixture.h"
#include "platform/library/persistent_id.h"

#include <QDir>

namespace kelo::testing {

// The local static is built by the first caller, and its QTemporaryDir removes the folder when the
// process ends.
const MusicLibrary& MusicLibrary::shared() {
    static const MusicLibrary library;
    return library;
}

MusicLibrary::MusicLibrary() {
    struct Song {
        const char* file;
        const char* title;
        const char* artist;
        const char* album;
        const char* genre;
        const char* track;
        bool cover;
    };
    const Song songs[] = {
        {"Orvo/Alpha/02.flac", "Second", "ORVO", "Alpha", "Rock", "2", true},
        {"Orvo/Alpha/01.flac", "First", "ORVO", "Alpha", "Rock", "1", true},
        {"Lanterns/Beta/01.flac", "Third", "Lanterns", "Beta", "Jazz", "1", false},
        {"Lanterns/Beta/02.flac", "Fourth", "Lanterns", "Beta", "Jazz", "2", false},
        {"Loose/untitled.flac", "Nameless", "", "", "", "", false},
    };
    const QByteArray cover = makeJpeg(64, 64, QColor(220, 20, 20), QColor(20, 20, 220));
    for (const Song& song : songs) {
        const QString path = root() + u'/' + QString::fromUtf8(song.file);
        TagValues tags;
        tags.title = QString::fromUtf8(song.title);
        tags.artist = QString::fromUtf8(song.artist);
        tags.album = QString::fromUtf8(song.album);
        tags.genre = QString::fromUtf8(song.genre);
        tags.track = QString::fromUtf8(song.track);
        if (song.cover) tags.frontCover = cover;
        // The file has to exist before it can be tagged; a failed makeAudio skips writeTags.
        if (!makeAudio(path, AudioFormat::Flac) || !writeTags(path, tags)) {
            error_ = QStringLiteral("cannot make ") + path;
            return;
        }
    }
    // Entries are relative to the root, where the playlist lies, and missing.flac still counts:
    // First is entry 3 of 4.
    if (!writeFile(root() + QStringLiteral("/Trip.m3u"),
                   "Orvo/Alpha/02.flac\nmissing.flac\nOrvo/Alpha/01.flac\nOrvo/Alpha/02.flac\n"))
        error_ = QStringLiteral("cannot write the playlist");
    QDir().mkpath(playlistsDir());
}

QString MusicLibrary::id(const QString& relative) const {
    return QString::fromStdString(
        PersistentID::ofCanonicalPath(PersistentID::canonicalPath(root() + u'/' + relative)));
}

QString MusicLibrary::playlistID() const { return id(QStringLiteral("Trip.m3u")); }

} // namespace kelo::testing
