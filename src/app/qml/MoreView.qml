import QtQuick
import Kelo

// The more page: settings, clock and about.
ScreenFrame {
    id: page

    required property screenRef screen

    title: qsTr("more")

    NameList {
        anchors.fill: parent
        device: page.device
        names: page.device.nav.moreNames
        onTapped: (name, index) => page.device.nav.openMoreItem(index)
    }
}
