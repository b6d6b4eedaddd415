#!/usr/bin/env python3
"""The Music Player submenu in the real window, read and driven as a screen reader user would:
kelo-music plays one song, mpv (with mpv-mpris) another; choosing mpv from the menu changes what
the now-playing page says, and the choice is stored.

player_menu_test.py KELO KELO_MUSIC MPV MPV_MPRIS   (inside dbus-run-session)
player_menu_test.py KELO --german KELO_MUSIC         the submenu in German
"""
import json
import os
import subprocess
import sys
import time

from device_window import DeviceWindow, check, player_property, run, wait_for

SONGS = [("Paper Comet", "Tessel", "Night Drive", 60), ("Lantern", "Mora", "Quiet Hours", 60)]


class SpokenMenu:
    """The menu items a screen reader is told of as the keyboard moves through the menus: the
    focus events of AT-SPI, as (name, checked)."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.items = []
        pyatspi.Registry.registerEventListener(self._focused, "object:state-changed:focused")

    def _focused(self, event):
        if event.detail1 and event.source.getRoleName() == "menu item":
            self.items.append((event.source.name,
                               event.source.getState().contains(self.pyatspi.STATE_CHECKED)))

    def said(self, item):
        while self.context.pending():
            self.context.iteration(False)
        return item in self.items


def open_menu(device, windows):
    """Opens the device's menu with a right click; the pointer then leaves it to the keys."""
    device.activate_window()
    device_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kelo HD$"],
                                   env=device.env, capture_output=True, text=True).stdout.split()[0]
    before = len(windows())
    subprocess.run(["xdotool", "mousemove", "--window", device_window, "150", "300", "click", "3"],
                   env=device.env, check=True, timeout=20)
    wait_for("the menu", lambda: len(windows()) > before)
    subprocess.run(["xdotool", "mousemove", "2", "2"], env=device.env, timeout=20)


def main(kelo, kelo_music, mpv, mpv_mpris):
    with DeviceWindow(kelo, kelo_music, SONGS) as device:
        spoken = SpokenMenu()
        def windows():
            """kelo's visible windows: the device and the open menus, oldest first."""
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                   str(device.process.pid)], env=device.env, capture_output=True,
                                  text=True).stdout.split()

        def height(window):
            out = subprocess.run(["xwininfo", "-id", window], env=device.env, capture_output=True,
                                 text=True).stdout
            return int(next(line.split()[-1] for line in out.splitlines() if "Height:" in line))

        def open_players_menu():
            """Opens the menu with a right click and the Music Player submenu with the keys (the
            submenu is the Kelo HD menu's first but one item); its window once it lists two
            players: kelo-music, and mpv once the bus has answered."""
            open_menu(device, windows)
            opened = None
            for keys, opens in ((("Down", "Right"), "the Kelo HD menu"),
                                (("Down", "Right"), "the Music Player submenu")):
                shown = set(windows())
                for key in keys:
                    device.key(key)
                opened = wait_for(opens, lambda: list(set(windows()) - shown))[0]
            return opened

        one_player = []

        def the_submenu_holds_kelo_music_alone():
            # Only kelo-music is on the bus yet: the submenu's height with one row.
            one_player.append(height(open_players_menu()))
            for _ in range(3):
                device.key("Escape")

        def now_playing_says(title):
            return device.find("now playing: %s" % title, role="notification") is not None

        def kelo_music_plays():
            device.press("unlock")
            device.press("music")
            device.press("Night Drive by Tessel")
            device.press("Paper Comet, Tessel, 1:00")
            wait_for("Paper Comet said", lambda: now_playing_says("Paper Comet by Tessel"))

        mpv_process = []

        def mpv_plays_beside_it():
            song = os.path.join(device.dir, "music", "02.flac")
            mpv_process.append(subprocess.Popen(
                ["setpriv", "--pdeathsig", "TERM", mpv, "--no-config", "--really-quiet",
                 "--no-terminal", "--no-video", "--ao=null", "--loop-file=inf",
                 "--script=" + mpv_mpris, song], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL))
            device.processes.append(mpv_process[0])
            wait_for("mpv on the bus", lambda: "Playing" in subprocess.run(
                ["gdbus", "call", "--session", "--dest", "org.mpris.MediaPlayer2.mpv",
                 "--object-path", "/org/mpris/MediaPlayer2", "--method",
                 "org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2.Player",
                 "PlaybackStatus"], capture_output=True, text=True, timeout=20).stdout)

        def choosing_mpv_switches_at_once():
            players = open_players_menu()
            # Looked up as it opens: the submenu has mpv's row below kelo-music's once the bus
            # has answered.
            wait_for("mpv's row in the submenu", lambda: height(players) > one_player[0])
            # A screen reader hears each item as the keyboard reaches it, with its check mark.
            wait_for("Music Player said", lambda: spoken.said(("Music Player", False)))
            wait_for("Kelo Music said as checked", lambda: spoken.said(("Kelo Music", True)))
            device.key("Down")
            wait_for("mpv said as not checked", lambda: spoken.said(("mpv", False)))
            start = time.monotonic()
            device.key("Return")
            wait_for("Lantern said", lambda: now_playing_says("Lantern by Mora"))
            print("the now-playing page showed mpv's song %.0f ms after the choice"
                  % ((time.monotonic() - start) * 1000))
            settings = os.path.join(device.dir, "config", "kelo", "defaults.json")
            stored = json.load(open(settings))
            check(stored.get("player") == "mpv", "stored %r" % stored)

        def a_player_that_quits_is_not_replaced():
            mpv_process[0].terminate()
            mpv_process[0].wait(20)
            # The page leaves mpv's song for its empty layout (which names mpv as not running);
            # kelo-music is not asked to play in its place.
            wait_for("the transport to go", lambda: device.find("next song") is None)
            check("Lantern" not in player_property("Metadata"), "kelo-music took mpv's place")

        run([("kelo-music plays a song on the now-playing page", kelo_music_plays),
             ("the submenu lists kelo-music alone while no other player runs",
              the_submenu_holds_kelo_music_alone),
             ("mpv plays another beside it", mpv_plays_beside_it),
             ("choosing mpv from the submenu switches the page to mpv's song and stores it",
              choosing_mpv_switches_at_once),
             ("mpv quitting is not replaced by kelo-music", a_player_that_quits_is_not_replaced)])


def german(kelo, kelo_music):
    """The submenu in German, as a screen reader says it."""
    with DeviceWindow(kelo, kelo_music, SONGS[:1], language="de_DE.UTF-8") as device:
        spoken = SpokenMenu()

        def windows():
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                   str(device.process.pid)], env=device.env, capture_output=True,
                                  text=True).stdout.split()

        def in_german():
            device.press("entsperren")
            open_menu(device, windows)
            for key in ("Down", "Right", "Down", "Right"):
                device.key(key)
            wait_for("Musikplayer said", lambda: spoken.said(("Musikplayer", False)))
            wait_for("Kelo Music said as checked", lambda: spoken.said(("Kelo Music", True)))

        run([("the submenu in German", in_german)])


if __name__ == "__main__":
    if sys.argv[2:3] == ["--german"]:
        german(sys.argv[1], sys.argv[3])
    else:
        main(*sys.argv[1:5])
