import QtQuick
import Kelo

// A thin track with the accent fill up to `fraction` and a white knob. A press anywhere on its 24
// points, and every move of it, reports the touched fraction; the caller owns the value.
Item {
    id: slider

    property real fraction
    property color accent: "white"

    signal moved(real fraction)

    implicitHeight: 24
    height: 24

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
