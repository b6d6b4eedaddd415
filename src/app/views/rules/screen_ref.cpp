/*
 * Translates a navigation destination into the strings QML reads: the name of its kind, and the
 * album's title and artist where it has an album key.
 */
#include "app/views/rules/screen_ref.h"

namespace kelo {

// The names are fixed identifiers, not translated. The switch has no default, and a value outside
// the enum gives a null string.
QString kindName(Screen::Kind kind) {
    switch (kind) {
    case Screen::Kind::home: return QStringLiteral("home");
    case Screen::Kind::music: return QStringLiteral("music");
    case Screen::Kind::playlist: return QStringLiteral("playlist");
    case Screen::Kind::artist: return QStringLiteral("artist");
    case Screen::Kind::album: return QStringLiteral("album");
    case Screen::Kind::genre: return QStringLiteral("genre");
    case Screen::Kind::more: return QStringLiteral("more");
    case Screen::Kind::settings: return QStringLiteral("settings");
    case Screen::Kind::about: return QStringLiteral("about");
    case Screen::Kind::clock: return QStringLiteral("clock");
    case Screen::Kind::nowPlaying: return QStringLiteral("nowPlaying");
    case Screen::Kind::empty: return QStringLiteral("empty");
    }
    return {};
}

QString ScreenRef::kind() const { return kindName(screen_.kind()); }

// Screens without an album key give a null string, so QML can read the property on every kind of
// screen.
QString ScreenRef::albumTitle() const {
    return screen_.albumKey() ? QString::fromStdString(screen_.albumKey()->title()) : QString();
}

QString ScreenRef::albumArtist() const {
    return screen_.albumKey() ? QString::fromStdString(screen_.albumKey()->artist()) : QString();
}

} // namespace kelo
