pragma ComponentBehavior: Bound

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
        // For screen readers the labels are the tabs of a tab list.
        Accessible.role: Accessible.PageTabList

        // Where the selected label stands at the strip's leading edge.
        readonly property real selectedOffset: labelItems.count > hub.selected ? hub.stripOffset(labelItems.itemAt(hub.selected).x + 16, contentWidth, width) : 0

        // Shown, and laid out again, the strip stands at the selection at once; only a change of
        // the pivot scrolls it.
        onWidthChanged: if (!scroll.running) strip.contentX = strip.selectedOffset

        Row {
            id: labels

            x: 16
            height: 34
            spacing: 18

            onPositioningComplete: if (!scroll.running) strip.contentX = strip.selectedOffset

            Repeater {
                id: labelItems

                model: hub.labels

                PivotTab {
                    id: label

                    required property int index
                    required property string modelData

                    objectName: "pivot_" + modelData
                    anchors.verticalCenter: parent.verticalCenter
                    selected: label.index === hub.selected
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
        to: strip.selectedOffset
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

        function onPivotChanged(tapped) { content.replace(null, content.body, page.bodyProperties(), tapped ? StackView.Transition : StackView.Immediate) }
    }
    StackView {
        id: content

        hoverEnabled: false
        y: strip.height + 4
        // Screen readers name the content after its pivot.
        Accessible.name: hub.names[hub.selected]
        width: page.width
        height: page.contentHeight - y
        replaceEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        // A file of its own rather than a component of this one: what this file declares is bound
        // to it, and Qt 6.4 cannot make a bound component elsewhere (as a StackView does).
        readonly property url body: Qt.resolvedUrl("PivotContent.qml")

        Component.onCompleted: content.push(content.body, page.bodyProperties(), StackView.Immediate)
    }

    function bodyProperties() { return { device: page.device, screen: page.screen, pivot: hub.pivot } }
}
