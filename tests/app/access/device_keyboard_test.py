#!/usr/bin/env python3
"""The device window driven by the keyboard alone: Tab, Shift+Tab, the arrows, Return and Space,
with the focus read back through AT-SPI.

device_keyboard_test.py KELO KELO_MUSIC   (inside dbus-run-session)
"""
import sys

from device_window import DeviceWindow, check, run, wait_for

HOME = ["music", "videos", "pictures", "radio", "marketplace", "social", "more"]


def main(kelo, kelo_music):
    with DeviceWindow(kelo, kelo_music) as device:
        device.activate_window()

        def focus_on(name):
            wait_for("the focus on %r (it is on %r)" % (name, device.focused_name()),
                     lambda: device.focused_name() == name, limit=10)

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

        def space_on_a_focused_control():
            # The first control of the hub's page is its back button, or the chin's.
            device.key("Tab")
            focus_on("back")
            device.key("space")
            wait_for("the home menu", lambda: device.find("videos") is not None)
            for name in HOME[:6]:
                device.key("Tab")
                focus_on(name)
            device.key("space")
            wait_for("the social page", lambda: device.find("social", role="heading") is not None)

        run([("Tab reaches the lock screen and Return unlocks", unlocking),
             ("Tab and Shift+Tab walk home's items and the chin buttons in reading order",
              tab_order),
             ("up and down move within the home menu and stop at its ends", arrows),
             ("Return on music opens the hub", opening_music),
             ("Space opens the focused item", space_on_a_focused_control)])


if __name__ == "__main__":
    main(*sys.argv[1:3])
