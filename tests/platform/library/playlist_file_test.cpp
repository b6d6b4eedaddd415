/*
 * Checks that a file's identifier is a hash of its canonical path's bytes, and that playlists
 * survive parsing, reading and writing with those same bytes intact. Parsing turns raw bytes and a
 * folder into absolute paths; reading adds the handling of the file itself, and writing must
 * produce something that reads back unchanged. Names that are not UTF-8 travel as QStrings made by
 * BytePath::fromBytes, so expectations for them are built the same way. The later tests run under
 * tight limits, a child process with little address space and a tiny disk, to see that failures
 * are reported and old content is kept.
 */
#include "core/format.h"
#include "library_fixture.h"
#include "platform/files/byte_path.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"
#include "support/deep_folders.h"
#include "support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelo {
namespace {

// The hash of empty input is FNV-1a's 64-bit starting value, since no byte has been mixed in. The
// text form spells the same number in upper case, so 85944171f73967e8 becomes 85944171F73967E8; a
// change to either would change the identifier of every file.
TEST(PersistentID, IsFnv1aOfTheCanonicalPathInUpperCaseHex) {
    EXPECT_EQ(PersistentID::fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(PersistentID::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(PersistentID::fnv1a64("foobar"), 0x85944171f73967e8ULL);
    EXPECT_EQ(PersistentID::ofCanonicalPath(QStringLiteral("foobar")), "85944171F73967E8");

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Café.flac"));
    ASSERT_TRUE(testing::writeFile(file, "x"));
    const QString link = dir.filePath(QStringLiteral("link.flac"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // A link gets the identifier of its target, so one file reached by two paths counts as one.
    EXPECT_EQ(PersistentID::ofPath(link), PersistentID::ofCanonicalPath(canonical));
    // The folder "sub" does not exist, so the system could not resolve this path as it stands; the
    // ".." has to be taken out of the text first.
    EXPECT_EQ(PersistentID::ofPath(dir.path() + QStringLiteral("/sub/../Café.flac")),
              PersistentID::ofCanonicalPath(canonical));
    // A missing file still has an identifier, of its cleaned absolute path.
    EXPECT_EQ(PersistentID::canonicalPath(dir.path() + QStringLiteral("/a/./b/../gone.mp3")),
              QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/a/gone.mp3"));
}

TEST(PersistentID, NamesThatAreNotUtf8AreIdentifiedByTheirBytes) {
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()) +
                             "/\xe9t\xe9/caf\xe9 \xff.flac";
    // Declared after dir, so it is destroyed before it and clears the folder that QTemporaryDir
    // cannot remove. Standing ahead of the mkdir, it also cleans up when a later ASSERT leaves the
    // test.
    const testing::RemovedTree removed(bytes.left(bytes.lastIndexOf('/')));
    ASSERT_EQ(::mkdir(bytes.left(bytes.lastIndexOf('/')).constData(), 0755), 0);
    ASSERT_TRUE(testing::writeFile(dir.filePath(QStringLiteral("made")), "x"));
    ASSERT_EQ(std::rename(QFile::encodeName(dir.filePath(QStringLiteral("made"))).constData(),
                          bytes.constData()),
              0);
    // The link's own name is not UTF-8 either, so both the path given and the path it resolves to
    // must pass through as bytes.
    const QByteArray link = QFile::encodeName(dir.path()) + "/link \xfe";
    ASSERT_EQ(::symlink(bytes.constData(), link.constData()), 0);
    const testing::RemovedTree removedLink(link);
    const std::string expected =
        Format::hexID(PersistentID::fnv1a64(std::string_view(bytes.constData(), bytes.size())));
    const QString path = BytePath::fromBytes(bytes);
    EXPECT_EQ(PersistentID::canonicalPath(BytePath::fromBytes(link)), path);
    EXPECT_EQ(PersistentID::ofPath(BytePath::fromBytes(link)), expected);
    EXPECT_EQ(PersistentID::ofCanonicalPath(path), expected);
    // This form gives the bare 64-bit number, the one that hexID spelled out for the expected text
    // above.
    EXPECT_EQ(PersistentID::ofPathBytes(path), PersistentID::fnv1a64(bytes.toStdString()));
    // Every UTF-8 name keeps the id it always had, the hash of its UTF-8, also where a
    // character's second half lies in the range that stands for bytes (U+1F480 is D83D DC80).
    for (const char* utf8 : {"/m/Caf\xc3\xa9.flac", "/m/\xf0\x9f\x92\x80 \xf0\x9f\x93\xbf.flac"}) {
        // The second string also holds U+1F4FF, which is D83D DCFF. Each pair must be encoded as
        // one character; if its second half were taken for a byte of its own, the hash would no
        // longer be that of the UTF-8 text.
        EXPECT_EQ(PersistentID::ofPathBytes(QString::fromUtf8(utf8)), PersistentID::fnv1a64(utf8));
    }
    // Two names that differ only in bytes that are not UTF-8 are two files with two ids.
    EXPECT_NE(PersistentID::ofCanonicalPath(BytePath::fromBytes("/m/\xe9.flac")),
              PersistentID::ofCanonicalPath(BytePath::fromBytes("/m/\xe8.flac")));
}

struct ParseCase {
    const char* name;
    // A QByteArray can hold a zero byte, but a bare literal would end there. The case that has one
    // therefore passes its length: 9 bytes for the first line and 7 for the second make 16.
    QByteArray bytes;
    // When set, the byte E9 in a name reads as é. When not set, or when a byte-order mark opens
    // the file, such a byte is kept as it is.
    bool latin1Fallback;
    QStringList expected; // relative to the folder "/music/lists", or absolute
};

TEST(PlaylistFile, ParsesEntriesInOrder) {
    const QString folder = QStringLiteral("/music/lists");
    // Literals are split after a byte-order mark where a letter follows, because a hex escape
    // takes in every hex digit after it and "\xBFa" would be read as one value. On white space the
    // cases fix this rule: a line of nothing else is skipped and an indented # still begins a
    // comment, but spaces around a name belong to it, so " Outro" keeps its first character.
    const ParseCase cases[] = {
        {"plain relative entries", "a.mp3\nsub/b.flac\n", false, {"a.mp3", "sub/b.flac"}},
        {"byte-order mark, CRLF, blanks",
         "\xEF\xBB\xBF"
         "a.mp3\r\n\r\n  \r\nb.mp3\r\n",
         false,
         {"a.mp3", "b.mp3"}},
        {"extended header, info and comment lines",
         "#EXTM3U\n#EXTINF:123,Artist - Title\na.mp3\n# a comment\n#EXTINF:-1,x\n../b.mp3\n",
         false,
         {"a.mp3", "/music/b.mp3"}},
        {"absolute paths and file URLs",
         "/srv/x.ogg\nfile:///srv/with%20space.ogg\nfile:/srv/short.ogg\n",
         false,
         {"/srv/x.ogg", "/srv/with space.ogg", "/srv/short.ogg"}},
        {"streams are not files", "http://radio.example/stream\nok.mp3\n", false, {"ok.mp3"}},
        {"UTF-8 names", "Caf\xC3\xA9.mp3\n", false, {QStringLiteral("Café.mp3")}},
        {"Latin-1 fallback", "Caf\xE9.mp3\n", true, {QStringLiteral("Café.mp3")}},
        {"no fallback keeps the bytes that are not UTF-8, as a file name has them",
         "Caf\xE9.mp3\nCaf\xC3\xA9.mp3\n",
         false,
         {BytePath::fromBytes("Caf\xE9.mp3"), QStringLiteral("Café.mp3")}},
        {"a byte-order mark allows no fallback",
         "\xEF\xBB\xBF\xFF.mp3\n",
         true,
         {BytePath::fromBytes("\xFF.mp3")}},
        {"file URLs name bytes, percent-encoded or not",
         "file:///srv/caf%E9.ogg\nfile:///srv/caf%C3%A9.ogg\nfile:///srv/caf\xE9\x92.ogg\n"
         "file:///srv/caf\xC3\xA9 \xF0\x9F\x92\x80.ogg\n",
         false,
         {BytePath::fromBytes("/srv/caf\xE9.ogg"), QStringLiteral("/srv/café.ogg"),
          BytePath::fromBytes("/srv/caf\xE9\x92.ogg"),
          QString::fromUtf8("/srv/caf\xC3\xA9 \xF0\x9F\x92\x80.ogg")}},
        {"a leading colon is part of a file name", ":x.mp3\n", false, {":x.mp3"}},
        {"a relative file URL", "file:sub/x.mp3\n", false, {"sub/x.mp3"}},
        {"a name with a zero byte cannot exist",
         QByteArray("bad\0.mp3\nok.mp3\n", 16),
         false,
         {"ok.mp3"}},
        {"lone CR line ends", "a.mp3\rb.mp3\r", false, {"a.mp3", "b.mp3"}},
        {"no final line end", "#EXTM3U\r\nlast.mp3", false, {"last.mp3"}},
        {"empty file", "", false, {}},
        {"white space around a name is part of it",
         "Intro \n Outro\nNbsp\xC2\xA0\n\t\n",
         false,
         {"Intro ", " Outro", QStringLiteral("Nbsp\u00a0")}},
        {"an indented comment", "  #EXTINF:1,x\na.mp3\n", false, {"a.mp3"}},
    };
    for (const ParseCase& c : cases) {
        QStringList expected;
        // A relative expectation gets the folder in front, so "a.mp3" stands for
        // "/music/lists/a.mp3". An entry that climbs out, such as "../b.mp3", is listed by its
        // absolute result "/music/b.mp3".
        for (const QString& entry : c.expected)
            expected << (entry.startsWith(u'/') ? entry : folder + u'/' + entry);
        EXPECT_EQ(PlaylistFile::parse(c.bytes, folder, c.latin1Fallback), expected) << c.name;
    }
}

TEST(PlaylistFile, AnyBytesGiveCleanAbsoluteEntries) {
    // The fixed seed makes each run produce the same inputs, so a failure can be repeated.
    std::mt19937 random(20091110);
    // Holds what the parser treats specially: separators, line ends, the comment sign, percent
    // signs, whole and broken UTF-8, the byte-order mark and a zero byte. The picking below uses
    // sizeof less one, which leaves out the literal's closing zero but keeps the one inside.
    const char alphabet[] = "ab/.\\#\r\n :%\xC3\xA9\xE9\xEF\xBB\xBF\0fileEXTM3U";
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i)
            bytes += alphabet[random() % (sizeof alphabet - 1)];
        // Odd rounds allow the Latin-1 fallback and even ones do not, so both ways of decoding
        // meet random input.
        for (const QString& entry : PlaylistFile::parse(bytes, QStringLiteral("/m"), round % 2)) {
            ASSERT_TRUE(entry.startsWith(u'/')) << bytes.toHex().toStdString();
            ASSERT_EQ(entry, QDir::cleanPath(entry)) << bytes.toHex().toStdString();
            // Holds for this alphabet only. A file URL may carry a line break as %0A or %0D, but
            // no digit 0 can be drawn here, so a break in an entry would mean that a line was not
            // split.
            ASSERT_FALSE(entry.contains(u'\n') || entry.contains(u'\r'))
                << bytes.toHex().toStdString();
        }
    }
}

TEST(PlaylistFile, WrittenNamesReadBackAsTheyWere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round trip.m3u8"));
    // These names are easily damaged in a text file: a line break would split the entry, and a
    // percent sign changes meaning inside a file URL. The last one begins with a stray F2 followed
    // by F2 92 92 92, a whole character, so decoding must pick up again at the second F2. "cut"
    // ends on the first byte of a sequence that never continues.
    const QStringList entries{QStringLiteral("/music/Intro "),
                              QStringLiteral("/music/Intro\u00a0"),
                              QStringLiteral("/music/ Lead"),
                              QStringLiteral("/music/two\nlines.mp3"),
                              QStringLiteral("/music/carriage\rreturn.mp3"),
                              QStringLiteral("/music/100% #1.mp3"),
                              QStringLiteral("/music/#hash"),
                              BytePath::fromBytes("/music/caf\xe9 \xff.mp3"),
                              BytePath::fromBytes("/music/\xe9t\xe9/two\nlines%.mp3"),
                              BytePath::fromBytes("/music/cut \xc3"),
                              BytePath::fromBytes("/music/\xf2\xf2\x92\x92\x92 \xf0\x9f\x92\x80")};
    ASSERT_EQ(PlaylistFile::write(path, entries), std::nullopt);
    EXPECT_EQ(PlaylistFile::read(path).entries, entries);
    // A playlist whose own name is not UTF-8 is refused, not written under another name.
    const QByteArray odd = QFile::encodeName(dir.path()) + "/mix \xe9.m3u8";
    const std::optional<QString> refused = PlaylistFile::write(BytePath::fromBytes(odd), entries);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(QString::fromUtf8("mix \xef\xbf\xbd.m3u8")))
        << refused->toStdString();
    // Hidden files are listed too, so a temporary file left by the refused write would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("round trip.m3u8")});
    // The file stays UTF-8, so that other programs read every entry.
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Decoding replaces bytes that are not UTF-8 with U+FFFD, so encoding again gives the same
    // bytes only if there were none. The odd names must therefore be stored in another spelling,
    // such as the caf%E9 of a file URL.
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
}

// Reading a small playlist needs little memory, whatever the size limit: a child process with
// little address space to spare reads one.
TEST(PlaylistFile, ReadingNeedsMemoryForTheFileOnly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.m3u8"));
    ASSERT_TRUE(testing::writeFile(path, "/music/a.mp3\n"));
    // The limit is set in a child because it holds for a whole process and would otherwise bind
    // the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path. If it returned, it would delete the parent's
    // temporary folder and run the remaining tests a second time.
    if (child == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            // The first field of statm is the size of the process's address space in pages.
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0) _exit(3);
        const rlim_t spare = 16 * 1024 * 1024;
        // The limit is the present size plus 16 MiB. With 25000 pages of 4096 bytes that is
        // 102400000 + 16777216 = 119177216 bytes, so a buffer sized for the largest allowed file
        // rather than for this one may fail to allocate.
        const rlimit limit{rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + spare, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(4);
        try {
            const PlaylistFile::Contents contents = PlaylistFile::read(path);
            _exit(contents.ok() && contents.entries.size() == 1 ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    // Codes 3 and 4 mean that the child could not find its size or set the limit, so nothing was
    // read.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong entries, 2: out of memory";
#endif
}

TEST(PlaylistFile, ReadsFilesAndReportsUnreadableOnes) {
    QTemporaryDir dir;
    const QString m3u = dir.filePath(QStringLiteral("latin.m3u"));
    ASSERT_TRUE(testing::writeFile(m3u, "#EXTM3U\r\nCaf\xE9.mp3\r\n"));
    PlaylistFile::Contents contents = PlaylistFile::read(m3u);
    ASSERT_TRUE(contents.ok());
    EXPECT_EQ(contents.entries, QStringList{dir.path() + QStringLiteral("/Café.mp3")});

    // The same byte E9 as above, but the .m3u8 extension means UTF-8, so there is no Latin-1
    // fallback and the byte stays in the name.
    const QString m3u8 = dir.filePath(QStringLiteral("latin.m3u8"));
    ASSERT_TRUE(testing::writeFile(m3u8, "Caf\xE9.mp3\n"));
    EXPECT_EQ(PlaylistFile::read(m3u8).entries,
              QStringList{dir.path() + BytePath::fromBytes("/Caf\xE9.mp3")});

    // An ordinary open of a FIFO for reading waits until a writer comes, and none does here. The
    // file must be turned down without that wait, or the test hangs.
    const QString fifo = dir.filePath(QStringLiteral("fifo.m3u"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& bad : {dir.filePath(QStringLiteral("missing.m3u")), dir.path(), fifo}) {
        contents = PlaylistFile::read(bad);
        ASSERT_FALSE(contents.ok()) << bad.toStdString();
        EXPECT_TRUE(contents.error->contains(bad)) << contents.error->toStdString();
        EXPECT_TRUE(contents.entries.isEmpty());
    }
}

TEST(PlaylistFile, WritesAtomicallyAndReadsBack) {
    QTemporaryDir dir;
    // The folder "new" does not exist yet, so the write has to create it.
    const QString path = dir.filePath(QStringLiteral("new/Kelo Queue.m3u8"));
    QStringList entries;
    // At one name per line this comes to over 600 KB, so the content cannot pass in one small
    // buffer.
    for (int i = 0; i < 20000; ++i)
        entries << QStringLiteral("/srv/music/Ünïcode %1.flac").arg(i);
    ASSERT_EQ(PlaylistFile::write(path, entries), std::nullopt);
    const PlaylistFile::Contents contents = PlaylistFile::read(path);
    ASSERT_TRUE(contents.ok());
    EXPECT_EQ(contents.entries, entries);

    // A far shorter list replaces the long one; had the file been overwritten in place without
    // being cut, old entries would follow the new one.
    ASSERT_EQ(PlaylistFile::write(path, {QStringLiteral("/srv/one.mp3")}), std::nullopt);
    EXPECT_EQ(PlaylistFile::read(path).entries, QStringList{QStringLiteral("/srv/one.mp3")});
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("new"))).entryList(QDir::Files).size(), 1);

    // A folder where the file should go cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("taken.m3u8"))));
    EXPECT_NE(PlaylistFile::write(dir.filePath(QStringLiteral("taken.m3u8")), entries),
              std::nullopt);
}

} // namespace
} // namespace kelo

namespace kelo {
namespace {

// Zero padding fixes the length of each entry, so a test can choose the size of its file: width 4
// gives "/srv/music/0000.flac", 20 characters, or 21 with a line end.
QStringList entriesOf(int count, int width) {
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("/srv/music/%1.flac").arg(i, width, 10, QLatin1Char('0'));
    return entries;
}

// A write that does not wholly reach the disk leaves the old playlist and nothing else.
TEST(PlaylistFile, AFullDiskLeavesTheOldFile) {
    testing::SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.error().toStdString();
    const QString path = disk.filePath(QStringLiteral("Kelo Queue.m3u8"));
    const QStringList old = entriesOf(3, 4);
    // Written while there is still room; this is the content that each failed write below must
    // leave whole.
    ASSERT_EQ(PlaylistFile::write(path, old), std::nullopt);

    struct Case {
        const char* name;
        int freePages;
        QStringList entries;
    };
    // Ten entries take about 210 bytes, for which there is no page at all. Two thousand of width
    // 40 take 57 bytes each, about 114000, so the write gets into its two pages and then runs out.
    const Case cases[] = {
        {"no room at all", 0, entriesOf(10, 4)},
        {"room for part of the file", 2, entriesOf(2000, 40)},
    };
    for (const Case& c : cases) {
        // Repeating the failure on one disk shows that a failed write leaves nothing behind that
        // alters the next.
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(disk.leaveFree(c.freePages)) << c.name;
            const std::optional<QString> error = PlaylistFile::write(path, c.entries);
            ASSERT_NE(error, std::nullopt) << c.name;
            EXPECT_TRUE(error->contains(path)) << error->toStdString();
            // Read while the disk is still full, so the old list must have been intact all along
            // and not restored later.
            EXPECT_EQ(PlaylistFile::read(path).entries, old) << c.name;
            // The filler is the file that takes up the disk's room, and sorting by name puts it
            // first. Hidden files count, so a leftover with a leading dot is noticed.
            EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                          .entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{".filler", "Kelo Queue.m3u8"}))
                << c.name << ": no half-written file is left behind";
            // Gives the room back, which the next round and the last write after the loops both
            // need.
            disk.emptyFiller();
        }
    }
    // About 2100 bytes, which fit again: after the failures the same path still accepts a new
    // list.
    const QStringList fits = entriesOf(100, 4);
    ASSERT_EQ(PlaylistFile::write(path, fits), std::nullopt);
    EXPECT_EQ(PlaylistFile::read(path).entries, fits);
}

} // namespace
} // namespace kelo
