import QtQuick
import Kelo

// The device at its design size: body, glass, screen, chin buttons and logo.
Item {
    id: root

    required property Device device

    width: 300
    height: 590
    // The keyboard focus ring of every control is drawn in the accent colour.
    palette.highlight: root.device.look.accent

    DeviceBody {
        anchors.fill: parent
        fill: root.device.look.chinColors
        rim: root.device.look.rimColors
    }
    Loader {
        anchors.fill: parent
        active: root.device.interactive
        sourceComponent: WindowDragArea {}
    }
    // The glass frame of 288 × 520 at (6, 6), its tab 10 lower, and a point around for the
    // outline's outer half.
    GlassFront {
        x: 5
        y: 5
        width: 290
        height: 532
    }
    Item {
        x: 14
        y: 16
        width: 272
        height: 480
        clip: true

        // Presses on the screen stay on the screen and never move the window.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
        }
        // Under the lock screen the pages take no presses, and they are hidden while it covers
        // them whole, so that neither Tab nor a screen reader reaches them.
        ScreenHost {
            id: host

            anchors.fill: parent
            device: root.device
            enabled: !root.device.nav.locked
            visible: !lockLayer.covering
        }
        Loader {
            id: lockLayer

            readonly property bool covering: item ? (item as LockView).covering : false

            anchors.fill: parent
            active: root.device.nav.locked
            // A bound component (pragma ComponentBehavior: Bound) cannot be loaded by a Loader in
            // Qt 6.4, so the lock screen reads the device from this file's scope.
            // Unlocked, Tab goes on from the top of the page.
            onActiveChanged: if (!active) Qt.callLater(host.forceActiveFocus)
            sourceComponent: LockView {
                device: root.device // qmllint disable unqualified
            }
        }
        Glare {
            anchors.fill: parent
            strength: 0.06
            end: Qt.point(0.7, 0.45)
        }
        ScreenBezel {
            anchors.fill: parent
            glassOffset: Qt.point(-8, -10)
        }
    }
    ChinButton {
        x: 31
        y: 540
        symbol: "arrow.left"
        symbolColor: root.device.look.chinSymbol
        // Named apart from the pages' own back buttons.
        Accessible.name: qsTr("back button")
        onClicked: root.device.nav.chinBack()
    }
    ChinButton {
        x: 231
        y: 540
        symbol: "house"
        symbolColor: root.device.look.chinSymbol
        Accessible.name: qsTr("home button")
        onClicked: root.device.nav.home()
    }
    KText {
        y: 506
        width: 300
        text: "kelo"
        size: 15
        weight: Font.DemiBold
        tracking: 0.6
        color: Qt.rgba(184 / 255, 186 / 255, 191 / 255, 1)
        horizontalAlignment: Text.AlignHCenter
    }
}
