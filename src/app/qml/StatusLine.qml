import QtQuick
import Kelo

// One grey line where a list's content would be.
Item {
    id: line

    required property Device device
    property alias text: label.text

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 12

    PageText {
        id: label

        x: 16
        y: 12
        width: line.width - 32
        size: 16
        weight: Font.Light
        color: line.device.look.gray
    }
}
