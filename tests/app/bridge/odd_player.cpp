/*
 * Serves one D-Bus object by hand, without an adaptor or introspection data. The constructor opens
 * a bus connection named after the player and claims the object path and the service name on it.
 * Each message then goes through handleMessage, which shows it to the test, refuses it if a
 * refusal was given, and otherwise answers from the property table. The destructor undoes the
 * registration and closes the connection.
 */
#include "odd_player.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace kelo::testing {

namespace {

const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Qt hands back an existing connection when the name is already in use, so the player's name keeps
// each player's connection apart.
QString connectionName(const QString& player) {
    return QStringLiteral("odd-player-") + player;
}

} // namespace

OddPlayer::OddPlayer(const QString& name, QVariantMap playerProperties,
                     std::optional<QString> refusal)
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName(name))),
      service_(QStringLiteral("org.mpris.MediaPlayer2.") + name),
      properties_(std::move(playerProperties)), refusal_(std::move(refusal)) {
    // The object comes before the service name, so a client that sees the name appear finds the
    // object already there. A failed step skips the rest and leaves registered_ false.
    registered_ =
        connection_.isConnected() &&
        connection_.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), this) &&
        connection_.registerService(service_);
}

OddPlayer::~OddPlayer() {
    connection_.unregisterService(service_);
    connection_.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
    QDBusConnection::disconnectFromBus(connection_.name());
}

QString OddPlayer::introspect(const QString&) const {
    return {};
}

bool OddPlayer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (received) received(message);
    if (refusal_) {
        connection.send(message.createErrorReply(*refusal_, QStringLiteral("refused")));
        return true;
    }
    const QList<QVariant> args = message.arguments();
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
        const QString interface = args.value(0).toString();
        if (message.member() == QLatin1String("Get") && interface == playerInterface &&
            properties_.contains(args.value(1).toString())) {
            const QVariant value = properties_.value(args.value(1).toString());
            // The reply to Get has the D-Bus type variant, hence the QDBusVariant around the
            // value; GetAll sends the map as it is.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (message.member() == QLatin1String("GetAll") && interface == playerInterface) {
            connection.send(message.createReply(QVariant::fromValue(properties_)));
            return true;
        }
        // Set is acknowledged but leaves the table as it was.
        if (message.member() == QLatin1String("Set")) {
            connection.send(message.createReply());
            return true;
        }
        connection.send(
            message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                     QStringLiteral("no such property")));
        return true;
    }
    if (message.interface() == playerInterface) {
        connection.send(message.createReply());
        return true;
    }
    connection.send(
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                 QStringLiteral("no such interface")));
    return true;
}

} // namespace kelo::testing
