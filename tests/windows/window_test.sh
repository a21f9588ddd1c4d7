#!/usr/bin/env bash
# Starts brelvik-calc of the Linux build and brelvik-calc.exe of the Windows build under Wine, one
# after the other, on an X display of their own with openbox, and works each as a person would:
# chooses CTRL_DIM by typing its first letters, clicks "Copy Loxone string" and reads the X
# clipboard, which must hold the string brelvik-frame encodes, the same for both; closes the
# window with Alt+F4 and expects exit code 0. Leaves screenshots of both windows in OUTPUT_DIR.
# Then starts each program three times more, in turns, and prints the median time from the
# start until its main window is shown, and the ratio of the two.
#
# Usage: window_test.sh BRELVIK_CALC BRELVIK_CALC_EXE BRELVIK_FRAME OUTPUT_DIR
# Runs Wine in the prefix WINEPREFIX names, on the display of on_display.sh: BRELVIK_TEST_DISPLAY
# (":71"), else the first free one from :99 on, or the one of an on_display.sh it runs in.
set -euo pipefail
if [ -z "${BRELVIK_ON_DISPLAY:-}" ]; then
  exec "$(dirname "$0")/on_display.sh" "$0" "$@"
fi
linux=$1 windows=$2 frame=$3 out=$4
mkdir -p "$out"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
title='^Brelvik Command Calculator for Loxone$'

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$(dirname "$0")/../lib/display.sh"
wait_seconds=30 failure_screenshot=$out/failure.png

calc_pid=''
cleanup() {
  if [ -n "$calc_pid" ]; then kill "$calc_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Starts "$@" and waits for its main window, polling every 20 ms; sets "window" to its id and
# "started_ms" to the milliseconds from the start until it was shown.
start_calc() {
  local start now
  start=$(date +%s%N)
  "$@" >>"$out/calc.log" 2>&1 &
  calc_pid=$!
  for _ in $(seq 1500); do
    if window=$(find_window "$title"); then
      now=$(date +%s%N)
      started_ms=$(((now - start) / 1000000))
      return 0
    fi
    sleep 0.02
  done
  fail "the main window of $* did not open"
}

# Closes the main window with Alt+F4 and checks that the program ended with exit code 0.
close_calc() {
  local code=0
  activate "$window" "the main window"
  xdotool key alt+F4
  wait_for no_process "$calc_pid" || fail "the program did not end after Alt+F4"
  wait "$calc_pid" || code=$?
  calc_pid=
  [ "$code" -eq 0 ] || fail "the program ended with exit code $code"
}

expected=$("$frame" encode --loxone CTRL_DIM)

# Chooses CTRL_DIM, copies, checks the clipboard and leaves a screenshot named after $1.
copy_string() {
  local name=$1
  shift
  # Something else on the clipboard first, which the copy must replace.
  echo -n "not copied yet" | xclip -selection clipboard -i
  start_calc "$@"
  activate "$window" "$name: the main window"
  # The focus starts in the command chooser: its first letters choose a command.
  xdotool type --delay 60 CTRL_D
  # "Copy Loxone string", at 72, 459 of the window's client area, clicked again should the click
  # overtake the letters.
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" 72 459 click 1
    wait_seconds=3 wait_for clipboard_is "$expected" && break
  done
  clipboard_is "$expected" ||
    fail "$name: the clipboard holds '$(xclip -selection clipboard -o 2>/dev/null || true)'," \
      "brelvik-frame encodes '$expected'"
  # The screenshots once the status line has painted what was copied.
  wait_seconds=5 wait_for window_still "$window" || true
  import -window root "$out/$name-screen.png"
  import -window "$window" "$out/$name-main-window.png"
  close_calc
  echo "ok: $name: the clipboard holds $expected, as brelvik-frame encodes it; exit code 0"
}

: >"$out/calc.log"
copy_string linux "$linux"
copy_string windows wine "$windows"

# Start-up: three starts of each, in turns, after the warm-up above.
linux_times=() windows_times=()
for _ in 1 2 3; do
  start_calc "$linux"
  linux_times+=("$started_ms")
  close_calc
  start_calc wine "$windows"
  windows_times+=("$started_ms")
  close_calc
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
linux_ms=$(median "${linux_times[@]}")
windows_ms=$(median "${windows_times[@]}")
ratio=$(awk -v w="$windows_ms" -v l="$linux_ms" 'BEGIN { printf "%.1f", w / l }')
echo "start-up until the main window is shown (median of 3): Linux ${linux_ms} ms" \
  "(${linux_times[*]}), Windows under Wine ${windows_ms} ms (${windows_times[*]}): ${ratio} times"
