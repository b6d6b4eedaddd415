import QtQuick
import Kelo

// What this is, and how big the library is.
ScreenFrame {
    id: page

    required property screenRef screen

    title: qsTr("about")

    LibraryFacts {
        id: facts

        device: page.device
    }
    Column {
        x: 16
        y: 8
        width: page.width - 32
        spacing: 10

        PageText {
            text: "kelo hd"
            size: 26
            weight: Font.Light
        }
        PageText {
            width: parent.width
            text: facts.tribute
            size: 15
            weight: Font.Light
            color: page.device.look.gray
            wrapMode: Text.WordWrap
            maximumLineCount: 100
            elide: Text.ElideNone
        }
        PageText {
            text: facts.statistics
            size: 9
            weight: Font.DemiBold
            tracking: 0.7
            color: page.device.look.accent
        }
    }
}
