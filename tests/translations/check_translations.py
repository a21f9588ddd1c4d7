#!/usr/bin/env python3
"""Checks that every window text of ui/ is translated into German.

- No natural-language string literal in ui/ stands outside tr() (or translate(),
  QT_TRANSLATE_NOOP()): a text the windows show must reach the translator. The command line's own
  words (ui/StartOptions.cpp) and the literals marked "// Not translated:" on their line or the
  line before are English on purpose.
- lupdate, run over ui/ into a copy of the .ts file, finds exactly the texts the .ts file holds:
  none new (a text without German) and none gone (an entry left over).
- Every entry of the .ts file is finished: a translation, every plural form of a %n text filled.

Usage: check_translations.py SOURCE_DIR LUPDATE
"""

import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

# The German texts, and the English plural forms of the texts with %n (lupdate -pluralonly).
TS_FILES = {Path("ui/translations/brelvik-calc_de.ts"): [],
            Path("ui/translations/brelvik-calc_en.ts"): ["-pluralonly"]}
# Files without window texts: the command line of brelvik-calc (--help, --language), English in
# every language, and the names of the fonts.
UNTRANSLATED_FILES = {"StartOptions.cpp", "Fonts.cpp"}
# Calls whose texts no window shows.
UNSHOWN_CALLS = {"static_assert"}
TRANSLATING_CALLS = {"tr", "translate", "QT_TRANSLATE_NOOP", "QT_TR_NOOP", "QT_TR_N_NOOP",
                     "QT_TRANSLATE_N_NOOP"}
# Words in a literal: a word of small letters beside a blank ("(%1 to %2)"), or a single
# capitalised word of three letters or more, as a label has it.
TEXT = re.compile(r"(?<![\w%<=-])[A-Za-z][a-z]+(?=\s|[,:;!?)]|\.(?:\s|$))|\s[A-Za-z][a-z]+\b|^&?[A-Z][a-z]{2,}[.:]?$")
NOT_TRANSLATED_MARK = "// Not translated:"


def literals(text):
    """Yields (line, literal, enclosing call names) of every string literal outside comments."""
    calls = []  # the name before each open parenthesis
    line = 1
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i)
            line += text.count("\n", i, end)
            i = end + 2
            continue
        if c == "\n":
            line += 1
        elif c == "'":
            end = i + 1
            while text[end] != "'":
                end += 2 if text[end] == "\\" else 1
            i = end
        elif c == '"':
            # Raw strings do not occur in ui/.
            end = i + 1
            while text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            yield line, text[i + 1:end], list(calls)
            i = end
        elif c == "(":
            name = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*$", text[max(0, i - 80):i])
            calls.append(name.group(1) if name else "")
        elif c == ")" and calls:
            calls.pop()
        elif c == ";":
            calls.clear()
        i += 1


def untranslated_literals(ui_dir):
    found = []
    for path in sorted(list(ui_dir.glob("*.cpp")) + list(ui_dir.glob("*.h"))):
        if path.name in UNTRANSLATED_FILES:
            continue
        text = path.read_text(encoding="utf-8")
        lines = text.split("\n")
        for line, literal, calls in literals(text):
            if not TEXT.search(literal) or (TRANSLATING_CALLS | UNSHOWN_CALLS).intersection(calls):
                continue
            if lines[line - 1].lstrip().startswith("#include"):
                continue
            marked = NOT_TRANSLATED_MARK in lines[line - 1] or (
                line > 1 and NOT_TRANSLATED_MARK in lines[line - 2])
            if not marked:
                found.append(f"{path.name}:{line}: \"{literal}\" is not in tr()")
    return found


def messages(ts_path):
    """The entries of a .ts file: {(context, source, comment): message element}."""
    result = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            result[key] = message
    return result


def unfinished(ts_messages):
    found = []
    for (context, source, _), message in ts_messages.items():
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "missing"
        if kind in ("unfinished", "missing", "obsolete", "vanished"):
            found.append(f"{context}: \"{source}\" is {kind}")
            continue
        forms = translation.findall("numerusform")
        texts = [form.text for form in forms] if message.get("numerus") == "yes" else [
            translation.text]
        if not texts or any(not text for text in texts):
            found.append(f"{context}: \"{source}\" has an empty translation")
    return found


def compare_with_lupdate(source_dir, lupdate, ts_path, options, kept):
    """What lupdate, run over ui/ into a copy of "ts_path", finds other than the .ts file holds."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        copy = Path(work) / ts_path.name
        shutil.copy(ts_path, copy)
        run = subprocess.run([lupdate, "-I", str(source_dir), str(source_dir / "ui"), "-ts",
                              str(copy), "-locations", "none"] + options,
                             capture_output=True, text=True, check=False)
        if run.returncode != 0:
            return [f"lupdate failed: {run.stdout}{run.stderr}"]
        for key, message in messages(copy).items():
            translation = message.find("translation")
            gone = translation is not None and translation.get("type") in ("obsolete",
                                                                              "vanished")
            if gone:
                problems.append(f"{ts_path.name}: {key[0]}: \"{key[1]}\" is no longer in ui/ "
                                "(build the targets brelvik_ui_lupdate and brelvik_ui_lupdate_plurals)")
            elif key not in kept:
                problems.append(f"{ts_path.name}: {key[0]}: \"{key[1]}\" has no translation "
                                "(build the targets brelvik_ui_lupdate and brelvik_ui_lupdate_plurals and translate it)")
    return problems


def main():
    source_dir = Path(sys.argv[1])
    lupdate = sys.argv[2]
    problems = untranslated_literals(source_dir / "ui")
    checked = 0
    for ts_file, options in TS_FILES.items():
        ts_path = source_dir / ts_file
        kept = messages(ts_path)
        checked += len(kept)
        problems += [f"{ts_file.name}: {problem}" for problem in unfinished(kept)]
        problems += compare_with_lupdate(source_dir, lupdate, ts_path, options, kept)

    for problem in problems:
        print(problem)
    print(f"{checked} entries checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
