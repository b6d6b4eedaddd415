import QtQuick
import Kelo

// The window's content: the device scaled as one to the window, anchored top-left.
Item {
    id: root

    required property Device device

    DeviceView {
        device: root.device
        transformOrigin: Item.TopLeft
        scale: Math.min(root.width / 300, root.height / 590)
    }
}
