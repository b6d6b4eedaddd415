import QtQuick
import Kelo

// A page's large title: light, white, one line; too long, it shrinks to half its size, then cuts.
TextPicture {
    id: title

    size: 50
    minimumSize: size / 2
    weight: Font.Light
    height: implicitHeight
    Accessible.role: Accessible.Heading
    Accessible.name: title.text
}
