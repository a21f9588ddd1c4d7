#!/usr/bin/env bash
# Installs Brelvik Command Calculator for Loxone with "setup.exe /S" into the Wine prefix
# WINEPREFIX names (a fresh one) and uninstalls it with "uninstall.exe /S", twice:
#
# 1. In the prefix's language, English: the folder in Program Files holds exactly the files of
#    the zip (FOLDER, the zip unpacked) and the uninstaller; the Start-menu entries "Brelvik
#    Command Calculator for Loxone" and "... – Manual", which opens the English manual, and the
#    entry in Windows' list of programs, whose help link is the English manual; the installed
#    brelvik-frame.exe encodes as the Linux one; the folder is on the machine's PATH, where a new
#    "cmd /c brelvik-frame" finds it. The uninstaller removes all of it and takes the folder off
#    the PATH again, leaving an entry added after it.
# 2. In German (Wine takes the language from LC_ALL; the locale de_DE.UTF-8 is made here with
#    localedef): the Start-menu entries and the list of programs say "Brelvik-Befehlsrechner für
#    Loxone", the manual's entry "... – Handbuch" opens the German manual. The machine's PATH is
#    made longer than the installer can change safely: installing and uninstalling leave it
#    exactly as it was.
#
# Before them, MachinePathWithout (data/windows/MachinePath.nsh), which finds the folder among the
# PATH's entries, runs over a table of cases (tests/windows/machine_path_test.nsi).
#
# Usage: installer_test.sh SETUP_EXE BRELVIK_FRAME FOLDER
set -euo pipefail
setup=$1 frame=$2 zip_folder=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
: "${WINEPREFIX:?the Wine prefix to install into}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

english_name='Brelvik Command Calculator for Loxone'
german_name='Brelvik-Befehlsrechner für Loxone'
folder="$WINEPREFIX/drive_c/Program Files/$english_name"
windows_folder="C:\\Program Files\\$english_name"
programs="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
english_link="$programs/$english_name.lnk"
english_manual_link="$programs/$english_name – Manual.lnk"
german_link="$programs/$german_name.lnk"
german_manual_link="$programs/$german_name – Handbuch.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BrelvikCalc'
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
[ ! -e "$folder" ] || fail "the prefix already holds $folder"
# What Wine programs print goes into files, not through pipes: a Wine service that a program
# starts may keep a pipe open after the program has ended.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints the time since $1 (from date +%s%N) in milliseconds.
ms_since() { echo "$((($(date +%s%N) - $1) / 1000000)) ms"; }

# Prints the machine's PATH, as the registry holds it.
machine_path() {
  wine reg query "$environment" /v Path /reg:64 >"$scratch/path" 2>/dev/null ||
    fail "the machine's PATH cannot be read"
  tr -d '\r' <"$scratch/path" | sed -n 's/^ *Path *REG_[A-Z_]*SZ    //ip'
}

set_machine_path() {
  wine reg add "$environment" /v Path /t REG_EXPAND_SZ /d "$1" /f /reg:64 >/dev/null 2>&1 ||
    fail "the machine's PATH cannot be set"
  [ "$(machine_path)" = "$1" ] || fail "the machine's PATH was not set to $1"
}

# Prints the uninstall entry.
uninstall_entry() {
  wine reg query "$key" /reg:64 >"$scratch/entry" 2>/dev/null ||
    fail "no entry in the list of programs"
  # reg writes to a pipe in the console's code page, 437 in the prefix's English ("ü" is 0x81).
  tr -d '\r' <"$scratch/entry" | iconv -f CP437 -t UTF-8
}

# Runs "setup.exe /S", with the environment variables given (NAME=VALUE) set.
run_setup() {
  local start
  start=$(date +%s%N)
  env "$@" wine "$setup" /S || fail "setup.exe /S ended with exit code $?"
  wineserver -w
  echo "ok: setup.exe /S installed in $(ms_since "$start")"
}

# Whether the Start-menu entry $1 opens the file whose name matches $2: the link holds its path in
# the code page and in UTF-16.
# grep reads to the end rather than stopping at the first match (-q), which would end the second
# strings with SIGPIPE and the pipeline, under pipefail, with a failure.
link_opens() { [ -f "$1" ] && { strings -a "$1" && strings -a -e l "$1"; } | grep "$2" >/dev/null; }

# Runs "uninstall.exe /S", the quiet uninstall of Windows' list of programs, and checks that the
# folder, the Start-menu entries and the uninstall entry are gone.
run_uninstaller() {
  local quiet
  quiet=$(uninstall_entry | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
  [ "$quiet" = "\"$windows_folder\\uninstall.exe\" /S" ] || fail "the quiet uninstall is '$quiet'"
  wine "$windows_folder\\uninstall.exe" /S || fail "uninstall.exe /S ended with exit code $?"
  # The uninstaller runs from a copy of itself, which ends after it: wait for both.
  wineserver -w
  [ ! -e "$folder" ] || fail "left after uninstalling: $(find "$folder" | head -n 5)"
  for link in "$english_link" "$english_manual_link" "$german_link" "$german_manual_link"; do
    [ ! -e "$link" ] || fail "the Start-menu entry $(basename "$link") was left"
  done
  if wine reg query "$key" /reg:64 >/dev/null 2>&1; then fail "the uninstall entry was left"; fi
}

# MachinePathWithout over its table, in an installer of its own.
makensis -V2 -DMACHINE_PATH_NSH="$source_dir/data/windows/MachinePath.nsh" \
  -DOUTFILE="$scratch/machine_path_test.exe" "$source_dir/tests/windows/machine_path_test.nsi" \
  >"$scratch/makensis.log" 2>&1 || fail "machine_path_test.nsi: $(cat "$scratch/makensis.log")"
wine "$scratch/machine_path_test.exe" /S || fail "machine_path_test.exe ended with exit code $?"
wineserver -w
results=$(tr -d '\r' <"$scratch/machine_path_results.txt")
if grep -q '^FAIL' <<<"$results" || ! grep -qx 'done' <<<"$results"; then
  fail "MachinePathWithout: $results"
fi
echo "ok: MachinePathWithout keeps every other entry of a PATH"

# 1. English.
original_path=$(machine_path)
run_setup
for file in brelvik-calc.exe brelvik-frame.exe uninstall.exe LICENSE.txt Qt6Core.dll \
  platforms/qwindows.dll licenses/Qt-LGPL-3.0.txt translations/qtbase_de.qm \
  doc/manual.en.html doc/manual.de.html; do
  [ -f "$folder/$file" ] || fail "$file was not installed"
done
(cd "$folder" && find . -type f ! -path ./uninstall.exe | sort) >"$scratch/installed-files"
(cd "$zip_folder" && find . -type f | sort) >"$scratch/zip-files"
diff "$scratch/zip-files" "$scratch/installed-files" >"$scratch/files.diff" ||
  fail "the installer and the zip hold different files: $(cat "$scratch/files.diff")"
diff -r --exclude=uninstall.exe "$zip_folder" "$folder" >/dev/null ||
  fail "files of the installer differ from those of the zip"
[ -f "$english_link" ] || fail "no Start-menu entry: $(ls "$programs")"
link_opens "$english_manual_link" 'manual\.en\.html' ||
  fail "no Start-menu entry of the English manual: $(ls "$programs")"
[ ! -e "$german_link" ] || fail "a German Start-menu entry in an English installation"
entry=$(uninstall_entry)
for value in "DisplayName.*REG_SZ *$english_name\$" 'UninstallString.*uninstall\.exe' \
  'DisplayIcon.*brelvik-calc\.exe' 'DisplayVersion' \
  "URLInfoAbout.*$english_name\\\\doc\\\\manual\\.en\\.html" \
  "HelpLink.*$english_name\\\\doc\\\\manual\\.en\\.html"; do
  grep -q "$value" <<<"$entry" || fail "the uninstall entry lacks $value: $entry"
done
echo "ok: $(wc -l <"$scratch/installed-files") files as in the zip, the Start-menu entries of" \
  "the calculator and its manual, and the uninstall entry"

expected=$("$frame" encode --loxone CTRL_POSITION)
wine "$windows_folder\\brelvik-frame.exe" encode --loxone CTRL_POSITION \
  >"$scratch/installed" || fail "the installed brelvik-frame.exe failed"
installed=$(cat "$scratch/installed")
[ "$installed" = "$expected" ] ||
  fail "the installed brelvik-frame.exe printed '$installed', not '$expected'"
echo "ok: the installed brelvik-frame.exe encodes $installed"

path=$(machine_path)
[ "$path" = "$original_path;$windows_folder" ] ||
  fail "the machine's PATH is '$path', not '$original_path;$windows_folder'"
# A new process reads the PATH from the registry; the folder it is started in holds no program.
(cd "$scratch" && wine cmd /c brelvik-frame --version >"$scratch/version") ||
  fail "cmd /c brelvik-frame --version ended with exit code $?"
version=$(tr -d '\r' <"$scratch/version")
[ "$version" = "$("$frame" --version)" ] || fail "cmd /c brelvik-frame --version printed '$version'"
echo "ok: the folder on the machine's PATH, where cmd finds $version"

# An entry the user adds after the installation stays when the folder goes.
set_machine_path "$path;C:\\Later"
run_uninstaller
path=$(machine_path)
[ "$path" = "$original_path;C:\\Later" ] ||
  fail "after uninstalling the machine's PATH is '$path', not '$original_path;C:\\Later'"
if (cd "$scratch" && wine cmd /c brelvik-frame --version >/dev/null 2>&1); then
  fail "cmd still finds brelvik-frame after uninstalling"
fi
echo "ok: uninstall.exe /S removed the folder, the Start-menu entries, the uninstall entry and" \
  "the folder from the PATH"
set_machine_path "$original_path"

# 2. German, with a PATH too long to change safely: NSIS holds 1024 characters at most.
long_path=$original_path
for n in $(seq 1 50); do long_path="$long_path;C:\\Tools\\Vendor $n\\bin"; done
[ ${#long_path} -gt 1100 ] || fail "the long PATH has only ${#long_path} characters"
set_machine_path "$long_path"
mkdir "$scratch/locales"
localedef -i de_DE -f UTF-8 "$scratch/locales/de_DE.UTF-8" >"$scratch/localedef.log" 2>&1 ||
  fail "localedef cannot make de_DE.UTF-8 (package locales): $(cat "$scratch/localedef.log")"
run_setup LOCPATH="$scratch/locales" LC_ALL=de_DE.UTF-8
[ -f "$german_link" ] || fail "no German Start-menu entry: $(ls "$programs")"
link_opens "$german_manual_link" 'manual\.de\.html' ||
  fail "no Start-menu entry of the German manual: $(ls "$programs")"
[ ! -e "$english_link" ] || fail "an English Start-menu entry in a German installation"
entry=$(uninstall_entry)
for value in "DisplayName.*REG_SZ *$german_name\$" \
  "HelpLink.*$english_name\\\\doc\\\\manual\\.de\\.html" 'Installer Language.*1031'; do
  grep -q "$value" <<<"$entry" || fail "the German uninstall entry lacks $value: $entry"
done
[ "$(machine_path)" = "$long_path" ] || fail "the installer changed a PATH too long for it"
echo "ok: in German, the Start-menu entries and the uninstall entry say $german_name, the" \
  "manual's opens manual.de.html; a PATH of ${#long_path} characters left as it was"
# The uninstaller speaks the installation's language, whatever the system's.
run_uninstaller
[ "$(machine_path)" = "$long_path" ] || fail "the uninstaller changed a PATH too long for it"
set_machine_path "$original_path"
echo "ok: the German installation uninstalled, the long PATH left as it was"
