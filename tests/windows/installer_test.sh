#!/usr/bin/env bash
# Installs Brelvik Code Calculator with "setup.exe /S" into the Wine prefix WINEPREFIX names (a
# fresh one), checks the folder in Program Files, the Start-menu entry and the entry in Windows'
# list of programs, runs the installed brelvik-frame.exe, then uninstalls with "uninstall.exe /S"
# and checks that all of it is gone.
#
# Usage: installer_test.sh SETUP_EXE BRELVIK_FRAME
set -euo pipefail
setup=$1 frame=$2
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
: "${WINEPREFIX:?the Wine prefix to install into}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

folder="$WINEPREFIX/drive_c/Program Files/Brelvik Code Calculator"
programs="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
link="$programs/Brelvik Code Calculator.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BrelvikCalc'
[ ! -e "$folder" ] || fail "the prefix already holds $folder"
# What Wine programs print goes into files, not through pipes: a Wine service that a program
# starts may keep a pipe open after the program has ended.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

start=$(date +%s%N)
wine "$setup" /S || fail "setup.exe /S ended with exit code $?"
wineserver -w
echo "ok: setup.exe /S installed in $((($(date +%s%N) - start) / 1000000)) ms"

for file in brelvik-calc.exe brelvik-frame.exe uninstall.exe LICENSE.txt Qt6Core.dll \
  platforms/qwindows.dll licenses/Qt-LGPL-3.0.txt; do
  [ -f "$folder/$file" ] || fail "$file was not installed"
done
[ -f "$link" ] || fail "no Start-menu entry"
wine reg query "$key" /reg:64 >"$scratch/entry" 2>/dev/null ||
  fail "no entry in the list of programs"
entry=$(tr -d '\r' <"$scratch/entry")
for value in 'DisplayName.*Brelvik Code Calculator' 'UninstallString.*uninstall\.exe' \
  'DisplayIcon.*brelvik-calc\.exe' 'DisplayVersion'; do
  grep -q "$value" <<<"$entry" || fail "the uninstall entry lacks $value: $entry"
done
echo "ok: $(find "$folder" -type f | wc -l) files, the Start-menu entry and the uninstall entry"

expected=$("$frame" encode --loxone CTRL_POSITION)
wine 'C:\Program Files\Brelvik Code Calculator\brelvik-frame.exe' encode --loxone CTRL_POSITION \
  >"$scratch/installed" || fail "the installed brelvik-frame.exe failed"
installed=$(cat "$scratch/installed")
[ "$installed" = "$expected" ] ||
  fail "the installed brelvik-frame.exe printed '$installed', not '$expected'"
echo "ok: the installed brelvik-frame.exe encodes $installed"

wine 'C:\Program Files\Brelvik Code Calculator\uninstall.exe' /S ||
  fail "uninstall.exe /S ended with exit code $?"
# The uninstaller runs from a copy of itself, which ends after it: wait for both.
wineserver -w
[ ! -e "$folder" ] || fail "left after uninstalling: $(find "$folder" | head -n 5)"
[ ! -e "$link" ] || fail "the Start-menu entry was left"
if wine reg query "$key" /reg:64 >/dev/null 2>&1; then fail "the uninstall entry was left"; fi
echo "ok: uninstall.exe /S removed the folder, the Start-menu entry and the uninstall entry"
