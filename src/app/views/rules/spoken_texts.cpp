/*
 * Composes the phrases a screen reader speaks from song, album, page and playback data. Phrases
 * with several parts are translated as whole patterns with numbered markers, so a translation can
 * reorder the parts. The track phrase reuses the album wording, and can in turn be handed to the
 * clock announcement as its last part.
 */
#include "app/views/rules/spoken_texts.h"

#include "app/views/rules/system_pages.h"
#include "core/format.h"

#include <QCoreApplication>

namespace kelo::SpokenTexts {

QString songRow(QStringView title, QStringView artist, double seconds) {
    // One arg() call fills the three markers in a single pass, so a title that itself contains
    // "%2" is spoken as it is.
    return QCoreApplication::translate("kelo::SpokenTexts", "%1, %2, %3")
        .arg(title, artist, QString::fromStdString(Format::clock(seconds)));
}

QString albumTile(QStringView album, QStringView artist) {
    return QCoreApplication::translate("kelo::SpokenTexts", "%1 by %2").arg(album, artist);
}

QString track(bool hasTrack, bool playing, QStringView title, QStringView artist) {
    if (!hasTrack) return {};
    // A player may name no artist (a file without tags): the title stands alone.
    const QString what = artist.isEmpty() ? title.toString() : albumTile(title, artist);
    return playing ? QCoreApplication::translate("kelo::SpokenTexts", "now playing: %1").arg(what)
                   : QCoreApplication::translate("kelo::SpokenTexts", "paused: %1").arg(what);
}

QString clockAnnouncement(QStringView time, QStringView date, QStringView track) {
    QString text = QCoreApplication::translate("kelo::SpokenTexts", "%1, %2.").arg(time, date);
    // The track text is appended outside the pattern: "9:41", "Monday" and "paused: A by B" give
    // "9:41, Monday. paused: A by B"; an empty one leaves no trailing space.
    if (!track.isEmpty()) {
        text += u' ';
        text += track;
    }
    return text;
}

QString playPause(bool playing) {
    return playing ? QCoreApplication::translate("kelo::SpokenTexts", "pause")
                   : QCoreApplication::translate("kelo::SpokenTexts", "play");
}

QString pageName(const Screen& screen, const QString& title) {
    using Kind = Screen::Kind;
    switch (screen.kind()) {
    case Kind::home:
        return QCoreApplication::translate("kelo::SpokenTexts", "home");
    case Kind::nowPlaying:
        return QCoreApplication::translate("kelo::SpokenTexts", "now playing");
    case Kind::music:
        return SystemPages::displayName(QStringLiteral("music"));
    case Kind::more:
        return SystemPages::displayName(QStringLiteral("more"));
    case Kind::settings:
        return SystemPages::displayName(QStringLiteral("settings"));
    case Kind::about:
        return SystemPages::displayName(QStringLiteral("about"));
    case Kind::clock:
        return SystemPages::displayName(QStringLiteral("clock"));
    // An empty page carries its English name as its text, which displayName() uses as the lookup
    // key.
    case Kind::empty:
        return SystemPages::displayName(screen.text());
    case Kind::playlist:
    case Kind::artist:
    case Kind::album:
    case Kind::genre:
        return title;
    }
    return title;
}

} // namespace kelo::SpokenTexts
