import QtQuick
import QtQuick.Templates as T
import Kelo

// A label of the music hub's pivot strip: a button with no pressed look that screen readers know
// as a page tab, `selected` or not. Tab and the left and right arrows reach it, with the accent
// ring while the keyboard brought the focus, and Return, Enter or Space clicks it.
T.TabButton {
    id: control

    property bool selected: false

    // What is selected is the hub's, not the button's own.
    checkable: false
    padding: 0
    // The device has no pointer to hover with: see ScreenHost.
    hoverEnabled: false
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    AccessibleState.selected: control.selected ? 1 : 0
    Accessible.onPressAction: control.clicked()
    Keys.onPressed: event => event.accepted = FocusMoves.arrow(control, event.key, event.modifiers, FocusMoves.LeftRight)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    onVisualFocusChanged: if (visualFocus) FocusMoves.reveal(control)
    background: FocusRing {
        shown: control.visualFocus
    }
}
