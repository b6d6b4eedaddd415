import QtQuick
import Kelo

// A page with its large title and the back button; the content fills the rest below the title.
Item {
    id: frame

    required property Device device
    property string title
    default property alias content: body.data
    readonly property real contentHeight: body.height

    // First in reading order, drawn above the rest.
    BackButton {
        x: 14
        y: 12
        z: 1
        device: frame.device
    }
    PageTitle {
        id: heading

        x: 16
        y: 44
        width: frame.width - 16
        text: frame.title
    }
    Item {
        id: body

        y: heading.y + heading.height + 4
        width: frame.width
        height: frame.height - y
    }
}
