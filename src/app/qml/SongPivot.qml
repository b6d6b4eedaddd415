import QtQuick
import Kelo

// The songs pivot: every song of the library under the shuffle row. It holds the list rather
// than deriving from it, so that the list's own components are made in the list's file.
Item {
    id: pivotSongs

    required property Device device
    required property screenRef screen

    SongList {
        anchors.fill: parent
        device: pivotSongs.device
        shuffleAll: true
        songs: SongListModel {
            device: pivotSongs.device
            screen: pivotSongs.screen
        }
    }
}
