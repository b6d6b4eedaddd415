import QtQuick
import QtQuick.Templates as T
import Kelo

// A button with no pressed look: its content as it is, clickable over its whole rectangle. Tab
// reaches it, with the accent ring while the keyboard brought the focus, and Return, Enter or
// Space clicks it.
T.AbstractButton {
    id: control

    default property alias label: face.data
    // Which arrows step the focus to the control's siblings (FocusMoves.Arrows).
    property int arrows: FocusMoves.NoArrows
    property alias ringOutset: ring.outset

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight
    padding: 0
    // The device has no pointer to hover with: see ScreenHost.
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.onPressAction: control.clicked()
    Keys.onPressed: event => event.accepted = FocusMoves.arrow(control, event.key, event.modifiers, control.arrows)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    onVisualFocusChanged: if (visualFocus) FocusMoves.reveal(control)
    // Ring and face held by plain properties, so that their ids do not force the deferred
    // background and contentItem to be made at once.
    readonly property Item ringItem: FocusRing {
        id: ring

        shown: control.visualFocus
    }
    readonly property Item faceItem: Item {
        id: face

        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }

    background: ring
    contentItem: face
}
