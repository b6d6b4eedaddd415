#pragma once

#include <QAccessible>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The state a screen reader is told of a control, attached to it: a check box's check state, or
// whether a page tab is the selected one.
//     AccessibleState.checkState: Qt.PartiallyChecked
// A partly checked box is indeterminate and not checked. Qt 6.4's controls set their accessible
// states back to their own when they are made and when accessibility comes on, so this sets them
// again after both, and after every change (AtspiBridgeGaps tells AT-SPI of the changes Qt's
// bridge passes over). UI thread only.
class AccessibleState : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached to a control")
    QML_ATTACHED(kelo::AccessibleState)
    // A check box's Qt::CheckState; -1, the default, for none.
    Q_PROPERTY(int checkState READ checkState WRITE setCheckState NOTIFY checkStateChanged)
    // A page tab: selected (1) or not (0); -1, the default, for none.
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    explicit AccessibleState(QObject* control);
    ~AccessibleState() override;

    static AccessibleState* qmlAttachedProperties(QObject* control);

    int checkState() const { return checkState_; }
    void setCheckState(int state);
    int selected() const { return selected_; }
    void setSelected(int selected);

    void accessibilityActiveChanged(bool active) override;

signals:
    void checkStateChanged();
    void selectedChanged();

private:
    // Writes the states into the control's Accessible properties.
    void apply();
    void applyLater();

    int checkState_ = -1;
    int selected_ = -1;
};

} // namespace kelo
