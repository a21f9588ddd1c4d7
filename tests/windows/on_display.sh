#!/usr/bin/env bash
# Runs "COMMAND ARGS..." on an X display of its own, 1280x1024 at 96 dpi, with openbox as the
# window manager, as a Windows program under Wine finds a desktop: windows framed, activated and
# given the focus by the window manager. Ends with the command's exit code.
#
# Wine takes the size of the screen, and the display its windows go to, from the display its
# first program in a Wine prefix ran on, for as long as the prefix's wineserver runs: a script
# that runs several Wine programs runs them all inside one on_display.sh, from the first on.
# Inside one, on_display.sh runs the command on the display it has.
#
# Usage: on_display.sh COMMAND [ARGS...]
# The display is BRELVIK_TEST_DISPLAY (":91"), else the first free one from :99 on.
set -euo pipefail

if [ -n "${BRELVIK_ON_DISPLAY:-}" ] && [ "${DISPLAY:-}" = "$BRELVIK_ON_DISPLAY" ]; then
  exec "$@"
fi

wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

xvfb_pid='' wm_pid=''
cleanup() {
  for pid in $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -n "${BRELVIK_TEST_DISPLAY:-}" ]; then
  display=$BRELVIK_TEST_DISPLAY
else
  number=99
  while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  display=:$number
fi
export DISPLAY=$display BRELVIK_ON_DISPLAY=$display
# Their output is no part of the test's: it goes nowhere, and keeps no pipe of ctest's open.
# -noreset: by default Xvfb starts afresh whenever its last client leaves, as xdpyinfo below
# does, and drops a client that connects meanwhile, such as openbox.
Xvfb "$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
if ! wait_for xdpyinfo >/dev/null 2>&1; then
  echo "on_display.sh: Xvfb did not start on $display" >&2
  exit 1
fi
openbox </dev/null >/dev/null 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
if ! wait_for wm_running; then
  echo "on_display.sh: openbox did not start on $display" >&2
  exit 1
fi

code=0
"$@" || code=$?
exit "$code"
