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
        header: list.shuffleAll ? shuffleRow : null
        footer: list.songs.count === 0 ? noSongs : null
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

        Component {
            id: shuffleRow

            TiltButton {
                id: shuffle

                objectName: "shuffleAll"
                width: view.width - 32
                height: 46
                Accessible.name: qsTr("shuffle all")
                onClicked: list.songs.shuffleAll()

                Item {
                    width: shuffle.width
                    height: shuffle.height

                    Circle {
                        id: disc

                        y: 6
                        width: 34
                        height: 34
                        fillColor: list.device.look.accent
                    }
                    Symbol {
                        anchors.centerIn: disc
                        width: 14
                        height: 14
                        name: "shuffle"
                        color: "white"
                    }
                    KText {
                        x: 44
                        anchors.verticalCenter: disc.verticalCenter
                        text: qsTr("shuffle all")
                        size: 20
                        weight: Font.Light
                    }
                }
            }
        }
        Component {
            id: noSongs

            StatusLine {
                x: -16
                width: view.width
                device: list.device
                text: qsTr("no songs")
            }
        }
    }
}
