#!/usr/bin/env python3
"""Checks that the program has one name in each language, wherever it is given.

English: BRELVIK_NAME of CMakeLists.txt (the packages, the installer, the version resources), the
name the windows give (ui/AppInfo.h: the brand, then what the program is), the desktop entry's
Name, the AppStream name and the English manual's title. German: the windows' German translation
(ui/translations/brelvik-calc_de.ts), the installer's German name (data/windows/NSIS.template.in),
the desktop entry's Name[de], the AppStream name in German and the German manual's title.

Usage: program_names_test.py SOURCE_DIR
"""

import pathlib
import re
import sys
import unittest
import xml.etree.ElementTree

SOURCE_DIR = pathlib.Path(".")
BRAND = "Brelvik"


def read(path):
    return (SOURCE_DIR / path).read_text(encoding="utf-8-sig")


def one(pattern, text, what):
    match = re.search(pattern, text, re.M)
    if match is None:
        raise AssertionError(f"no {what}")
    return match.group(1)


def translation(context, source):
    """The German text of "source" in "context" of the windows' translation."""
    for element in xml.etree.ElementTree.parse(
            SOURCE_DIR / "ui/translations/brelvik-calc_de.ts").iter("context"):
        if element.findtext("name") != context:
            continue
        for message in element.iter("message"):
            if message.findtext("source") == source:
                return message.findtext("translation")
    raise AssertionError(f"no translation of {source!r}")


def window_names():
    """The name the windows give, in English and German: "%1 %2" of the brand and the tool."""
    app_info = read("ui/AppInfo.h")
    tool = one(r'translate\("AppInfo", "([^"]+)",\s*"what the program is', app_info, "tool name")
    form = one(r'translate\("AppInfo", "(%1[^"]*%2)"', app_info, "form of the name")
    english = form.replace("%1", BRAND).replace("%2", tool)
    german = translation("AppInfo", form).replace("%1", BRAND).replace(
        "%2", translation("AppInfo", tool))
    return english, german


def manual_title(language):
    title = one(r"<title>(.*)</title>", read(f"doc/manual.{language}.html"), "title")
    return title.split(" – ")[0]


def appstream_names():
    root = xml.etree.ElementTree.parse(
        SOURCE_DIR / "data/io.github.brelvik.BrelvikCalc.metainfo.xml").getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    names = {element.get(lang, "en"): element.text for element in root.findall("name")}
    return names.get("en"), names.get("de")


class ProgramNamesTest(unittest.TestCase):
    def test_one_english_name(self):
        english = one(r'^set\(BRELVIK_NAME "([^"]+)"\)', read("CMakeLists.txt"), "BRELVIK_NAME")
        desktop = read("data/io.github.brelvik.BrelvikCalc.desktop")
        self.assertEqual(window_names()[0], english)
        self.assertEqual(one(r"^Name=(.*)$", desktop, "Name"), english)
        self.assertEqual(appstream_names()[0], english)
        self.assertEqual(manual_title("en"), english)

    def test_one_german_name(self):
        german = window_names()[1]
        desktop = read("data/io.github.brelvik.BrelvikCalc.desktop")
        installer = read("data/windows/NSIS.template.in")
        self.assertEqual(one(r'^!define APP_NAME_GERMAN "([^"]+)"', installer, "German name"),
                         german)
        self.assertEqual(one(r"^Name\[de\]=(.*)$", desktop, "Name[de]"), german)
        self.assertEqual(appstream_names()[1], german)
        self.assertEqual(manual_title("de"), german)


if __name__ == "__main__":
    SOURCE_DIR = pathlib.Path(sys.argv.pop(1))
    unittest.main()
