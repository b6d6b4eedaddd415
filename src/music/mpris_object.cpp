/*
 * Assembles the player's D-Bus object. Calls come in through the adaptors and go to the service;
 * changes go the other way, from the service's signals through the batcher to the bus. Nothing can
 * be called until publish() has exported the object, and flush() sends what is still waiting when
 * the event loop has ended.
 */
#include "music/mpris_object.h"

#include "music/mpris_player_adaptor.h"
#include "music/mpris_properties.h"
#include "music/mpris_root_adaptor.h"
#include "music/mpris_tracklist_adaptor.h"
#include "music/player_service.h"
#include "music/properties_batcher.h"

namespace kelo {

namespace {
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kTrackListInterface = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
} // namespace

// QtDBus finds adaptors among the children of the exported object, so they get this as parent.
// Members are initialised in the order of the header, which is why player_ is ready when
// properties_ asks it for writable().
MprisObject::MprisObject(QDBusConnection connection, PlayerService& service,
                         std::function<void()> quit, QObject* parent)
    : QObject(parent), connection_(connection), root_(new MprisRootAdaptor(this, std::move(quit))),
      player_(new MprisPlayerAdaptor(this, service)),
      trackList_(new MprisTrackListAdaptor(this, service)),
      properties_(new MprisProperties(this, {{kRootInterface, root_, {}},
                                             {kPlayerInterface, player_, player_->writable()},
                                             {kTrackListInterface, trackList_, {}}})),
      batcher_(new PropertiesBatcher(connection, QString::fromLatin1(kPath), this)) {
    // With this as the context object, the connection ends when this object is destroyed, so the
    // lambda does not outlive batcher_.
    connect(
        &service, &PlayerService::playerPropertiesChanged, this,
        [this](const QStringList& names) { batcher_->changed(kPlayerInterface, player_, names); });
    // Tracks announces its changes by invalidation, next to TrackListReplaced.
    connect(&service, &PlayerService::trackListReplaced, this,
            [this] { batcher_->invalidated(kTrackListInterface, {QStringLiteral("Tracks")}); });
}

bool MprisObject::publish(QString* error) {
    // ExportAdaptors exports the adaptors only, not slots or properties of this object itself.
    if (connection_.registerObject(QString::fromLatin1(kPath), this,
                                   QDBusConnection::ExportAdaptors))
        return true;
    if (error) *error = connection_.lastError().message();
    return false;
}

void MprisObject::flush() {
    batcher_->flush();
}

} // namespace kelo
