pragma ComponentBehavior: Bound

import QtQuick
import Kelo

// A list of names, one tappable light line each; "nothing here yet" when there are none.
Item {
    id: list

    required property Device device
    required property var names

    signal tapped(string name, int index)

    ListView {
        id: view

        objectName: "nameRows"
        anchors.fill: parent
        leftMargin: 16
        rightMargin: 16
        bottomMargin: 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: list.names
        reuseItems: true
        delegate: TiltButton {
            id: row

            required property int index
            required property string modelData

            objectName: "name" + index
            width: view.width - 32
            height: name.implicitHeight + 14
            arrows: FocusMoves.UpDown
            Accessible.name: row.modelData
            onClicked: list.tapped(row.modelData, row.index)

            KText {
                id: name

                y: 7
                width: row.width
                text: row.modelData
                size: 26
                weight: Font.Light
            }
        }
    }
    StatusLine {
        width: list.width
        visible: view.count === 0
        device: list.device
        text: qsTr("nothing here yet")
    }
}
