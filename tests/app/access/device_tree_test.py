#!/usr/bin/env python3
"""The device window's accessibility tree as a screen reader reads it through AT-SPI: every page's
texts and controls in reading order with their roles, the controls' states and the events that
tell their changes, and no two controls of one name on any page.

device_tree_test.py KELO KELO_MUSIC   (inside dbus-run-session)
"""
import datetime
import re
import sys

from device_window import (TIME, TIME_AND_DATE, DeviceWindow, Failure, check, player_property,
                           run, wait_for)

SONGS = [("Paper Comet", "Tessel", "Night Drive", 30), ("Glass Harbour", "Tessel", "Night Drive", 30),
         ("Lantern", "Mora", "Quiet Hours", 30)]
PIVOTS = ["albums", "artists", "playlists", "songs", "genres"]
HOME = ["music", "videos", "pictures", "radio", "marketplace", "social", "more"]
CHIN = [("push button", "back button"), ("push button", "home button")]
BACK = [("push button", "back")]
PLACEHOLDERS = {
    "videos": "this kelo has no videos. it only plays what's in your music app.",
    "pictures": "no pictures on this kelo.",
    "radio": "no signal. the antenna is imaginary.",
    "marketplace": "the kelo marketplace closed in 2015. your music lives in the music app now.",
    "social": "no friends here. it's a kelo.",
}
DATE = re.compile(r"^\w+, .*\w")


def button(name):
    return ("push button", name)


def label(name):
    return ("label", name)


def heading(name):
    return ("heading", name)


def main(kelo, kelo_music):
    with DeviceWindow(kelo, kelo_music, SONGS) as device:
        device.listen("object:state-changed:checked", "object:state-changed:indeterminate",
                      "object:state-changed:selected", "object:state-changed:showing")

        def page(what, expected):
            """Waits for the page to read as `expected` (a list, or a test of the list) with no
            two of its controls of one name."""
            test = expected if callable(expected) else lambda read: read == expected
            try:
                wait_for(what, lambda: test(device.reading()) and not device.duplicates())
            except Failure:
                raise Failure("%s reads %r, with two controls named %r" % (
                    what, device.reading(), device.duplicates()))
            return device.reading()

        def go_to(*names):
            device.key("ctrl+1")
            wait_for("the home menu", lambda: device.find("videos"))
            for name in names:
                device.press(name)

        def locked():
            page("the lock screen", [button("unlock")] + CHIN)
            said = device.find("unlock").description
            check(TIME_AND_DATE.match(said), "the lock screen says %r, not the time and date" %
                  said)

        def unlocking():
            device.press("unlock")
            page("the home menu", [button(name) for name in HOME] + CHIN)

        def home_captions():
            captions = {name: device.find(name).description for name in HOME}
            check(captions == {"music": "albums artists playlists songs genres", "videos": "all",
                               "pictures": "by date by folder", "radio": "", "marketplace": "",
                               "social": "", "more": ""}, "home's captions: %r" % captions)

        def more_page():
            device.press("more")
            page("the more page", BACK + [heading("more"), button("settings"), button("clock"),
                                          button("about")] + CHIN)

        def about_page():
            device.press("about")
            read = page("the about page", lambda read: len(read) == 7)
            check(read[:3] == BACK + [heading("about"), label("kelo hd")], "about: %r" % read)
            check(read[3][0] == "label" and len(read[3][1]) > 20, "the description: %r" % read)
            check(read[4] == label("3 songs · 2 artists · 2 albums"), "the counts: %r" % read)
            check(read[5:] == CHIN, "about: %r" % read)
            # The page's pane carries its name, which a screen reader says when the page opens.
            check(device.find("about", role="layered pane") is not None, "the pane is not named")

        def clock_page():
            go_to("more", "clock")
            read = page("the clock page", lambda read: len(read) == 6)
            check(read[:2] == BACK + [heading("clock")], "clock: %r" % read)
            check(read[2][0] == "label" and TIME.match(read[2][1]), "the time: %r" % read)
            check(read[3][0] == "label" and DATE.match(read[3][1]) and read[3][1] != read[3][1].upper(),
                  "the date, as said: %r" % read)

        def placeholder_pages():
            for name, line in PLACEHOLDERS.items():
                go_to(name)
                page("the %s page" % name, BACK + [heading(name), label(line)] + CHIN)

        def music_hub():
            go_to("music")
            shown = lambda read: [name for role, name in read if role == "page tab"]
            read = page("the music hub", lambda read: read[:2] == BACK + [heading("music")] and
                        button("Quiet Hours by Mora") in read)
            tabs = shown(read)
            # The strip scrolls: the labels past its edge are not in view.
            check(len(tabs) >= 3 and tabs == PIVOTS[:len(tabs)], "pivots: %r" % read)
            check(read[2 + len(tabs):] == [button("Night Drive by Tessel"),
                                           button("Quiet Hours by Mora")] + CHIN, "hub: %r" % read)
            check(device.find("", role="page tab list") is not None, "the pivots are no tab list")
            check(device.states("albums", "page tab") >= {"selected", "selectable"},
                  "albums: %r" % device.states("albums", "page tab"))
            check("selected" not in device.states("artists", "page tab"), "artists is selected")

        def selecting_a_pivot():
            device.act("artists", "page tab", "Press")
            page("the artists", lambda read: button("Mora") in read and button("Tessel") in read)
            check("selected" in device.states("artists", "page tab"), "artists is not selected")
            wait_for("the change of tab said", lambda: device.told(
                "object:state-changed:selected", "artists", 1) and device.told(
                "object:state-changed:selected", "albums", 0))

        def empty_list():
            device.act("playlists", "page tab", "Press")
            page("the empty playlists", lambda read: read[-3:] == [label("nothing here yet")] + CHIN)

        def artist_page():
            device.act("artists", "page tab", "Press")
            device.press("Tessel")
            page("Tessel's page", BACK + [heading("Tessel"), button("Paper Comet, Tessel, 0:30"),
                                          button("Glass Harbour, Tessel, 0:30")] + CHIN)

        def album_page():
            device.press("back")
            device.act("albums", "page tab", "Press")
            device.press("Night Drive by Tessel")
            # The header's artist is read as the name it is, not in the capitals shown.
            page("the album page", BACK + [heading("Night Drive"), label("Tessel"),
                                           button("Paper Comet, Tessel, 0:30"),
                                           button("Glass Harbour, Tessel, 0:30")] + CHIN)
            check(device.find("Night Drive", role="layered pane") is not None,
                  "the pane is not named after the album")

        def now_playing():
            device.press("Paper Comet, Tessel, 0:30")
            wait_for("the player to play", lambda: "Paper Comet" in player_property("Metadata"))
            read = page("now playing", lambda read: button("pause") in read and
                        label("0:30") in read)
            check(read[:3] == BACK + [heading("Paper Comet"), label("Tessel")], "titles: %r" % read)
            check(read[3] == ("slider", "position") and read[4][0] == "label" and
                  TIME.match(read[4][1]) and read[5] == label("0:30"), "progress: %r" % read)
            check(read[6:] == [("check box", "shuffle"), button("previous song"), button("pause"),
                               button("next song"), ("check box", "repeat"),
                               ("slider", "volume")] + CHIN, "transport: %r" % read)
            wait_for("the track said", lambda: device.find(
                "now playing: Paper Comet by Tessel", role="notification"))

        def sliders():
            found = {}
            for node in device.nodes():
                if node.getRoleName() == "slider":
                    value = node.queryValue()
                    found[node.name] = (value.minimumValue, value.maximumValue,
                                        value.minimumIncrement)
            return found

        def slider_ranges():
            # The length arrives with the player's first report.
            expected = {"position": (0, 30, 10), "volume": (0, 100, 6)}
            wait_for("sliders (minimum, maximum, step) %r, not %r" % (expected, sliders()),
                     lambda: sliders() == expected)

        def shuffle_and_repeat():
            check("checked" not in device.states("shuffle", "check box"), "shuffle is on")
            device.act("shuffle", "check box", "Toggle")
            wait_for("shuffle on", lambda: "checked" in device.states("shuffle", "check box"))
            wait_for("shuffle said", lambda: device.told("object:state-changed:checked",
                                                         "shuffle", 1))
            wait_for("kelo-music shuffling", lambda: "true" in player_property("Shuffle"))
            check(device.find("repeat", "check box").description == "off", "repeat is not off")
            # off, all, one, off: unchecked, checked, partly checked (indeterminate); each change
            # is said.
            for mode, states, said in (
                    ("all", {"checked"}, ("object:state-changed:checked", 1)),
                    ("one", {"indeterminate"}, ("object:state-changed:indeterminate", 1)),
                    ("off", set(), ("object:state-changed:indeterminate", 0))):
                del device.events[:]
                device.act("repeat", "check box", "Toggle")
                wait_for("repeat %s" % mode, lambda: device.find(
                    "repeat", "check box").description == mode and device.states(
                    "repeat", "check box") & {"checked", "indeterminate"} == states)
                wait_for("repeat %s said" % mode, lambda: device.told(said[0], "repeat", said[1]))

        def track_change_announced():
            device.press("next song")
            wait_for("the next track said", lambda: device.find(
                "now playing: Glass Harbour by Tessel", role="notification"))
            # Screen readers announce a notification as it shows: the new text shows anew.
            wait_for("the next track shown", lambda: device.told(
                "object:state-changed:showing", "now playing: Glass Harbour by Tessel", 1))
            page("now playing the next song",
                 lambda read: read[1:3] == [heading("Glass Harbour"), label("Tessel")])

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

        def settings_page():
            go_to("more", "settings")
            page("the settings page", BACK + [
                heading("settings"), ("check box", "shuffle"), ("check box", "repeat"),
                button("accent colour"), button("device colour"), ("check box", "click sounds"),
                ("check box", "haptics"), button("lock")] + CHIN)
            # Shuffle was turned on on the now-playing page; click sounds and haptics start on.
            for name, checked in (("shuffle", True), ("repeat", False), ("click sounds", True),
                                  ("haptics", True)):
                check(("checked" in device.states(name, "check box")) == checked,
                      "%s: %r" % (name, device.states(name, "check box")))
            described = {name: device.find(name, role).description for name, role in (
                ("repeat", "check box"), ("accent colour", "push button"),
                ("device colour", "push button"), ("click sounds", "check box"))}
            check(described == {"repeat": "off", "accent colour": "orange",
                                "device colour": "platinum", "click sounds": ""},
                  "the rows say %r" % described)

        def toggling_a_setting():
            del device.events[:]
            device.act("click sounds", "check box", "Toggle")
            wait_for("click sounds off", lambda: "checked" not in device.states(
                "click sounds", "check box"))
            wait_for("click sounds said", lambda: device.told(
                "object:state-changed:checked", "click sounds", 0))
            device.act("accent colour", "push button", "Press")
            wait_for("the next accent", lambda: device.find(
                "accent colour").description == "magenta")

        def the_clock_follows_the_minute():
            go_to("more", "clock")
            shown = page("the clock page", lambda read: len(read) == 6)[2][1]
            time_label = lambda: device.reading()[2][1]
            minute = datetime.datetime.now().minute
            # The minute changes within a minute; the label then says the new time, as a label
            # that is read when asked, never announced.
            wait_for("the minute to change", lambda: datetime.datetime.now().minute != minute,
                     limit=70)
            wait_for("the time %r to change" % shown, lambda: time_label() != shown, limit=10)
            check(device.reading()[2][0] == "label", "the time is %r" % (device.reading()[2],))

        run([("the locked device offers unlock, back and home and says the time", locked),
             ("pressing unlock opens the home menu", unlocking),
             ("home's items carry their captions", home_captions),
             ("the more page lists its three pages under its heading", more_page),
             ("the about page reads its lines and counts", about_page),
             ("the clock page reads the time and the date", clock_page),
             ("each placeholder page reads its line", placeholder_pages),
             ("the music hub is a tab list with albums selected, then the album tiles",
              music_hub),
             ("selecting a pivot moves the selected state and says so", selecting_a_pivot),
             ("an empty list reads nothing here yet", empty_list),
             ("an artist's page reads its heading and songs", artist_page),
             ("an album page reads its title and artist above its songs", album_page),
             ("now playing reads the track, the progress and the controls", now_playing),
             ("the sliders give their range and step", slider_ranges),
             ("shuffle and repeat are check boxes that say each change", shuffle_and_repeat),
             ("now playing says the new track when it changes", track_change_announced),
             ("the volume slider steps by 6", slider_steps),
             ("the settings page's toggles are check boxes in their states", settings_page),
             ("a setting's change is said", toggling_a_setting),
             ("the clock follows the minute without announcing it", the_clock_follows_the_minute)])


if __name__ == "__main__":
    main(*sys.argv[1:3])
