#!/usr/bin/env python3
"""Fails when a program folder includes a header from a folder it must not depend on.

Folders depend downwards only: app on every folder below it; the feature folders (charts, score,
files, play, listen, practice, export, import) on session, controls, sound, notation and text, never on one
another; session, what the features share, on notation and text only; sound, the GUI-free engine,
on notation and text only; controls and notation on text; text on nothing. tests/ and bench/ may include anything. Usage: check_includes.py TOP
"""
import pathlib
import re
import sys

FEATURES = {"charts", "score", "files", "play", "listen", "practice", "export", "import"}
BELOW_FEATURES = {"session", "controls", "sound", "notation", "text"}
ALLOWED = {
    "app": {"app"} | FEATURES | BELOW_FEATURES,
    **{feature: {feature} | BELOW_FEATURES for feature in FEATURES},
    "session": {"session", "notation", "text"},
    "controls": {"controls", "text"},
    "sound": {"sound", "notation", "text"},
    "notation": {"notation", "text"},
    "text": {"text"},
}
PROJECT_INCLUDE = re.compile(r'\s*#\s*include\s*"([^"/]+)/[^"]*"')


def offences(top):
    for folder, allowed in ALLOWED.items():
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            lines = path.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(lines, start=1):
                match = PROJECT_INCLUDE.match(line)
                if match and match.group(1) not in allowed:
                    yield (f"{path.relative_to(top)}:{number}: {folder}/ may not include "
                           f"{match.group(1)}/: {line.strip()}")


def main():
    found = list(offences(pathlib.Path(sys.argv[1])))
    for offence in found:
        print(offence)
    if found:
        sys.exit(f"{len(found)} include(s) against the folder order")


if __name__ == "__main__":
    main()
