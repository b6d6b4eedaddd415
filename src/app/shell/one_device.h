#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace kelo {

// One device per session. The first interactive kelo owns the well-known name busName() on the
// session bus and answers org.freedesktop.Application on objectPath(); a later one asks it to
// Activate instead of opening a second device. Calls carry timeouts. UI thread only.
class OneDevice : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    enum class Claim {
        first,      // this process shows the device
        handedOver, // the running device was asked to come forward: end with status 0
        noAnswer,   // the running device owns the name but did not answer: see error()
        alone,      // no session bus: this process shows the device, and no other can find it
    };

    explicit OneDevice(QObject* parent = nullptr);
    ~OneDevice() override;

    static QString busName();    // org.example.KeloHD, the application's id
    static QString objectPath(); // /org/example/KeloHD

    // Owns the name, or hands over to its owner with this process's activation token.
    Claim claim();
    QString error() const { return error_; }

    // What an activation does once the device exists; none before.
    void onActivate(std::function<void()> activate) { activate_ = std::move(activate); }

    // org.freedesktop.Application, called by the adaptor.
    void activate(const QVariantMap& platformData);
    void refuse(const QString& what);

private:
    std::function<void()> activate_;
    QString error_;
    bool registered_ = false;
};

// org.freedesktop.Application on the device's object: Activate brings the device forward; the
// device opens no files and has no actions, so Open and ActivateAction are refused.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.freedesktop.Application\">\n"
                "    <method name=\"Activate\">\n"
                "      <arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"Open\">\n"
                "      <arg type=\"as\" name=\"uris\" direction=\"in\"/>\n"
                "      <arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"ActivateAction\">\n"
                "      <arg type=\"s\" name=\"action_name\" direction=\"in\"/>\n"
                "      <arg type=\"av\" name=\"parameter\" direction=\"in\"/>\n"
                "      <arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>\n"
                "    </method>\n"
                "  </interface>\n")

public:
    explicit ApplicationAdaptor(OneDevice& device);

public slots:
    void Activate(const QVariantMap& platform_data);
    void Open(const QStringList& uris, const QVariantMap& platform_data);
    void ActivateAction(const QString& action_name, const QVariantList& parameter,
                        const QVariantMap& platform_data);

private:
    OneDevice& device_;
};

} // namespace kelo
