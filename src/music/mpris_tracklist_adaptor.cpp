/*
 * Joins PlayerService to the D-Bus track list: queries and GoTo are forwarded to the service, and
 * its signals are relayed to the bus.
 */
#include "music/mpris_tracklist_adaptor.h"

#include "music/player_service.h"

#include <QDBusMetaType>

namespace kelo {

MprisTrackListAdaptor::MprisTrackListAdaptor(QObject* parent, PlayerService& service)
    : QDBusAbstractAdaptor(parent), service_(service) {
    // QtDBus cannot marshal this list type, the "aa{sv}" that GetTracksMetadata returns, until it
    // is registered. Repeating the registration does no harm.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // Signal to signal: emitting the adaptor's own signal is what makes QtDBus send it out.
    connect(&service_, &PlayerService::trackListReplaced, this,
            &MprisTrackListAdaptor::TrackListReplaced);
    connect(&service_, &PlayerService::trackMetadataChanged, this,
            &MprisTrackListAdaptor::TrackMetadataChanged);
}

QList<QDBusObjectPath> MprisTrackListAdaptor::tracks() const {
    return service_.tracks();
}

QList<QVariantMap>
MprisTrackListAdaptor::GetTracksMetadata(const QList<QDBusObjectPath>& TrackIds) {
    return service_.tracksMetadata(TrackIds);
}

void MprisTrackListAdaptor::AddTrack(const QString&, const QDBusObjectPath&, bool) {}
void MprisTrackListAdaptor::RemoveTrack(const QDBusObjectPath&) {}
void MprisTrackListAdaptor::GoTo(const QDBusObjectPath& TrackId) {
    service_.goTo(TrackId);
}

} // namespace kelo
