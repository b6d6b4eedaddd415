/*
 * Puts a PlayerService on D-Bus as the MPRIS player interface: property reads and method calls go
 * straight to the service, which holds the player's state, and its seeked signal is passed on as
 * Seeked. Property writes have no setters here; they go through the table that writable() builds
 * for MprisProperties. OpenUri alone answers later, once the service reports back. QtDBus takes
 * the D-Bus names from the methods and their parameters, so renaming Offset or Uri changes the
 * interface that clients see.
 */
#include "music/mpris_player_adaptor.h"

#include "music/player_service.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>

namespace kelo {

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, PlayerService& service)
    : QDBusAbstractAdaptor(parent), service_(service) {
    connect(&service_, &PlayerService::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QHash<QString, MprisProperties::Writable> MprisPlayerAdaptor::writable() const {
    // The writers capture the service, not this adaptor, so they depend only on the service's
    // lifetime. MprisProperties checks the D-Bus type first, so the conversions below do not turn
    // one type into another.
    PlayerService& service = service_;
    return {
        {QStringLiteral("LoopStatus"),
         {QStringLiteral("s"),
          [&service](const QVariant& v) { return service.setLoopStatus(v.toString()); }}},
        {QStringLiteral("Rate"),
         {QStringLiteral("d"),
          [&service](const QVariant& v) { return service.setRate(v.toDouble()); }}},
        {QStringLiteral("Shuffle"),
         {QStringLiteral("b"),
          [&service](const QVariant& v) {
              // setShuffle() reports no result, and both booleans are in the domain, so this write
              // always counts as accepted.
              service.setShuffle(v.toBool());
              return true;
          }}},
        {QStringLiteral("Volume"),
         {QStringLiteral("d"),
          [&service](const QVariant& v) { return service.setVolume(v.toDouble()); }}},
    };
}

QString MprisPlayerAdaptor::playbackStatus() const {
    return service_.playbackStatus();
}
QString MprisPlayerAdaptor::loopStatus() const {
    return service_.loopStatus();
}
bool MprisPlayerAdaptor::shuffle() const {
    return service_.shuffle();
}
QVariantMap MprisPlayerAdaptor::metadata() const {
    return service_.metadata();
}
double MprisPlayerAdaptor::volume() const {
    return service_.volume();
}
qlonglong MprisPlayerAdaptor::position() const {
    return service_.position();
}
bool MprisPlayerAdaptor::canGoNext() const {
    return service_.canGoNext();
}
bool MprisPlayerAdaptor::canGoPrevious() const {
    return service_.canGoPrevious();
}
bool MprisPlayerAdaptor::canPlay() const {
    return service_.canPlay();
}
bool MprisPlayerAdaptor::canPause() const {
    return service_.canPause();
}
bool MprisPlayerAdaptor::canSeek() const {
    return service_.canSeek();
}

void MprisPlayerAdaptor::Next() {
    service_.next();
}
void MprisPlayerAdaptor::Previous() {
    service_.previous();
}
void MprisPlayerAdaptor::Pause() {
    service_.pause();
}
void MprisPlayerAdaptor::PlayPause() {
    service_.playPause();
}
void MprisPlayerAdaptor::Stop() {
    service_.stop();
}
void MprisPlayerAdaptor::Play() {
    service_.play();
}
void MprisPlayerAdaptor::Seek(qlonglong Offset) {
    service_.seek(Offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    service_.setPosition(TrackId, Position);
}

void MprisPlayerAdaptor::OpenUri(const QString& Uri) {
    // QtDBus keeps the details of the current call in the exported object, which is the adaptor's
    // parent, not in the adaptor.
    auto* context = dynamic_cast<QDBusContext*>(parent());
    if (!context || !context->calledFromDBus()) {
        service_.openUri(Uri, nullptr);
        return;
    }
    // Answered once the files are read and checked, which takes the time a playlist takes.
    context->setDelayedReply(true);
    // The message and connection are copied now, because the context describes the call only until
    // this method returns.
    service_.openUri(Uri, [call = context->message(),
                           bus = context->connection()](std::optional<MediaError> error) {
        // A caller that set the no-reply flag gets neither success nor error.
        if (!call.isReplyRequired()) return;
        bus.send(error ? call.createErrorReply(error->name, error->message) : call.createReply());
    });
}

} // namespace kelo
