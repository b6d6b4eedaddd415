/*
 * Checks that reading tags from a byte array gives the same result as reading them from a file.
 * Each sample is generated and tagged on disk by the library fixture, then loaded with bytesOf and
 * handed to AudioTagReader::readBytes. The second argument of readBytes serves as the title when
 * the bytes have none, and appears in the error when they cannot be read.
 */
#include "library_fixture.h"
#include "platform/library/audio_tags.h"
#include "platform/library/audio_tags_in_memory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelo {
namespace {

using testing::AudioFormat;

// A file that cannot be opened gives an empty array. The tests still notice, because empty bytes
// are not readable as audio.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes in memory read as their file does, whatever the file was called: the parser is chosen by
// the contents.
TEST(AudioTagsInMemory, BytesReadAsTheirFile) {
    QTemporaryDir dir;
    // The cover travels through the file as well, so the comparison also covers audio that carries
    // a picture.
    const QByteArray cover = testing::makeJpeg(4, 4, Qt::red, Qt::red);
    for (AudioFormat format : {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Ogg,
                               AudioFormat::Opus, AudioFormat::Mp3, AudioFormat::M4a}) {
        const QString name = testing::suffixOf(format);
        const QString path = dir.filePath(QStringLiteral("song.") + name);
        ASSERT_TRUE(testing::makeAudio(path, format)) << name.toStdString();
        ASSERT_TRUE(testing::writeTags(path, {QStringLiteral("Tïtle"),
                                              QStringLiteral("Ärtist"),
                                              QStringLiteral("Album"),
                                              QStringLiteral("Band"),
                                              QStringLiteral("Jazz"),
                                              QStringLiteral("3/12"),
                                              QStringLiteral("1/2"),
                                              cover,
                                              {}}))
            << name.toStdString();

        const AudioTagsReading fromFile = AudioTagReader::read(path);
        // The name "x" has no suffix that could hint at the format. It must not show up as the
        // title either, since the bytes carry their own and the tags have to equal those from the
        // file.
        const AudioTagsReading fromBytes =
            AudioTagReader::readBytes(bytesOf(path), QStringLiteral("x"));
        // Both readings are asserted before the comparison, which dereferences their tags.
        ASSERT_TRUE(fromFile.readable()) << name.toStdString();
        ASSERT_TRUE(fromBytes.readable()) << name.toStdString() << fromBytes.error.toStdString();
        EXPECT_EQ(*fromBytes.tags, *fromFile.tags) << name.toStdString();
    }
}

TEST(AudioTagsInMemory, UntaggedBytesTakeTheGivenTitle) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.flac"));
    ASSERT_TRUE(testing::makeAudio(path, AudioFormat::Flac));
    const AudioTagsReading reading =
        AudioTagReader::readBytes(bytesOf(path), QStringLiteral("Given"));
    ASSERT_TRUE(reading.readable()) << reading.error.toStdString();
    EXPECT_EQ(reading.tags->title, QStringLiteral("Given"));
}

TEST(AudioTagsInMemory, BytesThatAreNoAudioAreNotReadable) {
    // Two cases start like real audio but have nothing after the marker or header. The explicit
    // length of 10 is needed because a QByteArray made from a plain literal ends at the first zero
    // byte, which would leave 4 bytes.
    const QByteArray cases[] = {
        {},
        QByteArray("just some text, not audio\n"),
        QByteArray("fLaC"),
        QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10),
        QByteArray(4096, '\xff'),
    };
    for (const QByteArray& bytes : cases) {
        const AudioTagsReading reading = AudioTagReader::readBytes(bytes, QStringLiteral("bad"));
        EXPECT_FALSE(reading.readable()) << bytes.size();
        // There is no path to report here, so the given name is what identifies the bytes in the
        // message.
        EXPECT_TRUE(reading.error.contains(QStringLiteral("bad"))) << reading.error.toStdString();
    }
}

} // namespace
} // namespace kelo
