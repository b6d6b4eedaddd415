#pragma once

#include <QAccessible>
#include <QString>
#include <QVariant>

// What Qt 6.4's AT-SPI bridge leaves out of the events it passes to screen readers, told to them
// beside its own. The bridge passes on changes of the checked, focused, enabled, active and
// showing states alone, and a changed name or description without the text. Readers keep what
// they read and follow only what they are told, so they would take an object first read while
// hidden or outside the window (a page sliding in) for hidden for good, miss a box becoming partly
// checked and a tab selected, and say nothing of a new name; and they announce a notification
// only as it comes on screen, not when its text changes.
namespace kelo::AtspiBridgeGaps {

// The events to send beside Qt's own for `event` of the object `object`: each an AT-SPI object
// event (its member: "StateChanged", "PropertyChange"), its kind ("visible", "accessible-name",
// ...), its detail and its value. Pure.
struct Told {
    QString member;
    QString kind;
    int detail = 0;
    QVariant value;

    bool operator==(const Told&) const = default;
};
QList<Told> toldFor(QAccessible::Event type, QAccessible::State changed,
                    QAccessibleInterface* object);

// Has every accessibility event of the application also tell screen readers what Qt's bridge
// leaves out of it, on the connection to the accessibility bus that the bridge opened (it names
// it "a11y"), under the object's path there. Nothing is sent while accessibility is off or where
// there is no such connection. Once, on the UI thread, after the application exists.
void complete();

// An object's path on the accessibility bus, as Qt's bridge names it.
QString objectPath(QAccessibleInterface* object);

} // namespace kelo::AtspiBridgeGaps
