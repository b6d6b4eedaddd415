#!/usr/bin/env python3
"""The device window's accessibility tree as a screen reader reads it through AT-SPI.

device_tree_test.py KELO KELO_MUSIC   (inside dbus-run-session)
"""
import sys

from device_window import TIME_AND_DATE, DeviceWindow, check, player_property, run, wait_for

SONGS = [("Paper Comet", "Tessel", "Night Drive", 30), ("Glass Harbour", "Tessel", "Night Drive", 30),
         ("Lantern", "Mora", "Quiet Hours", 30)]
PIVOTS = ["albums", "artists", "playlists", "songs", "genres"]
HOME = ["music", "videos", "pictures", "radio", "marketplace", "social", "more"]
CHIN = ["back", "home"]


def main(kelo, kelo_music):
    with DeviceWindow(kelo, kelo_music, SONGS) as device:

        def locked():
            names = wait_for("the lock screen", lambda: device.controls() or None)
            check([n for n, _ in names] == ["unlock"] + CHIN, "locked controls: %r" % names)
            check(TIME_AND_DATE.match(names[0][1]),
                  "the lock screen says %r, not the time and date" % names[0][1])

        def unlocking():
            device.press("unlock")
            wait_for("the home menu alone", lambda: device.names() == HOME + CHIN)

        def home_page():
            check(device.names() == HOME + CHIN, "home controls: %r" % device.names())
            check(device.find("unlock") is None, "the lock screen is still read")

        def opening_music():
            device.press("music")
            wait_for("the music hub's title alone", lambda: device.find(
                "music", role="heading") is not None and device.find("videos") is None)
            wait_for("the album tiles", lambda: device.find("Quiet Hours by Mora"))
            # The pivot strip scrolls: the labels past its edge are not in view.
            names = device.names()
            shown = [name for name in names if name in PIVOTS]
            check(len(shown) >= 3 and shown == PIVOTS[:len(shown)], "pivots: %r" % names)
            check(names == ["back"] + shown + ["Night Drive by Tessel", "Quiet Hours by Mora"] +
                  CHIN, "hub controls: %r" % names)

        def song_list():
            device.press("Night Drive by Tessel")
            wait_for("the album's songs alone", lambda: device.find(
                "Glass Harbour, Tessel, 0:30") and device.find("albums") is None)
            names = device.names()
            check(names == ["back", "Paper Comet, Tessel, 0:30", "Glass Harbour, Tessel, 0:30"] +
                  CHIN, "album page controls: %r" % names)

        def now_playing():
            device.press("Paper Comet, Tessel, 0:30")
            wait_for("the transport alone", lambda: device.find("next song") and
                     device.find("Glass Harbour, Tessel, 0:30") is None)
            wait_for("the player to play",
                     lambda: device.find("pause") and "Paper Comet" in player_property("Metadata"))
            names = device.names()
            check(names == ["back", "shuffle", "previous song", "pause", "next song", "repeat"] +
                  CHIN, "now playing controls: %r" % names)
            def sliders():
                found = {}
                for node in device.nodes():
                    if node.getRoleName() == "slider":
                        value = node.queryValue()
                        found[node.name] = (value.minimumValue, value.maximumValue,
                                            value.minimumIncrement)
                return found

            # The length arrives with the player's first report.
            expected = {"position": (0, 30, 10), "volume": (0, 100, 6)}
            wait_for("sliders (minimum, maximum, step) %r, not %r" % (expected, sliders()),
                     lambda: sliders() == expected)
            wait_for("the track said", lambda: device.find(
                "now playing: Paper Comet by Tessel", role="notification"))

        def track_change_announced():
            device.press("next song")
            wait_for("the next track said", lambda: device.find(
                "now playing: Glass Harbour by Tessel", role="notification"))

        def slider_steps():
            volume = next(n for n in device.nodes()
                          if n.getRoleName() == "slider" and n.name == "volume")
            before = volume.queryValue().currentValue
            action = volume.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            check("Increase" in names, "the volume slider offers %r" % names)
            check("Decrease" in names, "the volume slider offers %r" % names)
            action.doAction(names.index("Decrease"))
            wait_for("the volume 6 down from %s" % before,
                     lambda: volume.queryValue().currentValue == before - 6)
            action.doAction(names.index("Increase"))
            wait_for("the volume back up", lambda: volume.queryValue().currentValue == before)

        run([("the locked device offers unlock, back and home and says the time", locked),
             ("pressing unlock opens the home menu", unlocking),
             ("home names its seven items and the chin buttons in reading order", home_page),
             ("activating music opens the hub with its pivots and album tiles", opening_music),
             ("a song list names each row by title, artist and length", song_list),
             ("now playing names its controls and sliders and says the track", now_playing),
             ("now playing says the new track when it changes", track_change_announced),
             ("the volume slider steps by 6", slider_steps)])


if __name__ == "__main__":
    main(*sys.argv[1:3])
