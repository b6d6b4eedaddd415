import QtQuick
import Kelo

// The window's content: the device scaled as one to its rectangle in the window, and around it,
// where the window has room for one, its shadow.
Item {
    id: root

    required property Device device
    // The device's rectangle in the window: all of it, unless the window holds a shadow.
    property rect body: Qt.rect(0, 0, width, height)
    property bool shadow: false

    WindowShadow {
        anchors.fill: parent
        visible: root.shadow
        body: root.body
    }
    DeviceView {
        x: root.body.x
        y: root.body.y
        device: root.device
        transformOrigin: Item.TopLeft
        scale: Math.min(root.body.width / 300, root.body.height / 590)
    }
}
