#!/usr/bin/env bash
# Works the real brelvik-calc once in German, as a German desktop starts it: LANG=de_DE.UTF-8,
# with the German locale made by localedef into a folder of the test (LOCPATH), since a machine
# need not have it. The main window and the table window come up with their German captions; the
# strings for all channels of a command chosen by its first letters are saved through the real
# save dialog onto a file that is there already, and Qt's question whether to replace it is
# answered with Alt+J, the key of its German "Ja": only with Qt's German buttons does that save.
# The German dialog offers CSV for Excel first, so the file must then be what brelvik-frame table
# --format excel-csv writes for the same inputs, byte for byte. The window closes with Alt+F4 and
# the program ends with exit code 0. Screenshots go into the output folder.
#
# Usage: e2e_german_test.sh BRELVIK_CALC BRELVIK_FRAME OUTPUT_DIR
# The display is BRELVIK_TEST_DISPLAY (":91"), else the first free one from :99 on. Exits with 77
# (skipped) where localedef cannot make the German locale.
set -euo pipefail
calc=$1 frame=$2 out=$3
mkdir -p "$out"

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$(dirname "$0")/../lib/display.sh"
failure_screenshot=$out/e2e-german-failure.png

# The German locale, made for this run.
locales=$(mktemp -d)
calc_pid=
cleanup() {
  [ -z "$calc_pid" ] || kill "$calc_pid" 2>/dev/null || true
  stop_display
  rm -rf "$locales"
}
trap cleanup EXIT
if ! localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>"$out/e2e-german-localedef.log"; then
  echo "localedef could not make de_DE.UTF-8 (package locales): skipped" >&2
  exit 77
fi

display_log=$out/e2e-german-display.log
: >"$display_log"
start_display || fail "the display or its window manager did not start"

LOCPATH=$locales LANG=de_DE.UTF-8 LANGUAGE='' LC_ALL='' LC_MESSAGES='' \
  "$calc" >"$out/e2e-german-brelvik-calc.log" 2>&1 &
calc_pid=$!

main=$(wait_window "^Brelvik-Befehlsrechner für Loxone$") ||
  fail "the main window did not open with its German caption"
activate "$main"
echo "ok: the main window's caption is German"

# The focus starts in the command chooser: its first letters choose a command.
xdotool type --delay 60 CTRL_TI
# Until it is chosen: its string copied with Ctrl+Shift+C.
xdotool key ctrl+shift+c
wait_for clipboard_is "$("$frame" encode --loxone CTRL_TILT)" || fail "CTRL_TI did not choose CTRL_TILT"
xdotool key ctrl+t
table=$(wait_window "^Strings für alle Kanäle$") || fail "Ctrl+T did not open the German table"
activate "$table"
import -window "$main" "$out/e2e-german-main-window.png"

saved=$out/e2e-german-table.csv
printf 'an earlier file\n' >"$saved"
xdotool key ctrl+s
dialog=$(wait_window "^Als CSV speichern$") || fail "Ctrl+S did not open the German save dialog"
activate "$dialog"
import -window "$dialog" "$out/e2e-german-save-dialog.png"
xdotool key ctrl+a
xdotool type --delay 20 "$saved"
# Qt asks whether to replace the file; the first Return may only close the completer's list.
question=''
# The question has the dialog's title: any window of that title but the dialog itself.
other_question() {
  xdotool search --onlyvisible --name "^Als CSV speichern$" 2>/dev/null | grep -v "^$dialog$" |
    head -n 1 | grep .
}
for _ in 1 2 3; do
  xdotool key Return
  # Slow builds (the sanitizers) take seconds to ask: a second Return into the question would
  # answer it with its default, No.
  if question=$(wait_seconds=10 wait_for other_question); then
    break
  fi
done
[ -n "$question" ] || fail "Qt did not ask whether to replace the file"
activate "$question"
import -window root "$out/e2e-german-replace-question.png"
xdotool key alt+j
saved_table() { cmp -s "$saved" <("$frame" table --format excel-csv CTRL_TILT); }
wait_seconds=5 wait_for saved_table ||
  fail "Alt+J (\"Ja\") did not replace the file: Qt's question is not German, or the save differs"
echo "ok: Qt's German question answered with \"Ja\"; the saved table is CSV for Excel"
import -window "$table" "$out/e2e-german-table-window.png"

close_with_alt_f4 "$main" "$calc_pid"
calc_pid=
echo "e2e in German: all steps passed"
