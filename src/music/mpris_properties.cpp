/*
 * Answers D-Bus property calls for several adaptors from one table of interfaces. Get and Set
 * first resolve the property through owner(), while GetAll picks its interfaces itself; reads then
 * go through Qt's meta-object system. Writes bypass it and reach only the callback stored in the
 * table, once the type has matched exactly. Failures are reported through refuse(), which does not
 * stop the caller, so a return has to follow wherever work remains.
 */
#include "music/mpris_properties.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QMetaProperty>

namespace kelo {

namespace {

// The adaptor's own readable property of that name (not QObject's objectName), or -1.
int propertyIndex(const QObject* adaptor, const QString& name) {
    // The dynamic metaObject() is needed here: the pointer is a plain QObject, whose static
    // meta-object lacks the adaptor's properties.
    const QMetaObject* meta = adaptor->metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // QObject's properties take the lowest indices, and an unknown name gives -1. With objectName
    // at 0 and a count of 1, this one comparison turns away both -1 and 0.
    if (index < QObject::staticMetaObject.propertyCount() || !meta->property(index).isReadable())
        return -1;
    return index;
}

} // namespace

// The adaptor pointers are borrowed and used without a null check, so each must be valid for as
// long as calls can arrive. The table is not changed after construction, which keeps the pointers
// from find() and owner() valid.
MprisProperties::MprisProperties(QObject* parent, std::vector<Interface> interfaces)
    : QDBusAbstractAdaptor(parent), interfaces_(std::move(interfaces)) {}

QString MprisProperties::signatureOf(const QVariant& value) {
    // QtDBus leaves maps and structures undecoded in a QDBusArgument, so their signature must come
    // from the argument itself, such as "a{sv}". A plain double goes the other way and gives "d".
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    const char* signature = QDBusMetaType::typeToSignature(value.metaType());
    // A type without a D-Bus form gives null here; the resulting empty string fails Set's
    // comparison with any non-empty signature.
    return signature ? QString::fromLatin1(signature) : QString();
}

const MprisProperties::Interface* MprisProperties::find(const QString& name) const {
    for (const Interface& interface : interfaces_)
        if (interface.name == name) return &interface;
    return nullptr;
}

const MprisProperties::Interface* MprisProperties::owner(const QString& interfaceName,
                                                         const QString& propertyName) {
    // D-Bus lets a caller leave the interface name empty. The first interface in table order that
    // has the property then answers.
    if (interfaceName.isEmpty()) {
        for (const Interface& interface : interfaces_)
            if (propertyIndex(interface.adaptor, propertyName) >= 0) return &interface;
        refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
               QStringLiteral("Property %1 was not found").arg(propertyName));
        return nullptr;
    }
    const Interface* interface = find(interfaceName);
    if (!interface) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
               QStringLiteral("Interface %1 was not found").arg(interfaceName));
        return nullptr;
    }
    if (propertyIndex(interface->adaptor, propertyName) < 0) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
               QStringLiteral("Property %1.%2 was not found").arg(interfaceName, propertyName));
        return nullptr;
    }
    return interface;
}

QDBusVariant MprisProperties::Get(const QString& interfaceName, const QString& propertyName) {
    const Interface* interface = owner(interfaceName, propertyName);
    if (!interface) return {};
    // No check for -1 is needed, because owner() has already found a readable property of this
    // name.
    const int index = propertyIndex(interface->adaptor, propertyName);
    return QDBusVariant(interface->adaptor->metaObject()->property(index).read(interface->adaptor));
}

QVariantMap MprisProperties::GetAll(const QString& interfaceName) {
    std::vector<const Interface*> chosen;
    if (interfaceName.isEmpty()) {
        for (const Interface& interface : interfaces_)
            chosen.push_back(&interface);
    } else if (const Interface* interface = find(interfaceName)) {
        chosen.push_back(interface);
    } else {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
               QStringLiteral("Interface %1 was not found").arg(interfaceName));
        return {};
    }
    QVariantMap values;
    for (const Interface* interface : chosen) {
        const QMetaObject* meta = interface->adaptor->metaObject();
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // A value that QtDBus cannot marshal would spoil the whole reply, so such properties
            // are left out, as are invalid values below.
            if (!property.isReadable() || !QDBusMetaType::typeToSignature(property.metaType()))
                continue;
            const QVariant value = property.read(interface->adaptor);
            // With an empty interface name the maps are merged, and for equal property names the
            // later interface's value stays.
            if (value.isValid()) values.insert(QString::fromLatin1(property.name()), value);
        }
    }
    return values;
}

void MprisProperties::Set(const QString& interfaceName, const QString& propertyName,
                          const QDBusVariant& value) {
    const Interface* interface = owner(interfaceName, propertyName);
    if (!interface) return;
    const QString name = interface->name + u'.' + propertyName;
    // Whether a property can be set depends on this table alone, not on a WRITE accessor in its
    // Q_PROPERTY.
    const auto writable = interface->writable.constFind(propertyName);
    if (writable == interface->writable.cend()) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
               QStringLiteral("Property %1 is read-only").arg(name));
        return;
    }
    const QString signature = signatureOf(value.variant());
    // The match is exact, without numeric widening: the integer 1 arrives as "i" and is refused
    // where "d" is expected, before `write` runs.
    if (signature != writable->signature) {
        refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
               QStringLiteral("Property %1 takes a value of type '%2', not '%3'")
                   .arg(name, writable->signature, signature));
        return;
    }
    // `write` must hold a callable, since calling an empty std::function throws.
    if (!writable->write(value.variant()))
        refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
               QStringLiteral("Property %1 does not take that value").arg(name));
}

void MprisProperties::refuse(const QString& error, const QString& message) {
    // QDBusContext is not a QObject, so qobject_cast would not do. A direct C++ call, or a parent
    // without a context, sends no reply and leaves the caller with just the default result.
    auto* context = dynamic_cast<QDBusContext*>(parent());
    if (context && context->calledFromDBus()) context->sendErrorReply(error, message);
}

} // namespace kelo
