#!/usr/bin/env python3
"""The device window's accessibility tree as a screen reader reads it through AT-SPI.

device_tree_test.py KELO KELO_MUSIC   (inside dbus-run-session)
"""
import sys

from device_window import TIME_AND_DATE, DeviceWindow, check, run, wait_for

HOME = ["music", "videos", "pictures", "radio", "marketplace", "social", "more"]
CHIN = ["back", "home"]


def main(kelo, kelo_music):
    with DeviceWindow(kelo, kelo_music) as device:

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
            wait_for("the home menu to go", lambda: device.find("videos") is None)
            check(device.names()[-2:] == CHIN, "the chin buttons went: %r" % device.names())

        run([("the locked device offers unlock, back and home and says the time", locked),
             ("pressing unlock opens the home menu", unlocking),
             ("home names its seven items and the chin buttons in reading order", home_page),
             ("activating music opens the hub", opening_music)])


if __name__ == "__main__":
    main(*sys.argv[1:3])
