import QtQuick
import Kelo

// The content of one pivot of the music hub: the album grid, a list of names, the songs, or the
// library's status. The body is made when the library's state asks for another kind, from a file
// of its own, so that it gets its properties when it is made.
Item {
    id: body

    required property Device device
    required property screenRef screen
    required property string pivot
    readonly property string kind: kind.body

    onKindChanged: body.show()
    Component.onCompleted: body.show()

    function show() {
        if (body.kind === "albums")
            content.setSource(Qt.resolvedUrl("AlbumGrid.qml"), { device: body.device })
        else if (body.kind === "names")
            content.setSource(Qt.resolvedUrl("NamePivot.qml"), { device: body.device, pivot: body.pivot })
        else if (body.kind === "songs")
            content.setSource(Qt.resolvedUrl("SongPivot.qml"), { device: body.device, screen: body.screen })
        else
            content.source = ""
    }

    PivotBody {
        id: kind

        device: body.device
        pivot: body.pivot
    }
    Loader {
        id: content

        anchors.fill: parent
    }
    StatusLine {
        width: body.width
        visible: body.kind === "status"
        device: body.device
        text: kind.statusText
    }
}
