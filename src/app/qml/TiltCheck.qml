import QtQuick
import QtQuick.Templates as T
import Kelo

// A TiltButton that screen readers know as a check box, checked, unchecked or partly checked as
// `readState` (a Qt.CheckState) says. A click does not change the state itself: it asks the model
// for the next one (onClicked), and the state follows what the model then shows. The template's
// own check state stays as it is, so that it never tells a reader anything else.
T.CheckBox {
    id: control

    default property alias label: face.data
    // Which arrows step the focus to the control's siblings (FocusMoves.Arrows).
    property int arrows: FocusMoves.NoArrows
    property int readState: Qt.Unchecked
    readonly property Item faceItem: TiltFace {
        id: face

        pressed: control.pressed
    }

    nextCheckState: () => control.checkState
    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight
    padding: 0
    // The device has no pointer to hover with: see ScreenHost.
    hoverEnabled: false
    spacing: 0
    indicator: null
    AccessibleState.checkState: control.readState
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
