import QtQuick

// One text of the device at any size, fractional ones included: drawn at twice the size inside a
// half scale, since a pixel size is whole.
Item {
    id: root

    property string text
    property real size: 12
    property int weight: Font.Normal
    property real tracking: 0
    property color color: "white"
    property int horizontalAlignment: Text.AlignLeft
    property int wrapMode: Text.NoWrap
    property int maximumLineCount: 1
    property int elide: Text.ElideRight
    // Shrinks to as little as `minimumSize` before it elides.
    property real minimumSize: size
    // How it shrinks: across its width, or (Text.Fit) into its width and height.
    property int sizeMode: minimumSize < size ? Text.HorizontalFit : Text.FixedSize
    readonly property real baselineOffsetOfText: label.baselineOffset / 2

    implicitWidth: label.implicitWidth / 2
    implicitHeight: label.implicitHeight / 2
    baselineOffset: label.baselineOffset / 2

    Text {
        id: label

        width: root.width * 2
        height: root.minimumSize < root.size ? root.height * 2 : implicitHeight
        scale: 0.5
        transformOrigin: Item.TopLeft
        text: root.text
        color: root.color
        font.family: "Inter"
        font.pixelSize: Math.round(root.size * 2)
        font.weight: root.weight
        font.letterSpacing: root.tracking * 2
        font.hintingPreference: Font.PreferNoHinting
        horizontalAlignment: root.horizontalAlignment
        wrapMode: root.wrapMode
        maximumLineCount: root.maximumLineCount
        elide: root.elide
        fontSizeMode: root.sizeMode
        minimumPixelSize: Math.round(root.minimumSize * 2)
    }
}
