/*
 * Makes the audio files, tags and images the library tests work on. makeAudio encodes a short test
 * tone once per format by running gst-launch-1.0, keeps the bytes in memory and writes a copy for
 * each request. writeTags then puts text and pictures into such a file through TagLib, choosing
 * the picture layout by the file's actual type. The helpers report failure by returning false, so
 * tests should assert each step before they read the file.
 */
#include "library_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <mutex>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace kelo::testing {

namespace {

// The encoder part that makeAudio places between the tone and the file. Opus needs audioresample
// because its encoder does not accept the 44.1 kHz of the source.
QString pipelineOf(AudioFormat format) {
    switch (format) {
    case AudioFormat::Wav:
        return QStringLiteral("wavenc");
    case AudioFormat::Flac:
        return QStringLiteral("flacenc");
    case AudioFormat::Ogg:
        return QStringLiteral("vorbisenc ! oggmux");
    case AudioFormat::Opus:
        return QStringLiteral("audioresample ! opusenc ! oggmux");
    case AudioFormat::Mp3:
        return QStringLiteral("lamemp3enc target=bitrate cbr=true bitrate=128");
    case AudioFormat::M4a:
        return QStringLiteral("avenc_aac ! mp4mux");
    }
    return {};
}

// Goes through wide characters because TagLib reads a plain char string as Latin-1 unless told
// otherwise, which would garble UTF-8 text.
TagLib::String toTag(const QString& text) {
    return TagLib::String(text.toStdWString());
}

// The size is passed along because image data contains zero bytes, which would end a C string
// early.
TagLib::ByteVector toBytes(const QByteArray& bytes) {
    return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
}

void addID3Picture(TagLib::ID3v2::Tag* tag, const QByteArray& bytes,
                   TagLib::ID3v2::AttachedPictureFrame::Type type) {
    // Not deleted here: addFrame hands the frame to the tag, which frees it.
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType("image/jpeg");
    frame->setType(type);
    frame->setPicture(toBytes(bytes));
    tag->addFrame(frame);
}

// The caller must pass the result to an addPicture, which takes ownership; otherwise it leaks.
TagLib::FLAC::Picture* flacPicture(const QByteArray& bytes, TagLib::FLAC::Picture::Type type) {
    auto* picture = new TagLib::FLAC::Picture;
    picture->setMimeType("image/jpeg");
    picture->setType(type);
    picture->setData(toBytes(bytes));
    return picture;
}

void addPictures(TagLib::File* file, const TagValues& tags) {
    // The other picture goes in before the cover. Where pictures carry a type, a reader that
    // simply took the first one would therefore return the wrong image and fail the test.
    std::vector<std::pair<QByteArray, bool>> pictures; // bytes, front cover
    if (!tags.otherPicture.isEmpty()) pictures.emplace_back(tags.otherPicture, false);
    if (!tags.frontCover.isEmpty()) pictures.emplace_back(tags.frontCover, true);
    for (const auto& [bytes, front] : pictures) {
        const auto id3Type = front ? TagLib::ID3v2::AttachedPictureFrame::FrontCover
                                   : TagLib::ID3v2::AttachedPictureFrame::Artist;
        const auto flacType =
            front ? TagLib::FLAC::Picture::FrontCover : TagLib::FLAC::Picture::Artist;
        // The type of the open file decides, not its name. A type that none of the casts matches
        // gets no pictures and reports nothing.
        if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
            // An MP3 fresh from the encoder may have no ID3v2 tag; true makes TagLib create it.
            addID3Picture(mpeg->ID3v2Tag(true), bytes, id3Type);
        } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
            addID3Picture(wav->ID3v2Tag(), bytes, id3Type);
        } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
            flac->addPicture(flacPicture(bytes, flacType));
        } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
            vorbis->tag()->addPicture(flacPicture(bytes, flacType));
        } else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
            opus->tag()->addPicture(flacPicture(bytes, flacType));
        } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
            TagLib::MP4::CoverArtList list;
            // Starts from the covers already in the file, so the second round adds to the first
            // instead of replacing it.
            if (mp4->tag()->contains("covr")) list = mp4->tag()->item("covr").toCoverArtList();
            // MP4 cover lists carry no picture types: the front cover goes first.
            const TagLib::MP4::CoverArt art(TagLib::MP4::CoverArt::JPEG, toBytes(bytes));
            // With both pictures given, the first round leaves [other] and the second puts the
            // cover before it: [front, other].
            if (front)
                list.prepend(art);
            else
                list.append(art);
            mp4->tag()->setItem("covr", TagLib::MP4::Item(list));
        }
    }
}

} // namespace

QString suffixOf(AudioFormat format) {
    switch (format) {
    case AudioFormat::Wav:
        return QStringLiteral("wav");
    case AudioFormat::Flac:
        return QStringLiteral("flac");
    case AudioFormat::Ogg:
        return QStringLiteral("ogg");
    case AudioFormat::Opus:
        return QStringLiteral("opus");
    case AudioFormat::Mp3:
        return QStringLiteral("mp3");
    case AudioFormat::M4a:
        return QStringLiteral("m4a");
    }
    return {};
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    // The result is not checked, because a missing folder makes the open below fail anyway.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write, as on a full disk, counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool makeAudio(const QString& path, AudioFormat format) {
    // Held while the encoder runs, so threads that ask for the same format at once wait for one
    // template instead of each starting a process.
    static std::mutex mutex;
    static QTemporaryDir* templates = nullptr;
    static std::map<AudioFormat, QByteArray> made;
    QByteArray bytes;
    {
        std::lock_guard lock(mutex);
        if (!templates) templates = new QTemporaryDir; // lives as long as the process
        auto found = made.find(format);
        if (found == made.end()) {
            const QString out = templates->filePath(QStringLiteral("template.") + suffixOf(format));
            // Filled in by a single arg call with both values, so a percent sign in the path is
            // not taken for a placeholder. The quotes keep a path with spaces together when
            // splitCommand divides the line; no shell is involved.
            const QString launch =
                QStringLiteral("audiotestsrc num-buffers=8 samplesperbuffer=4410 "
                               "! audioconvert ! %1 ! filesink location=\"%2\"")
                    .arg(pipelineOf(format), out);
            QProcess process;
            process.start(QStringLiteral("gst-launch-1.0"),
                          QStringList{QStringLiteral("-q")} + QProcess::splitCommand(launch));
            // Covers an encoder that is not installed, one that takes over 30 seconds and one that
            // fails. Nothing is stored in these cases, so the next call tries again.
            if (!process.waitForFinished(30000) || process.exitCode() != 0) return false;
            QFile file(out);
            if (!file.open(QIODevice::ReadOnly)) return false;
            found = made.emplace(format, file.readAll()).first;
        }
        // Copied under the lock, so that the write to the caller's path can happen outside it.
        bytes = found->second;
    }
    return !bytes.isEmpty() && writeFile(path, bytes);
}

bool writeTags(const QString& path, const TagValues& tags) {
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData());
    // TagLib found no format it can handle, so there is no file object to tag.
    if (ref.isNull()) return false;
    TagLib::PropertyMap properties;
    auto set = [&](const char* key, const QString& value) {
        // An empty value leaves its key out altogether, so a test can produce a file that lacks
        // one tag rather than one with a blank tag.
        if (!value.isEmpty()) properties.replace(key, TagLib::StringList(toTag(value)));
    };
    set("TITLE", tags.title);
    set("ARTIST", tags.artist);
    set("ALBUM", tags.album);
    set("ALBUMARTIST", tags.albumArtist);
    set("GENRE", tags.genre);
    set("TRACKNUMBER", tags.track);
    set("DISCNUMBER", tags.disc);
    ref.file()->setProperties(properties);
    addPictures(ref.file(), tags);
    // Everything before this changes only TagLib's objects in memory; the file is written here.
    return ref.save();
}

QByteArray makeJpeg(int width, int height, QColor left, QColor right, int exifOrientation) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, left);
    // The right half takes the odd column: a width of 5 is split into 2 and 3.
    painter.fillRect(width / 2, 0, width - width / 2, height, right);
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    // Zero stands for no EXIF data at all, which is not the same as an orientation of 1.
    if (exifOrientation == 0) return jpeg;
    // APP1 "Exif" with a big-endian TIFF header and one IFD entry: Orientation (0x0112), SHORT.
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    // A SHORT fills the first two of the four value bytes, high byte first. Orientation 6 becomes
    // 00 06, and the two zeros that follow pad the field.
    exif += char(0);
    exif += char(exifOrientation);
    exif += QByteArray(2, '\0');
    exif += QByteArray(4, '\0'); // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    // The length field counts itself but not the marker: 24 + 2 + 2 + 4 = 32 bytes of EXIF give
    // 34, stored as 00 22.
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    // A JPEG must begin with its two-byte start marker, so the segment goes right behind it and
    // the rest follows unchanged.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace kelo::testing
