#pragma once

#include "platform/library/audio_tags.h"

#include <QByteArray>
#include <QString>

namespace kelo::AudioTagReader {

// Reads the tags of an audio file's bytes held in memory. With no file name, TagLib chooses the
// parser by the contents alone; `title` is the title when the bytes hold no title tag. The same
// rules as read(); thread-safe.
AudioTagsReading readBytes(const QByteArray& bytes, const QString& title);

} // namespace kelo::AudioTagReader
