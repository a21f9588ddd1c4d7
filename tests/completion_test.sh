#!/usr/bin/env bash
# Completes brelvik-frame command lines with the bash completion file, as bash does on Tab, and
# checks the choices offered.
#
# Usage: completion_test.sh COMPLETION_FILE BRELVIK_FRAME
set -euo pipefail
completion=$1
PATH="$(cd "$(dirname "$2")" && pwd):$PATH"
source "$completion"

failures=0
# expect "offered words" word...: the words on the line, the last one being completed.
expect() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _brelvik_frame
  local offered="${COMPREPLY[*]}"
  if [ "$offered" != "$expected" ]; then
    echo "FAIL: [$*] offered '$offered', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
}

# expect_line "offered words" LINE word...: the same for the words that bash makes of LINE, typed up
# to its end.
expect_line() {
  local expected=$1 line=$2
  shift 2
  COMP_LINE=$line COMP_POINT=${#line}
  expect "$expected" "$@"
  unset COMP_LINE COMP_POINT
}

# The bridge to MQTT is there where libmosquitto is.
if brelvik-frame help bridge >/dev/null 2>&1; then
  expect "list show encode decode table send listen bridge help" brelvik-frame ""
  expect "bridge" brelvik-frame b
  expect "--baud --channel-names --help --host --listen-only --mqtt --mqtt-ca --mqtt-password-file --mqtt-user --parity --port --rts --slave --stop-bits --topic-prefix" \
    brelvik-frame bridge --
  expect "" brelvik-frame bridge --mqtt ""
else
  expect "list show encode decode table send listen help" brelvik-frame ""
fi
expect "encode" brelvik-frame en
expect "--help --version" brelvik-frame --
expect "CTRL_POSITION CTRL_TILT CTRL_DIM" brelvik-frame encode CTRL
expect "CTRL_TILT" brelvik-frame encode ctrl_t
expect "CTRL_POSITION" brelvik-frame encode --host "FF FF 00" CTRL_P
expect "" brelvik-frame encode CTRL_POSITION ""
expect "--help --host --json --loxone --slave --unchecked" brelvik-frame encode --
expect "--slave" brelvik-frame encode CTRL_POSITION --sl
expect "" brelvik-frame encode --host ""
expect "GET_CHANNEL_MODE GET_TILT_FRAMECOUNT GET_DIM_FRAMECOUNT GET_DCT_LOCK" brelvik-frame show G
expect "encode" brelvik-frame help e
# table takes any number of names, and its formats from the {...} of its help.
expect "CTRL_POSITION CTRL_TILT CTRL_DIM" brelvik-frame table CTRL
expect "CTRL_TILT" brelvik-frame table CTRL_POSITION ctrl_t
expect "SET_IP" brelvik-frame table --set "Action=STOP" SET_I
# The formats are the program's own list (cli/TableFormats), named here by their first letters only.
expect "markdown" brelvik-frame table CTRL_POSITION --format m
expect "excel-csv" brelvik-frame table --format e
expect "" brelvik-frame table --set ""
expect "--address --baud --channel-names --delimiter --format --help --host --parity --set --slave --stop-bits --title" \
  brelvik-frame table --
# The settings of a template, and the names file.
expect "loxone loxone-virtual-output" brelvik-frame table --format l
expect "loxone-virtual-output" brelvik-frame table --format loxone-
expect "" brelvik-frame table --format loxone-virtual-output --address ""
expect "none even odd" brelvik-frame table --format loxone --parity ""
expect "even" brelvik-frame table --parity e
expect "1 2" brelvik-frame table --stop-bits ""
expect "1200 2400 4800 9600 19200 38400 57600 115200" brelvik-frame table --baud ""
expect "115200" brelvik-frame table --format loxone --baud 11
expect "" brelvik-frame table --title ""
names=$(mktemp -d)
trap 'rm -rf "$names"' EXIT
touch "$names/names.txt" "$names/other.csv"
expect "$names/names.txt" brelvik-frame table --channel-names "$names/na"
if brelvik-frame help bridge >/dev/null 2>&1; then
  expect "$names/names.txt" brelvik-frame bridge --mqtt-password-file "$names/na"
fi
expect "CTRL_TILT" brelvik-frame table --channel-names "$names/names.txt" CTRL_T
expect "--help --json" brelvik-frame decode --
# send takes a message name as encode does, or --bytes; both take a port and the line's settings.
expect "CTRL_POSITION" brelvik-frame send CTRL_P
expect "" brelvik-frame send CTRL_POSITION ""
expect "--baud --bytes --gap --help --host --listen --parity --port --repeat --rts --slave --stop-bits --unchecked" \
  brelvik-frame send --
expect "--baud --count --help --json --parity --port --stop-bits --timeout" brelvik-frame listen --
expect "none even odd" brelvik-frame listen --parity ""
expect "115200" brelvik-frame send --baud 11
# A port nobody lists, such as a pseudo-terminal, by its file name.
touch "$names/ttyBUS"
expect "$names/ttyBUS" brelvik-frame listen --port "$names/tty"
# A gateway's address, which bash splits at each ":" (COMP_WORDBREAKS): the words after it are
# taken as they come after any port, and what is completed after a ":" keeps no more than it.
expect_line "CTRL_POSITION" "brelvik-frame send --port rfc2217://gw:2217 CTRL_P" \
  brelvik-frame send --port rfc2217 : //gw : 2217 CTRL_P
expect_line "--baud --count --help --json --parity --port --stop-bits --timeout" \
  "brelvik-frame listen --port socket://[fe80::1]:4001 --" \
  brelvik-frame listen --port socket : //[fe80 : : 1] : 4001 --
expect_line "" "brelvik-frame listen --port rfc2217://gw:" brelvik-frame listen --port rfc2217 : //gw :
expect_line "" "brelvik-frame listen --port rfc2217://gw:22" \
  brelvik-frame listen --port rfc2217 : //gw : 22
touch "$names/tty:BUS"
expect_line "BUS" "brelvik-frame listen --port $names/tty:B" brelvik-frame listen --port "$names/tty" : B
expect "" brelvik-frame decode ""
expect "decode" brelvik-frame help d
expect "" brelvik-frame help encode ""

[ "$(complete -p brelvik-frame)" = "complete -F _brelvik_frame brelvik-frame" ] ||
  { echo "FAIL: the completion is not registered for brelvik-frame" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "completion: all cases passed"
exit "$failures"
