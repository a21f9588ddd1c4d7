#!/usr/bin/env bash
# Starts brelvik-calc.exe of the Windows build under Wine with a German locale, as on a German
# Windows: Wine takes the user's language from LC_ALL, and the machine need not have a German
# locale, so the test makes de_DE.UTF-8 with localedef into a folder of its own (LOCPATH). The
# main window must come up with its German caption, the table window too; Ctrl+S there opens
# Qt's own save dialog (the platform option dialogs=none: Windows' native dialog would be Wine's,
# not Qt's), whose question whether to replace an existing file is answered with Alt+J, the key of
# Qt's German "Ja": only with Qt's German texts, qtbase_de.qm from "translations" beside the
# program, does that save, and the file must be what brelvik-frame table --format excel-csv
# writes, CSV for Excel being what the German dialog offers first. Screenshots go into OUTPUT_DIR.
#
# Usage: german_window_test.sh BRELVIK_CALC_EXE BRELVIK_FRAME OUTPUT_DIR
# Runs Wine in the prefix WINEPREFIX names, on the display of on_display.sh. Exits with 77
# (skipped) where localedef cannot make the German locale.
set -euo pipefail
if [ -z "${BRELVIK_ON_DISPLAY:-}" ]; then
  exec "$(dirname "$0")/on_display.sh" "$0" "$@"
fi
windows=$1 frame=$2 out=$3
mkdir -p "$out"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$(dirname "$0")/../lib/display.sh"
wait_seconds=60 failure_screenshot=$out/german-failure.png

locales=$(mktemp -d)
calc_pid=''
cleanup() {
  if [ -n "$calc_pid" ]; then kill "$calc_pid" 2>/dev/null || true; fi
  rm -rf "$locales"
}
trap cleanup EXIT
if ! localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>"$out/german-localedef.log"; then
  echo "localedef could not make de_DE.UTF-8 (package locales): skipped" >&2
  exit 77
fi

LOCPATH=$locales LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
  wine "$windows" -platform windows:dialogs=none >>"$out/german-calc.log" 2>&1 &
calc_pid=$!
main=$(wait_window "^Brelvik-Befehlsrechner für Loxone$") ||
  fail "brelvik-calc.exe did not come up with its German caption"
activate "$main"
echo "ok: brelvik-calc.exe comes up in German under Wine"

xdotool type --delay 80 CTRL_TI
# Until it is chosen: its string copied with Ctrl+Shift+C.
xdotool key ctrl+shift+c
wait_for clipboard_is "$("$frame" encode --loxone CTRL_TILT)" || fail "CTRL_TI did not choose CTRL_TILT"
xdotool key ctrl+t
table=$(wait_window "^Strings für alle Kanäle$") || fail "Ctrl+T did not open the German table"
activate "$table"
import -window "$main" "$out/german-main-window.png"

saved=$out/german-table.csv
printf 'an earlier file\n' >"$saved"
xdotool key ctrl+s
dialog=$(wait_window "^Als CSV speichern$") || fail "Ctrl+S did not open the German save dialog"
activate "$dialog"
import -window "$dialog" "$out/german-save-dialog.png"
# The suggested name replaced by the file, in Windows' form: Wine's drive Z: is the root folder.
xdotool key End shift+Home
xdotool type --delay 20 "Z:$(realpath "$saved" | tr / '\\')"
# Qt asks whether to replace the file; the first Return may only close the completer's list.
question_shown() {
  [ "$(xdotool search --onlyvisible --name '^Als CSV speichern$' 2>/dev/null | wc -l)" -gt 1 ]
}
for _ in 1 2 3; do
  xdotool key Return
  wait_seconds=5 wait_for question_shown && break
done
import -window root "$out/german-replace-question.png"
xdotool key alt+j
saved_table() { cmp -s "$saved" <("$frame" table --format excel-csv CTRL_TILT); }
wait_seconds=10 wait_for saved_table ||
  fail "Alt+J (\"Ja\") did not replace the file: Qt's question is not German, or the save differs"
echo "ok: Qt's save dialog under Wine asks in German; the saved table is CSV for Excel"

activate "$main"
xdotool key alt+F4
wait_for no_process "$calc_pid" || fail "brelvik-calc.exe did not end within 60 s of Alt+F4"
calc_pid=''
