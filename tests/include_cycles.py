#!/usr/bin/env python3
"""Fails when source files of the program use each other, directly or in a ring.

A file pair (calc/FrameDecode.h and calc/FrameDecode.cpp) is one part; a part uses another when
either of its files includes the other's header. Every part must stand on the parts it uses,
never on itself: the parts of catalog/, calc/, cli/ and ui/ form no cycle.

Usage: include_cycles.py SOURCE_DIR
"""

import pathlib
import re
import sys

FOLDERS = ("catalog", "calc", "cli", "ui")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def uses(root):
    """Every part and the parts it uses."""
    parts = {}
    for folder in FOLDERS:
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            part = f"{folder}/{path.stem}"
            used = parts.setdefault(part, set())
            for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
                other = str(pathlib.PurePosixPath(header).with_suffix(""))
                if other != part and other.split("/")[0] in FOLDERS:
                    used.add(other)
    return parts


def cycles(parts):
    """The groups of parts that reach each other (Tarjan's strongly connected components)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(part):
        index[part] = low[part] = len(index)
        stack.append(part)
        on_stack.add(part)
        for other in parts.get(part, ()):
            if other not in index:
                visit(other)
                low[part] = min(low[part], low[other])
            elif other in on_stack:
                low[part] = min(low[part], index[other])
        if low[part] == index[part]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == part:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for part in sorted(parts):
        if part not in index:
            visit(part)
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    parts = uses(root)
    found = cycles(parts)
    for group in found:
        print("These parts use each other: " + ", ".join(group))
        for part in group:
            for other in sorted(parts[part] & set(group)):
                print(f"  {part} uses {other}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
