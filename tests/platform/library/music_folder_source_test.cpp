/*
 * Runs readings of a music folder against a real tree on disk and checks the items, playlists,
 * errors and cache use that come out. The fixture builds a new tree, a playlist folder and a cache
 * path in a temporary folder for each test, so tests share no files. A typical test takes one
 * reading as the expected result, changes files, permissions or the cache, reads again, and
 * compares the two as lists of text lines. The count of parsed files tells whether a result was
 * remembered or made anew. Tests that take a new source for each reading exercise the cache file,
 * those that keep one source exercise its memory.
 */
#include "core/format.h"
#include "folder_faults.h"
#include "library_fixture.h"
#include "platform/library/music_folder_library.h"
#include "platform/library/music_folder_source.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"
#include "platform/library/sqlite_database.h"
#include "unprivileged_rerun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace kelo {
namespace {

using testing::AudioFormat;

// Everything under `root` as the file system reports it, without following links.
std::map<QString, QString> snapshot(const QString& root) {
    // The keys are full paths, and the entry of the root folder itself is not among them. A
    // folder's modification time moves when a name is added or removed in it, so two equal maps
    // also rule out a file that was made and deleted again inside a subfolder.
    std::map<QString, QString> entries;
    // The System filter is needed for the pipe and the dangling link, which Qt otherwise leaves
    // out of a listing. Without the FollowSymlinks flag the iterator does not descend into B/loop,
    // which points back at the root.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat reports a link itself and not its target, so a replaced link shows as a change and
        // a dangling one still has an entry. The nanoseconds catch a rewrite within the same
        // second.
        struct stat st {};
        lstat(QFile::encodeName(path).constData(), &st);
        entries[path] = QStringLiteral("%1 %2 %3.%4")
                            .arg(st.st_mode)
                            .arg(st.st_size)
                            .arg(st.st_mtim.tv_sec)
                            .arg(st.st_mtim.tv_nsec);
    }
    return entries;
}

QString describe(const MediaItem& item) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
        .arg(item.path)
        .arg(int(item.mediaKind))
        .arg(item.title, item.genre, item.artistName.value_or(QStringLiteral("<none>")),
             item.album.title.value_or(QStringLiteral("<none>")),
             item.album.albumArtist.value_or(QStringLiteral("<none>")))
        .arg(item.album.discNumber)
        .arg(item.trackNumber)
        .arg(item.totalTime > 0)
        .arg(item.hasEmbeddedPicture)
        .arg(item.persistentID);
}

// The lines keep the library's own order, items first and then playlists, so equal results mean
// equal order too. A playlist line carries the paths of its items in sequence, repeats included,
// which makes a lost or moved entry visible.
QStringList describe(const MediaLibrary& library) {
    QStringList lines;
    for (const MediaItemPtr& item : library.allMediaItems)
        lines << describe(*item);
    for (const MediaPlaylist& playlist : library.allPlaylists) {
        QString line = QStringLiteral("playlist %1 %2 master=%3 visible=%4 kind=%5 dk=%6 ")
                           .arg(playlist.name, playlist.path)
                           .arg(playlist.isMaster)
                           .arg(playlist.isVisible)
                           .arg(int(playlist.kind))
                           .arg(int(playlist.distinguishedKind));
        for (const MediaItemPtr& item : playlist.items)
            line += item->path + u';';
        lines << line;
    }
    return lines;
}

// The first playlist of that name wins, and null means there is none. The result points into the
// library's own list, so the library must outlive it.
const MediaPlaylist* playlistNamed(const MediaLibrary& library, const QString& name) {
    for (const MediaPlaylist& playlist : library.allPlaylists)
        if (playlist.name == name) return &playlist;
    return nullptr;
}

// Every row of the cache file, as text.
QStringList cacheRows(const QString& path) {
    // This opens its own connection to the file, so it must not run while a test holds the cache
    // locked. The sorting makes two lists comparable whatever order the rows were written in. A
    // bar follows each value, so splitting a row at the bars gives the columns by index plus one
    // empty field at the end.
    QStringList rows;
    Sqlite::Database db(QFile::encodeName(path).toStdString());
    Sqlite::Statement select(db, "SELECT * FROM files ORDER BY path");
    while (select.step()) {
        QString row;
        for (int column = 0; column < select.columnCount(); ++column) {
            // The view is turned into a QString before the next step, since SQLite may reuse or
            // free a column's text once the statement moves on.
            const std::string_view text = select.text(column);
            row += QString::fromUtf8(text.data(), qsizetype(text.size())) + u'|';
        }
        rows << row;
    }
    return rows;
}

// Leaves the other tags and both pictures empty, for tests that tell files apart by title alone.
testing::TagValues titled(const QString& title) {
    testing::TagValues values;
    values.title = title;
    return values;
}

// Sets the access time as well, and both to whole seconds, so a fraction in the earlier time is
// lost. The kernel still moves the inode's change time, which utime cannot set. It returns nothing
// because gtest's ASSERT macros can only leave a function that returns void.
void setMtime(const QString& path, long seconds) {
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

// The tree mixes playable songs with files that must be listed without being songs, names that
// must be passed over, and links and a pipe that could trap a walk. Counts in the tests depend on
// it: six files are candidates for parsing, three songs lie under the root and one outside. Adding
// a file here changes the expected numbers and name lists in many tests.
class MusicFolderSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Absolute, but not canonical: a link in the path of the temporary folder stays in it.
        // Tests that compare with paths from the cache or compute an id from a path therefore go
        // through canonicalFilePath first.
        root = QFileInfo(base.filePath(QStringLiteral("Music"))).absoluteFilePath();
        outside = base.filePath(QStringLiteral("elsewhere"));
        playlists = base.filePath(QStringLiteral("data/kelo/playlists"));
        cache = base.filePath(QStringLiteral("cache/kelo/library.sqlite"));
        // The two pictures differ in colour and size, so a test can tell from the bytes, or from
        // 16 against 8 pixels, whether the folder's picture or the embedded one was used.
        cover = testing::makeJpeg(16, 16, Qt::green, Qt::green);
        embedded = testing::makeJpeg(8, 8, Qt::red, Qt::red);

        // Has track and disc written with totals, no album artist and no picture of its own.
        // "1/10" must come out as track 1 and "2/2" as disc 2, and the artwork must come from the
        // folder.
        song(QStringLiteral("A/01 one.flac"), AudioFormat::Flac,
             {QStringLiteral("One"),
              QStringLiteral("Orvo"),
              QStringLiteral("Alpha"),
              {},
              QStringLiteral("Rock"),
              QStringLiteral("1/10"),
              QStringLiteral("2/2"),
              {},
              {}});
        // The counterpart of the first song: an album artist, a plain track number, no genre and
        // an embedded front cover that competes with the picture in the same folder.
        song(QStringLiteral("A/02 two.mp3"), AudioFormat::Mp3,
             {QStringLiteral("Two"),
              QStringLiteral("Orvo"),
              QStringLiteral("Alpha"),
              QStringLiteral("Various"),
              {},
              QStringLiteral("2"),
              {},
              embedded,
              {}});
        // The capitals are deliberate: the folder picture has to be found although neither its
        // name nor its suffix is in lower case.
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/A/Cover.JPG"), cover));
        ASSERT_TRUE(testing::makeAudio(root + QStringLiteral("/B/untagged.wav"), AudioFormat::Wav));
        // An empty file and the 999 bytes of the next one carry song suffixes but hold no audio.
        // Both count as parsed and end up as items of unknown kind, not as songs.
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/broken.mp3"), {}));
        ASSERT_TRUE(
            testing::writeFile(root + QStringLiteral("/corrupt.ogg"), QByteArray(999, 'x')));
        // The content of this file and the next is plain text, yet they are expected as a movie
        // and an audiobook, and neither adds to the count of parsed files. Their kind thus cannot
        // come from what is inside them.
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/film.m4v"), "not a song"));
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/book.m4b"), "not a song"));
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/notes.txt"), "ignored"));
        // Opening a pipe for reading blocks until something writes to it, so a reading that tried
        // to parse this one would hang the test instead of failing it.
        ASSERT_EQ(mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.mp3")).constData(), 0600),
                  0);
        // This link leads from B back to the root, so a walk that follows links has to notice
        // folders it has already seen or it would never end.
        ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/B/loop")));
        ASSERT_TRUE(
            QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/dangling.mp3")));
        ASSERT_TRUE(testing::makeAudio(outside + QStringLiteral("/outside.ogg"), AudioFormat::Ogg));

        // Nine entries, one for each way a line can point: relative to the playlist's folder,
        // absolute, missing, a folder, a pipe, an empty file, a device, a file URL whose %20
        // stands for a space, and a repeat of the first. The lines end in CR LF, so a reader that
        // kept the CR would find none of the files.
        ASSERT_TRUE(testing::writeFile(
            root + QStringLiteral("/lists/mix.m3u"),
            "#EXTM3U\r\n#EXTINF:1,One\r\n../A/01 one.flac\r\n" + outside.toUtf8() +
                "/outside.ogg\r\nmissing.mp3\r\n../A\r\n../pipe.mp3\r\n../broken.mp3\r\n"
                "/dev/null\r\nfile://" +
                root.toUtf8() + "/A/02%20two.mp3\r\n../A/01 one.flac\r\n"));
        // The leading dot makes this a hidden file. It must still be read, and gives a playlist
        // that is marked as not visible.
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/.secret.m3u8"), "A/02 two.mp3\n"));
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/empty.m3u8"), "#EXTM3U\n"));
        // This playlist lies outside the music root and names its song by absolute path, so it can
        // only be found through the separate playlist folder.
        ASSERT_TRUE(testing::writeFile(playlists + QStringLiteral("/Kelo Queue.m3u8"),
                                       (root + QStringLiteral("/B/untagged.wav\n")).toUtf8()));
    }

    // Builds the audio first and then the tags, because the tags are written into an existing
    // file. Called again for the same path, it puts a newly tagged file in place of the old one.
    void song(const QString& relative, AudioFormat format, const testing::TagValues& tags) {
        const QString path = root + u'/' + relative;
        ASSERT_TRUE(testing::makeAudio(path, format));
        ASSERT_TRUE(testing::writeTags(path, tags));
    }

    // Each call gives a new object over the same three paths. A chain of these calls therefore
    // checks what passes from one source to the next, while a test of a source's own memory has to
    // keep one in a variable.
    MusicFolderSource source() const { return MusicFolderSource({root, playlists, cache}); }

    // Removes the whole tree when the fixture is destroyed. That needs the folders to be
    // accessible again, so a test that takes away a folder's permissions has to give them back.
    QTemporaryDir base;
    QString root, outside, playlists, cache;
    QByteArray cover, embedded;
};

TEST_F(MusicFolderSourceTest, YieldsItemsAndPlaylistsOfTheFolder) {
    // A third picture, unlike the two of the fixture, proves that the outside song gets the
    // picture of its own folder and not one from the root.
    const QByteArray outsideCover = testing::makeJpeg(4, 4, Qt::blue, Qt::blue);
    ASSERT_TRUE(testing::writeFile(outside + QStringLiteral("/folder.jpg"), outsideCover));
    const auto before = snapshot(root);
    const MusicFolderSource::Reading reading = source().read();
    ASSERT_TRUE(reading.library) << reading.error.toStdString();
    const MediaLibrary& library = *reading.library;
    EXPECT_EQ(snapshot(root), before) << "nothing under the root is written";

    // Keyed by file name alone, which works because no two items of this tree share one.
    std::map<QString, MediaItemPtr> byName;
    for (const MediaItemPtr& item : library.allMediaItems) {
        // The item holds its id as a number and the lookup functions take text; the hexadecimal
        // form of the number must equal the id computed from the path.
        EXPECT_EQ(Format::hexID(item->persistentID), PersistentID::ofPath(item->path));
        byName[QFileInfo(item->path).fileName()] = item;
    }
    // Walk order: files of a folder before its subfolders, names sorted; then playlist-only items.
    QStringList names;
    for (const MediaItemPtr& item : library.allMediaItems)
        names << QFileInfo(item->path).fileName();
    // The last five are in no walk result; they follow in the order in which mix.m3u first names
    // them. broken.mp3 is named there too but keeps its place from the walk. The text file, the
    // pictures, the playlists and the dangling link give no item.
    EXPECT_EQ(names, (QStringList{"book.m4b", "broken.mp3", "corrupt.ogg", "film.m4v",
                                  "01 one.flac", "02 two.mp3", "untagged.wav", "outside.ogg",
                                  "missing.mp3", "A", "pipe.mp3", "null"}));

    const MediaItem& one = *byName.at(QStringLiteral("01 one.flac"));
    EXPECT_EQ(one.mediaKind, MediaKind::Song);
    EXPECT_EQ(one.title, QStringLiteral("One"));
    EXPECT_EQ(one.artistName, QStringLiteral("Orvo"));
    EXPECT_EQ(one.album.title, QStringLiteral("Alpha"));
    EXPECT_EQ(one.album.albumArtist, std::nullopt);
    EXPECT_EQ(one.album.discNumber, 2);
    EXPECT_EQ(one.trackNumber, 1);
    EXPECT_EQ(one.genre, QStringLiteral("Rock"));
    EXPECT_GT(one.totalTime, 500);
    EXPECT_EQ(one.artworkData(), cover) << "the folder's cover picture";
    const MediaItem& two = *byName.at(QStringLiteral("02 two.mp3"));
    EXPECT_EQ(two.album.albumArtist, QStringLiteral("Various"));
    EXPECT_EQ(two.artworkData(), embedded) << "the embedded picture comes first";
    EXPECT_EQ(two.artworkImage().size(), QSize(8, 8));
    const MediaItem& untagged = *byName.at(QStringLiteral("untagged.wav"));
    // Without a title tag the file name minus its suffix serves as title, while a missing artist
    // stays absent and is not replaced by a text.
    EXPECT_EQ(untagged.title, QStringLiteral("untagged"));
    EXPECT_EQ(untagged.artistName, std::nullopt);
    EXPECT_TRUE(untagged.artworkData().isEmpty());
    EXPECT_EQ(byName.at(QStringLiteral("outside.ogg"))->mediaKind, MediaKind::Song);
    EXPECT_EQ(byName.at(QStringLiteral("outside.ogg"))->artworkData(), outsideCover)
        << "a song that only a playlist reaches has its folder's picture too";
    EXPECT_EQ(byName.at(QStringLiteral("film.m4v"))->mediaKind, MediaKind::Movie);
    EXPECT_EQ(byName.at(QStringLiteral("book.m4b"))->mediaKind, MediaKind::Audiobook);
    for (const char* notSong :
         {"broken.mp3", "corrupt.ogg", "missing.mp3", "A", "pipe.mp3", "null"})
        EXPECT_EQ(byName.at(QString::fromLatin1(notSong))->mediaKind, MediaKind::Unknown)
            << notSong;

    // Stops the test before the two fixed positions below are used: the master playlist comes
    // first and the music playlist second. Other tests index the second one as well.
    ASSERT_GE(library.allPlaylists.size(), 2u);
    EXPECT_TRUE(library.allPlaylists[0].isMaster);
    // The master playlist holds the unknown items too, so its size is that of the full item list.
    EXPECT_EQ(library.allPlaylists[0].items.size(), library.allMediaItems.size());
    const MediaPlaylist& music = library.allPlaylists[1];
    EXPECT_EQ(music.distinguishedKind, DistinguishedKind::Music);
    QStringList musicNames;
    for (const MediaItemPtr& item : music.items)
        musicNames << QFileInfo(item->path).fileName();
    // outside.ogg is a song by kind but is not listed here, because it was reached through a
    // playlist and not found under the root.
    EXPECT_EQ(musicNames, (QStringList{"01 one.flac", "02 two.mp3", "untagged.wav"}));

    const MediaPlaylist* mix = playlistNamed(library, QStringLiteral("mix"));
    ASSERT_NE(mix, nullptr);
    EXPECT_TRUE(mix->isVisible);
    EXPECT_EQ(mix->distinguishedKind, DistinguishedKind::None);
    EXPECT_EQ(Format::hexID(mix->persistentID), PersistentID::ofPath(mix->path));
    QStringList mixNames;
    for (const MediaItemPtr& item : mix->items)
        mixNames << QFileInfo(item->path).fileName();
    // The playlist keeps its own order, its unusable entries and its repeats; nothing is dropped
    // or merged.
    EXPECT_EQ(mixNames, (QStringList{"01 one.flac", "outside.ogg", "missing.mp3", "A", "pipe.mp3",
                                     "broken.mp3", "null", "02 two.mp3", "01 one.flac"}));
    // The comparison is between pointers. The ninth entry repeats the first, and both must be the
    // same object, not two equal ones.
    EXPECT_EQ(mix->items[0], mix->items[8]) << "one item per file";
    const MediaPlaylist* secret = playlistNamed(library, QStringLiteral(".secret"));
    ASSERT_NE(secret, nullptr);
    EXPECT_FALSE(secret->isVisible);
    const MediaPlaylist* empty = playlistNamed(library, QStringLiteral("empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->items.empty());
    const MediaPlaylist* queue = playlistNamed(library, QStringLiteral("Kelo Queue"));
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->items.size(), 1u);
    EXPECT_EQ(queue->items[0], byName.at(QStringLiteral("untagged.wav")));
}

TEST_F(MusicFolderSourceTest, WarmReadingParsesNothingAndSeesChanges) {
    const MusicFolderSource::Reading cold = source().read();
    ASSERT_TRUE(cold.library);
    EXPECT_TRUE(cold.stats.cacheUsed);
    EXPECT_EQ(cold.stats.files,
              6); // five under the root (two not audio), one outside
    EXPECT_EQ(cold.stats.parsed, 6);

    const MusicFolderSource::Reading warm = source().read();
    ASSERT_TRUE(warm.library);
    EXPECT_EQ(warm.stats.parsed, 0);
    EXPECT_EQ(describe(*warm.library), describe(*cold.library));

    // Change one, add one, remove one.
    const QString one = root + QStringLiteral("/A/01 one.flac");
    // The new modification time is far from the old one, so the change shows even if the file is
    // rewritten within the clock's resolution.
    ASSERT_TRUE(testing::writeTags(one, titled(QStringLiteral("One (remastered)"))));
    setMtime(one, 1'000'000);
    song(QStringLiteral("C/three.opus"), AudioFormat::Opus, titled(QStringLiteral("Three")));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/A/02 two.mp3")));

    const MusicFolderSource::Reading changed = source().read();
    ASSERT_TRUE(changed.library);
    // One parse for the changed song and one for the new one. The removed file costs none,
    // although mix.m3u still names it.
    EXPECT_EQ(changed.stats.parsed, 2);
    QStringList titles;
    for (const MediaItemPtr& item : changed.library->allPlaylists[1].items)
        titles << item->title;
    EXPECT_EQ(titles, (QStringList{"One (remastered)", "untagged", "Three"}));

    const MusicFolderSource::Reading again = source().read();
    EXPECT_EQ(again.stats.parsed, 0);
    EXPECT_EQ(describe(*again.library), describe(*changed.library));

    // The cache is only a cache.
    ASSERT_TRUE(QFile::remove(cache));
    const MusicFolderSource::Reading rebuilt = source().read();
    // Six again, but not the same six: the removed song is gone and the new one has taken its
    // place beside the first song, the untagged one, the two without audio and the one outside.
    EXPECT_EQ(rebuilt.stats.parsed, 6);
    EXPECT_EQ(describe(*rebuilt.library), describe(*changed.library));
}

TEST_F(MusicFolderSourceTest, CorruptOrLockedCacheIsNeverFatal) {
    const QStringList expected = describe(*source().read().library);

    // Bytes that are no SQLite database replace the cache. SQLite's two companion files must go as
    // well, or their content could be combined with the new file and the test would no longer
    // start from plain garbage.
    ASSERT_TRUE(testing::writeFile(cache, QByteArray(8192, '\x13')));
    QFile::remove(cache + QStringLiteral("-wal"));
    QFile::remove(cache + QStringLiteral("-shm"));
    MusicFolderSource::Reading reading = source().read();
    ASSERT_TRUE(reading.library);
    EXPECT_EQ(describe(*reading.library), expected);
    EXPECT_TRUE(reading.stats.cacheUsed) << "a corrupt cache is made anew";
    EXPECT_EQ(source().read().stats.parsed, 0);

    {
        // With a write-ahead log, BEGIN EXCLUSIVE alone still lets other connections read. The
        // exclusive locking mode, set before this connection first uses the file, shuts readers
        // out too.
        Sqlite::Database holder(QFile::encodeName(cache).toStdString());
        holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
        reading = source().read();
        ASSERT_TRUE(reading.library);
        EXPECT_EQ(describe(*reading.library), expected);
        EXPECT_FALSE(reading.stats.cacheUsed) << "a locked cache is bypassed";
        // All six are parsed anew, since this source has no memory of its own yet and cannot read
        // the file.
        EXPECT_EQ(reading.stats.parsed, 6);
        // In exclusive locking mode the lock outlasts the COMMIT. It is the closing of the
        // connection at the end of this block that frees the file for the next reading.
        holder.exec("COMMIT");
    }
    EXPECT_EQ(source().read().stats.parsed, 0) << "the locked cache was left as it was";

    // A cache inside the library would write under the root: it is not used.
    const auto tree = snapshot(root);
    reading = MusicFolderSource({root, playlists, root + QStringLiteral("/.cache/library.sqlite")})
                  .read();
    ASSERT_TRUE(reading.library);
    EXPECT_FALSE(reading.stats.cacheUsed);
    EXPECT_EQ(describe(*reading.library), expected);
    EXPECT_EQ(snapshot(root), tree);
    // What was parsed is remembered in memory instead, so the next reading parses nothing.
    reading = MusicFolderSource({root, playlists, root + QStringLiteral("/.cache/library.sqlite")})
                  .read();
    ASSERT_TRUE(reading.library);
    // The source that did the parsing is already destroyed here, so what it learned cannot have
    // been kept in the object itself.
    EXPECT_EQ(reading.stats.parsed, 0);
    EXPECT_EQ(describe(*reading.library), expected);
    EXPECT_EQ(snapshot(root), tree);
    // The same through a link to the root, with the cache's folders not made yet.
    const QString alias = base.filePath(QStringLiteral("alias"));
    // Neither .cache nor kelo exists, so the path as a whole cannot be made canonical. The link
    // shows only when the part that does exist is resolved, and a plain comparison of path
    // prefixes would miss it.
    ASSERT_TRUE(QFile::link(root, alias));
    reading =
        MusicFolderSource({root, playlists, alias + QStringLiteral("/.cache/kelo/library.sqlite")})
            .read();
    ASSERT_TRUE(reading.library);
    EXPECT_FALSE(reading.stats.cacheUsed);
    EXPECT_EQ(snapshot(root), tree);

    // A cache that cannot be created at all.
    ASSERT_TRUE(testing::writeFile(base.filePath(QStringLiteral("file")), "x"));
    reading =
        MusicFolderSource({root, playlists, base.filePath(QStringLiteral("file/c.sqlite"))}).read();
    ASSERT_TRUE(reading.library);
    EXPECT_FALSE(reading.stats.cacheUsed);
    EXPECT_EQ(describe(*reading.library), expected);
}

// The titles in the music playlist, in its order. A failed reading gives an empty list, so a
// comparison with expected titles fails instead of crashing.
QStringList songTitles(const MusicFolderSource::Reading& reading) {
    QStringList titles;
    if (reading.library)
        for (const MediaItemPtr& item : reading.library->allPlaylists[1].items)
            titles << item->title;
    return titles;
}

// Changes that keep a file's size and modification time are seen too, and a file that could not
// be opened is tried again: by readings of new sources (the cache file) and by later readings of
// one source (its memory).
TEST_F(MusicFolderSourceTest, ChangesThatKeepSizeAndTimeAreSeen) {
    // Permission bits do not stop the superuser from opening a file, so removing them would prove
    // nothing. The test is then run again as another user and only that run's status counts; where
    // this is impossible, it is skipped.
    if (geteuid() == 0) {
        const testing::UnprivilegedRun run = testing::rerunCurrentTestUnprivileged();
        if (!run.ran) GTEST_SKIP() << run.why.toStdString();
        EXPECT_EQ(run.status, 0) << "the same test as an unprivileged user";
        return;
    }
    const QString one = root + QStringLiteral("/A/01 one.flac");
    const QString two = root + QStringLiteral("/A/02 two.mp3");
    const QByteArray twoName = QFile::encodeName(two);
    for (const bool sameSource : {false, true}) {
        SCOPED_TRACE(sameSource ? "one source" : "a new source for each reading");
        // The second round must start like the first: no cache file, and the title set back from
        // the "Uno" that the first round left behind.
        QFile::remove(cache);
        ASSERT_TRUE(testing::writeTags(one, titled(QStringLiteral("One"))));
        const MusicFolderSource kept = source();
        // Both ways of reading go through the same steps below. With one source its memory is
        // tested, with a new one for each call the cache file is.
        const auto read = [&] { return sameSource ? kept.read() : source().read(); };
        ASSERT_EQ(songTitles(read()), (QStringList{"One", "Two", "untagged"}));

        // A retag that keeps the size and puts the modification time back.
        const QFileInfo before(one);
        // "Uno" has as many letters as "One", so the tag takes up the same space and the file can
        // keep its size.
        ASSERT_TRUE(testing::writeTags(one, titled(QStringLiteral("Uno"))));
        ASSERT_EQ(QFileInfo(one).size(), before.size());
        setMtime(one, long(before.lastModified().toSecsSinceEpoch()));
        ASSERT_EQ(songTitles(read()), (QStringList{"Uno", "Two", "untagged"}));

        // A file that cannot be opened is missing, is not remembered as no song, and is back
        // once it can be read, though its size and modification time never changed.
        ASSERT_EQ(chmod(twoName.constData(), 0), 0);
        EXPECT_EQ(songTitles(read()), (QStringList{"Uno", "untagged"}));
        // Looks for the row written while the file was still readable. The canonical path can be
        // resolved without permission on the file itself, since that needs access to its folders
        // only.
        for (const QString& row : cacheRows(cache)) {
            const QStringList fields = row.split(u'|');
            if (fields[0] == QFileInfo(two).canonicalFilePath()) {
                EXPECT_EQ(fields[5], QStringLiteral("1")) << "a failure to open is never cached";
            }
        }
        // Giving the permission back touches neither content nor modification time, so a reading
        // that went by size and time alone would have no sign that the file is worth another try.
        ASSERT_EQ(chmod(twoName.constData(), 0644), 0);
        EXPECT_EQ(songTitles(read()), (QStringList{"Uno", "Two", "untagged"}));
    }
}

// A cache file of this version whose table is not the one this version writes is made anew.
TEST_F(MusicFolderSourceTest, CacheWithOtherTablesIsMadeAnew) {
    ASSERT_TRUE(source().read().library);
    {
        Sqlite::Database db(QFile::encodeName(cache).toStdString());
        // The table keeps its name and loses most of its columns. Whatever else in the file marks
        // its version stays as it was, so only a look at the table, or a failing statement, can
        // reveal the difference.
        db.exec("DROP TABLE files; CREATE TABLE files (path TEXT PRIMARY KEY, size INTEGER)");
    }
    const MusicFolderSource::Reading rebuilt = source().read();
    ASSERT_TRUE(rebuilt.library);
    EXPECT_TRUE(rebuilt.stats.cacheUsed);
    EXPECT_EQ(rebuilt.stats.parsed, 6);
    EXPECT_EQ(source().read().stats.parsed, 0) << "the rebuilt cache serves the next reading";

    // Damage inside a well-formed file shows when a statement fails, and is mended then.
    const QStringList expected = describe(*source().read().library);
    {
        // The first 4096 bytes stay, SQLite's header among them, so the file still opens as a
        // database; all that follows is overwritten. The block closes the file, and so flushes it,
        // before the next reading.
        QFile file(cache);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 4096);
        file.seek(4096);
        file.write(QByteArray(int(file.size() - 4096), '\x7f'));
    }
    // A log left behind could supply intact copies of the overwritten pages and hide the damage.
    QFile::remove(cache + QStringLiteral("-wal"));
    QFile::remove(cache + QStringLiteral("-shm"));
    const MusicFolderSource::Reading mended = source().read();
    ASSERT_TRUE(mended.library);
    EXPECT_EQ(describe(*mended.library), expected);
    EXPECT_EQ(source().read().stats.parsed, 0);
}

// Later readings of one source learn nothing from the cache file: they only walk and stat, and
// write to the file only what changed.
TEST_F(MusicFolderSourceTest, LaterReadingsOfOneSourceWriteOnlyWhatChanged) {
    const MusicFolderSource kept = source();
    const MusicFolderSource::Reading first = kept.read();
    ASSERT_TRUE(first.library);
    {
        Sqlite::Database db(QFile::encodeName(cache).toStdString());
        // The trigger notes the path of each row inserted into the cache table, whichever
        // connection does it. The test can thus see what a reading wrote without a count from the
        // source itself.
        db.exec("CREATE TABLE written (path TEXT); CREATE TRIGGER log AFTER INSERT ON files "
                "BEGIN INSERT INTO written VALUES (new.path); END");
    }
    // Reads the log and empties it, so each call reports what was written since the one before.
    const auto written = [&] {
        QStringList paths;
        Sqlite::Database db(QFile::encodeName(cache).toStdString());
        Sqlite::Statement select(db, "SELECT path FROM written ORDER BY path");
        while (select.step())
            paths << QString::fromStdString(std::string(select.text(0)));
        db.exec("DELETE FROM written");
        return paths;
    };

    // A locked file is no obstacle: nothing needs to be read from it, or written.
    {
        Sqlite::Database holder(QFile::encodeName(cache).toStdString());
        holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
        // This has to be the kept source. A new one would find the file locked and parse all six
        // files again, as another test shows.
        const MusicFolderSource::Reading unchanged = kept.read();
        ASSERT_TRUE(unchanged.library);
        EXPECT_EQ(unchanged.stats.parsed, 0);
        EXPECT_EQ(describe(*unchanged.library), describe(*first.library));
        holder.exec("COMMIT");
    }
    EXPECT_EQ(written(), QStringList());

    const QString three = root + QStringLiteral("/C/three.opus");
    song(QStringLiteral("C/three.opus"), AudioFormat::Opus, titled(QStringLiteral("Three")));
    const MusicFolderSource::Reading changed = kept.read();
    EXPECT_EQ(changed.stats.parsed, 1);
    EXPECT_EQ(songTitles(changed), (QStringList{"One", "Two", "untagged", "Three"}));
    // A single path: the rows of the unchanged files are not written again.
    EXPECT_EQ(written(), QStringList{QFileInfo(three).canonicalFilePath()});
    EXPECT_EQ(source().read().stats.parsed, 0) << "a new source finds the change in the file";
    // Filling a new source from the cache must not write to it either.
    EXPECT_EQ(written(), QStringList());
}

// Later readings give the same item objects for files that did not change, and new ones, made
// afresh, for those that did: new tags, a new folder picture.
TEST_F(MusicFolderSourceTest, LaterReadingsMakeItemsOnlyForWhatChanged) {
    const MusicFolderSource kept = source();
    kept.read(); // parses every file
    // Each call does another reading with the same source and gives its items by file name. A
    // failed reading gives an empty map, which the size check below catches.
    const auto itemsOf = [&] {
        const MusicFolderSource::Reading reading = kept.read();
        std::map<QString, MediaItemPtr> items;
        if (!reading.library) return items;
        for (const MediaItemPtr& item : reading.library->allMediaItems)
            items[QFileInfo(item->path).fileName()] = item;
        return items;
    };
    // Adds the folder picture's path, which the plain item line leaves out and which is what
    // changes for the untagged song.
    const auto describeAll = [](const std::map<QString, MediaItemPtr>& items) {
        QStringList lines;
        for (const auto& [name, item] : items)
            lines << describe(*item) + u'|' + item->folderArtPath;
        return lines;
    };
    const std::map<QString, MediaItemPtr> before = itemsOf();
    ASSERT_GE(before.size(), 9u);
    // Maps compare their values with ==, which for these pointers means the same object and not
    // merely equal content.
    EXPECT_EQ(itemsOf(), before) << "an unchanged tree gives the same objects";

    // Gives B its first picture. untagged.wav itself is not touched, yet its item has to be
    // replaced, because the item carries the path of the folder picture.
    ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/B/cover.png"), cover));
    song(QStringLiteral("A/01 one.flac"), AudioFormat::Flac, titled(QStringLiteral("Uno")));
    const std::map<QString, MediaItemPtr> after = itemsOf();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, item] : after) {
        const bool changed = name == QLatin1String("01 one.flac") ||
                             name == QLatin1String("untagged.wav");
        // Checks both directions at once: the two affected items must be new objects and all
        // others must be the old ones.
        EXPECT_EQ(item == before.at(name), !changed) << name.toStdString();
    }
    EXPECT_EQ(after.at(QStringLiteral("01 one.flac"))->title, QStringLiteral("Uno"));
    EXPECT_EQ(QFileInfo(after.at(QStringLiteral("untagged.wav"))->folderArtPath).fileName(),
              QStringLiteral("cover.png"));
    EXPECT_EQ(describeAll(after), describeAll(itemsOf())) << "and then the same objects again";
    // The objects of a new source are never the same ones, so this last comparison is by text. It
    // shows that items carried over from earlier readings equal those made from nothing.
    EXPECT_EQ(describeAll(after), describeAll([&] {
                  const MusicFolderSource::Reading fresh = source().read();
                  std::map<QString, MediaItemPtr> items;
                  for (const MediaItemPtr& item : fresh.library->allMediaItems)
                      items[QFileInfo(item->path).fileName()] = item;
                  return items;
              }()))
        << "as a new source makes them";
}

TEST_F(MusicFolderSourceTest, CancelledReadingFailsAndCachesNothingFalse) {
    // Set before the reading starts, so the outcome does not depend on timing.
    const std::atomic<bool> cancel = true;
    const MusicFolderSource::Reading cancelled = source().read(&cancel);
    EXPECT_EQ(cancelled.library, nullptr);
    EXPECT_TRUE(cancelled.error.contains(QStringLiteral("cancelled")));
    const MusicFolderSource::Reading reading = source().read();
    ASSERT_TRUE(reading.library);
    // Had the cancelled reading stored files it never parsed, this count would be below six and
    // songs would be missing from the playlist.
    EXPECT_EQ(reading.stats.parsed, 6) << "nothing unparsed was remembered as parsed";
    EXPECT_EQ(reading.library->allPlaylists[1].items.size(), 3u);
}

TEST_F(MusicFolderSourceTest, UnreadableRootFailsWithItsName) {
    const QString file = root + QStringLiteral("/notes.txt");
    // A folder that does not exist, a regular file in its place, and no path at all. Each must
    // give an error and no library, not an empty library that looks like a success.
    for (const QString& bad : {base.filePath(QStringLiteral("no such folder")), file, QString()}) {
        const MusicFolderSource::Reading reading =
            MusicFolderSource({bad, playlists, cache}).read();
        EXPECT_EQ(reading.library, nullptr);
        EXPECT_TRUE(reading.error.contains(QStringLiteral("music folder")))
            << reading.error.toStdString();
        EXPECT_TRUE(reading.error.contains(bad)) << reading.error.toStdString();
    }
}

TEST_F(MusicFolderSourceTest, RootLostDuringTheReadingFailsAndLeavesTheCache) {
    if (geteuid() == 0) {
        const testing::UnprivilegedRun run = testing::rerunCurrentTestUnprivileged();
        if (!run.ran) GTEST_SKIP() << run.why.toStdString();
        EXPECT_EQ(run.status, 0) << "the same test as an unprivileged user";
        return;
    }
    // The fault below is tied to a folder by its path, so it uses the canonical spelling. The
    // error message is checked against the root as it was given to the source.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QByteArray rootName = QFile::encodeName(canonicalRoot);
    const QString away = base.filePath(QStringLiteral("moved away"));
    // fault damages the root in the middle of a reading, and undo must restore it fully, because
    // the cases run one after the other on the same tree.
    struct Case {
        const char* name;
        std::function<void()> fault, undo;
    };
    const Case cases[] = {
        {"moved away", [&] { ASSERT_TRUE(QDir().rename(canonicalRoot, away)); },
         [&] { ASSERT_TRUE(QDir().rename(away, canonicalRoot)); }},
        {"made unreadable", [&] { ASSERT_EQ(chmod(rootName.constData(), 0), 0); },
         [&] { ASSERT_EQ(chmod(rootName.constData(), 0755), 0); }},
        {"replaced by an empty folder",
         [&] {
             // The hardest case to notice: the root still exists and can be read, but it is
             // another folder with nothing in it. Its undo relies on rmdir, which fails unless the
             // folder is still empty.
             ASSERT_TRUE(QDir().rename(canonicalRoot, away));
             ASSERT_TRUE(QDir().mkdir(canonicalRoot));
         },
         [&] {
             ASSERT_TRUE(QDir().rmdir(canonicalRoot));
             ASSERT_TRUE(QDir().rename(away, canonicalRoot));
         }},
    };
    const MusicFolderSource::Reading first = source().read();
    ASSERT_TRUE(first.library);
    const QStringList expected = describe(*first.library);
    const QStringList rows = cacheRows(cache);
    // One row for each parsed file, the song outside the root included.
    ASSERT_EQ(rows.size(), 6);
    for (const Case& c : cases) {
        bool faulted = false;
        // By the time B is opened, the walk has been through the root's own files and A. The root
        // is thus lost halfway, after part of the tree was already found.
        testing::beforeOpeningFolder(canonicalRoot + QStringLiteral("/B"), [&] {
            c.fault();
            faulted = true;
        });
        const MusicFolderSource::Reading reading = source().read();
        // The hook is removed before the tree is restored and read again; otherwise the next
        // reading would trigger the same fault.
        testing::clearFolderFaults();
        // Without this check a hook that never ran would let the case pass or fail for the wrong
        // reason. Nothing needs undoing if it stops here, as no fault took place.
        ASSERT_TRUE(faulted) << c.name;
        c.undo();
        EXPECT_EQ(reading.library, nullptr) << c.name;
        EXPECT_TRUE(reading.error.contains(root)) << c.name << ": " << reading.error.toStdString();
        // Files that vanish with the root must not be taken for deleted ones. If their rows were
        // dropped, the reading after the undo would have to parse them again.
        EXPECT_EQ(cacheRows(cache), rows) << c.name;
        const MusicFolderSource::Reading after = source().read();
        ASSERT_TRUE(after.library) << c.name;
        EXPECT_EQ(after.stats.parsed, 0) << c.name;
        EXPECT_EQ(describe(*after.library), expected) << c.name;
    }
}

// Links are followed, but never into the kernel's pseudo file systems.
TEST_F(MusicFolderSourceTest, LinksNeverLeadIntoPseudoFileSystems) {
    const QStringList expected = describe(*source().read().library);
    // Two links lead to the mount points and two to folders below them, so a check that knows just
    // the mount points themselves is not enough.
    const std::pair<const char*, const char*> links[] = {
        {"proc", "/proc"}, {"sys", "/sys"}, {"self", "/proc/self"}, {"kernel", "/sys/kernel"}};
    for (const auto& [name, target] : links) {
        ASSERT_TRUE(QFile::link(QString::fromLatin1(target),
                                root + QStringLiteral("/B/") + QString::fromLatin1(name)));
    }
    testing::foldersOpenedUnder(QStringLiteral("/"));
    const MusicFolderSource::Reading reading = source().read();
    ASSERT_TRUE(reading.library);
    // The links add no items and no playlists, so the library equals the one read before they were
    // made.
    EXPECT_EQ(describe(*reading.library), expected);
    EXPECT_EQ(testing::foldersOpenedUnder(QStringLiteral("/proc")), 0);
    EXPECT_EQ(testing::foldersOpenedUnder(QStringLiteral("/sys")), 0);
}

TEST_F(MusicFolderSourceTest, UnreadableFoldersAndFilesAreSkipped) {
    if (geteuid() == 0) {
        const testing::UnprivilegedRun run = testing::rerunCurrentTestUnprivileged();
        if (!run.ran) GTEST_SKIP() << run.why.toStdString();
        EXPECT_EQ(run.status, 0) << "the same test as an unprivileged user";
        return;
    }
    const QString locked = root + QStringLiteral("/B");
    const QString unreadable = root + QStringLiteral("/A/02 two.mp3");
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    ASSERT_EQ(chmod(QFile::encodeName(unreadable).constData(), 0), 0);
    const MusicFolderSource::Reading reading = source().read();
    // Given back before any check can end the test, since the temporary folder cannot be emptied
    // while B is closed. The song needs no such care: deleting a file takes permission on its
    // folder, not on the file.
    chmod(QFile::encodeName(locked).constData(), 0755);
    ASSERT_TRUE(reading.library);
    QStringList songs;
    for (const MediaItemPtr& item : reading.library->allPlaylists[1].items)
        songs << QFileInfo(item->path).fileName();
    // The locked folder takes untagged.wav with it and the closed file is no song, but the reading
    // as a whole succeeds.
    EXPECT_EQ(songs, QStringList{"01 one.flac"});
}

TEST_F(MusicFolderSourceTest, SurvivesFilesChangingDuringTheReading) {
    std::atomic<bool> stop = false;
    std::thread churn([&] {
        for (int i = 0; !stop; ++i) {
            const QString path = root + QStringLiteral("/churn/%1.flac").arg(i % 8);
            if (i % 2)
                testing::makeAudio(path, AudioFormat::Flac);
            else
                QFile::remove(path);
            // Keeps changing the size of a song under the reader, from 100 to 106 bytes and back
            // to 100, so its size can differ between the moment it is listed and the moment it is
            // parsed.
            QFile::resize(root + QStringLiteral("/A/01 one.flac"), 100 + i % 7);
        }
    });
    for (int i = 0; i < 6; ++i) {
        const MusicFolderSource::Reading reading = source().read();
        // Which songs are found depends on timing, so these rounds ask only that a library comes
        // out.
        ASSERT_TRUE(reading.library) << reading.error.toStdString();
    }
    // The thread has to be finished before the next reading, which must see the final state of the
    // tree and store it. The reading after that proves the stored state matches the disk.
    stop = true;
    churn.join();
    const MusicFolderSource::Reading settled = source().read();
    ASSERT_TRUE(settled.library);
    EXPECT_EQ(source().read().stats.parsed, 0);
}

TEST_F(MusicFolderSourceTest, SynchronousLookUps) {
    MusicFolderLibrary library({root, playlists, cache});
    // Ids are computed from the path, so the canonical spelling matters: another spelling of the
    // same file would give another id.
    const QString twoPath = QFileInfo(root + QStringLiteral("/A/02 two.mp3")).canonicalFilePath();
    const std::string twoID = PersistentID::ofPath(twoPath);
    // No load or wait comes first; the look-up itself has to see to it that the folder has been
    // read.
    MediaItemPtr two = library.itemByID(twoID);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->title, QStringLiteral("Two"));
    QString lower = QString::fromStdString(twoID).toLower();
    // The id is found in lower case too, and gives the same object.
    EXPECT_EQ(library.itemByID(lower.toStdString()), two);
    EXPECT_EQ(library.itemByID("0000000000000000"), nullptr);
    EXPECT_EQ(library.itemByID("not an id"), nullptr);
    EXPECT_EQ(library.songs().size(), 3u);

    QStringList names;
    for (const MediaPlaylist& playlist : library.userPlaylists())
        names << playlist.name;
    // The built-in master and music playlists are left out, the hidden one is not. Those under the
    // root come first in walk order, so the two in the root itself precede the one in a subfolder,
    // and the playlist folder follows.
    EXPECT_EQ(names, (QStringList{".secret", "empty", "mix", "Kelo Queue"}));

    // The name tries to climb two folders up. The file must still land directly in the playlist
    // folder, and the path to use afterwards is the one that is returned, not one built from the
    // name.
    const MusicFolderLibrary::Written written =
        library.writePlaylist(QStringLiteral("../../escape"), {twoPath});
    ASSERT_EQ(written.error, std::nullopt);
    EXPECT_EQ(QFileInfo(written.path).absolutePath(), QFileInfo(playlists).absoluteFilePath());
    // The new playlist is found by id at once, with no explicit reading in between.
    const auto made = library.playlistByID(PersistentID::ofPath(written.path));
    ASSERT_TRUE(made.has_value());
    ASSERT_EQ(made->items.size(), 1u);
    EXPECT_EQ(made->items[0]->path, twoPath);

    // A playlist written by anyone, at once, and replaced at once.
    const QString direct = playlists + QStringLiteral("/Direct.m3u8");
    // Written past the library object, which gets no notice of it and has to find the file at the
    // next look-up. The second write lists the same song twice, so the count of two also shows
    // that repeats are kept.
    ASSERT_EQ(PlaylistFile::write(direct, {twoPath}), std::nullopt);
    auto directList = library.playlistByID(PersistentID::ofPath(direct));
    ASSERT_TRUE(directList.has_value());
    EXPECT_EQ(directList->items.size(), 1u);
    ASSERT_EQ(PlaylistFile::write(direct, {twoPath, twoPath}), std::nullopt);
    directList = library.playlistByID(PersistentID::ofPath(direct));
    ASSERT_TRUE(directList.has_value());
    EXPECT_EQ(directList->items.size(), 2u);

    // Works from a path alone, without a library object, and with the same order of preference as
    // the items: the embedded picture before the folder's. The outside song has none here, because
    // the picture beside it is made in another test only.
    EXPECT_EQ(MusicFolderLibrary::artworkOfFile(twoPath), embedded);
    EXPECT_EQ(MusicFolderLibrary::artworkOfFile(root + QStringLiteral("/A/01 one.flac")), cover);
    EXPECT_TRUE(
        MusicFolderLibrary::artworkOfFile(outside + QStringLiteral("/outside.ogg")).isEmpty());
}

} // namespace
} // namespace kelo
