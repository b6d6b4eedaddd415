/*
 * Presents the player's track list on D-Bus while keeping no copy of it. Calls go in through the
 * slots to PlayerService, and the service's change signals come back out through the adaptor's
 * signals of the same names. QtDBus takes member names from the slots and signals, so their
 * capitalised spelling is part of the bus interface. They must also agree with the handwritten
 * introspection text, in names as well as in argument types.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>

namespace kelo {

// A forward declaration is enough, since only a reference is held here; the .cpp includes the full
// type for its calls and connections.
class PlayerService;

// org.mpris.MediaPlayer2.TrackList on /org/mpris/MediaPlayer2; the list is replaced as a whole
// by OpenUri, so tracks are not edited one by one. UI thread only.
class MprisTrackListAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.TrackList")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.mpris.MediaPlayer2.TrackList\">\n"
                "    <method name=\"GetTracksMetadata\">\n"
                "      <arg name=\"TrackIds\" type=\"ao\" direction=\"in\"/>\n"
                "      <arg name=\"Metadata\" type=\"aa{sv}\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"AddTrack\">\n"
                "      <arg name=\"Uri\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"AfterTrack\" type=\"o\" direction=\"in\"/>\n"
                "      <arg name=\"SetAsCurrent\" type=\"b\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"RemoveTrack\">\n"
                "      <arg name=\"TrackId\" type=\"o\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"GoTo\">\n"
                "      <arg name=\"TrackId\" type=\"o\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <signal name=\"TrackListReplaced\">\n"
                "      <arg name=\"Tracks\" type=\"ao\"/>\n"
                "      <arg name=\"CurrentTrack\" type=\"o\"/>\n"
                "    </signal>\n"
                "    <signal name=\"TrackAdded\">\n"
                "      <arg name=\"Metadata\" type=\"a{sv}\"/>\n"
                "      <arg name=\"AfterTrack\" type=\"o\"/>\n"
                "    </signal>\n"
                "    <signal name=\"TrackRemoved\">\n"
                "      <arg name=\"TrackId\" type=\"o\"/>\n"
                "    </signal>\n"
                "    <signal name=\"TrackMetadataChanged\">\n"
                "      <arg name=\"TrackId\" type=\"o\"/>\n"
                "      <arg name=\"Metadata\" type=\"a{sv}\"/>\n"
                "    </signal>\n"
                "    <property name=\"Tracks\" type=\"ao\" access=\"read\">\n"
                "      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
                "value=\"invalidates\"/>\n"
                "    </property>\n"
                "    <property name=\"CanEditTracks\" type=\"b\" access=\"read\"/>\n"
                "  </interface>\n")
    Q_PROPERTY(QList<QDBusObjectPath> Tracks READ tracks)
    Q_PROPERTY(bool CanEditTracks READ canEditTracks)
public:
    // `service` is borrowed and must outlive the use of this adaptor, whose getters and slots call
    // it without a check.
    MprisTrackListAdaptor(QObject* parent, PlayerService& service);

    // Asks the service on each read. The introspection marks Tracks as "invalidates", meaning a
    // change notice carries the name without the new list, so clients come back here to fetch it.
    QList<QDBusObjectPath> tracks() const;
    // Tells clients not to expect AddTrack and RemoveTrack to work; it has to change along with
    // them.
    bool canEditTracks() const { return false; }

public slots:
    // Takes "ao" and returns "aa{sv}", one map per track described; the constructor registers the
    // return type with QtDBus.
    QList<QVariantMap> GetTracksMetadata(const QList<QDBusObjectPath>& TrackIds);
    // With CanEditTracks false these two have no effect.
    void AddTrack(const QString& Uri, const QDBusObjectPath& AfterTrack, bool SetAsCurrent);
    void RemoveTrack(const QDBusObjectPath& TrackId);
    // The id is passed on unchecked, so what happens with an unknown one is up to the service.
    void GoTo(const QDBusObjectPath& TrackId);

signals:
    // Relayed from PlayerService::trackListReplaced by a direct signal connection, so the
    // parameters of both have to stay compatible.
    void TrackListReplaced(const QList<QDBusObjectPath>& Tracks,
                           const QDBusObjectPath& CurrentTrack);
    void TrackMetadataChanged(const QDBusObjectPath& TrackId, const QVariantMap& Metadata);

private:
    PlayerService& service_;
};

} // namespace kelo
