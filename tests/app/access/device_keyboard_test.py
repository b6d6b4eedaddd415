#!/usr/bin/env python3
"""The device window driven by the keyboard alone: Tab, Shift+Tab, the arrows, Return and Space,
with the focus read back through AT-SPI.

device_keyboard_test.py KELO KELO_MUSIC   (inside dbus-run-session)
"""
import sys

import device_window
from device_window import DeviceWindow, check, player_property, run, wait_for


def pyatspi():
    return device_window.pyatspi

SONGS = [("Paper Comet", "Tessel", "Night Drive", 30), ("Glass Harbour", "Tessel", "Night Drive", 30),
         ("Lantern", "Mora", "Quiet Hours", 30)]
# Enough songs that the songs pivot's list runs past the screen.
LONG = [("Wide %02d" % n, "Quill", "Wide Plains", 1) for n in range(1, 13)]
ROWS = (["Glass Harbour, Tessel, 0:30", "Lantern, Mora, 0:30", "Paper Comet, Tessel, 0:30"] +
        ["%s, Quill, 0:01" % title for title, _, _, _ in LONG])
HOME = ["music", "videos", "pictures", "radio", "marketplace", "social", "more"]
# How far the focus ring runs outside its control.
RING = 3
PIVOTS = ["albums", "artists", "playlists", "songs", "genres"]


def main(kelo, kelo_music):
    with DeviceWindow(kelo, kelo_music, SONGS + LONG) as device:
        device.activate_window()

        def focus_on(name):
            wait_for("the focus on %r (it is on %r)" % (name, device.focused_name()),
                     lambda: device.focused_name() == name, limit=10)

        def tab_to(name, limit=15):
            """Presses Tab until `name` has the focus."""
            for _ in range(limit):
                try:
                    before = device.focused_name()
                except Exception:  # the tree changes under us while pages come and go
                    before = None
                device.key("Tab")
                now = wait_for("the focus to leave %r" % before,
                               lambda: device.focused_name() not in (None, before) and
                               device.focused_name(), limit=10)
                if now == name:
                    return
            raise AssertionError("Tab never reached %r" % name)

        def unlocking():
            device.key("Tab")
            focus_on("unlock")
            device.key("Return")
            wait_for("the home menu", lambda: device.find("videos") is not None and
                     device.find("unlock") is None)

        def tab_order():
            for name in HOME + ["back button", "home button", "music"]:
                device.key("Tab")
                focus_on(name)
            for name in ["home button", "back button", "more"]:
                device.key("shift+Tab")
                focus_on(name)

        def arrows():
            device.key("Up")
            focus_on("social")
            for _ in range(6):
                device.key("Up")
            focus_on("music")
            # The first item ends the menu: up goes nowhere.
            device.key("Up")
            focus_on("music")
            device.key("Down")
            focus_on("videos")
            device.key("Up")
            focus_on("music")

        def opening_music():
            device.key("Return")
            wait_for("the music hub", lambda: device.find("videos") is None)
            check(device.find("back button") is not None, "the chin buttons went away")

        def extents(node):
            box = node.queryComponent().getExtents(pyatspi().DESKTOP_COORDS)
            return box.x, box.y, box.x + box.width, box.y + box.height

        def in_the_strip(name):
            """Whether the pivot `name` and its focus ring lie inside the strip that shows the
            pivots."""
            strip = extents(device.find("", role="page tab list"))
            label = extents(device.find(name, role="page tab"))
            return strip[0] <= label[0] - RING and label[2] + RING <= strip[2]

        def pivots_come_into_view():
            tab_to("albums")
            # The labels past the strip's edge scroll into it as the focus reaches them, and
            # back; the focus moves without selecting.
            for name in PIVOTS[1:] + PIVOTS[-2::-1]:
                device.key("Left" if PIVOTS.index(name) < PIVOTS.index(device.focused_name())
                           else "Right")
                focus_on(name)
                wait_for("%s inside the strip" % name, lambda: in_the_strip(name), limit=10)
            check("selected" in device.states("albums", "page tab"), "albums is not selected")

        def album_then_song():
            wait_for("the hub alone", lambda: device.find("albums", role="page tab") and
                     device.find("videos") is None)
            tab_to("Night Drive by Tessel")
            device.key("Right")
            focus_on("Quiet Hours by Mora")
            device.key("Left")
            focus_on("Night Drive by Tessel")
            device.key("Return")
            wait_for("the album page", lambda: device.find("Paper Comet, Tessel, 0:30") and
                     device.find("albums", role="page tab") is None)
            tab_to("Paper Comet, Tessel, 0:30")
            device.key("Return")
            wait_for("kelo-music playing the first song", lambda: "Playing" in player_property(
                "PlaybackStatus") and "Paper Comet" in player_property("Metadata"))

        def space_on_a_focused_control():
            wait_for("now playing", lambda: device.find("next song"))
            tab_to("pause")
            device.key("space")
            wait_for("kelo-music pausing", lambda: "Paused" in player_property("PlaybackStatus"))
            focus_on("play")

        def inside(node, area):
            """Whether `node` and its focus ring lie inside `area`, top to bottom."""
            node, area = extents(node), extents(area)
            return area[1] <= node[1] - RING and node[3] + RING <= area[3]

        def rows_come_into_view():
            device.key("ctrl+1")
            device.press("music")
            device.act("songs", "page tab", "Press")
            wait_for("the song list", lambda: device.find(ROWS[0]))
            tab_to(ROWS[0], limit=20)
            # Down to the last row and Up to the first: each row the focus reaches shows whole,
            # with its ring, inside the list first.
            for name in ROWS[1:] + ROWS[-2::-1]:
                device.key("Down" if ROWS.index(name) > ROWS.index(device.focused_name()) else "Up")
                focus_on(name)
                wait_for("%s inside the list" % name, lambda: inside(
                    device.focused(), device.find("songs", role="layered pane")), limit=10)

        run([("Tab reaches the lock screen and Return unlocks", unlocking),
             ("Tab and Shift+Tab walk home's items and the chin buttons in reading order",
              tab_order),
             ("up and down move within the home menu and stop at its ends", arrows),
             ("Return on music opens the hub", opening_music),
             ("Right and Left bring each pivot into the strip as the focus reaches it",
              pivots_come_into_view),
             ("Tab to the first album, Return, Tab to its first song, Return: kelo-music plays it",
              album_then_song),
             ("Space presses the focused pause button", space_on_a_focused_control),
             ("Down and Up through a long list bring each row into view as the focus reaches it",
              rows_come_into_view)])


if __name__ == "__main__":
    main(*sys.argv[1:3])
