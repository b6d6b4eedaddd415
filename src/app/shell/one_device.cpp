/*
 * Settles which process shows the device by asking the D-Bus daemon for a well-known name. The
 * claim exports the object first and then requests the name. The owner keeps its object and
 * receives later activations through the adaptor, which passes them to the device's callback; a
 * process that finds the name taken withdraws its object and calls Activate on the owner instead.
 * Both blocking calls carry a five-second timeout, so a silent daemon or owner delays the start
 * without blocking it for good.
 */
#include "app/shell/one_device.h"

#include "platform/music_app/session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace kelo {
namespace {

constexpr int callTimeoutMs = 5000;
constexpr auto busLimit = std::chrono::seconds(5);
const QString applicationInterface = QStringLiteral("org.freedesktop.Application");

// What the desktop gave this process to bring a window forward with, for the running one.
QVariantMap platformData() {
    QVariantMap data;
    for (const auto& [key, variable] : {std::pair{"activation-token", "XDG_ACTIVATION_TOKEN"},
                                        std::pair{"desktop-startup-id", "DESKTOP_STARTUP_ID"}}) {
        // An unset variable and an empty one look alike here, and neither makes an entry, so the
        // receiver gets only keys that have a value.
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) data.insert(QString::fromLatin1(key), value);
    }
    return data;
}

} // namespace

OneDevice::OneDevice(QObject* parent) : QObject(parent) {}

OneDevice::~OneDevice() {
    if (registered_) QDBusConnection::sessionBus().unregisterObject(objectPath());
}

QString OneDevice::busName() {
    return QStringLiteral("org.example.KeloHD");
}

QString OneDevice::objectPath() {
    return QStringLiteral("/org/example/KeloHD");
}

OneDevice::Claim OneDevice::claim() {
    const std::optional<QDBusConnection> connected = music_app::SessionBus::connection(busLimit);
    if (!connected || !connected->isConnected()) return Claim::alone;
    QDBusConnection bus = *connected;
    // The object is there before the name, so a second kelo never finds the name without it.
    new ApplicationAdaptor(*this);
    // With its default options registerObject exports the adaptors that are children of the
    // object, which is how the interface gets onto the bus.
    registered_ = bus.registerObject(objectPath(), this);
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // Without this flag the daemon would queue the process for a taken name and make it the owner
    // later, once the first one quits.
    constexpr uint doNotQueue = 4;
    constexpr uint primaryOwner = 1;
    constexpr uint alreadyOwner = 4;
    request << busName() << doNotQueue;
    const QDBusMessage reply = bus.call(request, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const uint answer = reply.arguments().constFirst().toUInt();
        // Another answer, such as 3 for a name that already has an owner, falls through to the
        // hand-over below.
        if (answer == primaryOwner || answer == alreadyOwner) return Claim::first;
    } else {
        // The daemon did not give the name either way: show the device rather than nothing.
        return Claim::alone;
    }
    // This process will not be the device, so its object goes; the cleared flag keeps the
    // destructor from unregistering it a second time.
    if (registered_) bus.unregisterObject(objectPath());
    registered_ = false;

    QDBusMessage activation = QDBusMessage::createMethodCall(
        busName(), objectPath(), applicationInterface, QStringLiteral("Activate"));
    activation << platformData();
    const QDBusMessage answered = bus.call(activation, QDBus::Block, callTimeoutMs);
    if (answered.type() == QDBusMessage::ReplyMessage) return Claim::handedOver;
    error_ = answered.errorMessage().isEmpty() ? answered.errorName() : answered.errorMessage();
    return Claim::noAnswer;
}

void OneDevice::activate(const QVariantMap& platformData) {
    // A Wayland compositor lets a window come forward with the token it gave the new process.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    // The token is in the environment before the callback runs, so that code raising the window
    // can find it there.
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    if (activate_) activate_();
}

void OneDevice::refuse(const QString& what) {
    // An error reply needs a D-Bus call to answer; called directly, this does nothing.
    if (calledFromDBus())
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                       QStringLiteral("Kelo HD %1").arg(what));
}

ApplicationAdaptor::ApplicationAdaptor(OneDevice& device)
    : QDBusAbstractAdaptor(&device), device_(device) {}

void ApplicationAdaptor::Activate(const QVariantMap& platform_data) {
    device_.activate(platform_data);
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    device_.refuse(QStringLiteral("opens no files"));
}

void ApplicationAdaptor::ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {
    device_.refuse(QStringLiteral("has no actions"));
}

} // namespace kelo
