import QtQuick
import QtQuick.Controls
import Kelo

// The music hub: the five pivots in a sideways strip under the title, and the selected pivot's
// content below, cross-fading over 0.2 s when a label is tapped.
ScreenFrame {
    id: page

    required property screenRef screen

    title: qsTr("music")

    MusicHub {
        id: hub

        device: page.device
    }
    Flickable {
        id: strip

        objectName: "pivotStrip"
        width: page.width
        height: 34
        contentWidth: labels.width + 32
        contentHeight: 34
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: labels

            x: 16
            height: 34
            spacing: 18

            Repeater {
                id: labelItems

                model: hub.labels

                PlainButton {
                    id: label

                    required property int index
                    required property string modelData

                    objectName: "pivot_" + modelData
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    arrows: FocusMoves.LeftRight
                    Accessible.name: hub.names[label.index]
                    onClicked: hub.select(label.index)
                    contentItem: KText {
                        text: hub.names[label.index]
                        size: 24
                        weight: Font.Light
                        color: hub.labelColors[label.index]
                    }
                }
            }
        }
    }
    NumberAnimation {
        id: scroll

        target: strip
        property: "contentX"
        to: labelItems.count > hub.selected ? hub.stripOffset(labelItems.itemAt(hub.selected).x + 16, strip.contentWidth, strip.width) : 0
        duration: 350
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
    Connections {
        target: hub

        function onPivotChanged(tapped) { scroll.restart() }
    }
    Connections {
        target: hub

        function onPivotChanged(tapped) { content.replace(null, pivotContent, { pivot: hub.pivot }, tapped ? StackView.Transition : StackView.Immediate) }
    }
    StackView {
        id: content

        y: strip.height + 4
        width: page.width
        height: page.contentHeight - y
        replaceEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        Component.onCompleted: content.push(pivotContent, { pivot: hub.pivot }, StackView.Immediate)
    }
    Component {
        id: pivotContent

        Item {
            id: body

            property string pivot

            PivotBody {
                id: kind

                device: page.device
                pivot: body.pivot
            }
            Loader {
                anchors.fill: parent
                active: kind.body === "albums"
                sourceComponent: AlbumGrid {
                    device: page.device
                }
            }
            Loader {
                anchors.fill: parent
                active: kind.body === "names"
                sourceComponent: NameList {
                    id: names

                    device: page.device
                    names: NameListModel {
                        id: nameRows

                        device: page.device
                        pivot: body.pivot
                    }
                    onTapped: (name, index) => nameRows.open(index)
                }
            }
            Loader {
                anchors.fill: parent
                active: kind.body === "songs"
                sourceComponent: SongList {
                    device: page.device
                    shuffleAll: true
                    songs: SongListModel {
                        device: page.device
                        screen: page.screen
                    }
                }
            }
            StatusLine {
                width: body.width
                visible: kind.body === "status"
                device: page.device
                text: kind.statusText
            }
        }
    }
}
