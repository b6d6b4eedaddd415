import QtQuick
import QtQuick.Templates as T
import Kelo

// Every clickable row and button of the device: its label shrinks to 0.97 and dims to 0.75
// while pressed, easing out over 0.12 s. The whole rectangle takes the click. Tab reaches it;
// while the keyboard brought the focus here a ring in the accent colour (the palette's highlight)
// shows it, and Return, Enter or Space clicks it.
T.AbstractButton {
    id: control

    default property alias label: face.data
    // Which arrows step the focus to the control's siblings (FocusMoves.Arrows).
    property int arrows: FocusMoves.NoArrows
    // The label's face, held by a plain property so that its id does not force the deferred
    // contentItem to be made at once.
    readonly property Item faceItem: TiltFace {
        id: face

        pressed: control.pressed
    }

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
    background: FocusRing {
        shown: control.visualFocus
    }
    contentItem: face
}
