#!/usr/bin/env bash
# Reads what a screen reader reads of the real brelvik-calc, in English and in German, over
# AT-SPI (check_names.py): the main window with a command chosen, the table, the serial port
# window and the check window open, every control that the keyboard reaches must have a name and
# a role. The program runs on an X display of its own with a D-Bus session of its own
# (dbus-run-session), which starts the accessibility bus, and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1,
# so that Qt speaks AT-SPI without a screen reader running.
#
# Usage: accessibility_test.sh BRELVIK_CALC OUTPUT_DIR
# The display is BRELVIK_TEST_DISPLAY (":91"), else the first free one from :99 on. Exits with 77
# (skipped) without AT-SPI: dbus-run-session, at-spi2-core or Python's pyatspi (python3-pyatspi).
set -euo pipefail
calc=$(realpath "$1") out=$2
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)

# Debian's pyatspi is for the system's Python, which another python3 on PATH may not be.
python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import pyatspi' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ] || ! command -v dbus-run-session >/dev/null ||
  [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "AT-SPI missing (dbus-run-session, at-spi2-core, python3-pyatspi): skipped" >&2
  exit 77
fi

if [ -z "${BRELVIK_ACCESSIBILITY_SESSION:-}" ]; then
  export BRELVIK_ACCESSIBILITY_SESSION=1
  exec dbus-run-session -- "$0" "$@" 2>>"$out/accessibility-dbus.log"
fi

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$here/../lib/display.sh"
failure_screenshot=$out/accessibility-failure.png
calc_pid=
cleanup() {
  [ -z "$calc_pid" ] || kill "$calc_pid" 2>/dev/null || true
  stop_display
}
trap cleanup EXIT
display_log=$out/accessibility-display.log
: >"$display_log"
start_display || fail "the display or its window manager did not start"

for language in en de; do
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$calc" --language "$language" \
    >"$out/accessibility-$language.log" 2>&1 &
  calc_pid=$!
  main=$(wait_window "^.*Brelvik") || fail "the main window did not open ($language)"
  activate "$main"
  # A command chosen by its first letters, so that its parameter editors are there too; then the
  # table (Ctrl+T), the serial port window (Ctrl+R) and the check window (Ctrl+D), each from the
  # main window.
  xdotool type --delay 40 CTRL_TI
  for key in ctrl+t ctrl+r ctrl+d; do
    activate "$main"
    xdotool key "$key"
    sleep 0.3
  done
  "$python" "$here/check_names.py" 4 >"$out/accessibility-$language.txt" 2>&1 || {
    cat "$out/accessibility-$language.txt" >&2
    fail "a control without a name or role ($language)"
  }
  cat "$out/accessibility-$language.txt"
  kill "$calc_pid"
  wait "$calc_pid" 2>/dev/null || true
  calc_pid=
done
echo "ok: every control the keyboard reaches has a name and a role, in English and German"
