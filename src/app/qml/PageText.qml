import QtQuick

// A text of a page that screen readers read in its place among the page's controls: as shown,
// or as `spoken` says where the page shows it in capitals.
KText {
    id: line

    property string spoken: line.text

    Accessible.role: Accessible.StaticText
    Accessible.name: line.spoken
}
