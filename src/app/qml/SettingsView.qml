pragma ComponentBehavior: Bound

import QtQuick
import Kelo

// Seven rows, each a word with its value; a click moves the value on.
ScreenFrame {
    id: page

    required property screenRef screen

    title: qsTr("settings")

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

            Repeater {
                model: rows.labels

                TiltButton {
                    id: row

                    required property int index
                    required property string modelData
                    readonly property string value: rows.values[index]

                    width: column.width
                    height: label.implicitHeight + (value.length > 0 ? valueLine.implicitHeight - 2 : 0) + 10
                    arrows: FocusMoves.UpDown
                    Accessible.name: row.modelData
                    Accessible.description: rows.spokenValues[index]
                    onClicked: rows.activate(row.index)

                    Item {
                        width: row.width
                        height: row.height

                        KText {
                            id: label

                            y: 5
                            text: row.modelData
                            size: 26
                            weight: Font.Light
                        }
                        KText {
                            id: valueLine

                            y: 5 + label.implicitHeight - 2
                            visible: row.value.length > 0
                            text: row.value
                            size: 8
                            weight: Font.DemiBold
                            tracking: 0.7
                            color: page.device.look.accent
                        }
                    }
                }
            }
        }
    }
}
