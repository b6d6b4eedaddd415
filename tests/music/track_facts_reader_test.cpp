// Tags and artwork of one file as kelo-music reads them, with the art cache on a real folder.
#include "music/track_facts_reader.h"
#include "music_fixture.h"
#include "support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/tpropertymap.h>
#include <taglib/xiphcomment.h>

namespace kelo {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// alike to callers.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file holds exactly `bytes`, with its size for the message.
::testing::AssertionResult holds(const QString& path, const QByteArray& bytes) {
    const QByteArray stored = readAll(path);
    if (stored == bytes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << " holds " << stored.size()
                                         << " bytes, not the " << bytes.size() << " expected";
}

// A FLAC file embedding `picture` as its front cover.
QString flacWithPicture(const QString& path, const QByteArray& picture) {
    test::makeAudioFile(path, 0.2, test::AudioKind::Flac);
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a path.
    EXPECT_TRUE(file.isValid());
    // addPicture hands the picture over to the FLAC file, which deletes it; freeing it here as
    // well would delete it twice.
    auto* cover = new TagLib::FLAC::Picture;
    cover->setType(TagLib::FLAC::Picture::FrontCover);
    cover->setMimeType("image/png");
    cover->setData(TagLib::ByteVector(picture.constData(), uint(picture.size())));
    file.addPicture(cover);
    EXPECT_TRUE(file.save());
    return path;
}

// Points the XDG cache folder somewhere for the life of the object.
class CacheHome {
public:
    explicit CacheHome(const QString& folder) : saved_(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
    }
    ~CacheHome() {
        // A null array means the variable was unset, which differs from set but empty; putting
        // back an empty value would leave it defined.
        if (saved_.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", saved_);
    }

private:
    QByteArray saved_;
};

TEST(TrackFacts, ListEveryArtistAndGenreInOrder) {
    QTemporaryDir music;
    ASSERT_TRUE(music.isValid());
    struct Case {
        const char* name;
        test::AudioKind kind;
    } cases[] = {{"two.flac", test::AudioKind::Flac}, {"two.ogg", test::AudioKind::Ogg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::makeAudioFile(music.filePath(c.name), 0.2, c.kind);
        {
            // The second argument skips the audio properties, as just the tags matter here. The
            // block closes the file before readTrackFacts opens it.
            TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
            ASSERT_FALSE(ref.isNull());
            TagLib::PropertyMap properties;
            properties["TITLE"] = TagLib::StringList("Duet");
            properties["ARTIST"] = TagLib::StringList("Ada Lane");
            // Appending makes a second value of the same key rather than one joined string, so the
            // reader has to return two artists in this order.
            properties["ARTIST"].append("Ben Ode");
            properties["ALBUMARTIST"] = TagLib::StringList("The Lanes");
            properties["GENRE"] = TagLib::StringList("Jazz");
            properties["GENRE"].append("Soul");
            ref.file()->setProperties(properties);
            ASSERT_TRUE(ref.save());
        }
        const TrackFacts facts = readTrackFacts(path);
        EXPECT_EQ(facts.title, "Duet");
        EXPECT_EQ(facts.artists, (QStringList{"Ada Lane", "Ben Ode"}));
        EXPECT_EQ(facts.albumArtists, QStringList{"The Lanes"});
        EXPECT_EQ(facts.genres, (QStringList{"Jazz", "Soul"}));
    }
}

TEST(ArtCacheFullDisk, APictureIsCachedWholeOrNotAtAll) {
    testing::SmallTmpfs disk(16 * testing::SmallTmpfs::pageSize());
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.error().toStdString();
    }
    QTemporaryDir music;
    ASSERT_TRUE(music.isValid());
    // Three pages and a bit, so that a full disk can cut it anywhere.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                               QByteArray(int(testing::SmallTmpfs::pageSize() * 3 + 100), 'p');
    const QString song = flacWithPicture(music.filePath("cover.flac"), picture);
    // Declared after the disk, so the variable is restored before the disk object goes.
    const CacheHome home(disk.filePath("cache"));
    const QString art = disk.filePath("cache/kelo/art");
    ASSERT_TRUE(QDir().mkpath(art));

    // With 4096-byte pages the picture is 8 + 3 * 4096 + 100 = 12396 bytes, which takes four
    // pages, so the range runs from no room through too little to more than the data needs.
    for (int freePages = 0; freePages <= 6; ++freePages) {
        SCOPED_TRACE("free pages: " + std::to_string(freePages));
        // The filler and the art folder are emptied first: a picture cached in the round before
        // could otherwise be found again without a write, and its pages would still be in use.
        disk.emptyFiller();
        for (const QString& name : QDir(art).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(art + u'/' + name));
        ASSERT_TRUE(disk.leaveFree(freePages));
        const TrackFacts facts = readTrackFacts(song);
        // Hidden files are listed too, so a leftover temporary file with a leading dot also fails
        // the checks.
        const QStringList files = QDir(art).entryList(QDir::Files | QDir::Hidden);
        if (facts.artUrl.isEmpty()) {
            EXPECT_TRUE(files.isEmpty()) << files.join(", ").toStdString();
        } else {
            ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
            EXPECT_EQ(QUrl(facts.artUrl).toLocalFile(), art + u'/' + files.front());
            EXPECT_TRUE(holds(art + u'/' + files.front(), picture));
        }
        if (freePages == 0) {
            EXPECT_TRUE(facts.artUrl.isEmpty());
        }
    }

    // A torn copy left by an older writer is replaced by the whole picture.
    disk.emptyFiller();
    const TrackFacts whole = readTrackFacts(song);
    ASSERT_FALSE(whole.artUrl.isEmpty());
    const QString cached = QUrl(whole.artUrl).toLocalFile();
    {
        // Truncate cuts the cached file to zero bytes, and the end of the block closes it before
        // the next read.
        QFile torn(cached);
        ASSERT_TRUE(torn.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // The repair must not change the path: the same picture maps to the same file name, and the
    // content is restored under it.
    EXPECT_EQ(QUrl(readTrackFacts(song).artUrl).toLocalFile(), cached);
    EXPECT_TRUE(holds(cached, picture));
}

} // namespace
} // namespace kelo
