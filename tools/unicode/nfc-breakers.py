#!/usr/bin/env python3
"""Prints the table of engine/render/Utf8Tables.cpp: the code points a tile text may not hold
because NFC would change them or join them to what comes before (combining marks, characters
with a canonical combining class, second halves of canonical compositions, Hangul vowel and
final jamo, and characters that NFC replaces). Text made of other characters is in NFC."""
import unicodedata as u

composers = set(range(0x1161, 0x1176)) | set(range(0x11A8, 0x11C3))
for cp in range(0x110000):
    d = u.decomposition(chr(cp))
    if d and not d.startswith('<'):
        parts = d.split()
        if len(parts) == 2:
            a, b = chr(int(parts[0], 16)), chr(int(parts[1], 16))
            if u.normalize('NFC', a + b) == chr(cp):
                composers.add(ord(b))


def breaks(cp):
    if 0xD800 <= cp <= 0xDFFF:
        return False
    c = chr(cp)
    return (u.category(c).startswith('M') or u.combining(c) != 0 or cp in composers
            or u.normalize('NFC', c) != c)


ranges, start = [], None
for cp in range(0x110001):
    b = cp < 0x110000 and breaks(cp)
    if b and start is None:
        start = cp
    if not b and start is not None:
        ranges.append((start, cp - 1))
        start = None
print(f"// Unicode {u.unidata_version}; {len(ranges)} ranges.")
line = ""
for first, last in ranges:
    item = f"{{0x{first:X}, 0x{last:X}}}, "
    if len(line) + len(item) > 110:
        print(line.rstrip())
        line = ""
    line += item
print(line.rstrip())
