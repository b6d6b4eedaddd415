/*
 * Turns audio files into plain tag values and cover bytes by way of TagLib. A path goes through
 * open(), which yields a TagLib reference together with any stream it depends on. read() hands
 * that reference to tagsOf(), which checks that the file parsed and holds audio before it copies
 * out the tags, while embeddedPicture() goes straight to pictureOf(). Both end in the same picture
 * search, which picks a helper by the concrete file class. Failures come back as an error text or
 * empty bytes, and the results are copies that stay valid once the file is closed.
 */
#include "platform/library/audio_tags.h"

#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"
#include "platform/library/audio_tags_taglib.h"

#include <QFileInfo>
#include <QSet>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

namespace kelo::AudioTagReader {

namespace {

QString toQString(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

// A missing key and a key with an empty list both give an empty string. The text is not trimmed
// here, unlike in allValues(); leadingNumber() trims for itself.
QString firstValue(const TagLib::PropertyMap& properties, const char* key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty()) return {};
    return toQString(found->second.front());
}

// Values are trimmed before the blank test, so "A", "  " and " B" give the list "A", "B".
QStringList allValues(const TagLib::PropertyMap& properties, const char* key) {
    QStringList list;
    const auto found = properties.find(key);
    if (found == properties.end()) return list;
    for (const TagLib::String& value : found->second) {
        const QString text = QString::fromUtf8(value.toCString(true)).trimmed();
        if (!text.isEmpty()) list << text;
    }
    return list;
}

// "3/12" and " 3 " give 3; anything without a leading number gives 0.
std::int64_t leadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // At most 18 digits are taken, since any such number fits a signed 64-bit integer, while 19
    // digits may overflow it. For "3/12" the loop stops at the slash with `end` at 1, so "3" is
    // converted; "-3" stops at once and gives 0.
    while (end < trimmed.size() && end < 18 && trimmed[end].isDigit())
        ++end;
    return end == 0 ? 0 : trimmed.first(end).toLongLong();
}

QByteArray bytesOf(const TagLib::ByteVector& data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

// Returns at once on a front cover; otherwise the first non-empty picture in frame order wins. The
// other helpers whose format records a picture type follow the same rule.
QByteArray fromID3v2(TagLib::ID3v2::Tag* tag) {
    if (!tag) return {};
    QByteArray first;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        // A frame listed under this ID need not have the picture class, so the cast is checked
        // before use.
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture || picture->picture().isEmpty()) continue;
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            return bytesOf(picture->picture());
        if (first.isEmpty()) first = bytesOf(picture->picture());
    }
    return first;
}

// Serves native FLAC picture blocks and, through fromXiph(), the pictures in a Xiph comment, as
// TagLib gives both as the same list type.
QByteArray fromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    QByteArray first;
    for (TagLib::FLAC::Picture* picture : pictures) {
        if (!picture || picture->data().isEmpty()) continue;
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) return bytesOf(picture->data());
        if (first.isEmpty()) first = bytesOf(picture->data());
    }
    return first;
}

QByteArray fromXiph(TagLib::Ogg::XiphComment* tag) {
    return tag ? fromFlacPictures(tag->pictureList()) : QByteArray();
}

// MP4 cover items carry an image format but no front or back role, so the first non-empty one is
// taken.
QByteArray fromMP4(TagLib::MP4::Tag* tag) {
    if (!tag || !tag->contains("covr")) return {};
    for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList())
        if (!art.data().isEmpty()) return bytesOf(art.data());
    return {};
}

// APE cover items hold a file name, a zero byte, then the picture.
QByteArray fromAPE(TagLib::APE::Tag* tag) {
    if (!tag) return {};
    QByteArray first;
    for (const auto& [key, item] : tag->itemListMap()) {
        if (item.type() != TagLib::APE::Item::Binary || !key.upper().startsWith("COVER ART"))
            continue;
        QByteArray data = bytesOf(item.binaryData());
        const qsizetype zero = data.indexOf('\0');
        // Drops the name and its terminator: for "a.jpg", a zero byte and the picture, the zero is
        // at index 5 and 6 bytes go. Data with no zero byte is kept whole. The emptiness test must
        // come after this, as an item may hold a name and nothing else.
        if (zero >= 0) data.remove(0, zero + 1);
        if (data.isEmpty()) continue;
        if (key.upper() == "COVER ART (FRONT)") return data;
        if (first.isEmpty()) first = data;
    }
    return first;
}

// The attribute may occur several times, once for each picture, hence the loop; entries that do
// not parse as a picture are passed over.
QByteArray fromASF(TagLib::ASF::Tag* tag) {
    if (!tag || !tag->attributeListMap().contains("WM/Picture")) return {};
    QByteArray first;
    for (const TagLib::ASF::Attribute& attribute : tag->attributeListMap()["WM/Picture"]) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        if (!picture.isValid() || picture.picture().isEmpty()) continue;
        if (picture.type() == TagLib::ASF::Picture::FrontCover) return bytesOf(picture.picture());
        if (first.isEmpty()) first = bytesOf(picture.picture());
    }
    return first;
}

// Tests the concrete class because TagLib's common File interface is not enough to reach each
// format's own tag. Where a file can carry several kinds of tag, they are tried in order and a
// later one counts only if the earlier gave nothing. A type without a branch gives empty bytes, so
// a newly supported format needs one here.
QByteArray pictureOf(TagLib::File* file) {
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        QByteArray data = fromID3v2(mpeg->ID3v2Tag());
        return data.isEmpty() ? fromAPE(mpeg->APETag()) : data;
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        // Native picture blocks come first, then pictures inside the Xiph comment, then an ID3v2
        // tag attached to the file.
        QByteArray data = fromFlacPictures(flac->pictureList());
        if (data.isEmpty()) data = fromXiph(flac->xiphComment());
        return data.isEmpty() ? fromID3v2(flac->ID3v2Tag()) : data;
    }
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return fromXiph(vorbis->tag());
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) return fromXiph(opus->tag());
    if (auto* speex = dynamic_cast<TagLib::Ogg::Speex::File*>(file)) return fromXiph(speex->tag());
    // FLAC inside an Ogg container is a separate TagLib class from the native FLAC file above, and
    // its pictures are reached through the Xiph comment.
    if (auto* oggFlac = dynamic_cast<TagLib::Ogg::FLAC::File*>(file))
        return fromXiph(oggFlac->tag());
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) return fromMP4(mp4->tag());
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) return fromID3v2(wav->ID3v2Tag());
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) return fromID3v2(aiff->tag());
    if (auto* tta = dynamic_cast<TagLib::TrueAudio::File*>(file)) return fromID3v2(tta->ID3v2Tag());
    if (auto* ape = dynamic_cast<TagLib::APE::File*>(file)) return fromAPE(ape->APETag());
    if (auto* wavpack = dynamic_cast<TagLib::WavPack::File*>(file))
        return fromAPE(wavpack->APETag());
    if (auto* mpc = dynamic_cast<TagLib::MPC::File*>(file)) return fromAPE(mpc->APETag());
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) return fromASF(asf->tag());
    return {};
}

// A file opened through a descriptor that TagLib still knows by its name, so that it chooses
// the parser by the extension as it does for a file it opens itself.
class NamedFileStream : public TagLib::FileStream {
public:
    // The base class takes the descriptor in read-only mode.
    NamedFileStream(int fd, std::string name) : FileStream(fd, true), name_(std::move(name)) {}
    TagLib::FileName name() const override { return name_.c_str(); }

private:
    std::string name_;
};

// A file TagLib reads, with the stream it reads from where it did not open the file itself.
struct OpenedFile {
    // Members are destroyed in reverse order, so declaring the stream first lets `ref` go while
    // the stream still exists. Being on the heap, the stream also keeps its address when this
    // struct is moved, which matters because `ref` holds a plain pointer to it.
    std::unique_ptr<NamedFileStream> stream; // outlives `ref`
    TagLib::FileRef ref;
};

// Opens `path` with TagLib when it is a regular file; a null FileRef otherwise. A path longer
// than PATH_MAX is opened step by step (LongPath) and handed over as a descriptor.
OpenedFile open(const QString& path, bool withProperties) {
    OpenedFile opened;
    struct stat info {};
    // The type is checked before anything is opened, as opening a FIFO for reading could wait for
    // a writer.
    if (!LongPath::stat(path, info) || !S_ISREG(info.st_mode)) return opened;
    const QByteArray name = BytePath::toBytes(path);
    // PATH_MAX counts the terminating zero, so a name of PATH_MAX - 1 bytes is the longest that
    // the ordinary call accepts.
    if (name.size() < PATH_MAX) {
        opened.ref =
            TagLib::FileRef(name.constData(), withProperties, TagLib::AudioProperties::Average);
        return opened;
    }
    // O_NONBLOCK keeps this from waiting if a FIFO has taken the file's place since the check
    // above.
    const int fd = LongPath::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return opened;
    const qsizetype slash = name.lastIndexOf('/');
    // Only the last component is kept, which is enough for the extension. Without a slash the
    // index is -1, and slicing from 0 keeps the whole name.
    opened.stream = std::make_unique<NamedFileStream>(fd, name.sliced(slash + 1).toStdString());
    if (!opened.stream->isOpen()) { // it took no ownership of the descriptor
        ::close(fd);
        opened.stream.reset();
        return opened;
    }
    opened.ref =
        TagLib::FileRef(opened.stream.get(), withProperties, TagLib::AudioProperties::Average);
    return opened;
}

} // namespace

// The set is built once, on the first call, and both sides are lowercased, so "FLAC" matches
// "flac". The suffix is expected without its dot, as TagLib lists them.
bool isAudioExtension(const QString& suffix) {
    static const QSet<QString> known = [] {
        QSet<QString> set;
        for (const TagLib::String& ext : TagLib::FileRef::defaultFileExtensions())
            set.insert(toQString(ext).toLower());
        return set;
    }();
    return known.contains(suffix.toLower());
}

// Every failure becomes an error text instead of an exception. `lists` is written last, so on a
// failed check it keeps what the caller put in it.
AudioTagsReading tagsOf(const TagLib::FileRef& ref, const QString& path,
                        const QString& fallbackTitle, AudioTagLists* lists) {
    try {
        TagLib::File* file = ref.file();
        if (ref.isNull() || !file || !file->isValid())
            return {std::nullopt, QStringLiteral("%1 is not a readable audio file.").arg(path)};
        const TagLib::AudioProperties* audio = ref.audioProperties();
        // One positive figure is enough: a stream with a known sample rate but a length of 0
        // passes, and is refused only when both are missing.
        if (!audio || (audio->sampleRate() <= 0 && audio->lengthInMilliseconds() <= 0))
            return {std::nullopt, QStringLiteral("%1 holds no readable audio.").arg(path)};

        const TagLib::PropertyMap properties = file->properties();
        AudioTags tags;
        tags.title = firstValue(properties, "TITLE");
        if (tags.title.isEmpty()) tags.title = fallbackTitle;
        tags.artist = firstValue(properties, "ARTIST");
        tags.album = firstValue(properties, "ALBUM");
        tags.albumArtist = firstValue(properties, "ALBUMARTIST");
        // The general tag interface is asked first and the property map only fills in when it
        // gives nothing.
        tags.genre = ref.tag() ? toQString(ref.tag()->genre()) : QString();
        if (tags.genre.isEmpty()) tags.genre = firstValue(properties, "GENRE");
        tags.trackNumber = leadingNumber(firstValue(properties, "TRACKNUMBER"));
        tags.discNumber = leadingNumber(firstValue(properties, "DISCNUMBER"));
        tags.durationMs = std::max(0, audio->lengthInMilliseconds());
        // Uses the same search as embeddedPicture(), so the flag agrees with what that call finds
        // in an unchanged file.
        tags.hasPicture = !pictureOf(file).isEmpty();
        if (lists) *lists = {allValues(properties, "ARTIST"), allValues(properties, "ALBUMARTIST"),
                             allValues(properties, "GENRE")};
        return {std::move(tags), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, QStringLiteral("%1 cannot be read: %2").arg(path, error.what())};
    }
}

// The checks made here repeat those in open() in order to give separate messages; open() itself
// reports only a null reference, which tagsOf() would call unreadable audio.
AudioTagsReading read(const QString& path, AudioTagLists* lists) {
    struct stat info {};
    if (!LongPath::stat(path, info))
        return {std::nullopt, QStringLiteral("%1 does not exist.").arg(path)};
    if (!S_ISREG(info.st_mode))
        return {std::nullopt, QStringLiteral("%1 is not a regular file.").arg(path)};
    try {
        const OpenedFile opened = open(path, true);
        // `opened` must live until tagsOf() returns. The fallback title drops just the last
        // extension, so "a.b.flac" gives "a.b".
        return tagsOf(opened.ref, path, BytePath::forDisplay(QFileInfo(path).completeBaseName()),
                      lists);
    } catch (const std::exception& error) {
        return {std::nullopt, QStringLiteral("%1 cannot be read: %2").arg(path, error.what())};
    }
}

QByteArray embeddedPicture(const QString& path) {
    try {
        // Audio properties are not needed for a picture, so TagLib is told to skip them. A file
        // that read() refuses for holding no audio can therefore still give a picture.
        const OpenedFile opened = open(path, false);
        if (opened.ref.isNull() || !opened.ref.file()->isValid()) return {};
        return pictureOf(opened.ref.file());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kelo::AudioTagReader
