/*
 * Copies a control's check and selection states into its Accessible attached object. A setter
 * stores the value, writes it at once and then emits its signal; construction and accessibility
 * coming on queue the same write through the event loop, so it lands after the control's own
 * reset. The object is a child of its control, which is how apply() finds where to write.
 */
#include "app/views/window/accessible_state.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QtQml/qqml.h>

namespace kelo {
namespace {

// The control's Accessible attached object, found as QML finds it.
QObject* accessibleOf(QObject* control) {
    if (!control) return nullptr;
    return QQmlProperty(control, QStringLiteral("Accessible.name"), qmlContext(control)).object();
}

} // namespace

AccessibleState::AccessibleState(QObject* control) : QObject(control) {
    QAccessible::installActivationObserver(this);
    // After the control is complete: completing resets its states.
    applyLater();
}

AccessibleState::~AccessibleState() {
    // QAccessible holds a plain pointer to this observer, so it has to be taken back before the
    // object goes.
    QAccessible::removeActivationObserver(this);
}

AccessibleState* AccessibleState::qmlAttachedProperties(QObject* control) {
    return new AccessibleState(control);
}

void AccessibleState::setCheckState(int state) {
    if (state == checkState_) return;
    checkState_ = state;
    apply();
    emit checkStateChanged();
}

void AccessibleState::setSelected(int selected) {
    if (selected == selected_) return;
    selected_ = selected;
    apply();
    emit selectedChanged();
}

void AccessibleState::accessibilityActiveChanged(bool active) {
    // After the control's own observer, which resets its states.
    if (active) applyLater();
}

void AccessibleState::applyLater() {
    // With this object as the context, Qt drops the queued call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { apply(); }, Qt::QueuedConnection);
}

void AccessibleState::apply() {
    QObject* accessible = accessibleOf(parent());
    if (!accessible) return;
    // At -1 the control's own properties are left alone.
    if (checkState_ >= 0) {
        accessible->setProperty("checkable", true);
        accessible->setProperty("checked", checkState_ == Qt::Checked);
        accessible->setProperty("checkStateMixed", checkState_ == Qt::PartiallyChecked);
    }
    if (selected_ >= 0) {
        accessible->setProperty("selectable", true);
        accessible->setProperty("selected", selected_ > 0);
    }
}

} // namespace kelo
