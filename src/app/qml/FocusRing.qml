import QtQuick

// The keyboard focus around a control: a thin rounded line in the accent colour, just outside
// the control's rectangle, drawn only while `shown`.
Item {
    id: ring

    property bool shown: false
    // How far outside the control the line runs; negative: inside.
    property real outset: 3

    Rectangle {
        visible: ring.shown
        anchors.fill: parent
        anchors.margins: -ring.outset
        radius: 4
        color: "transparent"
        border.width: 1.5
        border.color: ring.palette.highlight
    }
}
