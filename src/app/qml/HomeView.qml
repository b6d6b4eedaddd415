pragma ComponentBehavior: Bound

import QtQuick
import Kelo

// The home menu: seven large words with their captions, and the mini player at the bottom.
Item {
    id: home

    required property Device device
    required property screenRef screen
    // Menu and mini player together may be taller than the screen: then, as a centred stack,
    // they overflow evenly at the top and the bottom.
    readonly property real overflow: Math.min(0, (home.height - 14 - menu.height - mini.height) / 2)

    Column {
        id: menu

        x: 16
        y: 14 + home.overflow
        width: home.width - 26
        spacing: 0

        Repeater {
            model: home.device.nav.homeTitles

            TiltButton {
                id: item

                required property int index
                required property string modelData
                readonly property string caption: home.device.nav.homeCaptions[index]

                width: parent.width
                height: word.height + (caption.length > 0 ? sub.implicitHeight - 3 : 0) + 2
                Accessible.name: item.modelData
                Accessible.description: home.device.nav.homeDescriptions[item.index]
                arrows: FocusMoves.UpDown
                onClicked: home.device.nav.openHomeItem(item.index)

                Item {
                    width: item.width
                    height: item.height

                    Row {
                        id: word

                        spacing: 8

                        PlayGlyph {
                            id: glyph

                            anchors.verticalCenter: parent.verticalCenter
                            visible: home.device.nav.homeGlyphs[item.index]
                            player: home.device.player
                        }
                        // A word wider than its line shrinks to fit it.
                        TextPicture {
                            objectName: "homeWord"
                            width: item.width - (glyph.visible ? glyph.width + word.spacing : 0)
                            text: item.modelData
                            size: TextFit.size(item.modelData, 46, 23, Font.Light, width, 60, 1)
                            weight: Font.Light
                        }
                    }
                    KText {
                        id: sub

                        x: home.device.nav.homeCaptionIndents[item.index]
                        y: word.height - 3
                        visible: item.caption.length > 0
                        text: item.caption
                        size: 7.5
                        weight: Font.DemiBold
                        tracking: 0.7
                        color: home.device.look.gray
                    }
                }
            }
        }
    }
    MiniPlayer {
        id: mini

        y: home.height - height - home.overflow
        x: 16
        width: home.width - 26
        device: home.device
    }
}
