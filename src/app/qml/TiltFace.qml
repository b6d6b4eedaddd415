import QtQuick

// A control's label that shrinks to 0.97 and dims to 0.75 while `pressed`, easing out over 0.12 s.
Item {
    id: face

    property bool pressed: false

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    scale: face.pressed ? 0.97 : 1
    opacity: face.pressed ? 0.75 : 1

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }
    Behavior on opacity {
        NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }
}
