import QtQuick
import Kelo

// The placeholder for a feature the device does not have.
ScreenFrame {
    id: page

    required property screenRef screen

    title: page.device.nav.pageName(page.screen.text)

    PageText {
        x: 16
        y: 10
        width: page.width - 32
        text: page.device.nav.emptyLine(page.screen.text)
        size: 18
        weight: Font.Light
        color: page.device.look.gray
        wrapMode: Text.WordWrap
        maximumLineCount: 100
        elide: Text.ElideNone
    }
}
