// Library readings of names that are not UTF-8 and of folders deeper than PATH_MAX.
#include "library_fixture.h"
#include "platform/files/byte_path.h"
#include "platform/library/music_folder_source.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"
#include "platform/library/sqlite_database.h"
#include "support/deep_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace kelo {
namespace {

using testing::AudioFormat;

// The view carries the explicit length, so exactly the given bytes are hashed. Expected ids come
// from bytes the test wrote itself, with no QString conversion on the way.
std::uint64_t hashOf(const QByteArray& bytes) {
    return PersistentID::fnv1a64(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Compares bytes, since a name that is not UTF-8 has no plain QString literal to compare with. The
// result is null when nothing matches, and otherwise points at an item the library holds, so the
// reading must stay alive while it is used.
const MediaItem* itemAt(const MediaLibrary& library, const QByteArray& bytes) {
    for (const MediaItemPtr& item : library.allMediaItems)
        if (BytePath::toBytes(item->path) == bytes) return item.get();
    return nullptr;
}

// Returns the first match as a pointer into the library's own list, valid only while that library
// lives, or null when no playlist has the name.
const MediaPlaylist* playlistNamed(const MediaLibrary& library, const QString& name) {
    for (const MediaPlaylist& playlist : library.allPlaylists)
        if (playlist.name == name) return &playlist;
    return nullptr;
}

// Keeps the playlist's order and its repeats, so comparing with a list also checks the order of
// the entries.
QList<QByteArray> pathsOf(const MediaPlaylist& playlist) {
    QList<QByteArray> paths;
    for (const MediaItemPtr& item : playlist.items)
        paths << BytePath::toBytes(item->path);
    return paths;
}

// The paths the cache file holds, as bytes.
std::set<QByteArray> cachedPaths(const QString& cache) {
    // The query has no ORDER BY, so rows may come in any order; a set makes the comparison
    // independent of it.
    std::set<QByteArray> paths;
    Sqlite::Database db(QFile::encodeName(cache).toStdString());
    Sqlite::Statement select(db, "SELECT path FROM files");
    while (select.step()) {
        // The text is copied with its length before the next step, as SQLite may reuse a column's
        // memory once the statement moves on.
        const std::string_view text = select.text(0);
        paths.insert(QByteArray(text.data(), qsizetype(text.size())));
    }
    return paths;
}

// Makes a file by its QString path, then gives it its name of bytes.
bool moveTo(const QString& made, const QByteArray& bytes) {
    // The new name goes to the system call untouched, because QFile::encodeName would not give
    // back bytes that are not UTF-8. Both paths must lie on one file system, as rename does not
    // copy.
    return std::rename(QFile::encodeName(made).constData(), bytes.constData()) == 0;
}

// Gives each test its own library folder, with the playlists folder and the cache beside it rather
// than inside, so a scan of the root does not meet them. Files made directly in base are likewise
// outside the library until they are moved in.
class OddPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder may itself be reached through a link. Expected paths are built from
        // rootBytes, so the root must already be in canonical form for them to equal the paths the
        // library reports.
        root = PersistentID::canonicalPath(base.filePath(QStringLiteral("Music")));
        ASSERT_TRUE(QDir().mkpath(root));
        rootBytes = QFile::encodeName(root);
        playlists = base.filePath(QStringLiteral("playlists"));
        cache = base.filePath(QStringLiteral("cache/library.sqlite"));
    }

    // QTemporaryDir cannot remove names that are not UTF-8, nor folders past PATH_MAX.
    void TearDown() override { testing::RemovedTree(QFile::encodeName(base.path()) + "/Music"); }

    // Builds a new source for each call, so two readings share only what is on disk. That is how a
    // second reading can stand for a new process.
    MusicFolderSource source() const { return MusicFolderSource({root, playlists, cache}); }

    // Its destructor runs after TearDown, so the names it could not delete are gone by then and it
    // removes the rest.
    QTemporaryDir base;
    QString root, playlists, cache;
    QByteArray rootBytes;
};

TEST_F(OddPathsTest, NamesThatAreNotUtf8AreReadShownPlayedAndCached) {
    const QByteArray folder = rootBytes + "/\xe9t\xe9"; // Latin-1
    const QByteArray tagged = folder + "/caf\xe9.flac";
    const QByteArray untagged = rootBytes + "/\xff\xfe song.wav";
    const QByteArray plain = rootBytes + "/Caf\xc3\xa9 plain.ogg"; // valid UTF-8
    const QByteArray cover = testing::makeJpeg(8, 8, Qt::blue, Qt::blue);
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QString made = base.filePath(QStringLiteral("made.flac"));
    ASSERT_TRUE(testing::makeAudio(made, AudioFormat::Flac));
    testing::TagValues tags;
    tags.title = QStringLiteral("Tagged");
    ASSERT_TRUE(testing::writeTags(made, tags));
    // The tags are written while the file still has its plain name, because the helpers take a
    // QString; the move then changes nothing but the name.
    ASSERT_TRUE(moveTo(made, tagged));
    ASSERT_TRUE(testing::makeAudio(base.filePath(QStringLiteral("made.wav")), AudioFormat::Wav));
    ASSERT_TRUE(moveTo(base.filePath(QStringLiteral("made.wav")), untagged));
    ASSERT_TRUE(testing::makeAudio(QString::fromUtf8(plain), AudioFormat::Ogg));
    ASSERT_TRUE(testing::writeFile(base.filePath(QStringLiteral("cover.jpg")), cover));
    ASSERT_TRUE(moveTo(base.filePath(QStringLiteral("cover.jpg")), folder + "/cover.jpg"));
    // A playlist of another program, naming the files by their raw bytes; one of ours, written
    // by the library's writer; and one whose own name is not UTF-8.
    ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/raw.m3u8"),
                                   "\xe9t\xe9/caf\xe9.flac\n\xff\xfe song.wav\n"));
    // Here untagged comes before tagged, the reverse of raw.m3u8, so the two playlists match their
    // expectations only if each keeps its own order.
    ASSERT_EQ(PlaylistFile::write(playlists + QStringLiteral("/ours.m3u8"),
                                  {BytePath::fromBytes(untagged), BytePath::fromBytes(tagged),
                                   QString::fromUtf8(plain)}),
              std::nullopt);
    ASSERT_TRUE(
        testing::writeFile(base.filePath(QStringLiteral("mix.m3u8")), "Caf\xc3\xa9 plain.ogg\n"));
    // The entry is relative to the playlist's folder, so it names the plain song only once the
    // playlist lies in the root.
    ASSERT_TRUE(moveTo(base.filePath(QStringLiteral("mix.m3u8")), rootBytes + "/mix \xe9.m3u8"));

    struct Expected {
        QByteArray path;
        QString title;
    };
    // Without a title tag the title is the file name less its extension, with U+FFFD shown for a
    // byte that is not UTF-8: the bytes FF FE before " song.wav" give two of them, then " song".
    const Expected songs[] = {
        {tagged, QStringLiteral("Tagged")},
        {untagged, QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd song")},
        {plain, QString::fromUtf8("Caf\xc3\xa9 plain")},
    };
    // Run on both the cold and the warm library, so values taken from the cache must equal the
    // parsed ones. A failed ASSERT returns from this lambda only, and the test then carries on
    // after the call.
    auto check = [&](const MediaLibrary& library) {
        for (const Expected& song : songs) {
            // Percent-encoding keeps the trace readable whatever the bytes are: E9 prints as %E9,
            // while the slashes stay.
            SCOPED_TRACE(song.path.toPercentEncoding("/").toStdString());
            const MediaItem* item = itemAt(library, song.path);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->mediaKind, MediaKind::Song);
            // The id hashes the path's bytes, so that of a UTF-8 name is what it always was.
            EXPECT_EQ(item->persistentID, hashOf(song.path));
            EXPECT_EQ(item->title, song.title);
            EXPECT_GT(item->totalTime, 0);
        }
        // The loop has already returned if a song was missing, so these lookups cannot give null.
        EXPECT_EQ(itemAt(library, plain)->persistentID, hashOf(QString::fromUtf8(plain).toUtf8()));
        // The cover lies next to the song in a folder whose name is not UTF-8, so finding it needs
        // that folder's exact bytes too.
        EXPECT_EQ(itemAt(library, tagged)->artworkData(), cover);

        const MediaPlaylist* raw = playlistNamed(library, QStringLiteral("raw"));
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(pathsOf(*raw), (QList<QByteArray>{tagged, untagged}));
        const MediaPlaylist* ours = playlistNamed(library, QStringLiteral("ours"));
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(pathsOf(*ours), (QList<QByteArray>{untagged, tagged, plain}));
        // The shown name loses the byte E9 to U+FFFD, but the id below hashes the real path, so
        // playlists that look alike can still be told apart.
        const MediaPlaylist* mix = playlistNamed(library, QString::fromUtf8("mix \xef\xbf\xbd"));
        ASSERT_NE(mix, nullptr);
        EXPECT_EQ(mix->persistentID, hashOf(rootBytes + "/mix \xe9.m3u8"));
        EXPECT_EQ(pathsOf(*mix), (QList<QByteArray>{plain}));
    };

    const MusicFolderSource::Reading cold = source().read();
    ASSERT_NE(cold.library, nullptr) << cold.error.toStdString();
    // One parse for each of the three audio files; the cover and the playlists do not count. The
    // warm reading below must parse none.
    EXPECT_EQ(cold.stats.parsed, 3);
    check(*cold.library);
    // The cache holds each path's own bytes, and a new process finds every file in it.
    EXPECT_EQ(cachedPaths(cache), (std::set<QByteArray>{tagged, untagged, plain}));
    const MusicFolderSource::Reading warm = source().read();
    ASSERT_NE(warm.library, nullptr);
    EXPECT_TRUE(warm.stats.cacheUsed);
    EXPECT_EQ(warm.stats.parsed, 0);
    check(*warm.library);

    // A file that goes is forgotten by its bytes too.
    ASSERT_EQ(std::remove(untagged.constData()), 0);
    // This reading is made for its effect on the cache, which must drop the row of the removed
    // file.
    ASSERT_NE(source().read().library, nullptr);
    EXPECT_EQ(cachedPaths(cache), (std::set<QByteArray>{tagged, plain}));
}

TEST_F(OddPathsTest, ALibraryFolderWhoseNameIsNotUtf8IsRead) {
    const QByteArray folder = rootBytes + "/M\xfcsik";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_TRUE(testing::makeAudio(base.filePath(QStringLiteral("made.ogg")), AudioFormat::Ogg));
    ASSERT_TRUE(moveTo(base.filePath(QStringLiteral("made.ogg")), folder + "/song.ogg"));
    // qgetenv gives an empty value both for an unset and for an empty variable, so whether it was
    // set is kept separately. The old state is restored before the next check can leave the test.
    const bool wasSet = qEnvironmentVariableIsSet("KELO_LIBRARY");
    const QByteArray saved = qgetenv("KELO_LIBRARY");
    qputenv("KELO_LIBRARY", folder);
    MusicFolderLocations locations = MusicFolderLocations::fromEnvironment();
    if (wasSet)
        qputenv("KELO_LIBRARY", saved);
    else
        qunsetenv("KELO_LIBRARY");
    EXPECT_EQ(BytePath::toBytes(locations.root), folder);
    // Keeps the reading on the test's own cache file instead of the one derived from the
    // environment.
    locations.cachePath = cache;
    const MusicFolderSource::Reading reading = MusicFolderSource(locations).read();
    ASSERT_NE(reading.library, nullptr) << reading.error.toStdString();
    ASSERT_NE(itemAt(*reading.library, folder + "/song.ogg"), nullptr);
}

TEST_F(OddPathsTest, SongsDeeperThanPathMaxAreRead) {
    // System calls refuse a path longer than PATH_MAX, so what belongs at the bottom is created
    // through this helper rather than by the full path.
    testing::DeepFolders deep(rootBytes, 22);
    ASSERT_TRUE(deep.ok());
    const QString made = base.filePath(QStringLiteral("made.flac"));
    ASSERT_TRUE(testing::makeAudio(made, AudioFormat::Flac));
    testing::TagValues tags;
    tags.title = QStringLiteral("Deep");
    tags.artist = QStringLiteral("Diver");
    ASSERT_TRUE(testing::writeTags(made, tags));
    QFile audio(made);
    ASSERT_TRUE(audio.open(QIODevice::ReadOnly));
    ASSERT_TRUE(deep.write("deep \xe9.flac", audio.readAll()));
    const QByteArray cover = testing::makeJpeg(8, 8, Qt::red, Qt::red);
    // The picture is JPEG data under a .png name, and the artwork must come back as these same
    // bytes.
    ASSERT_TRUE(deep.write("folder.png", cover));
    ASSERT_TRUE(deep.write("deep.m3u8", "deep \xe9.flac\n"));
    const QByteArray song = deep.path() + "/deep \xe9.flac";
    // Guards the test's premise: with a shorter path, everything below could pass without meeting
    // the limit.
    ASSERT_GT(song.size(), PATH_MAX);
    // A link down there is followed too, to a folder that only it reaches.
    const QString far = PersistentID::canonicalPath(base.filePath(QStringLiteral("elsewhere")));
    ASSERT_TRUE(testing::makeAudio(far + QStringLiteral("/far.ogg"), AudioFormat::Ogg));
    ASSERT_TRUE(deep.link(QFile::encodeName(far), "out"));

    // The order matters, as the first round fills the cache that the second reads. Cold parses two
    // files, the deep song and far.ogg behind the link.
    for (const bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "warm" : "cold");
        const MusicFolderSource::Reading reading = source().read();
        ASSERT_NE(reading.library, nullptr) << reading.error.toStdString();
        EXPECT_EQ(reading.stats.parsed, warm ? 0 : 2);
        const MediaItem* item = itemAt(*reading.library, song);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mediaKind, MediaKind::Song);
        EXPECT_EQ(item->title, QStringLiteral("Deep"));
        EXPECT_EQ(item->artistName, QStringLiteral("Diver"));
        EXPECT_GT(item->totalTime, 0);
        EXPECT_EQ(item->persistentID, hashOf(song));
        EXPECT_EQ(item->artworkData(), cover);
        const MediaPlaylist* playlist = playlistNamed(*reading.library, QStringLiteral("deep"));
        ASSERT_NE(playlist, nullptr);
        EXPECT_EQ(pathsOf(*playlist), QList<QByteArray>{song});
        // The linked song is listed under its canonical path, not under the long path through the
        // link.
        const MediaItem* reached = itemAt(*reading.library, QFile::encodeName(far) + "/far.ogg");
        ASSERT_NE(reached, nullptr);
        EXPECT_EQ(reached->mediaKind, MediaKind::Song);
    }
}

TEST_F(OddPathsTest, ALibraryFolderDeeperThanPathMaxIsRead) {
    testing::DeepFolders deep(rootBytes, 22);
    ASSERT_TRUE(deep.ok());
    const QString made = base.filePath(QStringLiteral("made.ogg"));
    ASSERT_TRUE(testing::makeAudio(made, AudioFormat::Ogg));
    QFile audio(made);
    ASSERT_TRUE(audio.open(QIODevice::ReadOnly));
    ASSERT_TRUE(deep.write("down.ogg", audio.readAll()));
    // Here the folder alone exceeds the limit, so even opening the library's root cannot be done
    // with its whole path.
    ASSERT_GT(deep.path().size(), PATH_MAX);
    // One source serves both rounds, and its playlists and cache stay at short paths.
    const MusicFolderSource deepSource({BytePath::fromBytes(deep.path()), playlists, cache});
    for (const bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "warm" : "cold");
        const MusicFolderSource::Reading reading = deepSource.read();
        ASSERT_NE(reading.library, nullptr) << reading.error.toStdString();
        const MediaItem* item = itemAt(*reading.library, deep.path() + "/down.ogg");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mediaKind, MediaKind::Song);
    }
}

} // namespace
} // namespace kelo
