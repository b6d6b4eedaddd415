/*
 * Checks the forms in which tracks cross the D-Bus interface and the file system: object paths,
 * metadata maps, file URIs, raw file names and lists of media. The path tests go there and back
 * and compare exact bytes, while the file and playlist tests build a temporary folder and look at
 * what is accepted. Refusals come back as an optional error that carries a D-Bus error name, so an
 * empty optional means success.
 */
#include "music/media_check.h"
#include "music/track_metadata.h"
#include "platform/files/byte_path.h"
#include "platform/library/unprivileged_rerun.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo {
namespace {

TEST(TrackPath, RoundTripsAndRejectsOtherPaths) {
    EXPECT_EQ(trackObjectPath(42).path(), "/org/kelo/track/42");
    EXPECT_EQ(trackIdFromPath(trackObjectPath(42).path()), 42u);
    // 0 stands for no track. The long number exceeds 18446744073709551615, the largest unsigned
    // 64-bit value, so it has to be refused rather than wrapped to some other id.
    for (const char* other :
         {"/org/mpris/MediaPlayer2/TrackList/NoTrack", "/org/mpris/MediaPlayer2/kelo/track/42",
          "/org/kelo/track/", "/org/kelo/track/4x", "/org/kelo/track/99999999999999999999", "/"})
        EXPECT_EQ(trackIdFromPath(QString::fromLatin1(other)), 0u) << other;
}

TEST(Metadata, CarriesExactTypesAndFallsBackToTheFileName) {
    TrackFacts facts;
    facts.artists = {"Ada"};
    facts.albumArtists = {"Various"};
    facts.genres = {"Jazz"};
    facts.album = "Night";
    facts.trackNumber = 3;
    facts.discNumber = 1;
    facts.lengthUs = 2'500'000;
    facts.artUrl = "file:///cache/a.jpg";
    // The title is left unset, so it comes from the file name without its last extension: My
    // Song.live.flac gives My Song.live, and the inner dot stays.
    const QVariantMap map = mprisMetadata(5, "/music/My Song.live.flac", facts);
    // Types are compared as well as values, because the type inside a QVariant decides the D-Bus
    // signature that clients receive.
    EXPECT_EQ(map.value("mpris:trackid").metaType(), QMetaType::fromType<QDBusObjectPath>());
    EXPECT_EQ(map.value("mpris:trackid").value<QDBusObjectPath>().path(), "/org/kelo/track/5");
    EXPECT_EQ(map.value("mpris:length").metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_EQ(map.value("mpris:length").toLongLong(), 2'500'000);
    EXPECT_EQ(map.value("xesam:title").toString(), "My Song.live");
    EXPECT_EQ(map.value("xesam:url").toString(), "file:///music/My%20Song.live.flac");
    for (const char* key : {"xesam:artist", "xesam:albumArtist", "xesam:genre"})
        EXPECT_EQ(map.value(key).metaType(), QMetaType::fromType<QStringList>()) << key;
    for (const char* key : {"xesam:trackNumber", "xesam:discNumber"})
        EXPECT_EQ(map.value(key).metaType(), QMetaType::fromType<int>()) << key;
    EXPECT_EQ(map.value("mpris:artUrl").toString(), "file:///cache/a.jpg");

    // Empty facts must leave their keys out rather than send empty values. QVariantMap sorts its
    // keys, hence the alphabetical list.
    const QVariantMap bare = mprisMetadata(6, "/music/untagged.wav", {});
    EXPECT_EQ(bare.keys(), (QStringList{"mpris:trackid", "xesam:title", "xesam:url"}));
    EXPECT_EQ(bare.value("xesam:title").toString(), "untagged");
}

TEST(LocalPath, AcceptsOnlyLocalFileUris) {
    struct Case {
        const char* uri;
        const char* path; // empty: refused
    } cases[] = {
        {"file:///music/a.flac", "/music/a.flac"},
        {"file://localhost/music/a%20b.flac", "/music/a b.flac"},
        {"file:///music/%3Brm%20-rf.flac", "/music/;rm -rf.flac"},
        {"", ""},
        {"/music/a.flac", ""},
        {"http://example.com/a.flac", ""},
        {"smb://host/a.flac", ""},
        {"file://otherhost/a.flac", ""},
        {"not a uri at all", ""},
        {"file:", ""},
    };
    for (const Case& c : cases) {
        const LocalPath local = localPathOfUri(QString::fromUtf8(c.uri));
        if (*c.path) {
            EXPECT_FALSE(local.error) << c.uri;
            EXPECT_EQ(local.path, QString::fromUtf8(c.path)) << c.uri;
        } else {
            ASSERT_TRUE(local.error) << c.uri;
            EXPECT_EQ(local.error->name, "org.freedesktop.DBus.Error.InvalidArgs") << c.uri;
        }
    }
}

TEST(BytePath, KeepsTheExactBytesOfNamesThatAreNotUtf8) {
    const QByteArray cases[] = {
        "/music/plain.flac",
        "/music/Caf\xc3\xa9 \xe2\x99\xaa.flac", // valid UTF-8
        "/music/caf\xe9.flac",                  // Latin-1
        "/music/\xff\xfe\x80.wav",
        "/music/\xc3(.wav",                    // a cut sequence
        "/music/\xed\xa0\x80.wav",             // an encoded surrogate
        "/music/\xf0\x9f\x8e\xb5\xc0\xaf.ogg", // an emoji, then an overlong slash
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toPercentEncoding("/").toStdString());
        const QString path = BytePath::fromBytes(bytes);
        EXPECT_EQ(BytePath::toBytes(path), bytes);
        const QUrl uri(BytePath::fileUri(path));
        // FullyEncoded keeps the percent escapes, so the decoding here works on bytes; letting
        // QUrl decode them first could replace bytes that are not UTF-8.
        EXPECT_EQ(QByteArray::fromPercentEncoding(uri.path(QUrl::FullyEncoded).toLatin1()), bytes);
        const LocalPath local = localPathOfUri(BytePath::fileUri(path));
        ASSERT_FALSE(local.error);
        EXPECT_EQ(BytePath::toBytes(local.path), bytes);
        // True for valid UTF-8 alone, since decoding puts a replacement character for a bad byte.
        // Such names must come out just as the plain Qt conversions give them.
        if (QString::fromUtf8(bytes).toUtf8() == bytes) {
            EXPECT_EQ(path, QString::fromUtf8(bytes));
            EXPECT_EQ(BytePath::fileUri(path),
                      QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        }
    }
    // The lone byte e9 is shown as U+FFFD, whose UTF-8 form is ef bf bd; unlike the result of
    // fromBytes, this cannot be turned back into the file name.
    EXPECT_EQ(BytePath::forDisplay(BytePath::fromBytes("caf\xe9")),
              QString::fromUtf8("caf\xef\xbf\xbd"));
    EXPECT_EQ(mprisMetadata(1, BytePath::fromBytes("/music/caf\xe9.wav"), {})
                  .value("xesam:title")
                  .toString(),
              QString::fromUtf8("caf\xef\xbf\xbd"));
}

TEST(RegularFile, RefusesEverythingButReadableRegularFiles) {
    if (::geteuid() == 0) { // root reads every file: the whole test runs again as a user
        // If the rerun did not take place, the test carries on as root and leaves out the
        // permission check at the end.
        const testing::UnprivilegedRun run = testing::rerunCurrentTestUnprivileged();
        if (run.ran) {
            EXPECT_EQ(run.status, 0) << "the same test as an unprivileged user";
            return;
        }
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("a.wav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A FIFO without a writer blocks a plain open for reading, so a check that opened it that way
    // would hang here.
    const QString fifo = dir.filePath("pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath("link.wav");
    ASSERT_TRUE(QFile::link(file, link));

    EXPECT_FALSE(checkRegularReadableFile(file));
    EXPECT_FALSE(checkRegularReadableFile(link));
    // The path below a.wav uses a file as a folder, which the system reports differently from a
    // missing name, yet both count as not found.
    struct Case {
        QString path;
        const char* error;
    } cases[] = {
        {dir.filePath("missing.wav"), "org.freedesktop.DBus.Error.FileNotFound"},
        {dir.filePath("a.wav/inside.wav"), "org.freedesktop.DBus.Error.FileNotFound"},
        {dir.path(), "org.freedesktop.DBus.Error.InvalidArgs"},
        {fifo, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"/dev/null", "org.freedesktop.DBus.Error.InvalidArgs"},
    };
    for (const Case& c : cases) {
        const auto error = checkRegularReadableFile(c.path);
        ASSERT_TRUE(error) << c.path.toStdString();
        EXPECT_EQ(error->name, c.error) << c.path.toStdString();
    }
    if (::geteuid() != 0) { // root reads every file
        // Leaves the owner write permission alone, so the file exists but cannot be opened for
        // reading.
        ASSERT_TRUE(f.setPermissions(QFileDevice::WriteOwner));
        const auto error = checkRegularReadableFile(file);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->name, "org.freedesktop.DBus.Error.AccessDenied");
    }
}

TEST(ResolveMedia, PlaysTheFileOrThePlayableEntriesOfAPlaylist) {
    QTemporaryDir dir;
    auto touch = [&](const QString& name, const QByteArray& bytes = {}) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The first bytes of a FLAC and of a RIFF WAVE file are enough to be taken for audio.
    QByteArray flacHead("fLaC\x00\x00\x00\x22\x10\x00\x10\x00", 12);
    // The explicit length above keeps the NUL bytes, at which a plain literal would end. The zeros
    // bring the head to 12 + 30 = 42 bytes.
    flacHead += QByteArray(30, '\0');
    const QByteArray wavHead("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00"
                             "\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00"
                             "data\x00\x00\x00\x00",
                             44);
    const QString a = touch("a.flac", flacHead), b = touch("b.wav", wavHead);
    const QString list = touch("list.m3u"), text = touch("text.flac", "some notes\n");
    const QString empty = touch("empty.mp3");
    const QString nested = touch("inner.m3u8"), other = touch("other.m3u");
    QDir(dir.path()).mkdir("sub.flac");
    std::vector<QString> entries{
        a, dir.filePath("gone.wav"), nested, dir.filePath("sub.flac"), text, empty, b, a};
    // Answers by path instead of parsing: an error for other.m3u, the entries above for list.m3u,
    // and success with no entries for other paths.
    PlaylistReader reader = [&](const QString& path, std::vector<QString>& out) {
        if (path == other)
            return std::optional(
                MediaError{"org.freedesktop.DBus.Error.InvalidArgs", "unreadable"});
        out = path == list ? entries : std::vector<QString>{};
        return std::optional<MediaError>();
    };
    auto uri = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };

    EXPECT_EQ(resolveMedia(uri(a), reader).paths, std::vector<QString>{a});
    // Of the eight entries the missing file, the nested playlist, the folder, the text and the
    // empty file drop out. Order and the repeated a.flac stay, which leaves a, b, a.
    EXPECT_EQ(resolveMedia(uri(list), reader).paths, (std::vector<QString>{a, b, a}));
    // Five ways to end with nothing: a playlist without entries, a reader error, a missing
    // playlist, and two files whose content is not audio despite the extension.
    for (const QString& refused : {nested, other, dir.filePath("gone.m3u"), text, empty}) {
        const MediaList media = resolveMedia(uri(refused), reader);
        EXPECT_TRUE(media.paths.empty()) << refused.toStdString();
        EXPECT_TRUE(media.error) << refused.toStdString();
    }
    EXPECT_EQ(resolveMedia(uri(list), nullptr).error->name,
              "org.freedesktop.DBus.Error.NotSupported");
}

TEST(PlaylistPath, IsKnownByItsExtension) {
    EXPECT_TRUE(isPlaylistPath("/a/b.m3u"));
    EXPECT_TRUE(isPlaylistPath("/a/b.M3U8"));
    // Just the last extension counts, and the next case shows that the dot is needed.
    EXPECT_FALSE(isPlaylistPath("/a/b.m3u.flac"));
    EXPECT_FALSE(isPlaylistPath("/a/m3u"));
}

} // namespace
} // namespace kelo
