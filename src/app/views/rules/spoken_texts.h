#pragma once

#include "app/controller/screen.h"

#include <QString>
#include <QStringView>

// What a screen reader says for the device's controls whose names are made from data: song rows,
// album tiles, the track that plays and the lock screen. In the user's language, falling back to
// English. Pure functions, thread-safe.
namespace kelo::SpokenTexts {

// "title, artist, 3:25": the row's title, its list artist and its length as the row shows it.
QString songRow(QStringView title, QStringView artist, double seconds);

// "album by artist".
QString albumTile(QStringView album, QStringView artist);

// "now playing: title by artist" or "paused: title by artist" ("now playing: title" without an
// artist); empty without a track.
QString track(bool hasTrack, bool playing, QStringView title, QStringView artist);

// "time, date." followed by the track's text when there is one.
QString clockAnnouncement(QStringView time, QStringView date, QStringView track);

// The play/pause control's name: "pause" while playing, else "play".
QString playPause(bool playing);

// A page's name as a screen reader says it when the page opens: its title (`title`, the
// controller's, for the pages of a playlist, an artist, a genre or an album), "home" for the home
// menu, "now playing" for now playing.
QString pageName(const Screen& screen, const QString& title);

} // namespace kelo::SpokenTexts
