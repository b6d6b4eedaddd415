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

        // The 38-point circle, with room for its outline's outer half.
        ChinFace {
            id: face

            anchors.centerIn: parent
            width: 38.8
            height: 38.8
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
