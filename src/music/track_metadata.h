#pragma once

#include <QDBusObjectPath>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kelo {

// What the player shows of one file; empty texts and zeros are "not known".
struct TrackFacts {
    QString title;
    QStringList artists;
    QString album;
    QStringList albumArtists;
    QStringList genres;
    int trackNumber = 0;
    int discNumber = 0;
    qint64 lengthUs = 0;
    QString artUrl;
};

// The object path that names a track-list entry on the bus.
QDBusObjectPath trackObjectPath(quint64 id);
// The entry id of a path made by trackObjectPath(), or 0 for any other path.
quint64 trackIdFromPath(const QString& path);
QDBusObjectPath noTrackPath();

// The MPRIS2 metadata map of one entry, every value with its exact D-Bus type.
QVariantMap mprisMetadata(quint64 id, const QString& path, const TrackFacts& facts);

} // namespace kelo
