#pragma once

#include "app/bridge/music_types.h"

#include <QList>
#include <QString>

// The AppleScript texts the bridge sends to the Music application, character for character.
// Pure functions, thread-safe.
namespace kelo::music_scripts {

// "tell application \"Music\"\n" + body + "\nend tell"
QString tellSource(const QString& body);

// The 35-line state query, a complete tell block of its own.
QString stateQuery();
QString artworkQuery();
// The trivial query that shows the application answers.
QString probe();

// `seconds` must be finite and within ±9e15 (llround's range): the caller checks.
QString setPositionBody(double seconds);
// Clamped to 0...100.
QString setVolumeBody(qint64 level);
QString setShuffleBody(bool on);
QString playBody(const PlayRequest& request);

// The queue playlist's name.
inline constexpr auto queuePlaylistName = "Kelo Queue";
inline constexpr qint64 queueLimit = 60;

// The ids rotated to begin at `start` (clamped into the list), then cut to `limit` entries.
QList<QString> queueOrder(const QList<QString>& ids, qint64 start, qint64 limit);

// Format::appleScriptQuote of a QString.
QString quote(const QString& text);

} // namespace kelo::music_scripts
