import QtQuick
import QtQuick.Controls
import Kelo

// The page for the screen on top: a new page slides in from the trailing edge while fading in,
// the old one fades out, 0.22 s ease-out, for every change of the top screen.
Item {
    id: host

    required property Device device

    clip: true

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    StackView {
        id: pages

        anchors.fill: parent
        // Nothing on the screen takes hover, so that Qt does not deliver the resting pointer's
        // hover again through the whole tree at each frame the ribbons or a scroll draw.
        hoverEnabled: false
        // Named after the page, which screen readers say when the page opens.
        Accessible.name: host.device.nav.spokenPage
        replaceEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: pages.width; to: 0; duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
        // The page leaving takes neither presses nor the keyboard's focus while it fades.
        replaceExit: Transition {
            PropertyAction { property: "enabled"; value: false }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        Component.onCompleted: pages.replace(null, Qt.resolvedUrl(host.device.nav.page), { device: host.device, screen: host.device.nav.top }, StackView.Immediate)
    }
    Connections {
        target: host.device.nav

        // Tab goes on from the top of the new page.
        function onTopChanged() {
            pages.replace(null, Qt.resolvedUrl(host.device.nav.page), { device: host.device, screen: host.device.nav.top })
            pages.currentItem.forceActiveFocus()
        }
    }
}
