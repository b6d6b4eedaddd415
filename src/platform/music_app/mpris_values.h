#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// Readers for values an MPRIS2 player sends. Players differ in the D-Bus types they use (an
// int32 where int64 is meant, a string where an object path is meant, nested maps still
// marshalled); each reader accepts the types that carry the meaning and refuses the rest.
// Thread-safe (pure functions).
namespace kelo::music_app::mpris {

// The most UTF-16 code units of a text that a player shows (a title, artists, an album, an
// error's message) that enter the device: enough for any real name, and nothing downstream lays
// out megabytes.
inline constexpr qsizetype shownTextLimit = 500;

// `text`, or when longer than `limit`, its start up to the last grapheme boundary (else code
// point boundary) within `limit` with "…" after it.
QString boundedText(const QString& text, qsizetype limit = shownTextLimit);

std::optional<QString> text(const QVariant& value);
// A string, or a list of strings joined with ", " (xesam:artist), bounded as boundedText()
// bounds it; the joining stops once the limit is passed.
std::optional<QString> joinedText(const QVariant& value);
std::optional<double> number(const QVariant& value);
std::optional<bool> boolean(const QVariant& value);
// An a{sv} map, also when it arrives still marshalled.
std::optional<QVariantMap> map(const QVariant& value);
// An object path, or a string holding one (mpris:trackid).
std::optional<QString> objectPath(const QVariant& value);
// An array of object paths (the TrackList's Tracks).
std::optional<QStringList> objectPaths(const QVariant& value);

} // namespace kelo::music_app::mpris
