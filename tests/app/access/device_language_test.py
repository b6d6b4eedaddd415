#!/usr/bin/env python3
"""The device window in English or in German as a screen reader reads it: a one-song library's
counts in the plural forms they take, the menus' key hints in the language's key names, and the
German names and states of the controls.

device_language_test.py KELO KELO_MUSIC en|de   (inside dbus-run-session; one language a run, as
the AT-SPI bindings stay with the first accessibility bus they meet)
"""
import re
import sys

from device_window import DeviceWindow, check, run, wait_for

SONG = [("Paper Comet", "Tessel", "Night Drive", 30)]
# The Controls menu is the Kelo HD menu's second item.
CONTROLS = ["Down", "Down", "Right"]
ENGLISH_KEYS = re.compile(r"\b(Ctrl|Space|Return|Enter|Escape|Right|Left|Up|Down)\b")


def about_counts(device, path):
    for name in path:
        device.press(name)
    return wait_for("the about page's counts", lambda: next(
        (name for role, name in device.reading() if role == "label" and "·" in name), None))


def main(kelo, kelo_music, language):
    def english():
        with DeviceWindow(kelo, kelo_music, SONG) as device:
            counts = about_counts(device, ["unlock", "more", "about"])
            check(counts == "1 song · 1 artist · 1 album", "the about page reads %r" % counts)
            items = device.menu_items(CONTROLS)
            for item in ("Play / Pause\tSpace", "Next Song\tCtrl+Right", "Back (Escape)\tEsc",
                         "Previous Page\tAlt+Left", "Unlock\tReturn"):
                check(item in items, "the Controls menu lacks %r: %r" % (item, items))

    def german():
        with DeviceWindow(kelo, kelo_music, SONG, language="de_DE.UTF-8",
                          languages="de") as device:
            chin = lambda: [name for role, name in device.reading()][-2:]
            wait_for("the chin buttons by their German names",
                     lambda: chin() == ["zurück-taste", "start-taste"])
            counts = about_counts(device, ["entsperren", "mehr", "info"])
            check(counts == "1 titel · 1 interpret · 1 album", "the about page reads %r" % counts)
            items = device.menu_items(CONTROLS)
            for item in ("Abspielen / Pause\tLeertaste", "Nächster Titel\tStrg+Rechts",
                         "Vorheriger Titel\tStrg+Links", "Lauter\tStrg+Hoch",
                         "Zurück (Esc)\tEsc", "Vorherige Seite\tAlt+Links",
                         "Entsperren\tEingabe"):
                check(item in items, "the Controls menu lacks %r: %r" % (item, items))
            english_left = [item for item in items if ENGLISH_KEYS.search(item)]
            check(not english_left, "English key names in %r" % english_left)
            device.key("ctrl+1")
            device.press("mehr")
            device.press("einstellungen")
            wait_for("the settings page", lambda: device.find("zufall", role="check box"))
            # The page's rows reach the tree one after another, and may be made anew while the
            # page settles: each is read once it is there.
            def description(what, name, role):
                def found():
                    node = device.find(name, role)
                    return [node.description] if node is not None else None
                return wait_for(what, found)[0]
            repeat = description("the repeat row", "wiederholen", "check box")
            check(repeat == "aus", "repeat reads %r" % repeat)
            accent = description("the accent row", "akzentfarbe", "push button")
            check(accent == "orange", "the accent reads %r" % accent)

    cases = {
        "en": ("in English a one-song library counts 1 song, 1 artist, 1 album, and the menus "
               "name the keys in English", english),
        "de": ("in German it counts 1 titel, 1 interpret, 1 album, the menus name the keys in "
               "German, and the controls speak German", german),
    }
    run([cases[language]])


if __name__ == "__main__":
    main(*sys.argv[1:4])
