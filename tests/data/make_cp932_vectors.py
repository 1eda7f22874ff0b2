#!/usr/bin/env python3
"""Writes cp932_vectors.tsv next to this script: the decode vectors tst_cp932 checks.

The expected characters come from Python's own cp932 codec, a conversion table written
independently of glibc's, so the test compares our glibc-based decoder against a second
opinion rather than against itself. Run it again only to add vectors:

    python3 tests/data/make_cp932_vectors.py

Each line holds: row name, the input bytes in hex, the expected code points in hex (both
space-separated, either may be empty).

Where Python and the program part ways, the expectation follows the program, on purpose:

* Python maps the lone bytes 0x80, 0xA0, 0xFD, 0xFE and 0xFF to U+0080, U+F8F0, U+F8F1,
  U+F8F2 and U+F8F3 (extras Windows' converter gives them). Microsoft's published table leaves
  them undefined and glibc's CP932 rejects them, and the program keeps any byte that starts no
  valid sequence as the reserved code point U+10FF00 + byte, so that saving writes the same byte
  back. As second bytes of a pair (0x81 0x80 is U+00D7) they are ordinary and both agree.
* NUL is U+0000 to both, but the text widget cannot hold U+0000: it is kept as U+10FF00.
* Python reports a byte that starts no valid sequence as an error; the oracle below keeps it
  as its reserved code point and goes on with the next byte, as the program does.

Checked once over all 256 single bytes and 65536 byte pairs: with these three rules Python and
glibc agree on every one.
"""

import os
import sys

RESERVED = 0x10FF00
# Bytes Python's cp932 decodes on their own but glibc's CP932 rejects.
PYTHON_ONLY_SINGLE_BYTES = {0x80, 0xA0, 0xFD, 0xFE, 0xFF}


def strict(chunk):
    try:
        return chunk.decode("cp932")
    except UnicodeDecodeError:
        return None


def oracle(data):
    """Code points the program must decode `data` to."""
    points = []
    i = 0
    while i < len(data):
        byte = data[i]
        single = strict(data[i : i + 1])
        if single is not None and byte not in PYTHON_ONLY_SINGLE_BYTES:
            points.append(RESERVED if byte == 0 else ord(single))
            i += 1
            continue
        pair = strict(data[i : i + 2]) if single is None and i + 1 < len(data) else None
        if pair is not None and len(pair) == 1:
            points.append(ord(pair))
            i += 2
            continue
        points.append(RESERVED + byte)
        i += 1
    return points


def text(s):
    return s.encode("cp932")


VECTORS = [
    ("empty", b""),
    ("ascii", b"Harmonica 10"),
    ("controls tab cr lf", b"a\tb\rc\nd\r\n"),
    ("escape and delete", b"\x1b\x7f\x01\x1f"),
    ("backslash and tilde stay ascii", b"\\~"),
    ("hiragana", text("あいうえお")),
    ("hiragana fu su", text("ふす")),
    ("katakana", text("カタカナ")),
    ("full-width digits", text("１２")),
    ("full-width digit ten", text("１０")),
    ("half-width fa", text("ﾌｧ")),
    ("half-width mi", text("ﾐ")),
    ("half-width ra", text("ﾗ")),
    ("half-width range ends", b"\xa1\xdf"),
    ("chart half-width mi flat", text("ﾐb")),
    ("chart half-width ra flat", text("ﾗb")),
    ("chart mi flat", text("ミb")),
    ("chart ra flat", text("ラb")),
    ("chart do flat", text("ドb")),
    ("chart half-width fa sharp", text("ﾌｧ#")),
    ("solfege", text("ド レ ミ ファ ソ ラ シ")),
    ("ideographic space", b"\x81\x40"),
    ("8160 is full-width tilde", b"\x81\x60"),
    ("817c is full-width minus", b"\x81\x7c"),
    ("815c is horizontal bar", b"\x81\x5c"),
    ("8161 is parallel to", b"\x81\x61"),
    ("8191 8192 81ca full-width signs", b"\x81\x91\x81\x92\x81\xca"),
    ("8180 trail byte 80", b"\x81\x80"),
    ("81a0 trail byte a0", b"\x81\xa0"),
    ("81fc last trail byte", b"\x81\xfc"),
    ("circled digits", b"\x87\x40\x87\x41\x87\x53"),
    ("kanji", text("音階")),
    ("last jis x 0208 kanji", b"\xea\xa4"),
    ("user-defined first", b"\xf0\x40"),
    ("user-defined last", b"\xf9\xfc"),
    ("nec-selected ibm ed40", b"\xed\x40"),
    ("nec row 13 duplicate 8790", b"\x87\x90"),
    ("ibm extension fa40", b"\xfa\x40"),
    ("ibm extension last fc4b", b"\xfc\x4b"),
    ("lone 80", b"\x80"),
    ("lone a0", b"\xa0"),
    ("lone fd", b"\xfd"),
    ("lone fe", b"\xfe"),
    ("lone ff", b"\xff"),
    ("invalid bytes between text", b"a\x80b\xa0c\xfdd\xfee\xff"),
    ("nul", b"\x00"),
    ("nuls in text", b"a\x00b\x00\x00"),
    ("lead byte at end", b"a\x81"),
    ("lone lead byte", b"\x9f"),
    ("lead byte before cr lf", b"\x81\r\n"),
    ("lead byte before nul", b"\x81\x00"),
    ("lead byte before 7f", b"\x81\x7f"),
    ("lead byte before fd", b"\x81\xfd"),
    ("lead byte before digit", b"\x811"),
    ("lead byte before space then pair", b"\x81 \x82\xa0"),
    ("lead byte pairs with ascii trail", b"\x81A"),
    ("lead byte pair then byte", b"\x81\x81\x40"),
    ("unassigned pair 8540", b"\x85\x40"),
    ("unassigned pair eb40", b"\xeb\x40"),
    ("unassigned pair fc4c", b"\xfc\x4c"),
    ("lead byte pairs with next lead", b"\x81\xe0\xfc"),
    ("two lead bytes unassigned", b"\xfc\xfc"),
    ("utf-8 text", "ド".encode("utf-8")),
    ("utf-16le text", "ab".encode("utf-16-le")),
]


def main():
    names = [name for name, _ in VECTORS]
    if len(set(names)) != len(names):
        sys.exit("row names must be unique")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cp932_vectors.tsv")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("# Generated by make_cp932_vectors.py from Python's cp932 codec; do not edit.\n")
        out.write("# name\tbytes\tcode points\n")
        for name, data in VECTORS:
            points = " ".join("%04X" % p for p in oracle(data))
            out.write("%s\t%s\t%s\n" % (name, data.hex(" ").upper(), points))


if __name__ == "__main__":
    main()
