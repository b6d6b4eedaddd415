pragma ComponentBehavior: Bound

import QtQuick
import Kelo

// The songs of a page, one tappable row each: the number (album pages), the title, the artist in
// upper case and the length; the shuffle row above them on the hub; "no songs" without any.
Item {
    id: list

    required property Device device
    required property SongListModel songs
    property bool shuffleAll: false
    property bool numbered: false
    readonly property Component shuffleRow: Qt.createComponent("ShuffleRow.qml")

    ListView {
        id: view

        objectName: "songRows"
        anchors.fill: parent
        leftMargin: 16
        rightMargin: 16
        bottomMargin: 24
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: list.songs
        // The shuffle row from a file of its own: Qt 6.4's list views cannot make a component
        // bound to this file as a header, so the row gets its properties when it is made.
        header: list.shuffleAll ? list.shuffleRow : null
        onHeaderItemChanged: {
            const row = view.headerItem as ShuffleRow
            if (!row) return
            row.device = list.device
            row.text = qsTr("shuffle all")
            row.width = Qt.binding(() => view.width - 32)
            row.clicked.connect(() => list.songs.shuffleAll())
        }
        delegate: TiltButton {
            id: row

            required property int index
            required property string title
            required property string artist
            required property string length
            required property string number
            required property string spoken

            objectName: "song" + index
            width: view.width - 32
            height: texts.height + 10
            arrows: FocusMoves.UpDown
            Accessible.name: row.spoken
            onClicked: list.songs.play(row.index)

            Item {
                width: row.width
                height: row.height

                KText {
                    id: number

                    y: 5 + name.baselineOffset - baselineOffset
                    width: 22
                    visible: list.numbered
                    horizontalAlignment: Text.AlignRight
                    text: row.number
                    size: 14
                    weight: Font.Light
                    color: list.device.look.accent
                }
                Column {
                    id: texts

                    x: list.numbered ? 30 : 0
                    y: 5
                    width: row.width - x - 8 - 4 - 8 - clock.implicitWidth
                    spacing: 0

                    KText {
                        id: name

                        width: Math.min(implicitWidth, texts.width)
                        text: row.title
                        size: 20
                        weight: Font.Light
                    }
                    KText {
                        width: Math.min(implicitWidth, texts.width)
                        text: row.artist
                        size: 8
                        weight: Font.DemiBold
                        tracking: 0.6
                        color: list.device.look.gray
                    }
                }
                KText {
                    id: clock

                    anchors.right: parent.right
                    y: 5 + name.baselineOffset - baselineOffset
                    width: implicitWidth
                    text: row.length
                    size: 11
                    color: list.device.look.gray
                }
            }
        }
    }
    StatusLine {
        y: view.headerItem ? view.headerItem.height : 0
        width: list.width
        visible: list.songs.count === 0
        device: list.device
        text: qsTr("no songs")
    }
}
