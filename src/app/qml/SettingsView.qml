pragma ComponentBehavior: Bound

import QtQuick
import Kelo

// Seven rows, each a word with its value; a click moves the value on. The on/off rows and repeat
// are check boxes for screen readers (repeat with three states), the others buttons.
ScreenFrame {
    id: page

    required property screenRef screen

    title: qsTr("settings")

    // One row's word, and under it its value in the accent colour, tucked 2 points under the
    // word; nothing under "lock".
    component Lines: Item {
        id: lines

        required property SettingsRows rows
        required property int row
        required property color accent
        readonly property string value: lines.rows.values[lines.row]

        implicitHeight: word.implicitHeight + (lines.value.length > 0 ? valueLine.implicitHeight - 2 : 0) + 10

        KText {
            id: word

            y: 5
            text: lines.rows.labels[lines.row]
            size: 26
            weight: Font.Light
        }
        KText {
            id: valueLine

            y: 5 + word.implicitHeight - 2
            visible: lines.value.length > 0
            text: lines.value
            size: 8
            weight: Font.DemiBold
            tracking: 0.7
            color: lines.accent
        }
    }
    component Toggle: TiltCheck {
        id: toggle

        required property SettingsRows rows
        required property int row
        readonly property int checks: toggle.rows.checkStates[toggle.row]

        width: parent.width
        arrows: FocusMoves.UpDown
        readState: toggle.checks
        Accessible.name: toggle.rows.labels[toggle.row]
        Accessible.description: toggle.rows.descriptions[toggle.row]
        onClicked: toggle.rows.activate(toggle.row)

        Lines {
            width: toggle.width
            rows: toggle.rows
            row: toggle.row
            accent: page.device.look.accent
        }
    }
    component Action: TiltButton {
        id: action

        required property SettingsRows rows
        required property int row

        width: parent.width
        arrows: FocusMoves.UpDown
        Accessible.name: action.rows.labels[action.row]
        Accessible.description: action.rows.descriptions[action.row]
        onClicked: action.rows.activate(action.row)

        Lines {
            width: action.width
            rows: action.rows
            row: action.row
            accent: page.device.look.accent
        }
    }

    SettingsRows {
        id: rows

        device: page.device
    }
    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 8
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: 16
            y: 8
            width: page.width - 32
            spacing: 4

            Toggle { rows: rows; row: 0 } // shuffle
            Toggle { rows: rows; row: 1 } // repeat
            Action { rows: rows; row: 2 } // accent colour
            Action { rows: rows; row: 3 } // device colour
            Toggle { rows: rows; row: 4 } // click sounds
            Toggle { rows: rows; row: 5 } // haptics
            Action { rows: rows; row: 6 } // lock
        }
    }
}
