import QtQuick
import Kelo

// A large clock with the full date.
ScreenFrame {
    id: page

    required property screenRef screen

    title: qsTr("clock")

    DeviceClock {
        id: clock
    }
    Column {
        x: 16
        y: 30
        width: page.width - 32
        spacing: 0

        TextPicture {
            width: parent.width
            text: clock.time
            size: 84
            weight: Font.Light
            // A 12-hour time with its marker is wider than the screen at 84 points: it shrinks
            // to fit its line rather than being cut.
            minimumSize: 42
            height: implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: clock.time
        }
        PageText {
            text: clock.longDate
            spoken: clock.spokenDate
            size: 10
            weight: Font.DemiBold
            tracking: 0.8
            color: page.device.look.accent
        }
    }
}
