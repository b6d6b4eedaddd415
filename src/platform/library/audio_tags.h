#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kelo {

// The tags of one audio file as the library uses them. A plain value.
struct AudioTags {
    QString title; // the file name without its extension when the file has no title tag
    QString artist;
    QString album;
    QString albumArtist;
    QString genre;
    std::int64_t trackNumber = 0; // "3/12" gives 3; 0 when none
    std::int64_t discNumber = 0;  // "1/2" gives 1; 0 when none
    std::int64_t durationMs = 0;
    bool hasPicture = false; // the file embeds at least one picture

    friend bool operator==(const AudioTags&, const AudioTags&) = default;
};

// What reading one file gives: its tags, or why it is not a readable audio file.
struct AudioTagsReading {
    std::optional<AudioTags> tags;
    QString error; // set when `tags` is empty

    bool readable() const { return tags.has_value(); }
};

// Every value of the tags that may hold several, in the file's order; blank values left out.
struct AudioTagLists {
    QStringList artists;
    QStringList albumArtists;
    QStringList genres;
};

// Reading tags with TagLib. Thread-safe: each call opens its own file.
namespace AudioTagReader {

// Reads the tags of the file at `path`. Only regular files are opened; a file TagLib cannot
// parse as audio (unknown type, truncated, corrupt, empty) is not readable. `lists`, when
// given, receives every value of the tags that may hold several (left empty when unreadable).
AudioTagsReading read(const QString& path, AudioTagLists* lists = nullptr);

// The encoded bytes of the file's embedded front cover, else of its first embedded picture;
// empty when it has none or cannot be read.
QByteArray embeddedPicture(const QString& path);

// Whether TagLib knows the file type by its extension (the candidates for songs).
bool isAudioExtension(const QString& suffix);

} // namespace AudioTagReader

} // namespace kelo
