/*
 * Names pile up per interface in pending_, while order_ remembers which interface came first; the
 * two are filled and emptied together. The first name queues a zero-delay timer, and flush() sends
 * the batch, so a property changed twice in between goes out once with its latest value.
 */
#include "music/properties_batcher.h"

#include <QDBusMessage>
#include <QTimer>
#include <QVariantMap>

namespace kelo {

PropertiesBatcher::PropertiesBatcher(QDBusConnection connection, QString objectPath,
                                     QObject* parent)
    : QObject(parent), connection_(std::move(connection)), objectPath_(std::move(objectPath)) {}

void PropertiesBatcher::changed(const QString& interface, const QObject* adaptor,
                                const QStringList& names) {
    // Tested before operator[] inserts the key; otherwise order_ would miss the interface, and
    // flush() walks only order_.
    if (!pending_.contains(interface)) order_ << interface;
    Pending& pending = pending_[interface];
    pending.adaptor = adaptor;
    for (const QString& name : names)
        if (!pending.changed.contains(name)) pending.changed << name;
    schedule();
}

void PropertiesBatcher::invalidated(const QString& interface, const QStringList& names) {
    if (!pending_.contains(interface)) order_ << interface;
    Pending& pending = pending_[interface];
    for (const QString& name : names)
        if (!pending.invalidated.contains(name)) pending.invalidated << name;
    schedule();
}

void PropertiesBatcher::schedule() {
    // After an early flush() the old timer still fires, and with nothing pending it sends nothing.
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &PropertiesBatcher::flush);
}

void PropertiesBatcher::flush() {
    scheduled_ = false;
    // Both containers are emptied first, so a change recorded while properties are read joins the
    // next batch.
    const QStringList interfaces = std::exchange(order_, {});
    const QHash<QString, Pending> pending = std::exchange(pending_, {});
    for (const QString& interface : interfaces) {
        const Pending& p = pending[interface];
        QVariantMap values;
        // An interface with only invalidated names has a null adaptor, which this empty loop never
        // touches.
        for (const QString& name : p.changed)
            values.insert(name, p.adaptor->property(name.toLatin1().constData()));
        QDBusMessage signal = QDBusMessage::createSignal(
            objectPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        signal << interface << values << p.invalidated;
        connection_.send(signal);
    }
}

} // namespace kelo
