#!/usr/bin/env python3
"""check_platform_words.py [--self-check] FOLDER...: no text of the program names another
platform's pieces: its music application, its settings panes, their links. Every C++, QML,
translation, desktop, metainfo and man-page file under the folders is read; each finding is
printed as file:line: text, and the status is 1 when there is one."""
import pathlib
import re
import sys
import tempfile

FORBIDDEN = re.compile(
    r"Music\.app|System ?Settings|Systemeinstellungen|Privacy\s*›\s*Automation|"
    r"Datenschutz\s*›\s*Automation|x-apple|com\.apple|Apple ?Events?|macOS|Mac OS",
    re.IGNORECASE,
)
SUFFIXES = {".cpp", ".h", ".qml", ".ts", ".desktop", ".in", ".1"}


def findings(folders):
    found = []
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if not path.is_file() or path.suffix not in SUFFIXES:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                if FORBIDDEN.search(line):
                    found.append(f"{path}:{number}: {line.strip()}")
    return found


def self_check():
    """The check finds a planted word in each kind of file, and passes a clean one."""
    planted = {
        "view.qml": 'text: qsTr("It plays whatever Music.app plays")',
        "de.ts": "<translation>in Systemeinstellungen › Datenschutz › Automation</translation>",
        "link.cpp": 'QUrl("x-apple.systempreferences:com.apple.preference.security")',
        "page.1": "Allow it in System Settings.",
    }
    with tempfile.TemporaryDirectory() as folder:
        for name, line in planted.items():
            (pathlib.Path(folder) / name).write_text("clean line\n" + line + "\n")
        (pathlib.Path(folder) / "clean.h").write_text("// the MPRIS2 player on the bus\n")
        found = findings([folder])
    names = sorted(pathlib.Path(f.split(":")[0]).name for f in found)
    if names != sorted(planted):
        print("the check missed a planted word:", names)
        return 1
    print("the check finds every planted word")
    return 0


def main(arguments):
    if arguments[:1] == ["--self-check"]:
        return self_check()
    found = findings(arguments)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} line(s) name another platform's pieces")
        return 1
    print("no text names another platform's pieces")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
