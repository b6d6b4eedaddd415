import QtQuick
import Kelo

// A round button on the device's chin.
TiltButton {
    id: button

    required property string symbol
    required property color symbolColor

    width: 38
    height: 38
    containmentMask: face

    Item {
        width: 38
        height: 38

        ChinFace {
            id: face

            anchors.fill: parent
        }
        Symbol {
            anchors.centerIn: parent
            width: 15
            height: 15
            name: button.symbol
            color: button.symbolColor
        }
    }
}
