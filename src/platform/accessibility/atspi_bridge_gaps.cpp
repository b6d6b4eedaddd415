/*
 * Puts a handler in front of Qt's accessibility events and sends extra AT-SPI signals for some of
 * them. complete() installs tap(), which passes each event on to Qt first and then asks toldFor()
 * which messages to add; send() turns each into a D-Bus signal. toldFor() reads the object's
 * present state and text, so it needs a valid object.
 */
#include "platform/accessibility/atspi_bridge_gaps.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace kelo::AtspiBridgeGaps {
namespace {

const QString pathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");

Told state(const QString& name, bool on) {
    return {QStringLiteral("StateChanged"), name, on ? 1 : 0, 0};
}

Told property(const QString& name, const QString& text) {
    return {QStringLiteral("PropertyChange"), name, 0, text};
}

void send(QAccessibleInterface* object, const Told& told) {
    // Looks the connection up by name and opens none; without one the result is a disconnected
    // object.
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    // The sender as a structure of bus name and root path, the last of the signal's five
    // arguments.
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(pathPrefix + QStringLiteral("root"));
    application.endStructure();
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath(object), QStringLiteral("org.a11y.atspi.Event.Object"), told.member);
    // QDBusVariant makes the value travel as a D-Bus variant; passed bare, it would change the
    // signal's signature with its type.
    signal.setArguments({told.kind, told.detail, 0, QVariant::fromValue(QDBusVariant(told.value)),
                         QVariant::fromValue(application)});
    bus.send(signal);
}

void tap(QAccessibleEvent* event);

// Qt's bridge handles the event as it would without the tap; then the tap adds what it leaves out.
void tap(QAccessibleEvent* event) {
    // With a handler installed, updateAccessibility() calls it instead of the bridge, so leaving
    // tap() in place would recurse without end.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&tap);
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* object = event->accessibleInterface();
    if (!object || !object->isValid()) return;
    QAccessible::State changed;
    // Only this type of event may be cast to QAccessibleStateChangeEvent; for the others `changed`
    // stays empty.
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    for (const Told& told : toldFor(event->type(), changed, object))
        send(object, told);
}

} // namespace

QList<Told> toldFor(QAccessible::Event type, QAccessible::State changed,
                    QAccessibleInterface* object) {
    switch (type) {
    case QAccessible::ObjectShow:
        return {state(QStringLiteral("visible"), true)};
    case QAccessible::ObjectHide:
        return {state(QStringLiteral("visible"), false)};
    case QAccessible::NameChanged: {
        const QString name = object->text(QAccessible::Name);
        QList<Told> told{property(QStringLiteral("accessible-name"), name)};
        // Readers announce a notification as it comes on screen, not when its text changes: a
        // shown notification with a new text shows anew.
        if (object->role() == QAccessible::Notification && !object->state().invisible &&
            !name.isEmpty())
            told << state(QStringLiteral("showing"), true);
        return told;
    }
    case QAccessible::DescriptionChanged:
        return {property(QStringLiteral("accessible-description"),
                         object->text(QAccessible::Description))};
    case QAccessible::StateChanged: {
        QList<Told> told;
        const QAccessible::State now = object->state();
        // `changed` says which states flipped and `now` where they ended: a box going from partly
        // to fully checked sends indeterminate with 0.
        if (changed.checkStateMixed)
            told << state(QStringLiteral("indeterminate"), now.checkStateMixed);
        if (changed.selected) told << state(QStringLiteral("selected"), now.selected);
        return told;
    }
    default:
        return {};
    }
}

void complete() {
    // Replaces a handler installed earlier, which tap() does not call.
    QAccessible::installUpdateHandler(&tap);
}

QString objectPath(QAccessibleInterface* object) {
    return pathPrefix + QString::number(QAccessible::uniqueId(object));
}

} // namespace kelo::AtspiBridgeGaps
