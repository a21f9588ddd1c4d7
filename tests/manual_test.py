#!/usr/bin/env python3
"""Checks the user's manual in every language (doc/manual.LANG.html).

- Each file parses: every element that is opened is closed, in order; it needs nothing from
  outside itself (no script, style sheet, picture or address but its own #ids).
- Every language has the same sections, with the same ids in the same order, and its contents
  list names each of them; every link #id leads to an id of its own file.
- Every example of brelvik-frame (<pre class="console"><kbd>brelvik-frame ...</kbd><samp>...)
  prints what the manual shows, with the exit code of its data-exit (0 when none), run in a
  folder that holds the files the manual shows (<pre data-file="NAME">).
- Every window caption the English manual quotes (class "ui") is a text of the windows' sources;
  the German manual gives each English caption and message (data-en) one German word, and quotes
  the same captions and messages as the English one; where the windows' German translation
  (ui/translations/brelvik-calc_de.ts) has a finished text for a caption, the manual's is that.
- The table of commands names every command of "brelvik-frame list".

Usage: manual_test.py SOURCE_DIR BRELVIK_FRAME
"""

import html.parser
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree

LANGUAGES = ("en", "de")
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
SOURCE_DIR = pathlib.Path(".")
FRAME = "brelvik-frame"


class Element:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent = tag, dict(attrs), parent
        self.children = []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def classes(self):
        return (self.attrs.get("class") or "").split()

    def iter(self):
        yield self
        for child in self.children:
            if isinstance(child, Element):
                yield from child.iter()

    def find(self, tag):
        return next((e for e in self.iter() if e.tag == tag), None)


class Parser(html.parser.HTMLParser):
    """A tree of the document; self.faults lists what does not nest."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element("#document", [], None)
        self.current = self.root
        self.faults = []
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        element = Element(tag, attrs, self.current)
        self.current.children.append(element)
        if tag not in VOID:
            self.current = element

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Element(tag, attrs, self.current))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if self.current.tag != tag:
            line, column = self.getpos()
            self.faults.append(f"line {line}, column {column + 1}: </{tag}> closes "
                               f"<{self.current.tag}>")
            return
        self.current = self.current.parent

    def handle_data(self, data):
        self.current.children.append(data)


def parse(language):
    parser = Parser()
    parser.feed(manual_path(language).read_text(encoding="utf-8"))
    parser.close()
    if parser.current is not parser.root:
        parser.faults.append(f"<{parser.current.tag}> is never closed")
    return parser


def manual_path(language):
    return SOURCE_DIR / "doc" / f"manual.{language}.html"


def one_line(text):
    return " ".join(text.split())


def section_ids(root):
    return [e.attrs["id"] for e in root.iter() if e.tag in ("h2", "h3") and "id" in e.attrs
            and not has_ancestor(e, "nav")]


def has_ancestor(element, tag):
    element = element.parent
    while element is not None:
        if element.tag == tag:
            return True
        element = element.parent
    return False


def window_texts():
    """Every string literal of the windows' sources, adjacent literals joined, without the "&"
    that marks a caption's Alt key."""
    literal = r'"(?:[^"\\\n]|\\.)*"'
    joined = re.compile(rf"{literal}(?:\s*{literal})*")
    texts = []
    for path in sorted((SOURCE_DIR / "ui").glob("*.[ch]*")):
        for match in joined.finditer(path.read_text(encoding="utf-8")):
            pieces = re.findall(literal, match.group(0))
            text = "".join(p[1:-1] for p in pieces)
            text = text.replace('\\"', '"').replace("\\n", "\n").replace("\\\\", "\\")
            texts.append(without_alt_keys(text))
    return texts


def finished_translations(path):
    """The finished German texts of every source text of "path", without the "&" of Alt keys."""
    texts = {}
    for message in xml.etree.ElementTree.parse(path).iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type") in ("unfinished", "obsolete", "vanished"):
            continue
        forms = [translation.text or ""] + [form.text or "" for form in translation.iter("numerusform")]
        source = without_alt_keys(message.findtext("source") or "")
        texts.setdefault(source, set()).update(without_alt_keys(f) for f in forms if f)
    return texts


def without_alt_keys(text):
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


class ManualTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.parsed = {language: parse(language) for language in LANGUAGES}
        cls.roots = {language: cls.parsed[language].root for language in LANGUAGES}

    def test_parses_and_needs_nothing_from_outside(self):
        for language, parser in self.parsed.items():
            with self.subTest(language=language):
                self.assertEqual(parser.faults, [])
                self.assertEqual((parser.doctype or "").lower(), "doctype html")
                html_element = parser.root.find("html")
                self.assertEqual(html_element.attrs.get("lang"), language)
                self.assertEqual(parser.root.find("meta").attrs.get("charset"), "utf-8")
                for element in parser.root.iter():
                    self.assertNotIn(element.tag, ("script", "link", "img", "iframe", "object"))
                    self.assertNotIn("src", element.attrs, element.tag)
                    href = element.attrs.get("href")
                    if href is not None:
                        self.assertTrue(href.startswith("#"), f"a link outside the file: {href}")
                style = parser.root.find("style").text()
                self.assertNotIn("url(", style)
                self.assertNotIn("@import", style)
                self.assertIn("prefers-color-scheme: dark", style)

    def test_same_sections_in_every_language_and_all_in_the_contents(self):
        english = section_ids(self.roots["en"])
        self.assertGreater(len(english), 0)
        for language, root in self.roots.items():
            with self.subTest(language=language):
                self.assertEqual(section_ids(root), english)
                ids = [e.attrs["id"] for e in root.iter() if "id" in e.attrs]
                self.assertEqual(len(ids), len(set(ids)), "an id given twice")
                contents = root.find("nav")
                listed = [e.attrs["href"][1:] for e in contents.iter() if e.tag == "a"]
                self.assertEqual(listed, english)

    def test_every_link_leads_to_an_id(self):
        for language, root in self.roots.items():
            ids = {e.attrs["id"] for e in root.iter() if "id" in e.attrs}
            for element in root.iter():
                href = element.attrs.get("href")
                if href is not None:
                    with self.subTest(language=language, link=href):
                        self.assertIn(href[1:], ids)

    def test_examples_print_what_the_manual_shows(self):
        for language, root in self.roots.items():
            with tempfile.TemporaryDirectory() as folder:
                for element in root.iter():
                    name = element.attrs.get("data-file")
                    if element.tag == "pre" and name:
                        (pathlib.Path(folder) / name).write_text(element.text(), encoding="utf-8")
                for element in root.iter():
                    if element.tag != "pre" or "console" not in element.classes():
                        continue
                    typed = element.find("kbd").text().replace("\\\n", " ")
                    with self.subTest(language=language, command=typed):
                        self.assertEqual(self.run_example(typed, folder, element),
                                         (int(element.attrs.get("data-exit", "0")),
                                          element.find("samp").text()))

    @staticmethod
    def run_example(typed, folder, element):
        arguments = shlex.split(typed)
        assert arguments[0] == "brelvik-frame", typed
        run = subprocess.run([FRAME] + arguments[1:], cwd=folder, capture_output=True, check=False)
        # The result as the manual shows it: the output, then the errors, as text; a template
        # without its byte-order mark and with the line ends of the page.
        shown = (run.stdout + run.stderr).decode("utf-8").removeprefix("\ufeff")
        return run.returncode, shown.replace("\r\n", "\n")

    def test_english_captions_are_the_windows(self):
        texts = window_texts()
        for element in self.roots["en"].iter():
            if "ui" in element.classes():
                caption = one_line(element.text())
                with self.subTest(caption=caption):
                    self.assertTrue(any(caption in text for text in texts),
                                    f'"{caption}" is no text of ui/')

    def test_german_gives_every_caption_one_word(self):
        for kind in ("ui", "msg"):
            english = {one_line(e.text()) for e in self.roots["en"].iter() if kind in e.classes()}
            german = {}
            for element in self.roots["de"].iter():
                if kind not in element.classes():
                    continue
                source = element.attrs.get("data-en")
                with self.subTest(kind=kind, german=element.text()):
                    self.assertIsNotNone(source, "no data-en")
                    german.setdefault(source, set()).add(one_line(element.text()))
            with self.subTest(kind=kind):
                self.assertEqual(set(german), english)
                self.assertEqual({s: w for s, w in german.items() if len(w) > 1}, {},
                                 "captions with more than one German word")

    def test_german_captions_are_those_of_the_german_windows(self):
        path = SOURCE_DIR / "ui" / "translations" / "brelvik-calc_de.ts"
        if not path.exists():
            self.skipTest("no German translation of the windows")
        translations = finished_translations(path)
        for element in self.roots["de"].iter():
            source = element.attrs.get("data-en")
            if "ui" in element.classes() and translations.get(source):
                with self.subTest(caption=source):
                    self.assertIn(one_line(element.text()), translations[source])

    def test_every_command_is_in_the_table_of_commands(self):
        listed = subprocess.run([FRAME, "list"], capture_output=True, text=True, check=True)
        names = [line.split()[0] for line in listed.stdout.splitlines()[1:]]
        self.assertEqual(len(names), 15)
        for language, root in self.roots.items():
            heading = next(e for e in root.iter() if e.attrs.get("id") == "commands")
            siblings = heading.parent.children
            table = next(e for e in siblings[siblings.index(heading):]
                         if isinstance(e, Element) and e.find("table") is not None)
            rows = [one_line(row.find("td").text()) for row in table.iter()
                    if row.tag == "tr" and row.find("td") is not None]
            with self.subTest(language=language):
                self.assertEqual(sorted(rows), sorted(names))


if __name__ == "__main__":
    SOURCE_DIR = pathlib.Path(sys.argv[1])
    FRAME = str(pathlib.Path(sys.argv[2]).resolve())
    unittest.main(argv=sys.argv[:1], verbosity=1)
