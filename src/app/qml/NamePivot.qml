import QtQuick
import Kelo

// The artists, genres or playlists pivot: their names, a tap opening the page of one.
NameList {
    id: pivotNames

    required property string pivot

    names: NameListModel {
        id: nameRows

        device: pivotNames.device
        pivot: pivotNames.pivot
    }
    onTapped: (name, index) => nameRows.open(index)
}
