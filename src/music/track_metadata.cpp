/*
 * Turns entry ids into D-Bus object paths and back, and builds the map that describes one entry to
 * MPRIS clients. The map carries the same path that trackIdFromPath() reads, so an id of up to
 * nineteen digits sent out there can be recovered when the path comes back. Facts that are not
 * known are left out, except the title, which falls back to the file name.
 */
#include "music/track_metadata.h"

#include "platform/files/byte_path.h"

#include <QFileInfo>
#include <QUrl>

namespace kelo {

namespace {
const QString kTrackPrefix = QStringLiteral("/org/kelo/track/");
}

QDBusObjectPath trackObjectPath(quint64 id) {
    return QDBusObjectPath(kTrackPrefix + QString::number(id));
}

quint64 trackIdFromPath(const QString& path) {
    if (!path.startsWith(kTrackPrefix)) return 0;
    const QStringView digits = QStringView(path).mid(kTrackPrefix.size());
    // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so the sum in the
    // loop cannot wrap round to another id.
    if (digits.isEmpty() || digits.size() > 19) return 0;
    quint64 id = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return 0;
        id = id * 10 + quint64(c.unicode() - u'0');
    }
    return id;
}

QDBusObjectPath noTrackPath() {
    return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

QVariantMap mprisMetadata(quint64 id, const QString& path, const TrackFacts& facts) {
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackObjectPath(id)));
    if (facts.lengthUs > 0)
        map.insert(QStringLiteral("mpris:length"), QVariant::fromValue<qlonglong>(facts.lengthUs));
    map.insert(QStringLiteral("xesam:url"), BytePath::fileUri(path));
    // Without a title, "01.Intro.flac" shows as "01.Intro". D-Bus strings must be valid UTF-8, so
    // forDisplay() replaces the escaped bytes of the name.
    map.insert(QStringLiteral("xesam:title"),
               facts.title.isEmpty() ? BytePath::forDisplay(QFileInfo(path).completeBaseName())
                                     : facts.title);
    if (!facts.artists.isEmpty()) map.insert(QStringLiteral("xesam:artist"), facts.artists);
    if (!facts.album.isEmpty()) map.insert(QStringLiteral("xesam:album"), facts.album);
    if (!facts.albumArtists.isEmpty())
        map.insert(QStringLiteral("xesam:albumArtist"), facts.albumArtists);
    if (facts.trackNumber > 0) map.insert(QStringLiteral("xesam:trackNumber"), facts.trackNumber);
    if (facts.discNumber > 0) map.insert(QStringLiteral("xesam:discNumber"), facts.discNumber);
    if (!facts.genres.isEmpty()) map.insert(QStringLiteral("xesam:genre"), facts.genres);
    if (!facts.artUrl.isEmpty()) map.insert(QStringLiteral("mpris:artUrl"), facts.artUrl);
    return map;
}

} // namespace kelo
