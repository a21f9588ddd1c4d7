# shellcheck shell=bash
# The shell steps of the tests that work windows on an X display: waiting, failing, finding and
# activating windows, the clipboard, and an X display of their own with openbox as the window
# manager. Sourced by tests/e2e/e2e_test.sh, tests/windows/window_test.sh and
# tests/windows/on_display.sh; it sets no shell options and runs nothing by itself.
#
# Settings, as variables of the script that sources it:
#   wait_seconds        how long wait_for tries, 20 s unless set (also for one call:
#                       "wait_seconds=2 wait_for ...")
#   failure_screenshot  where fail leaves a picture of the whole display; none when empty
#   display_log         where Xvfb and openbox write, /dev/null unless set

# Prints "FAIL: MESSAGE" to standard error, leaves the screenshot and ends the script with 1.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${failure_screenshot:-}" ]; then
    import -window root "$failure_screenshot" 2>/dev/null || true
  fi
  exit 1
}

# Runs "$@" every 0.1 s until it succeeds, for up to wait_seconds.
wait_for() {
  local tries=$((${wait_seconds:-20} * 10))
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Prints the id of a visible window whose title matches $1.
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
no_window() { ! find_window "$1" >/dev/null; }

# Waits for a visible window whose title matches $1 and prints its id.
wait_window() { wait_for find_window "$1"; }
wait_gone() { wait_for no_window "$1"; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Makes window $1 the active one, as a click on its title bar would; fails the test when it does
# not become active, naming it $2 ("window $1" unless given).
activate() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  wait_for is_active "$1" || fail "${2:-window $1} did not become active"
}

# Succeeds when two pictures of window $1 taken 0.1 s apart are alike: it has painted.
window_still() {
  local first
  first=$(import -window "$1" rgb:- 2>/dev/null | md5sum) || return 1
  sleep 0.1
  [ "$(import -window "$1" rgb:- 2>/dev/null | md5sum)" = "$first" ]
}

clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
no_process() { ! kill -0 "$1" 2>/dev/null; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# --- An X display of its own ---------------------------------------------------------------------

display_xvfb_pid='' display_xvfb_ready='' display_wm_pid=''

# Succeeds once the Xvfb started here has written its display number into display_xvfb_ready,
# which it does when it takes connections, or once it has ended, as it does when another X
# server has the display.
display_xvfb_settled() { [ -s "$display_xvfb_ready" ] || ! kill -0 "$display_xvfb_pid" 2>/dev/null; }

# Succeeds once openbox runs; starts it again if it gave up, as it may when the display does not
# answer yet.
display_wm_started() {
  wm_running && return 0
  if [ -z "$display_wm_pid" ] || ! kill -0 "$display_wm_pid" 2>/dev/null; then
    openbox </dev/null >>"${display_log:-/dev/null}" 2>&1 &
    display_wm_pid=$!
  fi
  return 1
}

# Starts Xvfb on the display $1 and waits until it takes connections; fails when another X server
# has the display.
display_xvfb_start() {
  display_xvfb_ready=$(mktemp)
  # Its output goes to display_log and keeps no pipe of ctest's open. -noreset: by default Xvfb
  # starts afresh whenever its last client leaves, as xdpyinfo does, and drops a client that
  # connects meanwhile, such as openbox. -displayfd: it writes the display's number once it takes
  # connections.
  Xvfb "$1" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset -displayfd 3 \
    3>"$display_xvfb_ready" </dev/null >>"${display_log:-/dev/null}" 2>&1 &
  display_xvfb_pid=$!
  wait_seconds=30 wait_for display_xvfb_settled
  local ready
  ready=$(cat "$display_xvfb_ready")
  rm -f "$display_xvfb_ready"
  if [ -z "$ready" ]; then
    kill "$display_xvfb_pid" 2>/dev/null || true
    wait "$display_xvfb_pid" 2>/dev/null || true
    display_xvfb_pid=''
    return 1
  fi
}

# Starts Xvfb, 1280x1024 at 96 dpi, with openbox as the window manager, on the first free display
# of BRELVIK_TEST_DISPLAY (":91", or several for tests that run at the same time: ":91 :92"),
# else on the first free display from :99 on, and exports DISPLAY and BRELVIK_ON_DISPLAY as that
# display. A display that another X server takes meanwhile is passed over for the next. Call
# stop_display when done (from a trap on EXIT). Prints why and fails when either does not start.
start_display() {
  local display displays
  if [ -n "${BRELVIK_TEST_DISPLAY:-}" ]; then
    read -ra displays <<<"$BRELVIK_TEST_DISPLAY"
  else
    mapfile -t displays < <(seq -f ':%g' 99 199)
  fi
  for display in "${displays[@]}"; do
    # Another X server's display would pass for this one's.
    [ -e "/tmp/.X${display#:}-lock" ] && continue
    if display_xvfb_start "$display"; then
      export DISPLAY=$display BRELVIK_ON_DISPLAY=$display
      if ! wait_seconds=30 wait_for display_wm_started; then
        echo "$(basename "$0"): openbox did not start on $display" >&2
        return 1
      fi
      return 0
    fi
  done
  echo "$(basename "$0"): Xvfb started on no display of ${BRELVIK_TEST_DISPLAY:-:99 to :199}" \
    "(each is in use, or Xvfb fails: see display_log)" >&2
  return 1
}

# Ends the window manager and Xvfb that start_display started.
stop_display() {
  local pid
  for pid in $display_wm_pid $display_xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $display_wm_pid $display_xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  display_wm_pid='' display_xvfb_pid=''
}

# Closes the window $1 as a person does, with Alt+F4 through the window manager, and checks that
# the program of pid $2, a child of this shell, ends by itself within 20 s with exit code 0.
close_with_alt_f4() {
  activate "$1"
  xdotool key alt+F4
  wait_for no_process "$2" || fail "the program did not end within 20 s of Alt+F4"
  local status=0
  wait "$2" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}
