#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace kelo {

// org.freedesktop.DBus.Properties on /org/mpris/MediaPlayer2, answered here instead of by QtDBus,
// which converts what Set brings to the property's type ("no" becomes true, "0.5" becomes 0.5).
// Set takes a value only in its property's D-Bus type and domain; anything else is refused with an
// error and changes nothing. Get and GetAll read the adaptors' Qt properties, as QtDBus does.
// Errors are replied through the QDBusContext of the parent. UI thread only.
class MprisProperties : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // QtDBus describes this interface in every object's introspection already.
    Q_CLASSINFO("D-Bus Introspection", "")
public:
    // A property that callers may set: its D-Bus type, and what a value of that type does.
    // `write` answers false, having changed nothing, for a value outside the property's domain.
    struct Writable {
        QString signature;
        std::function<bool(const QVariant&)> write;
    };
    // One interface of the object: its adaptor's Qt properties are the interface's properties.
    struct Interface {
        QString name;
        const QObject* adaptor = nullptr;
        QHash<QString, Writable> writable;
    };

    MprisProperties(QObject* parent, std::vector<Interface> interfaces);

    // The D-Bus signature of a value as it arrived inside a variant.
    static QString signatureOf(const QVariant& value);

public slots:
    QDBusVariant Get(const QString& interfaceName, const QString& propertyName);
    QVariantMap GetAll(const QString& interfaceName);
    void Set(const QString& interfaceName, const QString& propertyName, const QDBusVariant& value);

private:
    const Interface* find(const QString& name) const;
    // The interface holding the property: the named one, or any when the name is empty. Sends the
    // error and answers null when there is none.
    const Interface* owner(const QString& interfaceName, const QString& propertyName);
    void refuse(const QString& error, const QString& message);

    std::vector<Interface> interfaces_;
};

} // namespace kelo
