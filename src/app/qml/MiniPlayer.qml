import QtQuick
import Kelo

// One row at the bottom of the home page while a track is current: it opens now playing, its
// symbol plays and pauses.
TiltButton {
    id: mini

    required property Device device
    readonly property PlayerView player: device.player

    visible: player.hasTrack
    height: visible ? 60 : 0
    Accessible.name: mini.player.spokenTrack
    Accessible.ignored: !mini.visible
    onClicked: mini.device.nav.openNowPlaying()

    Item {
        width: mini.width
        height: mini.height

        ArtSquare {
            id: art

            y: 8
            width: 44
            height: 44
            image: mini.player.artwork
            library: mini.device.library
            trackId: mini.player.trackId
            maxPixel: 120
            seed: mini.player.album
        }
        Column {
            x: art.width + 10
            width: mini.width - x - 6 - 14 - 10
            anchors.verticalCenter: art.verticalCenter
            spacing: 0

            KText {
                width: parent.width
                text: mini.player.title
                size: 15
                weight: Font.Light
            }
            KText {
                width: parent.width
                text: mini.player.artistCaps
                size: 8
                weight: Font.DemiBold
                tracking: 0.6
                color: mini.device.look.gray
            }
        }
        PlainButton {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: art.verticalCenter
            width: 14
            height: 14
            Accessible.name: mini.player.playPauseName
            onClicked: mini.player.playPause()

            Symbol {
                width: 14
                height: 14
                name: mini.player.miniSymbol
                color: mini.device.look.accent
            }
        }
    }
}
