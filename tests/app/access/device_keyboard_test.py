#!/usr/bin/env python3
"""The device window driven by the keyboard alone: Tab, Shift+Tab, the arrows, Return and Space,
with the focus read back through AT-SPI.

device_keyboard_test.py KELO KELO_MUSIC   (inside dbus-run-session)
"""
import sys

from device_window import DeviceWindow, check, player_property, run, wait_for

SONGS = [("Paper Comet", "Tessel", "Night Drive", 30), ("Glass Harbour", "Tessel", "Night Drive", 30),
         ("Lantern", "Mora", "Quiet Hours", 30)]
HOME = ["music", "videos", "pictures", "radio", "marketplace", "social", "more"]


def main(kelo, kelo_music):
    with DeviceWindow(kelo, kelo_music, SONGS) as device:
        device.activate_window()

        def focus_on(name):
            wait_for("the focus on %r (it is on %r)" % (name, device.focused_name()),
                     lambda: device.focused_name() == name, limit=10)

        def tab_to(name, limit=15):
            """Presses Tab until `name` has the focus."""
            for _ in range(limit):
                device.key("Tab")
                try:
                    focus_on(name)
                    return
                except Exception:
                    continue
            raise AssertionError("Tab never reached %r" % name)

        def unlocking():
            device.key("Tab")
            focus_on("unlock")
            device.key("Return")
            wait_for("the home menu", lambda: device.find("videos") is not None and
                     device.find("unlock") is None)

        def tab_order():
            for name in HOME + ["back", "home", "music"]:
                device.key("Tab")
                focus_on(name)
            for name in ["home", "back", "more"]:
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
            check(device.find("back") is not None, "the chin buttons went away")

        def album_then_song():
            wait_for("the hub alone", lambda: device.find("albums") and
                     device.find("videos") is None)
            tab_to("Night Drive by Tessel")
            device.key("Right")
            focus_on("Quiet Hours by Mora")
            device.key("Left")
            focus_on("Night Drive by Tessel")
            device.key("Return")
            wait_for("the album page", lambda: device.find("Paper Comet, Tessel, 0:30") and
                     device.find("albums") is None)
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

        run([("Tab reaches the lock screen and Return unlocks", unlocking),
             ("Tab and Shift+Tab walk home's items and the chin buttons in reading order",
              tab_order),
             ("up and down move within the home menu and stop at its ends", arrows),
             ("Return on music opens the hub", opening_music),
             ("Tab to the first album, Return, Tab to its first song, Return: kelo-music plays it",
              album_then_song),
             ("Space presses the focused pause button", space_on_a_focused_control)])


if __name__ == "__main__":
    main(*sys.argv[1:3])
