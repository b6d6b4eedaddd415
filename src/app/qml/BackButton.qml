import QtQuick
import Kelo

// The round back button in the top-leading corner of a page.
TiltButton {
    id: button

    required property Device device

    width: 32
    height: 32
    Accessible.name: qsTr("back")
    onClicked: button.device.nav.back()

    Item {
        width: 32
        height: 32

        Circle {
            anchors.centerIn: parent
            width: 33.6
            height: 33.6
            strokeColor: "white"
            lineWidth: 1.6
        }
        Symbol {
            anchors.centerIn: parent
            width: 14
            height: 14
            name: "arrow.left"
            color: "white"
        }
    }
}
