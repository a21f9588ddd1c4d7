#!/usr/bin/env python3
"""Writes calc/UnicodeTables.cpp, the tables of calc/UnicodeText, from the Unicode Character Database.

The tables are generated once per version of Unicode and committed, so that a build needs neither
this script nor the database: the Windows cross-build and any other take the same tables. Debian's
package unicode-data installs the database in /usr/share/unicode; run from the root of the source
tree:

    calc/make-unicode-tables.py /usr/share/unicode > calc/UnicodeTables.cpp

The test unicode_tables (tests/CMakeLists.txt) runs it again where the database is installed and
compares its output with the committed file.

Usage: make-unicode-tables.py UCD_DIR
"""

import pathlib
import re
import sys

# The properties of PropList.txt and DerivedCoreProperties.txt that the tables take.
WHITE_SPACE = "White_Space"
BIDI_CONTROL = "Bidi_Control"
PREPENDED_MARK = "Prepended_Concatenation_Mark"
DEFAULT_IGNORABLE = "Default_Ignorable_Code_Point"
COMPOSITION_EXCLUSION = "Full_Composition_Exclusion"

# Hangul syllables are decomposed and composed by their algorithm, not by the tables.
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3


def read_lines(path):
    """The data of every line of a file of the database: its fields, without the comment."""
    for line in path.read_text(encoding="utf-8").splitlines():
        data = line.split("#", 1)[0].strip()
        if data:
            yield [field.strip() for field in data.split(";")]


def code_range(text):
    """The code points of "0041" or "0041..005A"."""
    first, _, last = text.partition("..")
    return range(int(first, 16), int(last or first, 16) + 1)


def properties(path, wanted):
    """The code points of each property of "wanted" that the file lists."""
    found = {name: set() for name in wanted}
    for fields in read_lines(path):
        if fields[1] in found:
            found[fields[1]].update(code_range(fields[0]))
    return found


def unicode_data(path):
    """Every code point's general category, combining class and decomposition field.

    A range given by its first and last line ("<CJK Ideograph, First>") counts for every code point
    in it.
    """
    entries = {}
    first = None
    for fields in read_lines(path):
        code = int(fields[0], 16)
        entry = (fields[2], int(fields[3]), fields[5])
        if fields[1].endswith(", First>"):
            first = code
            continue
        for point in range(code if first is None else first, code + 1):
            entries[point] = entry
        first = None
    return entries


def ranges(codes):
    """The sorted code points of "codes" as (first, last) ranges."""
    found = []
    for code in sorted(codes):
        if found and found[-1][1] == code - 1:
            found[-1][1] = code
        else:
            found.append([code, code])
    return found


def fold_runs(simple):
    """The simple foldings, (code, folded) sorted by code, as runs of one delta and stride."""
    runs = []
    for code, folded in simple:
        delta = folded - code
        if runs:
            first, last, run_delta, stride = runs[-1]
            step = code - last
            if run_delta == delta and step in (1, 2) and (stride == 0 or stride == step):
                runs[-1] = [first, code, delta, step]
                continue
        runs.append([code, code, delta, 0])
    return [[first, last, delta, stride or 1] for first, last, delta, stride in runs]


def unicode_version(path):
    """The version in the first line of a file of the database: "# PropList-15.0.0.txt"."""
    match = re.search(r"-(\d+\.\d+\.\d+)\.txt", path.read_text(encoding="utf-8").split("\n", 1)[0])
    if match is None:
        sys.exit(f"{path}: no version in its first line")
    return match.group(1)


def table(name, kind, rows, per_line):
    """The C++ definition of the table "name" of "kind", "per_line" rows on a line."""
    lines = [f"constexpr {kind} k{name}Data[] = {{"]
    for at in range(0, len(rows), per_line):
        lines.append("    " + " ".join("{" + ", ".join(row) + "}," for row in rows[at:at + per_line]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def hex_code(code):
    return f"0x{code:04X}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    ucd = pathlib.Path(sys.argv[1])
    data = unicode_data(ucd / "UnicodeData.txt")
    prop_list = properties(ucd / "PropList.txt", (WHITE_SPACE, BIDI_CONTROL, PREPENDED_MARK))
    core = properties(ucd / "DerivedCoreProperties.txt", (DEFAULT_IGNORABLE,))
    excluded = properties(ucd / "DerivedNormalizationProps.txt",
                          (COMPOSITION_EXCLUSION,))[COMPOSITION_EXCLUSION]

    classes = []
    for code in sorted(data):
        combining = data[code][1]
        if combining == 0:
            continue
        if classes and classes[-1][1] == code - 1 and classes[-1][2] == combining:
            classes[-1][1] = code
        else:
            classes.append([code, code, combining])

    decompositions = []
    compositions = []
    for code in sorted(data):
        field = data[code][2]
        if not field or field.startswith("<") or HANGUL_FIRST <= code <= HANGUL_LAST:
            continue
        parts = [int(part, 16) for part in field.split()]
        decompositions.append([code, parts[0], parts[1] if len(parts) > 1 else 0])
        if len(parts) == 2 and code not in excluded:
            compositions.append([parts[0], parts[1], code])
    compositions.sort()

    simple = []
    full = []
    for fields in read_lines(ucd / "CaseFolding.txt"):
        code, status, mapping = int(fields[0], 16), fields[1], fields[2].split()
        if status == "C":
            simple.append((code, int(mapping[0], 16)))
        elif status == "F":
            folded = [int(part, 16) for part in mapping] + [0]
            full.append([code] + folded[:3])
    simple.sort()
    full.sort()

    format_characters = {code for code, entry in data.items() if entry[0] == "Cf"}
    invisible = (core[DEFAULT_IGNORABLE] | prop_list[WHITE_SPACE]
                 | (format_characters - prop_list[PREPENDED_MARK]))

    version = unicode_version(ucd / "PropList.txt")
    out = [
        "// Generated by calc/make-unicode-tables.py from the Unicode Character Database "
        f"{version}:",
        "// do not edit. See calc/UnicodeTables.h.",
        "// clang-format off",
        "",
        '#include "calc/UnicodeTables.h"',
        "",
        "namespace {",
        "",
        table("CombiningClasses", "TClassRange",
              [[hex_code(a), hex_code(b), str(c)] for a, b, c in classes], 4),
        table("Decompositions", "TDecomposition",
              [[hex_code(value) for value in row] for row in decompositions], 4),
        table("Compositions", "TComposition",
              [[hex_code(value) for value in row] for row in compositions], 4),
        table("FoldRuns", "TFoldRun",
              [[hex_code(a), hex_code(b), str(delta), str(stride)]
               for a, b, delta, stride in fold_runs(simple)], 3),
        table("FullFolds", "TFullFold", [[hex_code(value) for value in row] for row in full], 3),
        table("InvisibleRanges", "TCodeRange",
              [[hex_code(a), hex_code(b)] for a, b in ranges(invisible)], 5),
        table("WhiteSpaceRanges", "TCodeRange",
              [[hex_code(a), hex_code(b)] for a, b in ranges(prop_list[WHITE_SPACE])], 5),
        table("BidiControlRanges", "TCodeRange",
              [[hex_code(a), hex_code(b)] for a, b in ranges(prop_list[BIDI_CONTROL])], 5),
        "}  // namespace",
        "",
        f'const char kUnicodeVersion[] = "{version}";',
        "",
    ]
    for name in ("CombiningClasses", "Decompositions", "Compositions", "FoldRuns", "FullFolds",
                 "InvisibleRanges", "WhiteSpaceRanges", "BidiControlRanges"):
        kind = re.search(rf"constexpr (\w+) k{name}Data", "\n".join(out)).group(1)
        out.append(f"const std::span<const {kind}> k{name} = k{name}Data;")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
