import QtQuick
import Kelo

// A thin track with the accent fill up to `fraction` and a white knob. A press anywhere on its 24
// points, and every move of it, reports the touched fraction; the caller owns the value.
Item {
    id: slider

    property real fraction
    property color accent: "white"
    // For screen readers and the keyboard: the value in its own units, its range and one step.
    property int value: 0
    property int minimumValue: 0
    property int maximumValue: 100
    property int stepSize: 1

    signal moved(real fraction)
    // Left, Down or a screen reader's decrease: -1; Right, Up or increase: +1.
    signal stepped(int steps)

    implicitHeight: 24
    height: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.onIncreaseAction: slider.stepped(1)
    Accessible.onDecreaseAction: slider.stepped(-1)
    Keys.onRightPressed: slider.stepped(1)
    Keys.onUpPressed: slider.stepped(1)
    Keys.onLeftPressed: slider.stepped(-1)
    Keys.onDownPressed: slider.stepped(-1)

    // Only Tab gives the slider the focus (a press does not), so the ring shows the keyboard's.
    FocusRing {
        anchors.fill: parent
        shown: slider.activeFocus
    }

    Rectangle {
        y: 10.5
        width: slider.width
        height: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.25)
    }
    Rectangle {
        y: 10.5
        width: SliderRules.fillWidth(slider.fraction, slider.width)
        height: 3
        radius: 1.5
        color: slider.accent
    }
    Circle {
        x: SliderRules.knobOffset(slider.fraction, slider.width)
        y: 6
        width: 12
        height: 12
        fillColor: "white"
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => slider.moved(SliderRules.touchFraction(mouse.x, slider.width))
        onPositionChanged: mouse => slider.moved(SliderRules.touchFraction(mouse.x, slider.width))
    }
}
