/*
 * Reads tags from bytes by wrapping them in a TagLib stream and passing the opened reference to
 * the same tagsOf() that serves files.
 */
#include "platform/library/audio_tags_in_memory.h"

#include "platform/library/audio_tags_taglib.h"

#include <taglib/tbytevectorstream.h>

namespace kelo::AudioTagReader {

AudioTagsReading readBytes(const QByteArray& bytes, const QString& title) {
    try {
        TagLib::ByteVectorStream stream(
            TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size())));
        // The stream outlives every use of the file it opens.
        const TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Average);
        // `title` serves twice: as the name in error messages and as the fallback title.
        return tagsOf(ref, title, title);
    } catch (const std::exception& error) {
        return {std::nullopt, QStringLiteral("%1 cannot be read: %2").arg(title, error.what())};
    }
}

} // namespace kelo::AudioTagReader
