/*
 * Sends D-Bus method calls to one player's object and turns each answer into a value or a script
 * failure. Requests go out through send(), which yields a Pending holding either the call on its
 * way or a failure known at once; answers come in through receive(), which blocks until the call
 * has finished. The plain readers do both steps back to back, while a caller that sends several
 * requests before taking the first answer waits for them side by side. Error replies are mapped to
 * script failures in failureOf().
 */
#include "platform/music_app/mpris_client.h"

#include "platform/music_app/mpris_values.h"
#include "platform/music_app/session_bus.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace kelo::music_app {

using script::Failure;
using script::Outcome;
namespace errors = script::errors;

namespace {
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

MprisClient::MprisClient(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeoutMs_(int(timeout.count())) {}

Failure MprisClient::failureOf(const QDBusError& error, const QString& what) {
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
        return Failure{errors::applicationNotRunning, QStringLiteral("Music isn’t running.")};
    case QDBusError::AccessDenied:
        return Failure{errors::accessRefused,
                       QStringLiteral("The session bus refused the call to the player: %1")
                           .arg(error.message())};
    case QDBusError::NoReply:
        // The bus answers for a player that quit while the call was pending.
        if (error.message().contains(QLatin1String("disconnected"), Qt::CaseInsensitive))
            return Failure{errors::applicationNotRunning, QStringLiteral("Music isn’t running.")};
        return Failure{errors::timedOut, QStringLiteral("The player did not answer in time.")};
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return Failure{errors::timedOut, QStringLiteral("The player did not answer in time.")};
    // The player answered but has no such thing, so the script sees a missing object: with `what`
    // as "get rating" the text is "Can’t get rating." An unknown method is not in this group and
    // ends in the general failure at the bottom.
    case QDBusError::UnknownProperty:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::InvalidArgs:
        return Failure{errors::missingObject, QStringLiteral("Can’t %1.").arg(what)};
    default:
        break;
    }
    // A player that vanished mid-call answers with one of these names.
    const QString name = error.name();
    // QDBusError has no enumerator for this error, so it reaches the default case and can be told
    // apart only by its name.
    if (name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return Failure{errors::applicationNotRunning, QStringLiteral("Music isn’t running.")};
    // The message is the player's own text and may be of any length, so it is bounded before it
    // enters the failure; an empty message is replaced by the error's name.
    return Failure{
        errors::notUnderstood,
        QStringLiteral("Music got an error: %1")
            .arg(mpris::boundedText(error.message().isEmpty() ? name : error.message()))};
}

MprisClient::Pending MprisClient::send(const char* interface, const QString& method,
                                       const QVariantList& arguments, const QString& what) {
    const std::optional<QDBusConnection> connected =
        SessionBus::connection(std::chrono::milliseconds(timeoutMs_));
    // With no connection there is nothing to send. The failure is put into the Pending rather than
    // reported here, so callers have one place to look, the result of receive(). A connection
    // still being made counts as a timeout, not as a player that is not running.
    if (!connected) {
        if (SessionBus::connecting())
            return {Failure{errors::timedOut, QStringLiteral("The player did not answer in time.")},
                    what};
        return {Failure{errors::applicationNotRunning, QStringLiteral("Music isn’t running.")},
                what};
    }
    QDBusConnection bus = *connected;
    if (!bus.isConnected())
        return {Failure{errors::applicationNotRunning, QStringLiteral("Music isn’t running.")},
                what};
    QDBusMessage message = QDBusMessage::createMethodCall(service_, objectPath,
                                                          QString::fromLatin1(interface), method);
    message.setArguments(arguments);
    // Returns without waiting. The timeout runs from here and not from receive(), so calls sent
    // together also expire together.
    return {bus.asyncCall(message, timeoutMs_), what};
}

Outcome<QVariantList> MprisClient::receive(Pending pending) {
    // send() already failed, so there is no call to wait for.
    if (auto* failure = std::get_if<Failure>(&pending.sent)) return *failure;
    QDBusPendingCall& call = std::get<QDBusPendingCall>(pending.sent);
    call.waitForFinished();
    const QDBusMessage reply = call.reply();
    if (reply.type() == QDBusMessage::ReplyMessage) return reply.arguments();
    if (reply.type() == QDBusMessage::ErrorMessage)
        return failureOf(QDBusError(reply), pending.what);
    // Neither a reply nor an error came back, which is treated like a player that stayed silent.
    return Failure{errors::timedOut, QStringLiteral("The player did not answer in time.")};
}

Outcome<QVariantList> MprisClient::invoke(const char* interface, const QString& method,
                                          const QVariantList& arguments, const QString& what) {
    return receive(send(interface, method, arguments, what));
}

Outcome<QVariantMap> MprisClient::allProperties(const char* interface) {
    return allPropertiesOf(sendAllProperties(interface));
}

MprisClient::Pending MprisClient::sendAllProperties(const char* interface) {
    // The temporary from toLatin1() lives until the end of this statement, which is long enough
    // because send() copies the characters into a QString. Keeping the pointer any longer would
    // leave it dangling.
    return send(propertiesInterface.toLatin1().constData(), QStringLiteral("GetAll"),
                {QString::fromLatin1(interface)}, QStringLiteral("get the player’s properties"));
}

Outcome<QVariantMap> MprisClient::allPropertiesOf(Pending pending) {
    const Outcome<QVariantList> reply = receive(std::move(pending));
    if (auto* f = std::get_if<Failure>(&reply)) return *f;
    const QVariantList& args = std::get<QVariantList>(reply);
    // A reply without arguments is read as a player with no properties, whereas propertyOf()
    // reports a missing object in the same case.
    if (args.isEmpty()) return QVariantMap();
    if (auto m = mpris::map(args.first())) return *m;
    return Failure{errors::notUnderstood, QStringLiteral("Music sent properties of a wrong type.")};
}

Outcome<QVariant> MprisClient::property(const char* interface, const QString& name) {
    return propertyOf(sendProperty(interface, name), name);
}

MprisClient::Pending MprisClient::sendProperty(const char* interface, const QString& name) {
    return send(propertiesInterface.toLatin1().constData(), QStringLiteral("Get"),
                {QString::fromLatin1(interface), name}, QStringLiteral("get %1").arg(name));
}

// `name` serves only the error text here, so it should be the name that was given to
// sendProperty().
Outcome<QVariant> MprisClient::propertyOf(Pending pending, const QString& name) {
    const Outcome<QVariantList> reply = receive(std::move(pending));
    if (auto* f = std::get_if<Failure>(&reply)) return *f;
    const QVariantList& args = std::get<QVariantList>(reply);
    if (args.isEmpty())
        return Failure{errors::missingObject, QStringLiteral("Can’t get %1.").arg(name)};
    const QVariant v = args.first();
    // The standard Get method returns its value inside a D-Bus variant. That layer is taken off
    // here, and a player that sends the bare value is accepted too.
    if (v.metaType() == QMetaType::fromType<QDBusVariant>())
        return v.value<QDBusVariant>().variant();
    return v;
}

std::optional<Failure> MprisClient::setProperty(const char* interface, const QString& name,
                                                const QVariant& value) {
    // Set expects a variant as its third argument. Without the QDBusVariant wrapper a double would
    // go out with the signature "ssd" instead of "ssv".
    const Outcome<QVariantList> reply =
        invoke(propertiesInterface.toLatin1().constData(), QStringLiteral("Set"),
               {QString::fromLatin1(interface), name, QVariant::fromValue(QDBusVariant(value))},
               QStringLiteral("set %1").arg(name));
    if (auto* f = std::get_if<Failure>(&reply)) return *f;
    return std::nullopt;
}

// Waits for the player's answer even though its arguments are dropped, so that an error reply
// still reaches the script.
std::optional<Failure> MprisClient::call(const char* interface, const QString& method,
                                         const QVariantList& arguments) {
    const Outcome<QVariantList> reply =
        invoke(interface, method, arguments, QStringLiteral("do %1").arg(method));
    if (auto* f = std::get_if<Failure>(&reply)) return *f;
    return std::nullopt;
}

} // namespace kelo::music_app
