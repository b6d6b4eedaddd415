import QtQuick
import Kelo

// What plays: the artwork over the track's tinted backdrop, the titles, the progress, the five
// transport cells and the volume; without a track, the page title and a hint.
Item {
    id: page

    required property Device device
    required property screenRef screen
    readonly property PlayerView player: device.player

    // First in reading order, drawn above the rest.
    BackButton {
        x: 14
        y: 12
        z: 1
        device: page.device
    }
    NowPlayingModel {
        id: now

        device: page.device
    }
    Backdrop {
        anchors.fill: parent
        library: page.device.library
        trackId: page.player.trackId
        accent: page.device.look.accent
    }
    // Says the track when it changes: a notification whose name is what plays.
    Item {
        visible: page.player.hasTrack
        Accessible.role: Accessible.Notification
        Accessible.name: page.player.spokenTrack
    }
    Item {
        id: playing

        anchors.fill: parent
        visible: page.player.hasTrack

        ArtShadow {
            x: art.x - spread
            y: art.y + 6 - spread
            width: art.width + 2 * spread
            height: art.height + 2 * spread
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        ArtSquare {
            id: art

            x: (page.width - 224) / 2
            y: 52
            width: 224
            height: 224
            image: page.player.artwork
            library: page.device.library
            trackId: page.player.trackId
            maxPixel: 260
            seed: page.player.album
        }
        Column {
            id: titles

            x: 18
            y: art.y + art.height + 14
            width: page.width - 36
            spacing: 1

            // The track's title heads the page for screen readers.
            PageText {
                objectName: "nowTitle"
                Accessible.role: Accessible.Heading
                width: parent.width
                text: page.player.title
                // As large as fits in two lines above the artist, down to 0.7 of 25; cut short
                // only below that.
                size: TextFit.size(page.player.title, 25, 17.5, Font.Light, width,
                                   controls.y - titles.y - artistLine.height - 1, 2)
                weight: Font.Light
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
            PageText {
                id: artistLine

                width: parent.width
                text: page.player.artistCaps
                spoken: page.player.artist
                size: 9
                weight: Font.DemiBold
                tracking: 0.8
                color: page.device.look.accent
                horizontalAlignment: Text.AlignHCenter
            }
        }
        Column {
            id: controls

            anchors.bottom: parent.bottom
            width: page.width
            spacing: 0

            Item {
                x: 22
                width: page.width - 44
                height: progress.height + elapsed.height

                KeloSlider {
                    id: progress

                    objectName: "progress"
                    width: parent.width
                    fraction: now.progress
                    accent: page.device.look.accent
                    value: now.positionSeconds
                    maximumValue: now.lengthSeconds
                    stepSize: now.positionStep
                    Accessible.name: qsTr("position")
                    onMoved: fraction => now.seekTo(fraction)
                    onStepped: steps => now.stepPosition(steps)
                }
                PageText {
                    id: elapsed

                    y: progress.height
                    text: now.elapsedText
                    size: 10
                    color: page.device.look.gray
                }
                PageText {
                    anchors.right: parent.right
                    y: progress.height
                    text: now.lengthText
                    size: 10
                    color: page.device.look.gray
                }
            }
            Row {
                id: transport

                x: 10
                topPadding: 2
                readonly property real cell: (page.width - 20) / 5

                // Shuffle and repeat are check boxes for screen readers, as on the settings page.
                TiltCheck {
                    objectName: "shuffleCell"
                    width: transport.cell
                    height: 54
                    arrows: FocusMoves.LeftRight
                    readState: page.player.shuffleState
                    Accessible.name: qsTr("shuffle")
                    onClicked: now.toggleShuffle()

                    Symbol {
                        x: (transport.cell - 15) / 2
                        y: (54 - 15) / 2
                        width: 15
                        height: 15
                        name: "shuffle"
                        color: now.shuffleColor
                    }
                }
                TiltButton {
                    objectName: "previousCell"
                    width: transport.cell
                    height: 54
                    arrows: FocusMoves.LeftRight
                    Accessible.name: qsTr("previous song")
                    onClicked: now.previous()

                    Symbol {
                        x: (transport.cell - 20) / 2
                        y: (54 - 20) / 2
                        width: 20
                        height: 20
                        name: "backward.fill"
                        color: "white"
                    }
                }
                TiltButton {
                    objectName: "playPauseCell"
                    width: transport.cell
                    height: 54
                    arrows: FocusMoves.LeftRight
                    Accessible.name: page.player.playPauseName
                    onClicked: now.playPause()

                    Item {
                        x: (transport.cell - 54) / 2
                        width: 54
                        height: 54

                        Circle {
                            anchors.centerIn: parent
                            width: 55.6
                            height: 55.6
                            strokeColor: "white"
                            lineWidth: 1.6
                        }
                        Symbol {
                            x: (54 - 20) / 2 + now.playShift
                            y: (54 - 20) / 2
                            width: 20
                            height: 20
                            name: now.playSymbol
                            color: "white"
                        }
                    }
                }
                TiltButton {
                    objectName: "nextCell"
                    width: transport.cell
                    height: 54
                    arrows: FocusMoves.LeftRight
                    Accessible.name: qsTr("next song")
                    onClicked: now.next()

                    Symbol {
                        x: (transport.cell - 20) / 2
                        y: (54 - 20) / 2
                        width: 20
                        height: 20
                        name: "forward.fill"
                        color: "white"
                    }
                }
                TiltCheck {
                    objectName: "repeatCell"
                    width: transport.cell
                    height: 54
                    arrows: FocusMoves.LeftRight
                    readState: page.player.repeatState
                    Accessible.name: qsTr("repeat")
                    Accessible.description: page.player.spokenRepeat
                    onClicked: now.cycleRepeat()

                    Symbol {
                        x: (transport.cell - 15) / 2
                        y: (54 - 15) / 2
                        width: 15
                        height: 15
                        name: now.repeatSymbol
                        color: now.repeatColor
                    }
                }
            }
            Row {
                x: 22
                topPadding: 4
                bottomPadding: 12
                spacing: 8

                Symbol {
                    anchors.verticalCenter: volume.verticalCenter
                    width: 9
                    height: 9
                    name: "speaker.fill"
                    color: page.device.look.gray
                }
                KeloSlider {
                    id: volume

                    objectName: "volume"
                    width: page.width - 44 - 2 * (9 + 8)
                    fraction: now.volume
                    accent: page.device.look.accent
                    value: now.volumePercent
                    stepSize: now.volumeStep
                    Accessible.name: qsTr("volume")
                    onMoved: fraction => now.setVolumeTo(fraction)
                    onStepped: steps => now.stepVolume(steps)
                }
                Symbol {
                    anchors.verticalCenter: volume.verticalCenter
                    width: 9
                    height: 9
                    name: "speaker.wave.3.fill"
                    color: page.device.look.gray
                }
            }
        }
    }
    Column {
        x: 16
        width: page.width - 32
        topPadding: 44
        spacing: 8
        visible: !page.player.hasTrack

        PageTitle {
            width: parent.width
            text: qsTr("now playing")
        }
        PageText {
            width: parent.width
            text: now.hint
            size: 17
            weight: Font.Light
            color: page.device.look.gray
            wrapMode: Text.Wrap
            maximumLineCount: 3
        }
    }
}
