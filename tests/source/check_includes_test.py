#!/usr/bin/env python3
"""The include check's own cases: a tree of one file each, which the check must pass or fail."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_includes  # noqa: E402

# (name, file, its include, whether the check lets it through)
CASES = [
    ("sound on controls", "sound/synth.cpp", "controls/memo.h", False),
    ("sound on play", "sound/livesound.h", "play/playback.h", False),
    ("sound on app", "sound/timeline.cpp", "app/Unit1.h", False),
    ("sound on notation", "sound/timeline.h", "notation/scorereader.h", True),
    ("sound on text", "sound/soundfont.cpp", "text/cp932.h", True),
    ("play on sound", "play/playback.h", "sound/timeline.h", True),
    ("play on controls", "play/playrange.cpp", "controls/memo.h", True),
    ("play on score", "play/scoreplayer.cpp", "score/notetoken.h", False),
    ("score on play", "score/editcommands.cpp", "play/scoreplayer.h", False),
    ("export on sound", "export/midifile.cpp", "sound/timeline.h", True),
    ("notation on sound", "notation/pitch.cpp", "sound/synth.h", False),
    ("controls on sound", "controls/memo.cpp", "sound/livesound.h", False),
    ("app on play", "app/Unit1.cpp", "play/scoreplayer.h", True),
    ("files on import", "files/tunefile.cpp", "import/midireader.h", False),
    ("import on files", "import/midireader.cpp", "files/scorefile.h", False),
    ("files on score", "files/tunefile.cpp", "score/entryplan.h", False),
    ("listen on session", "listen/listening.cpp", "session/session.h", True),
    ("import on session", "import/keyplacement.h", "session/session.h", True),
    ("session on notation", "session/session.h", "notation/tempo.h", True),
    ("session on sound", "session/session.cpp", "sound/timeline.h", False),
    ("session on controls", "session/session.cpp", "controls/memo.h", False),
    ("session on play", "session/session.h", "play/scoreplayer.h", False),
    ("sound on session", "sound/synth.cpp", "session/session.h", False),
    ("notation on session", "notation/pitch.cpp", "session/session.h", False),
    ("hearing on sound", "hearing/audioinput.cpp", "sound/pulselibrary.h", True),
    ("hearing on notation", "hearing/notehearing.h", "notation/pitch.h", True),
    ("sound on hearing", "sound/livesound.cpp", "hearing/livelistening.h", False),
    ("hearing on session", "hearing/livelistening.cpp", "session/session.h", False),
    ("hearing on controls", "hearing/livelistening.cpp", "controls/memo.h", False),
    ("hearing on listen", "hearing/notehearing.cpp", "listen/heardwriter.h", False),
    ("listen on hearing", "listen/listening.h", "hearing/soundinput.h", True),
    ("notation on hearing", "notation/pitch.cpp", "hearing/heardnote.h", False),
    ("import on loader", "import/ziplibrary.cpp", "loader/librarysymbols.h", True),
    ("sound on loader", "sound/pulselibrary.cpp", "loader/librarysymbols.h", True),
    ("hearing on loader", "hearing/aubiolibrary.cpp", "loader/librarysymbols.h", True),
    ("loader on sound", "loader/librarysymbols.h", "sound/pulselibrary.h", False),
    ("loader on text", "loader/librarysymbols.h", "text/cp932.h", False),
    ("notation on loader", "notation/pitch.cpp", "loader/librarysymbols.h", False),
]


def main():
    failures = []
    for name, path, include, allowed in CASES:
        with tempfile.TemporaryDirectory() as top:
            source = pathlib.Path(top) / path
            source.parent.mkdir(parents=True)
            source.write_text(f'#include "{include}"\n', encoding="utf-8")
            found = list(check_includes.offences(pathlib.Path(top)))
            if bool(found) == allowed:
                failures.append(f"{name}: {path} including {include} was "
                                f"{'refused' if found else 'let through'}")
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(f"{len(failures)} case(s) of the include check went wrong")


if __name__ == "__main__":
    main()
