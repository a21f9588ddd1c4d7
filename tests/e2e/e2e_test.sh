#!/usr/bin/env bash
# Works the real brelvik-calc on an X display with a window manager (openbox), as a person would
# on a desktop, with xdotool clicking at places within the windows' client areas: chooses a
# command by typing its first letters right after start, tries Alt+C and the mouse wheel, which
# must change nothing, chooses another command from the drop-down list, sets a parameter,
# retypes the slave address and compares the real clipboard with brelvik-frame for the same
# inputs. In the browser it closes the category of the chosen row (OK then refuses), drags a
# column header and picks a command with a double-click. It saves the strings for all channels
# through the save dialog and compares the file with brelvik-frame table. With a host that cannot
# be encoded, Copy must leave the clipboard as it was and the field must say why; an emptied
# slave gives the frame brelvik-frame gives, with a warning beside the field; a slave pasted with
# blanks around it reads whole. It pastes a string into the decode window and uses it in the
# calculator. With the table window open beside the main window, it changes the slave there and
# sees the table follow, and it picks all commands in the table's own chooser; it names channels
# in the names editor and saves the table as a Loxone template, which must be what brelvik-frame
# table --format loxone writes for the same inputs and names. It pastes two strings into the
# check window and sees a verdict for each, and then 10 MB on one line. Then it closes the window
# with Alt+F4 and checks that the program ends with exit code 0. Screenshots go into the output
# folder.
#
# Usage: e2e_test.sh BRELVIK_CALC BRELVIK_FRAME OUTPUT_DIR
# The display is BRELVIK_TEST_DISPLAY (":91"), else the first free one from :99 on.
set -euo pipefail
calc=$1 frame=$2 out=$3
mkdir -p "$out"

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$(dirname "$0")/../lib/display.sh"
failure_screenshot=$out/e2e-failure.png

# Waits up to 2 s for the file $1.
wait_file() { wait_seconds=2 wait_for test -f "$1"; }

click() {  # window x y: a left click at x, y within the window's client area
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

double_click() {  # window x y
  xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1
}

# The colours down the pixel column $2 of window $1, one per line from the top.
column_colours() {
  import -window "$1" png:- | convert png:- -crop "1x10000+$2+0" +repage txt:- |
    awk 'NR > 1 { print $3 }'
}

# The colours along the pixel row $2 of window $1, one per line from the left.
row_colours() {
  import -window "$1" png:- | convert png:- -crop "10000x1+0+$2" +repage txt:- |
    awk 'NR > 1 { print $3 }'
}

# Waits until the pixel column $2 of window $1 differs from $3 and has settled (two pictures
# alike), and prints its colours. With $3 empty, waits only for it to settle.
wait_column_change() {
  local previous='' colours
  for _ in $(seq 50); do
    colours=$(column_colours "$1" "$2")
    # More than one colour: the window has painted.
    if [ "$(echo "$colours" | sort -u | wc -l)" -gt 1 ] && [ "$colours" != "$3" ] &&
      [ "$colours" = "$previous" ]; then
      echo "$colours"
      return 0
    fi
    previous=$colours
    sleep 0.1
  done
  return 1
}

# The middle rows of each band of rows in which two pixel columns differ, top to bottom.
band_middles() {
  paste <(echo "$1") <(echo "$2") | awk '
    $1 != $2 { if (!inside) first = NR - 1; inside = 1; last = NR - 1; next }
    inside { print int((first + last) / 2); inside = 0 }
    END { if (inside) print int((first + last) / 2) }'
}

# The colour of the pixel $2, $3 of the picture file $1.
pixel_colour() { convert "$1" -crop "1x1+$2+$3" +repage txt:- | awk 'NR > 1 { print $3 }'; }

# The number of colours in the box $2 (WxH+X+Y) of the picture file $1: 1 where nothing is shown.
box_colours() { convert "$1" -crop "$2" +repage -format %k info:; }

# The x positions in row $2 of window $1 that have colour $3.
xs_of_colour() { row_colours "$1" "$2" | awk -v c="$3" '$1 == c { print NR - 1 }'; }

# Clicks "Copy Loxone string" and checks the clipboard against brelvik-frame's answer.
copy_and_compare() {
  local expected actual
  click "$main" 72 459
  expected=$("$frame" encode --loxone "$@")
  wait_for clipboard_is "$expected" || {
    actual=$(xclip -selection clipboard -o 2>/dev/null || true)
    fail "clipboard '$actual', brelvik-frame '$expected' for: $*"
  }
  echo "ok: clipboard matches brelvik-frame encode $*"
}

# --- The strings for all channels and the check of strings, as they follow and read several ----

# Succeeds when the clipboard starts with $1.
clipboard_starts_with() { [[ "$(xclip -selection clipboard -o 2>/dev/null | head -c 4096)" == "$1"* ]]; }

# The Loxone strings of "brelvik-frame table" for the arguments, one per line.
table_strings() { "$frame" table "$@" | tail -n +2 | awk -F, '{ print $NF }'; }

# The rectangle of window $1 with the frame the window manager draws: left, top, right, bottom.
frame_of() {
  local extents
  eval "$(xdotool getwindowgeometry --shell "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  # shellcheck disable=SC2086 # Left, right, top and bottom.
  set -- $extents
  echo "$((X - $1)) $((Y - $3)) $((X + WIDTH + $2)) $((Y + HEIGHT + $4))"
}

# Succeeds when the rectangles $1..$4 and $5..$8 (left, top, right, bottom) overlap.
rectangles_meet() { [ "$1" -lt "$7" ] && [ "$5" -lt "$3" ] && [ "$2" -lt "$8" ] && [ "$6" -lt "$4" ]; }

# Copies every row of the open table window $1 through its Copy (Ctrl+C), from the table that
# Alt+M, the chooser's key, and Tab reach, and compares the clipboard with brelvik-frame table for
# the other arguments.
compare_table() {
  local table=$1 expected actual
  shift
  expected=$(table_strings "$@")
  activate "$table"
  xdotool key alt+m Tab ctrl+a ctrl+c
  wait_for clipboard_is "$expected" || {
    actual=$(xclip -selection clipboard -o 2>/dev/null | head -n 3 || true)
    fail "the table's strings begin '$actual', brelvik-frame table $* gives '$(echo "$expected" | head -n 3)'"
  }
}

# The table window opens beside the main window, not over it, and follows the main window's
# slave; its own chooser picks all commands, and Ctrl+T in it the main window's command again.
table_follows_main_window() {
  activate "$main"
  xdotool key ctrl+t
  local table main_frame table_frame
  table=$(wait_window "^Strings for all channels$") || fail "ctrl+t did not open the table"
  main_frame=$(frame_of "$main")
  table_frame=$(frame_of "$table")
  # shellcheck disable=SC2086 # Two rectangles of four numbers each.
  if rectangles_meet $main_frame $table_frame; then
    fail "the table window ($table_frame) covers the main window ($main_frame)"
  fi
  echo "ok: the table window opens beside the main window"
  import -window "$table" "$out/e2e-table-beside.png"
  compare_table "$table" --host "01 02 03" --slave "0D 0E 0F" SET_CHANNEL_MODE

  # A new slave typed in the main window: the table shows its strings, without being reopened.
  activate "$main"
  click "$main" 124 127
  xdotool key Home
  xdotool type --delay 40 0a0b0c
  compare_table "$table" --host "01 02 03" --slave "0A 0B 0C" SET_CHANNEL_MODE
  echo "ok: the table follows the slave of the main window"

  # "All commands" from the table's own chooser, the first item; Ctrl+T goes back.
  activate "$table"
  xdotool key alt+m Home
  compare_table "$table" --host "01 02 03" --slave "0A 0B 0C"
  xdotool key ctrl+t
  compare_table "$table" --host "01 02 03" --slave "0A 0B 0C" SET_CHANNEL_MODE
  echo "ok: the table's chooser shows all commands, and Ctrl+T the main window's again"
  activate "$table"
  xdotool key alt+F4
  wait_gone "^Strings for all channels$" || fail "Alt+F4 did not close the table window"
}

# Types $2 into the file name field of the file dialog titled $1 and accepts it until the file
# is there.
save_through_dialog() {
  local dialog
  dialog=$(wait_window "$1") || fail "the file dialog \"$1\" did not open"
  activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  # The first Return may only close the file name completer's list.
  for _ in 1 2 3; do
    xdotool key Return
    if wait_file "$2"; then break; fi
  done
  [ -f "$2" ] || fail "nothing was saved through \"$1\""
}

# The table of the main window's command as a Loxone template, from the real window through its
# dialogs worked by keys: names typed or pasted in the names editor (Alt+N; Alt and a channel's last digit
# go to its field, twice for channels 10 to 15), saved by the editor for brelvik-frame, then
# "Save as Loxone template..." (Alt+L) with a title, baud rate, parity and stop bits of its own.
# The file must be byte for byte what brelvik-frame table --format loxone writes for the same.
template_from_window() {
  local names=$out/e2e-channel-names.txt saved=$out/e2e-template.xml table editor dialog
  rm -f "$names" "$saved"
  activate "$main"
  xdotool key ctrl+t
  table=$(wait_window "^Strings for all channels$") || fail "ctrl+t did not open the table"
  activate "$table"
  xdotool key alt+n
  editor=$(wait_window "^Channel names$") || fail "Alt+N did not open the names editor"
  activate "$editor"
  xdotool type --delay 20 "Living room left"
  xdotool key alt+3
  # A name beyond ASCII comes through the clipboard: xdotool types such letters unreliably.
  printf '%s' "Küche & Bad <Ost>" | xclip -selection clipboard
  xdotool key ctrl+v
  xdotool key alt+2 alt+2
  xdotool type --delay 20 'Tom "den"'
  xdotool key alt+s
  save_through_dialog "^Save channel names$" "$names"
  [ "$(grep -v '^#' "$names")" = "$(printf '0,Living room left\n3,Küche & Bad <Ost>\n12,Tom "den"')" ] ||
    fail "the names editor saved '$(cat "$names")'"
  import -window "$editor" "$out/e2e-channel-names.png"
  activate "$editor"
  xdotool key Return
  wait_gone "^Channel names$" || fail "Return did not close the names editor"
  echo "ok: names typed in the names editor and saved for brelvik-frame"

  activate "$table"
  xdotool key alt+l
  dialog=$(wait_window "^Loxone template$") || fail "Alt+L did not open the template's settings"
  activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "Brelvik hall"
  # 19200 baud, even parity, two stop bits.
  xdotool key alt+b Down alt+p Down alt+o Down
  import -window "$dialog" "$out/e2e-template-settings.png"
  xdotool key Return
  save_through_dialog "^Save as Loxone template$" "$saved"
  cmp "$saved" <("$frame" table --host "01 02 03" --slave "0A 0B 0C" SET_CHANNEL_MODE \
    --format loxone --channel-names "$names" --title "Brelvik hall" --baud 19200 \
    --parity even --stop-bits 2) || fail "the saved template differs from brelvik-frame table"
  echo "ok: the template saved from the window matches brelvik-frame table --format loxone"
  import -window "$table" "$out/e2e-table-with-names.png"
  activate "$table"
  xdotool key alt+F4
  wait_gone "^Strings for all channels$" || fail "Alt+F4 did not close the table window"
}

# Opens the check window with Ctrl+D, pastes the clipboard into it and prints the window's id.
open_check_window_and_paste() {
  activate "$main"
  xdotool key ctrl+d
  local check
  check=$(wait_window "^Check a Loxone string$") || fail "Ctrl+D did not open the check window"
  activate "$check"
  xdotool key ctrl+a ctrl+v
  echo "$check"
}

# Copies the decoded lines of the check window $1 as a person would: a click into them, Ctrl+A,
# Ctrl+C.
copy_decoded_lines() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  click "$1" 100 $((HEIGHT - 90))
  xdotool key ctrl+a ctrl+c
}

# Two strings pasted at once get a verdict each, in the lines brelvik-frame decode prints; Alt+Y
# copies the string at the cursor as it should be.
check_two_strings() {
  local good bad expected check
  good=$("$frame" encode --loxone CTRL_TILT 3 1 40)
  bad=$("$frame" encode --loxone --slave "0A 0B 0C" CTRL_POSITION 5 1 | sed 's/..$/00/')
  printf '%s\n%s\n' "$good" "$bad" | xclip -selection clipboard
  check=$(open_check_window_and_paste)
  expected=$(printf '%s\n%s\n' "$good" "$bad" | "$frame" decode || true)
  [ "$(echo "$expected" | grep -c '^Verdict:')" -eq 2 ] || fail "brelvik-frame decode gave no two verdicts"
  decoded_is() {
    copy_decoded_lines "$check"
    sleep 0.05
    clipboard_is "$expected"
  }
  wait_for decoded_is ||
    fail "the check window's lines differ from brelvik-frame decode: '$(xclip -selection clipboard -o | head -n 3)'"
  import -window "$check" "$out/e2e-check-two-strings.png"
  echo "ok: two strings pasted get two verdicts, as brelvik-frame decode gives them"
  activate "$check"
  xdotool key alt+y
  wait_for clipboard_is "$("$frame" encode --loxone --slave "0A 0B 0C" CTRL_POSITION 5 1)" ||
    fail "Alt+Y did not copy the string at the cursor as it should be"
  echo "ok: the string at the cursor as it should be is copied"
  xdotool key Escape
  wait_gone "^Check a Loxone string$" || fail "Escape did not close the check window"
}

# A paste of 10 MB on one line is read and shown while the window answers; the time is reported.
check_huge_paste() {
  local huge=$out/e2e-10MB-line.txt check start
  python3 -c "import sys; sys.stdout.write(r'$("$frame" encode --loxone CTRL_DIM)' * (10 * 1024 * 1024 // 56))" >"$huge"
  xclip -selection clipboard <"$huge"
  start=$(date +%s%N)
  check=$(open_check_window_and_paste)
  # Copied again until the decode of the paste shows.
  decoded_starts_with() {
    copy_decoded_lines "$check"
    sleep 0.05
    clipboard_starts_with "Command:      CTRL_DIM"
  }
  wait_for decoded_starts_with ||
    fail "the check window did not show the decode of a 10 MB paste within 20 s"
  echo "ok: a 10 MB paste on one line read and shown in $((($(date +%s%N) - start) / 1000000)) ms"
  import -window "$check" "$out/e2e-check-10MB.png"
  activate "$check"
  xdotool key Escape
  wait_gone "^Check a Loxone string$" || fail "after a 10 MB paste Escape did not close the window"
  rm -f "$huge"
}

calc_pid=
cleanup() {
  [ -z "$calc_pid" ] || kill "$calc_pid" 2>/dev/null || true
  stop_display
}
trap cleanup EXIT

# A display of its own, with a fixed size and resolution, whatever the machine has.
display_log=$out/e2e-display.log
: >"$display_log"
start_display || fail "the display or its window manager did not start"

"$calc" >"$out/e2e-brelvik-calc.log" 2>&1 &
calc_pid=$!

main=$(wait_window "^Brelvik Command Calculator for Loxone$") || fail "the main window did not open"
activate "$main"

# The focus starts in the command chooser: its first letters choose a command.
xdotool type --delay 60 CTRL_D
copy_and_compare CTRL_DIM
# Alt+C and Ctrl+Home choose nothing. The chooser's type-ahead ends first (Qt's keyboard input
# interval, 400 ms after the last key, which the copy above shows taken), so that a "c" would
# start a new search.
sleep 0.5
xdotool key alt+c ctrl+Home
copy_and_compare CTRL_DIM

# CTRL_POSITION, the ninth entry, from the drop-down list.
click "$main" 204 157
xdotool key Home Down Down Down Down Down Down Down Down Return
# The channel editor, first row of the parameter area at 472 + 140, 177 + 7.
click "$main" 640 193
xdotool key ctrl+a 5 Tab
# The slave address, retyped in lower case.
click "$main" 124 127
xdotool key Home
xdotool type --delay 40 0a0b0c
copy_and_compare --slave "0A 0B 0C" CTRL_POSITION 5 1

# The wheel over the chooser, the channel editor and the action list, none of them focused.
xdotool mousemove --window "$main" 204 157 click 5 click 5
xdotool mousemove --window "$main" 640 193 click 4
xdotool mousemove --window "$main" 737 223 click 5
copy_and_compare --slave "0A 0B 0C" CTRL_POSITION 5 1

# The copy button's face, above its caption: exactly light green.
import -window "$main" "$out/e2e-main-window.png"
for x in 21 72 123; do
  colour=$(convert "$out/e2e-main-window.png" -crop "1x1+$x+450" +repage txt:- |
    awk 'NR > 1 { print $3 }')
  [ "$colour" = "#80FF80" ] || fail "the copy button's face is $colour at $x, 450, not #80FF80"
done
echo "ok: the copy button's face is RGB 128, 255, 128"

# The browser. Rows are found on screen by what the selection changes in a pixel column.
click "$main" 348 158
browser=$(wait_window "^Commands$") || fail "the command browser did not open"
activate "$browser"
eval "$(xdotool getwindowgeometry --shell "$browser")"
probe_x=$((WIDTH - 30))
# It opens on the main window's command, CTRL_POSITION, selected below "Control".
second=$(wait_column_change "$browser" "$probe_x" "") || fail "the browser showed nothing"
xdotool key Up  # "Control"
first=$(wait_column_change "$browser" "$probe_x" "$second") || fail "the selection did not move"
xdotool key Down  # CTRL_POSITION again
[ "$(wait_column_change "$browser" "$probe_x" "$first")" = "$second" ] ||
  fail "the browser did not open on the chosen command"
middles=$(band_middles "$first" "$second")
control_y=$(echo "$middles" | sed -n 1p)
row_step=$(($(echo "$middles" | sed -n 2p) - control_y))
selected_colour=$(echo "$second" | sed -n "$((control_y + row_step + 1))p")
[ "$row_step" -gt 0 ] || fail "rows not found"

# Click CTRL_TILT, then close "Control" with its expand button: "Control" is then the selected
# row, and OK refuses.
click "$browser" 100 $((control_y + 2 * row_step))
tilt=$(wait_column_change "$browser" "$probe_x" "$second") || fail "clicking CTRL_TILT showed nothing"
click "$browser" 9 "$control_y"
collapsed=$(wait_column_change "$browser" "$probe_x" "$tilt") || fail "Control did not close"
[ "$(echo "$collapsed" | sed -n "$((control_y + 1))p")" = "$selected_colour" ] ||
  fail "closing Control did not select its row"
click "$browser" $((WIDTH - 44)) $((HEIGHT - 20))
error=$(wait_window "^Error$") || fail "OK accepted a row that is not shown selected"
import -window "$error" "$out/e2e-no-command-selected.png"
activate "$error"
xdotool key Return
wait_gone "^Error$" || fail "the error box did not close"
find_window "^Commands$" >/dev/null || fail "the browser closed after the refusal"
echo "ok: closing the category of the chosen row leaves no command to accept"

# Drag "Description" in front of "Message" by its header. The vertical grid line at the right
# edge of "Message" (x 199) goes with it, seen in the empty description cell of "Setting".
setting_y=$((control_y + row_step))
header_y=$(((control_y - row_step / 2) / 2))
grid=$(row_colours "$browser" "$setting_y" | sed -n 200p)
[ "$grid" != "$(row_colours "$browser" "$setting_y" | sed -n 151p)" ] ||
  fail "no grid line found at the right edge of Message"
xdotool mousemove --window "$browser" 300 "$header_y" mousedown 1
for x in 290 270 240 200 160 120 80 40 20; do
  xdotool mousemove --window "$browser" "$x" "$header_y"
  sleep 0.05
done
xdotool mouseup 1
moved() {
  local lines
  lines=$(xs_of_colour "$browser" "$setting_y" "$grid" | tr '\n' ' ')
  for left in $lines; do
    [ "$left" -gt 199 ] || continue
    # The next grid line, 200 further on: the right edge of "Message", now on the right.
    [[ " $lines " == *" $((left + 200)) "* ]] && return 0
  done
  return 1
}
wait_for moved || fail "dragging the Description header did not move the column"
message_x=$(xs_of_colour "$browser" "$setting_y" "$grid" | awk '$1 > 199 { print; exit }')
import -window "$browser" "$out/e2e-browser-after-drag.png"
echo "ok: Description dragged in front of Message"

# A double-click on the description cell of "Control", now on the left, opens it again; then a
# double-click on CTRL_TILT in the message column, now on the right, picks it.
before=$(column_colours "$browser" "$probe_x")
double_click "$browser" 100 "$control_y"
wait_column_change "$browser" "$probe_x" "$before" >/dev/null || fail "Control did not open"
double_click "$browser" $((message_x + 100)) $((control_y + 2 * row_step))
wait_gone "^Commands$" || fail "a double-click on a command row did not close the browser"
copy_and_compare --slave "0A 0B 0C" CTRL_TILT
import -window "$main" "$out/e2e-main-window-after-browser.png"

# The strings for all channels of CTRL_TILT, saved through the real save dialog: the file must be
# what brelvik-frame writes for the same inputs, byte for byte.
saved=$out/e2e-table.csv
rm -f "$saved"
activate "$main"
xdotool key ctrl+t
table=$(wait_window "^Strings for all channels$") || fail "ctrl+t did not open the table"
activate "$table"
xdotool key ctrl+s
save_through_dialog "^Save as CSV$" "$saved"
cmp "$saved" <("$frame" table --slave "0A 0B 0C" CTRL_TILT) ||
  fail "the saved table differs from brelvik-frame table"
echo "ok: the saved table matches brelvik-frame table"
import -window "$table" "$out/e2e-table-window.png"
activate "$table"
xdotool key alt+F4
wait_gone "^Strings for all channels$" || fail "Alt+F4 did not close the table window"
# Copy only what is shown. A host that cannot be encoded: Copy and its shortcut are disabled and
# leave the clipboard as it was; the field is marked and says why beside it.
activate "$main"
reasons_before=$out/e2e-before-reasons.png
import -window "$main" "$reasons_before"
[ "$(box_colours "$reasons_before" 400x16+233+93)" = 1 ] || fail "a reason beside a good host"
printf 'e2e-kept' | xclip -selection clipboard
click "$main" 124 100
xdotool key Home Right
xdotool type G
# Copy is tried once the window has taken the G: the field marked, the reason beside it.
host_refused() {
  import -window "$main" "$out/e2e-bad-host.png"
  [ "$(pixel_colour "$out/e2e-bad-host.png" 215 100)" != "#FFFFFF" ] &&
    [ "$(box_colours "$out/e2e-bad-host.png" 400x16+233+93)" -gt 1 ]
}
wait_for host_refused || fail "the window did not refuse the host FG 0B 0C"
click "$main" 72 459
xdotool key ctrl+shift+c
import -window "$main" "$out/e2e-bad-host.png"
[ "$(pixel_colour "$out/e2e-bad-host.png" 215 100)" != "#FFFFFF" ] ||
  fail "the host field that cannot be encoded is not marked"
[ "$(box_colours "$out/e2e-bad-host.png" 400x16+233+93)" -gt 1 ] ||
  fail "no reason beside the host field that cannot be encoded"
# The host mended. Once the reason beside it is gone, the window has taken every event before, the
# click on Copy and its shortcut too: the clipboard then shows what they did.
click "$main" 124 100
xdotool key Home Right
xdotool type F
host_mended() {
  import -window "$main" "$out/e2e-mended-host.png"
  [ "$(box_colours "$out/e2e-mended-host.png" 400x16+233+93)" = 1 ]
}
wait_for host_mended || fail "the reason beside the mended host field stayed"
clipboard_is e2e-kept ||
  fail "with the host FG 0B 0C Copy changed the clipboard to '$(xclip -selection clipboard -o)'"
echo "ok: with a host that cannot be encoded, Copy leaves the clipboard alone"
# An emptied slave: the frame as typed, as brelvik-frame gives it, with a warning beside it.
click "$main" 124 127
xdotool key ctrl+a Delete
copy_and_compare --slave "" CTRL_TILT
import -window "$main" "$out/e2e-emptied-slave.png"
[ "$(box_colours "$out/e2e-emptied-slave.png" 400x16+233+120)" -gt 1 ] ||
  fail "no warning beside the emptied slave field"
[ "$(box_colours "$out/e2e-emptied-slave.png" 400x16+233+93)" = 1 ] ||
  fail "a reason beside the mended host field"
echo "ok: an emptied slave gives the frame as typed, with a warning beside it"
# A slave pasted with blanks around it reads whole, where the input mask alone made "  05 00".
printf ' 05 00 03 ' | xclip -selection clipboard
click "$main" 124 127
xdotool key Home ctrl+v
copy_and_compare --slave "05 00 03" CTRL_TILT
import -window "$main" "$out/e2e-pasted-slave.png"
[ "$(box_colours "$out/e2e-pasted-slave.png" 400x16+233+120)" = 1 ] ||
  fail "a warning beside the pasted slave of three bytes"
echo "ok: a slave pasted with blanks around it reads as its three bytes"
# Checking a string: Ctrl+D opens the window, the string is pasted from the real clipboard, and
# "Use in calculator" sets the main window, whose copy button must give the same string back.
pasted=$("$frame" encode --loxone --host "01 02 03" --slave "0D 0E 0F" SET_CHANNEL_MODE 9 0 1 0)
printf '%s' "$pasted" | xclip -selection clipboard
activate "$main"
xdotool key ctrl+d
decode=$(wait_window "^Check a Loxone string$") || fail "Ctrl+D did not open the decode window"
activate "$decode"
xdotool key ctrl+v
# Until the window shows the decode of the paste.
pasted_decode=$(printf '%s\n' "$pasted" | "$frame" decode)
pasted_decoded() {
  copy_decoded_lines "$decode"
  sleep 0.05
  clipboard_is "$pasted_decode"
}
wait_for pasted_decoded || fail "the check window did not show the decode of the pasted string"
import -window "$decode" "$out/e2e-decode-window.png"
# "Use in calculator" stands left of "Close" in the bottom right corner.
eval "$(xdotool getwindowgeometry --shell "$decode")"
click "$decode" $((WIDTH - 196)) $((HEIGHT - 24))
wait_gone "^Check a Loxone string$" || fail "\"Use in calculator\" did not close the decode window"
click "$main" 72 459
copied=$(xclip -selection clipboard -o)
[ "$copied" = "$pasted" ] || fail "after \"Use in calculator\" the clipboard has '$copied', not '$pasted'"
echo "ok: a decoded string used in the calculator copies back unchanged"
table_follows_main_window
template_from_window
check_two_strings
check_huge_paste
# Closed as a person does, with Alt+F4 through the window manager: the program ends by itself.
close_with_alt_f4 "$main" "$calc_pid"
calc_pid=
echo "ok: Alt+F4 ends the program with exit code 0"
echo "e2e: all steps passed"
