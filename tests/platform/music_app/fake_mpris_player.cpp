/*
 * Plays the part of a media player on the session bus: it answers property reads from maps the
 * test fills, stores property writes in them, and records the commands it gets. After start has
 * claimed the object path and the bus name, messages enter handleMessage, which applies the mode
 * and the held first read before it passes them to answer. The mutex is locked once in
 * handleMessage and stays locked through answer, which therefore must not lock it again.
 */
#include "fake_mpris_player.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>

namespace {

// QVariant::toString gives an empty text for an object path or a D-Bus variant, so both are
// unwrapped first, the variant recursively. A double 1.0 comes out as "1" and 0.37 as "0.37".
QString describe(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    if (v.metaType() == QMetaType::fromType<QDBusVariant>())
        return describe(v.value<QDBusVariant>().variant());
    return v.toString();
}

} // namespace

// The parameter is moved into name_, so connectionName_ is built from the member, which is
// declared earlier. A connection name of its own keeps the fake a separate bus peer from code that
// uses the shared session connection.
FakeMprisPlayer::FakeMprisPlayer(QString name)
    : name_(std::move(name)), connectionName_(QStringLiteral("fake-") + name_),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)) {}

// After vanish the name is already released; asking again only returns false.
FakeMprisPlayer::~FakeMprisPlayer() {
    bus_.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
    bus_.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.") + name_);
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool FakeMprisPlayer::start() {
    // The object comes first, so a client that sees the bus name also finds the object behind it.
    // If that registration fails, the name is not claimed.
    return bus_.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), this) &&
           bus_.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name_);
}

void FakeMprisPlayer::vanish() {
    bus_.unregisterService(QStringLiteral("org.mpris.MediaPlayer2.") + name_);
}

QStringList FakeMprisPlayer::takeCalls() {
    // Copying and clearing under one lock means that no call recorded in between can be lost. The
    // list of reads is left alone.
    QMutexLocker lock(&mutex);
    QStringList out = calls;
    calls.clear();
    return out;
}

QString FakeMprisPlayer::introspect(const QString&) const {
    return {};
}

bool FakeMprisPlayer::handleMessage(const QDBusMessage& message,
                                    const QDBusConnection& connection) {
    QMutexLocker lock(&mutex);
    // Returning true tells Qt that the message was handled, so Qt sends no error reply itself and
    // the caller waits until its own timeout. Nothing is recorded in this mode.
    if (mode == Mode::Hang) return true; // never answers
    if (mode == Mode::Refuse) {
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("refused")));
        return true;
    }
    const bool read = message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
                      message.member() != QLatin1String("Set");
    if (read && holdFirstRead) {
        // Parks a read only while none has been recorded yet. With GetAll parked, an arriving Get
        // for Tracks is noted as "Get Tracks", then GetAll is answered before it, so reads keeps
        // the order of arrival. From then on reads is not empty and nothing is parked again.
        if (!held_ && reads.isEmpty()) {
            held_ = message;
            return true;
        }
        if (held_) {
            const QList<QVariant> args = message.arguments();
            readsWhileHeld.append(message.member() + u' ' + args.value(args.size() - 1).toString());
            // The message is copied out first, because reset destroys the one inside held_.
            const QDBusMessage first = *held_;
            held_.reset();
            answer(first, connection);
        }
    }
    return answer(message, connection);
}

bool FakeMprisPlayer::answer(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString iface = message.interface();
    const QVariantList args = message.arguments();
    auto reply = [&](const QVariantList& out) {
        connection.send(message.createReply(out));
        return true;
    };
    auto error = [&](const char* name) {
        connection.send(message.createErrorReply(QString::fromLatin1(name), QStringLiteral("no")));
        return true;
    };
    auto propertiesOf = [&](const QString& interface) -> QVariantMap* {
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player")) return &player;
        if (interface == QLatin1String("org.mpris.MediaPlayer2.TrackList") && !trackList.isEmpty())
            return &trackList;
        return nullptr;
    };
    if (iface == QLatin1String("org.freedesktop.DBus.Properties")) {
        QStringList entry{message.member()};
        // Only the interface and property name are kept, with the common prefix cut: Get on
        // org.mpris.MediaPlayer2.TrackList for Tracks becomes "Get TrackList Tracks". The read is
        // recorded even when the reply is an error.
        for (const QVariant& a : args.mid(0, 2))
            entry.append(a.toString().remove(QStringLiteral("org.mpris.MediaPlayer2.")));
        if (message.member() != QLatin1String("Set")) reads.append(entry.join(QLatin1Char(' ')));
        QVariantMap* props = args.isEmpty() ? nullptr : propertiesOf(args.at(0).toString());
        if (!props) return error("org.freedesktop.DBus.Error.UnknownInterface");
        if (message.member() == QLatin1String("GetAll")) {
            return reply({*props});
        }
        if (message.member() == QLatin1String("Get") && args.size() == 2) {
            const QString name = args.at(1).toString();
            if (!props->contains(name)) return error("org.freedesktop.DBus.Error.UnknownProperty");
            return reply({QVariant::fromValue(QDBusVariant(props->value(name)))});
        }
        if (message.member() == QLatin1String("Set") && args.size() == 3) {
            // The value arrives wrapped in a D-Bus variant. It is stored unwrapped, since Get
            // wraps it again, and a later read returns what was set.
            const QVariant value = args.at(2).value<QDBusVariant>().variant();
            props->insert(args.at(1).toString(), value);
            calls.append(QStringLiteral("Set %1 %2").arg(args.at(1).toString(), describe(value)));
            return reply({});
        }
        return error("org.freedesktop.DBus.Error.UnknownMethod");
    }
    if (iface == QLatin1String("org.mpris.MediaPlayer2.Player")) {
        // Any member name is accepted and only recorded: PlayPause, for one, leaves PlaybackStatus
        // as the test set it.
        QStringList parts{message.member()};
        for (const QVariant& a : args)
            parts.append(describe(a));
        calls.append(parts.join(QLatin1Char(' ')));
        return reply({});
    }
    return error("org.freedesktop.DBus.Error.UnknownMethod");
}
