pragma ComponentBehavior: Bound

import QtQuick
import Kelo

// The albums in two columns, each cell its artwork, title and artist; cells are made only as
// they scroll into view, and each asks for a 260-pixel thumbnail.
Item {
    id: grid

    required property Device device

    AlbumGridModel {
        id: albums

        device: grid.device
    }
    KText {
        id: titleProbe

        visible: false
        text: "Ag"
        size: 12
    }
    KText {
        id: artistProbe

        visible: false
        text: "Ag"
        size: 10
    }
    GridView {
        id: view

        objectName: "albumCells"
        readonly property real column: (width - 28 - 8) / 2

        anchors.fill: parent
        leftMargin: 14
        // The second column's trailing spacing lies inside the 14-point padding.
        rightMargin: 6
        topMargin: 6
        bottomMargin: 24
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: column + 8
        cellHeight: column + 3 + titleProbe.implicitHeight + 3 + artistProbe.implicitHeight + 12
        model: albums
        delegate: TiltButton {
            id: cell

            required property int index
            required property string title
            required property string artist
            required property string coverTrackId
            required property string spoken

            objectName: "album" + index
            width: view.column
            height: view.cellHeight - 12
            arrows: FocusMoves.AllArrows
            Accessible.name: cell.spoken
            onClicked: albums.open(cell.index)

            Column {
                width: cell.width
                spacing: 3

                ArtSquare {
                    width: cell.width
                    height: cell.width
                    library: grid.device.library
                    trackId: cell.coverTrackId
                    maxPixel: 260
                    seed: cell.title
                }
                KText {
                    width: cell.width
                    text: cell.title
                    size: 12
                }
                KText {
                    width: cell.width
                    text: cell.artist
                    size: 10
                    color: grid.device.look.gray
                }
            }
        }
    }
}
