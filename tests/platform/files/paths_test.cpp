/*
 * Puts the path helpers through the names and lengths that ordinary string and system calls lose:
 * bytes that are not UTF-8, U+FEFF, and paths longer than PATH_MAX. BytePath is checked as a pure
 * conversion between bytes, QString and file URL. The LongPath tests then build a real chain of
 * folders inside a temporary one and reach into it with paths that BytePath::fromBytes made from
 * raw bytes. Failures are checked through errno as well as through the return value.
 */
#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"
#include "support/deep_folders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo {
namespace {

// The conversion has to be reversible, which QString::fromUtf8 alone is not: it turns each invalid
// byte into U+FFFD, after which the file can no longer be found by its name.
TEST(BytePath, EveryNameKeepsItsBytes) {
    const QByteArray cases[] = {
        "/music/plain.flac",
        "/music/caf\xe9.flac",
        "\xef\xbb\xbf"
        "starts with U+FEFF.flac",
        "/music/a\xef\xbb\xbf"
        "b.flac", // U+FEFF inside a name
        "/music/\xff\xef\xbb\xbf"
        "after.flac", // U+FEFF after a byte that is not UTF-8
        "\xe9\xef\xbb\xbf",
        "/music/\xf0\x9f\x92\x80 \xf0\x9f\x93\xbf.mp3", // U+1F480, U+1F4FF: D83D DC80, D83D DCFF
        "/music/\xed\xb2\x80.mp3", // U+DC80 written in UTF-8, which is no UTF-8
        "/music/\xf0\x9f\x92\xff\x80",
        "/music/\xf2\xf2\x92\x92\x92", // a byte, then a character ending in DC92
        "",
    };
    for (const QByteArray& bytes : cases) {
        // Percent encoding keeps the failure message readable ASCII even for names that are not
        // valid text.
        SCOPED_TRACE(bytes.toPercentEncoding("/").toStdString());
        EXPECT_EQ(BytePath::toBytes(BytePath::fromBytes(bytes)), bytes);
        // The added slash makes each case absolute, as a file URL needs. A case that already has
        // one becomes "//music/plain.flac", and its double slash must survive the trip instead of
        // turning "music" into a host.
        EXPECT_EQ(BytePath::toBytes(BytePath::ofFileUrl(
                      QUrl(BytePath::fileUri(BytePath::fromBytes("/" + bytes))))),
                  "/" + bytes);
    }
    // A round trip would also pass if U+FEFF were escaped byte by byte, so this pins the QString
    // form itself: valid UTF-8 decodes to the plain character.
    EXPECT_EQ(BytePath::fromBytes("a\xef\xbb\xbf"), QStringLiteral("a\uFEFF"));
    // A character whose second half lies in the escape range shows as itself.
    EXPECT_EQ(BytePath::forDisplay(BytePath::fromBytes("\xf0\x9f\x92\x80\x80")),
              QString::fromUtf8("\xf0\x9f\x92\x80\xef\xbf\xbd"));
}

TEST(BytePath, FileUrlsGiveTheBytesTheyEncode) {
    struct Case {
        const char* url;
        QByteArray bytes; // of the path; empty: not a local file
    };
    const Case cases[] = {
        {"file:///music/plain.flac", "/music/plain.flac"},
        {"file:///music/with%20space%20%23%25.flac", "/music/with space #%.flac"},
        {"file:///music/Caf%C3%A9.flac", "/music/Caf\xc3\xa9.flac"},
        {"file:///music/caf%E9%FF.flac", "/music/caf\xe9\xff.flac"},
        {"file://localhost/music/a.ogg", "/music/a.ogg"}, // QUrl would say "//localhost/music"
        {"file:/music/short.ogg", "/music/short.ogg"},
        {"http://example.org/a.ogg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const QString path = BytePath::ofFileUrl(QUrl(QString::fromLatin1(c.url)));
        // For the http case the expected bytes are empty, so ofFileUrl must answer a URL that is
        // not a local file with an empty path.
        EXPECT_EQ(BytePath::toBytes(path), c.bytes);
        const QUrl url(QString::fromLatin1(c.url));
        // QUrl is a fair reference only for valid UTF-8 without a host. The round trip through
        // QString filters out "caf\xe9\xff", whose two last bytes would come back as U+FFFD twice,
        // six bytes in place of two.
        if (!c.bytes.isEmpty() && QString::fromUtf8(c.bytes).toUtf8() == c.bytes &&
            url.host().isEmpty()) {
            EXPECT_EQ(path, url.toLocalFile());
        }
    }
    // A host other than localhost is part of the location, so it stays in the path behind two
    // slashes.
    EXPECT_EQ(BytePath::ofFileUrl(QUrl(QStringLiteral("file://server/share/a.ogg"))),
              QStringLiteral("//server/share/a.ogg"));
}

TEST(LongPath, ReachesFilesPastPathMaxAndNamesThatAreNotUtf8) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    testing::DeepFolders deep(base, 22);
    ASSERT_TRUE(deep.ok());
    // Without this the checks below could pass by plain system calls, which take a path this long
    // only in pieces.
    ASSERT_GT(deep.path().size(), PATH_MAX);
    ASSERT_TRUE(deep.write("caf\xe9.txt", "deep bytes"));
    const QString file = BytePath::fromBytes(deep.path() + "/caf\xe9.txt");

    struct stat info {};
    ASSERT_TRUE(LongPath::stat(file, info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 10);
    ASSERT_TRUE(LongPath::stat(BytePath::fromBytes(deep.path()), info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(LongPath::readFile(file, 100), QByteArray("deep bytes"));
    // The file holds 10 bytes, so a limit of 9 yields no value at all rather than the first 9
    // bytes.
    EXPECT_EQ(LongPath::readFile(file, 9), std::nullopt); // larger than allowed
    EXPECT_EQ(LongPath::readFile(BytePath::fromBytes(deep.path()), 100), std::nullopt);
    // A blocking open of a FIFO without a writer waits forever, so a readFile that did not guard
    // against it would hang here instead of failing.
    ASSERT_EQ(::mkfifo((base + "/fifo").constData(), 0600), 0);
    EXPECT_EQ(LongPath::readFile(BytePath::fromBytes(base + "/fifo"), 100), std::nullopt);

    const int fd = LongPath::open(file, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char bytes[4] = {};
    EXPECT_EQ(::read(fd, bytes, 4), 4);
    EXPECT_EQ(QByteArray(bytes, 4), "deep");
    ::close(fd);

    // A link on the way is followed, as the kernel follows one in a short path; lstat does not.
    const QByteArray first = deep.path().sliced(base.size() + 1).split('/').front();
    // The link stands for the first folder below base, so viaLink names the same deep file while
    // its very first step goes through a symbolic link.
    ASSERT_EQ(::symlink((base + '/' + first).constData(), (base + "/link").constData()), 0);
    const QByteArray viaLink =
        base + "/link" + deep.path().sliced(base.size() + 1 + first.size()) + "/caf\xe9.txt";
    ASSERT_GT(viaLink.size(), PATH_MAX);
    EXPECT_EQ(LongPath::readFile(BytePath::fromBytes(viaLink), 100), QByteArray("deep bytes"));
    ASSERT_TRUE(LongPath::stat(BytePath::fromBytes(base + "/link"), info, false));
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // The canonical form of a long path, through links and "..", as realpath gives a short one.
    const QByteArray last = deep.path().sliced(deep.path().lastIndexOf('/') + 1);
    // "up" lies in the deepest folder and leads out and back into that same folder, so it can be
    // repeated in a path without changing where the path ends.
    ASSERT_TRUE(deep.link("../" + last, "up"));
    const QByteArray winding =
        viaLink.left(viaLink.lastIndexOf('/')) + "/./../" + last + "//up/up/caf\xe9.txt";
    EXPECT_EQ(LongPath::realPath(winding), deep.path() + "/caf\xe9.txt");
    EXPECT_EQ(LongPath::realPath(deep.path() + "/up"), deep.path());
    EXPECT_EQ(LongPath::realPath(base + "/link"), base + '/' + first);
    // Cleared first, so that a value left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(LongPath::realPath(deep.path() + "/missing"), QByteArray());
    EXPECT_EQ(errno, ENOENT);

    // Failures keep the system's reason, far down and near the top alike.
    errno = 0;
    EXPECT_FALSE(LongPath::stat(BytePath::fromBytes(deep.path() + "/missing"), info));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    // The text file stands where a folder is needed, hence ENOTDIR and not ENOENT.
    EXPECT_LT(LongPath::open(BytePath::fromBytes(deep.path() + "/caf\xe9.txt/x"), O_RDONLY), 0);
    EXPECT_EQ(errno, ENOTDIR);
    errno = 0;
    EXPECT_LT(LongPath::open(BytePath::fromBytes(base + "/gone" + deep.path().sliced(base.size())),
                             O_RDONLY),
              0);
    EXPECT_EQ(errno, ENOENT);
    // This is one single name without a slash, so walking folder by folder cannot shorten it and
    // the system's limit on a name still applies.
    EXPECT_LT(LongPath::open(QByteArray(PATH_MAX + 10, 'x'), O_RDONLY), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST(LongPath, RelativePathsStartInTheWorkingFolder) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    testing::DeepFolders deep(base, 22);
    ASSERT_TRUE(deep.ok());
    ASSERT_TRUE(deep.write("x", "relative"));
    // With a null buffer getcwd allocates the result, which is why it is freed at the end.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(base.constData()), 0);
    const QByteArray relative = deep.path().sliced(base.size() + 1) + "/x";
    EXPECT_EQ(LongPath::readFile(BytePath::fromBytes(relative), 100), QByteArray("relative"));
    // The working folder belongs to the whole process, so it is put back before the temporary
    // folder goes away and other tests run.
    EXPECT_EQ(::chdir(previous), 0);
    free(previous);
}

} // namespace
} // namespace kelo
