#pragma once

#include "platform/library/audio_tags.h"

#include <taglib/fileref.h>

// The reader's side that sees TagLib: shared by the readings of files and of bytes in memory.
namespace kelo::AudioTagReader {

// The tags of the file `ref` opened (null when TagLib could not); `name` names it in errors and
// `fallbackTitle` is its title when it has no title tag; `lists`, when given, receives every
// value of the tags that may hold several. Thread-safe for distinct files.
AudioTagsReading tagsOf(const TagLib::FileRef& ref, const QString& name,
                        const QString& fallbackTitle, AudioTagLists* lists = nullptr);

} // namespace kelo::AudioTagReader
