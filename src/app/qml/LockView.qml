import QtQuick
import Kelo

// The lock screen: ribbons on black, the clock and date, what plays, the unlock hint. A tap or
// an upward swipe slides it away and unlocks; a short or downward drag springs it back.
Item {
    id: lock

    required property Device device
    property real drag: 0
    // Whether it hides the pages below it entirely: not while it moves.
    readonly property bool covering: drag === 0

    Item {
        width: lock.width
        height: lock.height
        y: lock.drag

        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        RibbonCanvas {
            anchors.fill: parent
            running: true
        }
        DeviceClock {
            id: clock

            player: lock.device.player
        }
        Column {
            id: column

            x: (lock.width - width - 16) / 2
            y: lock.height - 18 - height
            spacing: 0

            Column {
                anchors.right: parent.right
                spacing: -4

                // Drawn once a minute, not at each of the ribbons' frames.
                TextPicture {
                    anchors.right: parent.right
                    text: clock.time
                    size: 58
                    weight: Font.Light
                }
                // At one pixel a point, pictures that a frame copies: the ribbons redraw what lies
                // under them 24 times a second.
                TextPicture {
                    anchors.right: parent.right
                    text: clock.shortDate
                    size: 9
                    weight: Font.DemiBold
                    tracking: 0.9
                    color: Qt.rgba(1, 1, 1, 0.8)
                    picturedAtOnePixel: true
                }
                Item {
                    anchors.right: parent.right
                    visible: lock.device.player.hasTrack
                    width: playing.implicitWidth
                    height: visible ? playing.implicitHeight + 10 : 0

                    KText {
                        id: playing

                        y: 10
                        text: lock.device.player.nowPlayingLine
                        size: 8
                        weight: Font.DemiBold
                        tracking: 0.6
                        color: lock.device.look.accent
                    }
                }
            }
            Item {
                anchors.right: parent.right
                width: hint.implicitWidth
                height: hint.implicitHeight + 14

                TextPicture {
                    id: hint

                    y: 14
                    text: lock.device.nav.unlockHint
                    size: 7.5
                    weight: Font.DemiBold
                    tracking: 1.2
                    color: Qt.rgba(1, 1, 1, 0.5)
                    picturedAtOnePixel: true
                }
            }
        }
    }
    // For the keyboard and screen readers: the whole lock screen is one "unlock" button that
    // says the time, the date and what plays. Presses go to the gesture above it.
    PlainButton {
        anchors.fill: parent
        ringOutset: -2
        Accessible.name: qsTr("unlock")
        Accessible.description: clock.announcement
        onClicked: slideAway.start()
    }
    MouseArea {
        property real startY: 0

        anchors.fill: parent
        onPressed: mouse => { startY = mouse.y; springBack.stop() }
        onPositionChanged: mouse => lock.drag = lock.device.nav.lockOffset(mouse.y - startY)
        onReleased: mouse => {
            if (lock.device.nav.unlocks(mouse.y - startY))
                slideAway.start();
            else
                springBack.start();
        }
    }
    NumberAnimation {
        id: slideAway

        target: lock
        property: "drag"
        to: -520
        duration: 220
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
        onFinished: {
            lock.device.nav.finishUnlock();
            lock.drag = 0;
        }
    }
    NumberAnimation {
        id: springBack

        target: lock
        property: "drag"
        to: 0
        duration: 200
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
}
