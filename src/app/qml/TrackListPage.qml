import QtQuick
import Kelo

// The songs of an artist, a genre or a playlist under the page title.
ScreenFrame {
    id: page

    required property screenRef screen

    title: songs.title

    SongListModel {
        id: songs

        device: page.device
        screen: page.screen
    }
    SongList {
        anchors.fill: parent
        device: page.device
        songs: songs
    }
}
