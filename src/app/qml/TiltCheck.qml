import QtQuick
import QtQuick.Templates as T
import Kelo

// A TiltButton that screen readers know as a check box, checked, unchecked or partly checked as
// `checkState` says. A click does not change the state itself: it asks the model for the next
// one (onClicked), and the state follows what the model then shows.
T.CheckBox {
    id: control

    default property alias label: face.data
    // Which arrows step the focus to the control's siblings (FocusMoves.Arrows).
    property int arrows: FocusMoves.NoArrows
    readonly property Item faceItem: TiltFace {
        id: face

        pressed: control.pressed
    }

    tristate: true
    nextCheckState: () => control.checkState
    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight
    padding: 0
    spacing: 0
    indicator: null
    AccessibleState.checkState: control.checkState
    Accessible.onPressAction: control.clicked()
    Accessible.onToggleAction: control.clicked()
    Keys.onPressed: event => event.accepted = FocusMoves.arrow(control, event.key, event.modifiers, control.arrows)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    onVisualFocusChanged: if (visualFocus) FocusMoves.reveal(control)
    background: FocusRing {
        shown: control.visualFocus
    }
    contentItem: face
}
