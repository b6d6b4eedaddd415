#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Builders of real library files for tests and benchmarks: short audio files made with
// GStreamer, tags and pictures written with TagLib, small JPEG pictures. Thread-safe.
namespace kelo::testing {

enum class AudioFormat { Wav, Flac, Ogg, Opus, Mp3, M4a };

// The usual file suffix of `format`.
QString suffixOf(AudioFormat format);

// Writes a short, silent-free audio file of `format` at `path`; false on failure. The first call
// per format runs gst-launch-1.0; later calls copy that file.
bool makeAudio(const QString& path, AudioFormat format);

struct TagValues {
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString genre;
    QString track; // as written, for instance "3/12"
    QString disc;
    QByteArray frontCover;   // encoded picture, typed front cover
    QByteArray otherPicture; // encoded picture of another type, written first
};

// Writes `tags` into the audio file at `path` with TagLib; false on failure.
bool writeTags(const QString& path, const TagValues& tags);

// A JPEG of `width` × `height` whose left half is `left` and right half `right`; with an EXIF
// orientation tag when `exifOrientation` is not 0.
QByteArray makeJpeg(int width, int height, QColor left, QColor right, int exifOrientation = 0);

// Writes `bytes` to `path`, creating folders; false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace kelo::testing
