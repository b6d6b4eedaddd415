#!/usr/bin/env python3
"""Checks that a committed .ts file translates exactly the texts the sources mark.

check_translations.py [--plurals] LUPDATE TS_FILE SOURCE_DIR...
    Runs lupdate over the sources into a fresh .ts and fails (status 1, one line per fault) when
    the committed file lacks a marked text, keeps a text the sources no longer mark, or holds an
    entry that is unfinished, empty, vanished or obsolete, or a text with a count whose plural
    forms are not as many as its language has. --plurals checks a file of the plural forms alone
    (lupdate -pluralonly), as the sources' own language needs.
check_translations.py --gaps [--plurals] LUPDATE TS_FILE SOURCE_DIR...
    Damages copies of the committed file in each of those ways and fails unless the check
    rejects every copy (and accepts the file as committed).
"""
import copy
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(root):
    """(context, source, comment) -> message element, for every message of a parsed .ts."""
    found = {}
    for context in root.iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            key = (name, message.findtext("source", ""), message.findtext("comment", ""))
            found[key] = message
    return found


def faults(fresh_root, committed_root):
    fresh = messages(fresh_root)
    committed = messages(committed_root)
    out = []
    for key in sorted(set(fresh) - set(committed)):
        out.append("missing: %s %r" % (key[0], key[1]))
    for key in sorted(set(committed) - set(fresh)):
        out.append("no longer in the sources: %s %r" % (key[0], key[1]))
    for key, message in sorted(committed.items()):
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "absent"
        if kind in ("unfinished", "vanished", "obsolete", "absent"):
            out.append("%s: %s %r" % (kind, key[0], key[1]))
            continue
        forms = translation.findall("numerusform") or [translation]
        if any(not (form.text or "").strip() for form in forms):
            out.append("empty: %s %r" % (key[0], key[1]))
        if key in fresh:
            wanted = len(fresh[key].find("translation").findall("numerusform"))
            if len(translation.findall("numerusform")) != wanted:
                out.append("%d plural forms, not %d: %s %r" % (
                    len(translation.findall("numerusform")), wanted, key[0], key[1]))
    return out


def fresh_messages(lupdate, sources, language, plurals, workdir):
    """What lupdate makes of the sources for `language`: its number of plural forms is the
    language's."""
    fresh_path = os.path.join(workdir, "fresh.ts")
    options = ["-pluralonly"] if plurals else []
    subprocess.run([lupdate, "-silent", "-locations", "none", *options, "-target-language",
                    language, *sources, "-ts", fresh_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return ET.parse(fresh_path).getroot()


def damaged_copies(root):
    """Each a (what, damaged tree) pair."""
    first = lambda tree: next(tree.iter("message"))
    removed = copy.deepcopy(root)
    context = next(removed.iter("context"))
    context.remove(first(context))
    unfinished = copy.deepcopy(root)
    first(unfinished).find("translation").set("type", "unfinished")
    emptied = copy.deepcopy(root)
    translation = first(emptied).find("translation")
    for form in translation.findall("numerusform") or [translation]:
        form.text = ""
    stale = copy.deepcopy(root)
    extra = copy.deepcopy(first(stale))
    extra.find("source").text = "a text no source marks"
    next(stale.iter("context")).append(extra)
    vanished = copy.deepcopy(root)
    first(vanished).find("translation").set("type", "vanished")
    copies = [("a missing entry", removed), ("an unfinished entry", unfinished),
              ("an empty translation", emptied), ("a stale entry", stale),
              ("a vanished entry", vanished)]
    counted = lambda tree: next(m for m in tree.iter("message") if m.get("numerus") == "yes")
    if any(m.get("numerus") == "yes" for m in root.iter("message")):
        short = copy.deepcopy(root)
        translation = counted(short).find("translation")
        translation.remove(translation.findall("numerusform")[-1])
        empty_form = copy.deepcopy(root)
        counted(empty_form).find("translation").findall("numerusform")[-1].text = ""
        copies += [("a missing plural form", short), ("an empty plural form", empty_form)]
    return copies


def main(argv):
    args = argv[1:]
    gaps = args[:1] == ["--gaps"]
    args = args[1:] if gaps else args
    plurals = args[:1] == ["--plurals"]
    args = args[1:] if plurals else args
    if len(args) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, ts_path, sources = args[0], args[1], args[2:]
    committed = ET.parse(ts_path).getroot()
    language = committed.get("language")
    if not language:
        print("%s names no language" % ts_path)
        return 1
    with tempfile.TemporaryDirectory() as workdir:
        fresh = fresh_messages(lupdate, sources, language, plurals, workdir)
    if not messages(fresh):
        print("lupdate found no %s in %s" % ("texts with a count" if plurals else "marked texts",
                                             " ".join(sources)))
        return 1
    if not gaps:
        found = faults(fresh, committed)
        for line in found:
            print("%s: %s" % (os.path.basename(ts_path), line))
        if not found:
            print("%s: %d texts, all translated" % (os.path.basename(ts_path), len(messages(committed))))
        return 1 if found else 0
    status = 0
    if faults(fresh, committed):
        print("the committed file already fails the check")
        status = 1
    for what, tree in damaged_copies(committed):
        if faults(fresh, tree):
            print("caught %s" % what)
        else:
            print("did not catch %s" % what)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
