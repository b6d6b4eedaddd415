import QtQuick
import Kelo

// The first row of the songs pivot: an accent circle with the shuffle symbol and its text. The
// list that shows it sets its properties once it is made.
TiltButton {
    id: shuffle

    property Device device

    objectName: "shuffleAll"
    height: 46
    Accessible.name: shuffle.text

    Item {
        width: shuffle.width
        height: shuffle.height

        Circle {
            id: disc

            y: 6
            width: 34
            height: 34
            fillColor: shuffle.device ? shuffle.device.look.accent : "transparent"
        }
        Symbol {
            anchors.centerIn: disc
            width: 14
            height: 14
            name: "shuffle"
            color: "white"
        }
        KText {
            x: 44
            anchors.verticalCenter: disc.verticalCenter
            text: shuffle.text
            size: 20
            weight: Font.Light
        }
    }
}
