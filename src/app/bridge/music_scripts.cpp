/*
 * Builds the script texts for the player, without running them. Commands come as bodies that
 * tellSource() wraps in a tell block, while the state, artwork and probe queries are complete
 * scripts already. A play request is turned into its body by a visitor with one overload for each
 * kind of request. Ids and names from outside enter a script only through quote(), and numbers are
 * clamped or rounded to integers first.
 */
#include "app/bridge/music_scripts.h"

#include "core/format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kelo::music_scripts {

namespace {

QString joinLines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    return out.join(QLatin1Char('\n'));
}

// The outer parentheses let the reference stand as one operand after a verb such as play.
QString firstLibraryTrack(const QString& id) {
    return QStringLiteral("(first track of library playlist 1 whose persistent ID is %1)")
        .arg(quote(id));
}

// The visitor must cover every alternative of PlayRequest's variant; a new kind without an
// overload here does not compile.
struct BodyOf {
    QString operator()(const PlayRequest::LibraryTrack& r) const {
        return QStringLiteral("play ") + firstLibraryTrack(r.id);
    }
    QString operator()(const PlayRequest::Playlist& r) const {
        const QString playlist =
            QStringLiteral("(first user playlist whose persistent ID is %1)").arg(quote(r.id));
        // Only an index above 1 names a track: 3 gives "play track 3 of" the playlist, while 1,
        // zero or a negative index plays the playlist itself.
        if (r.index > 1)
            return QStringLiteral("play track %1 of %2").arg(QString::number(r.index), playlist);
        return QStringLiteral("play ") + playlist;
    }
    QString operator()(const PlayRequest::Queue& r) const {
        QStringList quoted;
        // The rotation puts the chosen song first, so the script can play the queue playlist from
        // its start.
        for (const QString& id : queueOrder(r.ids, r.start, queueLimit))
            quoted << quote(id);
        const QString list = quoted.join(QStringLiteral(", "));
        const QString name = quote(QString::fromUtf8(queuePlaylistName));
        // The queue playlist is made once, then emptied and refilled. Each duplicate has its own
        // try, so an id the library lacks is skipped and the rest still arrive. The loop variable
        // is a reference to a list item, hence "as text" before the comparison. Shuffle is
        // switched off before play so that the queue starts with its first track, and switched on
        // again afterwards if it was on. Each arg() works on its own line, so a "%1" inside an id
        // is not replaced.
        return QStringList{
            QStringLiteral("if not (exists user playlist %1) then make new user playlist with "
                           "properties {name:%1}")
                .arg(name),
            QStringLiteral("set queuePlaylist to user playlist %1").arg(name),
            QStringLiteral("delete every track of queuePlaylist"),
            QStringLiteral("repeat with queuedID in {%1}").arg(list),
            QStringLiteral(" try"),
            QStringLiteral("  duplicate (first track of library playlist 1 whose persistent ID "
                           "is (queuedID as text)) to queuePlaylist"),
            QStringLiteral(" end try"),
            QStringLiteral("end repeat"),
            QStringLiteral("set wasShuffling to shuffle enabled"),
            QStringLiteral("set shuffle enabled to false"),
            QStringLiteral("play queuePlaylist"),
            QStringLiteral("if wasShuffling then set shuffle enabled to true"),
        }
            .join(QLatin1Char('\n'));
    }
    // Shuffle has to be on before play, so that the first track is drawn at random too.
    QString operator()(const PlayRequest::ShuffleAll&) const {
        return QStringLiteral("set shuffle enabled to true\nplay library playlist 1");
    }
};

} // namespace

QString quote(const QString& text) {
    return QString::fromStdString(Format::appleScriptQuote(text.toStdString()));
}

QString tellSource(const QString& body) {
    return QStringLiteral("tell application \"Music\"\n") + body + QStringLiteral("\nend tell");
}

QString stateQuery() {
    static const QString text = joinLines({
        R"(tell application "Music")",
        R"( set stateText to player state as text)",
        R"( set volumeValue to sound volume)",
        R"( set shuffleText to shuffle enabled as text)",
        R"( set repeatText to song repeat as text)",
        R"( set positionCs to 0)",
        R"( try)",
        R"(  set positionCs to round ((player position) * 100))",
        R"( end try)",
        R"( if stateText is "stopped" then return {stateText, positionCs, volumeValue, shuffleText, repeatText, "", "", "", 0, "", 0, 0, 0})",
        R"( try)",
        R"(  set currentItem to current track)",
        R"(  set itemName to name of currentItem)",
        R"(  set itemArtist to artist of currentItem)",
        R"(  set itemAlbum to album of currentItem)",
        R"(  set itemDurationCs to 0)",
        R"(  try)",
        R"(   set itemDurationCs to round ((duration of currentItem) * 100))",
        R"(  end try)",
        R"(  set itemID to persistent ID of currentItem)",
        R"(  set itemRating to 0)",
        R"(  try)",
        R"(   set itemRating to rating of currentItem)",
        R"(  end try)",
        R"(  set itemIndex to 0)",
        R"(  set itemCount to 0)",
        R"(  try)",
        R"(   set itemIndex to index of currentItem)",
        R"(   set itemCount to count of tracks of current playlist)",
        R"(  end try)",
        R"(  return {stateText, positionCs, volumeValue, shuffleText, repeatText, itemName, itemArtist, itemAlbum, itemDurationCs, itemID, itemRating, itemIndex, itemCount})",
        R"( on error)",
        R"(  return {stateText, positionCs, volumeValue, shuffleText, repeatText, "", "", "", 0, "", 0, 0, 0})",
        R"( end try)",
        R"(end tell)",
    });
    return text;
}

QString artworkQuery() {
    return QStringLiteral(
        "tell application \"Music\" to get raw data of artwork 1 of current track");
}

QString probe() {
    return QStringLiteral("tell application \"Music\" to get player state");
}

// Whole milliseconds keep exponents and long fractions out of the script: 12.3456 becomes "(12346
// / 1000)", and the division is left to the player's side.
QString setPositionBody(double seconds) {
    const long long milliseconds = std::llround(seconds * 1000);
    return QStringLiteral("set player position to (%1 / 1000)").arg(milliseconds);
}

// A level of 130 is sent as 100 and -5 as 0.
QString setVolumeBody(qint64 level) {
    return QStringLiteral("set sound volume to %1").arg(std::clamp<qint64>(level, 0, 100));
}

QString setShuffleBody(bool on) {
    return on ? QStringLiteral("set shuffle enabled to true")
              : QStringLiteral("set shuffle enabled to false");
}

QString playBody(const PlayRequest& request) {
    return std::visit(BodyOf{}, request.kind);
}

QList<QString> queueOrder(const QList<QString>& ids, qint64 start, qint64 limit) {
    // The empty list must leave here: below, the clamp would get an upper bound of -1 and the
    // remainder would divide by zero.
    if (ids.isEmpty() || limit <= 0) return {};
    const qint64 count = ids.size();
    const qint64 s = std::clamp<qint64>(start, 0, count - 1);
    // No more than the list's length is taken, so wrapping round never repeats a position.
    const qint64 kept = std::min(limit, count);
    QList<QString> out;
    out.reserve(kept);
    // With ids a, b, c, d, start 2 and limit 3, the positions are 2, 3 and 0, which gives c, d, a.
    for (qint64 i = 0; i < kept; ++i)
        out.append(ids.at((s + i) % count));
    return out;
}

} // namespace kelo::music_scripts
