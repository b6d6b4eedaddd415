// The tag reader over bytes in memory: TagLib picks the parser by content, so every format's
// parser sees every input; each reading ends in tags or an error.
#include "platform/library/audio_tags_in_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const kelo::AudioTagsReading reading =
        kelo::AudioTagReader::readBytes(bytes, QStringLiteral("input"));
    if (reading.readable() == !reading.error.isEmpty()) {
        std::fprintf(stderr, "tags and an error, or neither\n");
        std::abort();
    }
    if (reading.tags && (reading.tags->title.isEmpty() || reading.tags->durationMs < 0 ||
                         reading.tags->trackNumber < 0 || reading.tags->discNumber < 0)) {
        std::fprintf(stderr, "tags out of their ranges\n");
        std::abort();
    }
    return 0;
}
