import QtQuick
import Kelo

// A large clock with the full date.
ScreenFrame {
    id: page

    required property screenRef screen

    title: "clock"

    DeviceClock {
        id: clock
    }
    Column {
        x: 16
        y: 30
        width: page.width - 32
        spacing: 0

        KText {
            text: clock.time
            size: 84
            weight: Font.Light
        }
        KText {
            text: clock.longDate
            size: 10
            weight: Font.DemiBold
            tracking: 0.8
            color: page.device.look.accent
        }
    }
}
