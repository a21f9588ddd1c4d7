#!/usr/bin/env python3
"""Runs clang-tidy over source files, two at a time, and remembers each file that passed.

Usage: tidy-files.py BUILD_DIR CLANG_TIDY FILE...

A file is checked again only when something clang-tidy sees of it changed: the key of a pass is
the hash of the clang-tidy version, the .clang-tidy files, the file's compile command and its
source after the preprocessor (with its comments, which hold NOLINT, and every header it
includes), all with the source folder's path left out, so that a clone elsewhere finds the passes
of another. The passes are empty files named after their key in BRELVIK_TIDY_CACHE, else
~/.cache/brelvik/tidy. Prints every finding and exits with 1 when any file has one.
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import shutil
import subprocess
import sys

# The options of clang-tidy below and the way the key is made; a change to either checks every
# file again.
TIDY_OPTIONS = ["--quiet"]
KEY_FORM = "2"
# The options of a compile command that write files rather than say how to read the source.
OUTPUT_OPTIONS_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
OUTPUT_OPTIONS = {"-c", "-MD", "-MMD"}


def Preprocessor(tidy):
    """The clang++ of the same version as clang-tidy, whose headers and macros it uses."""
    version = pathlib.Path(tidy).name.removeprefix("clang-tidy")
    for name in ("clang++" + version, "clang++"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("tidy-files.py: no clang++ beside " + tidy + " (package clang)")


def PreprocessCommand(entry, clang):
    """The compile command of "entry" that writes the source after the preprocessor to stdout."""
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    command = [clang]
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
        elif argument in OUTPUT_OPTIONS_WITH_VALUE:
            skip = True
        elif argument not in OUTPUT_OPTIONS and argument != entry["file"]:
            command.append(argument)
    return command + ["-E", "-C", "-o", "-", entry["file"]]


def KeyOf(entry, clang, common, source):
    """The key of the file of "entry", or None when the preprocessor fails on it."""
    command = PreprocessCommand(entry, clang)
    done = subprocess.run(command, cwd=entry["directory"], capture_output=True)
    if done.returncode != 0:
        return None
    digest = hashlib.sha256(common)
    digest.update(" ".join(command[1:]).replace(source, "@").encode())
    digest.update(done.stdout.replace(source.encode(), b"@"))
    return digest.hexdigest()


def Check(entry, tidy, build, clang, common, source, cache):
    """Checks one file unless it passed before; returns whether it passes and what clang-tidy
    said of it."""
    key = KeyOf(entry, clang, common, source)
    if key is not None and (cache / key).exists():
        return True, ""
    done = subprocess.run([tidy, "-p", build, *TIDY_OPTIONS, entry["file"]],
                          capture_output=True, text=True)
    # Without the count of warnings that clang-tidy suppresses in every file, which says nothing.
    errors = "".join(line for line in done.stderr.splitlines(keepends=True)
                     if not (line.split(" ", 1)[0].isdigit() and "generated." in line))
    findings = done.stdout + errors
    if done.returncode != 0:
        return False, findings or "clang-tidy failed on " + entry["file"] + "\n"
    if key is not None:
        (cache / key).touch()
    return True, findings


def main():
    build, tidy, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    source = str(pathlib.Path.cwd())
    clang = Preprocessor(tidy)
    default_cache = pathlib.Path.home() / ".cache" / "brelvik" / "tidy"
    cache = pathlib.Path(os.environ.get("BRELVIK_TIDY_CACHE", default_cache))
    cache.mkdir(parents=True, exist_ok=True)

    version = subprocess.run([tidy, "--version"], capture_output=True, check=True).stdout
    configs = subprocess.run(["git", "ls-files", "-z", "*.clang-tidy", ".clang-tidy"],
                             capture_output=True, check=True).stdout.split(b"\0")
    common = KEY_FORM.encode() + b"\0" + " ".join(TIDY_OPTIONS).encode() + b"\0" + version
    for config in sorted(name for name in configs if name):
        common += b"\0" + config + b"\0" + pathlib.Path(config.decode()).read_bytes()

    commands = {}
    with open(pathlib.Path(build) / "compile_commands.json", encoding="utf-8") as database:
        for entry in json.load(database):
            commands[os.path.realpath(entry["file"])] = entry
    missing = [name for name in files if os.path.realpath(name) not in commands]
    if missing:
        sys.exit("tidy-files.py: not in the build's compile commands: " + " ".join(missing))

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        checks = [pool.submit(Check, commands[os.path.realpath(name)], tidy, build, clang, common,
                              source, cache) for name in files]
        for check in checks:
            passed, findings = check.result()
            sys.stderr.write(findings)
            failed = failed or not passed
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
