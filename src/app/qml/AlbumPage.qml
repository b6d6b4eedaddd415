import QtQuick
import Kelo

// One album: its artwork, title and artist above its numbered songs, with its own back button.
Item {
    id: page

    required property Device device
    required property screenRef screen

    // First in reading order, drawn above the rest.
    BackButton {
        x: 14
        y: 12
        z: 1
        device: page.device
    }
    SongListModel {
        id: songs

        device: page.device
        screen: page.screen
    }
    ArtSquare {
        id: art

        x: 16
        y: 52
        width: 104
        height: 104
        library: page.device.library
        trackId: songs.coverTrackId
        maxPixel: 260
        seed: page.screen.albumTitle
    }
    Column {
        x: art.x + art.width + 12
        anchors.bottom: art.bottom
        width: page.width - x - 16
        spacing: 2

        // The page's heading, for screen readers, as the other pages' titles are.
        PageText {
            width: parent.width
            text: page.screen.albumTitle
            Accessible.role: Accessible.Heading
            size: 22
            weight: Font.Light
            wrapMode: Text.Wrap
            maximumLineCount: 3
        }
        PageText {
            width: parent.width
            text: songs.albumArtistCaps
            spoken: page.screen.albumArtist
            size: 8
            weight: Font.DemiBold
            tracking: 0.6
            color: page.device.look.gray
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
    }
    SongList {
        y: art.y + art.height + 8
        width: page.width
        height: page.height - y
        device: page.device
        songs: songs
        numbered: true
    }
}
