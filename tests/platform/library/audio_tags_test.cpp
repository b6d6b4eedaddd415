/*
 * Checks AudioTagReader on real files: tags, durations and pictures in several formats, the
 * fallbacks for files without tags, and the refusal of whatever is not audio. The fixture makes
 * the samples with an encoder and tags them with TagLib, so the reader meets the layout each
 * format really uses. Samples live in a QTemporaryDir per test and vanish with it. Failure is
 * expected as a result without tags plus an error text, never as a crash or a wait.
 */
#include "library_fixture.h"
#include "platform/library/audio_tags.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

namespace kelo {
namespace {

using testing::AudioFormat;

const AudioFormat allFormats[] = {AudioFormat::Wav,  AudioFormat::Flac, AudioFormat::Ogg,
                                  AudioFormat::Opus, AudioFormat::Mp3,  AudioFormat::M4a};

TEST(AudioTags, ReadsTagsOfEveryFormat) {
    QTemporaryDir dir;
    // embeddedPicture is compared byte for byte, so the two images must differ. Size and colour
    // both see to that, and a reader that returned the wrong picture would be noticed.
    const QByteArray front = testing::makeJpeg(8, 8, Qt::red, Qt::red);
    const QByteArray other = testing::makeJpeg(4, 4, Qt::blue, Qt::blue);
    for (AudioFormat format : allFormats) {
        const QString name = testing::suffixOf(format);
        const QString path = dir.filePath(QStringLiteral("song.") + name);
        ASSERT_TRUE(testing::makeAudio(path, format)) << name.toStdString();
        // The suffix in the title makes each format's title different, and the accented letters
        // show whether text survives the encoding that the format uses.
        testing::TagValues values{QStringLiteral("Tïtle ") + name,
                                  QStringLiteral("Ärtist"),
                                  QStringLiteral("Album"),
                                  QStringLiteral("Album Artist"),
                                  QStringLiteral("Ambient"),
                                  QStringLiteral("3/12"),
                                  QStringLiteral("1/2"),
                                  front,
                                  other};
        ASSERT_TRUE(testing::writeTags(path, values)) << name.toStdString();

        const AudioTagsReading reading = AudioTagReader::read(path);
        ASSERT_TRUE(reading.readable()) << name.toStdString() << reading.error.toStdString();
        const AudioTags& tags = *reading.tags;
        EXPECT_EQ(tags.title, values.title);
        EXPECT_EQ(tags.artist, values.artist) << name.toStdString();
        EXPECT_EQ(tags.album, values.album);
        EXPECT_EQ(tags.albumArtist, values.albumArtist) << name.toStdString();
        EXPECT_EQ(tags.genre, values.genre);
        // The tag was written as "3/12", track and total in one text; only the part before the
        // slash is the number. The disc number works alike: "1/2" gives 1.
        EXPECT_EQ(tags.trackNumber, 3) << name.toStdString();
        EXPECT_EQ(tags.discNumber, 1) << name.toStdString();
        // 8 buffers of 4410 samples at 44.1 kHz: 0.8 s, give or take the encoder's framing.
        EXPECT_NEAR(double(tags.durationMs), 800.0, 120.0) << name.toStdString();
        EXPECT_TRUE(tags.hasPicture);
        // WAV's RIFF tags cannot carry pictures beside ID3v2; every format here prefers the cover.
        EXPECT_EQ(AudioTagReader::embeddedPicture(path), front) << name.toStdString();
    }
}

// Only the last suffix is dropped, so "02 Night.Train.wav" keeps its inner dot and gives "02
// Night.Train". The leading "02" stays part of the title and is not taken for a track number,
// which remains 0 for unknown.
TEST(AudioTags, UntaggedFileTakesItsNameAsTitle) {
    QTemporaryDir dir;
    for (AudioFormat format : {AudioFormat::Wav, AudioFormat::Flac}) {
        const QString path =
            dir.filePath(QStringLiteral("02 Night.Train.") + testing::suffixOf(format));
        ASSERT_TRUE(testing::makeAudio(path, format));
        const AudioTagsReading reading = AudioTagReader::read(path);
        ASSERT_TRUE(reading.readable());
        EXPECT_EQ(reading.tags->title, QStringLiteral("02 Night.Train"));
        EXPECT_EQ(reading.tags->artist, QString());
        EXPECT_EQ(reading.tags->trackNumber, 0);
        EXPECT_EQ(reading.tags->discNumber, 0);
        EXPECT_FALSE(reading.tags->hasPicture);
        // An empty array is the answer for a readable file without a picture, the same as for one
        // that cannot be read.
        EXPECT_TRUE(AudioTagReader::embeddedPicture(path).isEmpty());
    }
}

TEST(AudioTags, Latin1ID3v1TagsReadAsText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mp3"));
    ASSERT_TRUE(testing::makeAudio(path, AudioFormat::Mp3));
    {
        // The inner scope closes TagLib's handle before the reader opens the file.
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        // The argument true creates the tag if the file has none. The file object owns it, so the
        // pointer must not be used after the scope ends.
        TagLib::ID3v1::Tag* tag = file.ID3v1Tag(true);
        // ID3v1 does not say which encoding it uses. The single byte E9 is "é" in Latin-1 but
        // invalid as UTF-8 here, so a reader that assumed UTF-8 would lose the letter.
        tag->setTitle(TagLib::String("Caf\xE9", TagLib::String::Latin1));
        tag->setArtist(TagLib::String("Bj\xF6rk", TagLib::String::Latin1));
        tag->setTrack(7);
        // Saves the ID3v1 tag alone, so the values read back below can come from no newer tag.
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v1));
    }
    const AudioTagsReading reading = AudioTagReader::read(path);
    ASSERT_TRUE(reading.readable());
    EXPECT_EQ(reading.tags->title, QStringLiteral("Café"));
    EXPECT_EQ(reading.tags->artist, QStringLiteral("Björk"));
    EXPECT_EQ(reading.tags->trackNumber, 7);
}

TEST(AudioTags, FilesThatAreNotAudioAreNotReadable) {
    QTemporaryDir dir;
    ASSERT_TRUE(testing::makeAudio(dir.filePath(QStringLiteral("whole.flac")), AudioFormat::Flac));
    QFile whole(dir.filePath(QStringLiteral("whole.flac")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The whole file is needed only to cut a truncated one from it.
    const QByteArray flac = whole.readAll();

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The truncated file begins with a genuine FLAC marker, but 20 bytes end inside the first
    // metadata block: marker, block header and STREAMINFO take 4 + 4 + 34 = 42 bytes. A suffix or
    // a familiar beginning must therefore not be enough to count as audio.
    const Case cases[] = {
        {"empty.mp3", {}},
        {"garbage.flac", QByteArray(4096, '\x5a')},
        {"truncated.flac", flac.left(20)},
        {"text.ogg", "OggS is not enough"},
        {"notes.wav", "RIFF\x10\0\0\0WAVEjunk"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(testing::writeFile(path, c.bytes));
        const AudioTagsReading reading = AudioTagReader::read(path);
        EXPECT_FALSE(reading.readable()) << c.name;
        // The message has to carry the full path, since it is all a caller has to tell which file
        // failed.
        EXPECT_TRUE(reading.error.contains(path)) << c.name;
        EXPECT_TRUE(AudioTagReader::embeddedPicture(path).isEmpty()) << c.name;
    }

    // Only regular files are opened: a FIFO would block a reader forever.
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Besides the FIFO, these are a folder, a character device and a name that does not exist;
    // each must be turned down by both functions.
    for (const QString& path : {fifo, dir.path(), QStringLiteral("/dev/null"),
                                dir.filePath(QStringLiteral("missing.mp3"))}) {
        EXPECT_FALSE(AudioTagReader::read(path).readable()) << path.toStdString();
        EXPECT_TRUE(AudioTagReader::embeddedPicture(path).isEmpty());
    }
}

TEST(AudioTags, KnowsAudioExtensions) {
    // "FLAC" in capitals shows that the comparison ignores case.
    for (const char* suffix : {"mp3", "FLAC", "ogg", "opus", "m4a", "wav", "aiff", "wv", "ape"})
        EXPECT_TRUE(AudioTagReader::isAudioExtension(QString::fromLatin1(suffix))) << suffix;
    // Playlists and files without a suffix do not count as audio.
    for (const char* suffix : {"jpg", "txt", "m3u", ""})
        EXPECT_FALSE(AudioTagReader::isAudioExtension(QString::fromLatin1(suffix))) << suffix;
}

} // namespace
} // namespace kelo
