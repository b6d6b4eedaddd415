import QtQuick
import Kelo

// The circled play or pause symbol beside the home menu's "music".
Symbol {
    required property PlayerView player

    width: 24
    height: 24
    name: player.playGlyph
    color: "white"
    opacity: player.hasTrack ? 1 : 0.55
}
