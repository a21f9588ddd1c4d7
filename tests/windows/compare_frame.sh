#!/usr/bin/env bash
# Runs brelvik-frame of the Linux build and brelvik-frame.exe of the Windows build under Wine with
# the same arguments and standard input, and checks that both write the same bytes to standard
# output and standard error and end with the same exit code: list, show, encode with its options
# and errors, decode from arguments and from standard input (LF and CR LF lines), table in every
# format, with channel names and as a Loxone Config template, help; arguments and a names file's
# path with letters beyond the ANSI code page (Büro Süd, Łazienka Ω). The outputs are kept in
# OUTPUT_DIR.
#
# Usage: compare_frame.sh BRELVIK_FRAME BRELVIK_FRAME_EXE OUTPUT_DIR
# Runs Wine in the prefix WINEPREFIX names.
set -euo pipefail
linux=$(realpath "$1") windows=$(realpath "$2") out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine passes the arguments in the character set of the locale.
export LC_ALL=C.UTF-8

worked='\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D'
wrong_checksum='\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5E'
inputs=$out/inputs
mkdir -p "$inputs"
: >"$inputs/empty"
printf '%s\n%s\n' "$worked" "$wrong_checksum" >"$inputs/lf"
printf '%s\r\n%s\r\n' "$worked" "$wrong_checksum" >"$inputs/crlf"
printf '7F F2 FA FF 00 00 FD FF FA FF FE 08 5D\r\n\r\nG\r\n' >"$inputs/crlf-unreadable"
"$linux" encode CTRL_TILT 2 1 40 >"$inputs/result-block"
sed 's/$/\r/' "$inputs/result-block" >"$inputs/result-block-crlf"
# Channel names, given by a path relative to the folder both programs run in.
printf '# Ground floor\r\n3,Living room left\r\n4\tK\xc3\xbcche & "Bad" <1>\r\n' >"$inputs/names.txt"
printf '3,Living room\n3,Kitchen\n' >"$inputs/names-twice.txt"
# In a folder and by a name whose letters no one code page holds.
mkdir -p "$inputs/Büro Tools"
cp "$inputs/names.txt" "$inputs/Büro Tools/Łazienka Ω.txt"
cd "$inputs"

# The help of the program and of table and decode give examples for Command Prompt and PowerShell
# on Windows: console_test.sh runs them there.
# One case a line: the standard input (a file in $inputs) and the arguments, as shell words.
cases=$(cat <<CASES
empty
empty --version
empty help encode
empty encode --help
empty list --help
empty show --help
empty list
empty list --json
empty show CTRL_POSITION
empty show --json SET_TILT_FRAMECOUNT
empty show ctrl_tilt
empty show NO_SUCH_COMMAND
empty encode CTRL_POSITION
empty encode --loxone --slave "05 00 03" CTRL_POSITION 2 STOP
empty encode --json GET_DCT_LOCK
empty encode --json CTRL_POSITION 0 7 --unchecked
empty encode --unchecked CTRL_TILT 0 1 200
empty encode --unchecked CTRL_POSITION -1
empty encode --host "FG FF 00" CTRL_POSITION
empty encode --json --host "FG FF 00" CTRL_POSITION
empty encode --host "F FF 00" CTRL_POSITION
empty encode --host "FF FF" --loxone CTRL_POSITION
empty encode --host= --loxone CTRL_POSITION
empty encode --slave 0a0b0c CTRL_POSITION 5 down/off
empty encode CTRL_POSITION 99
empty encode CTRL_POSITION 0 NOPE
empty encode CTRL_POSITION 0 1 5
empty encode --host
empty encode --bogus CTRL_POSITION
empty encode NO_SUCH_COMMAND
empty decode '$worked'
empty decode --json '$worked'
empty decode "7F F2 FA FF 00 00 FD FF FA FF 08 5D"
empty decode '\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B\x65'
empty decode 'G'
empty decode
lf decode
crlf decode
crlf decode --json -
crlf-unreadable decode
crlf-unreadable decode --json
result-block decode
result-block-crlf decode --json
empty table
empty table CTRL_TILT --format csv
empty table CTRL_TILT --format tsv
empty table CTRL_TILT --format json
empty table CTRL_TILT --format markdown
empty table CTRL_POSITION --delimiter ';' --set Action=STOP,up/on --host "01 02 03"
empty table CTRL_TILT --set "RTS channel selection=0-3" --format tsv
empty table --set Action=STOP
empty table --host "FG FF 00"
empty table --delimiter xx
empty table CTRL_POSITION --channel-names names.txt
empty table CTRL_TILT --channel-names names.txt --format json
empty table --channel-names names.txt --format loxone
empty table CTRL_DIM --format loxone --title "Shop & office" --baud 19200 --parity even --stop-bits 2
empty table --channel-names names.txt --format loxone-virtual-output --address /dev/tcp/192.168.1.50/4001
empty table CTRL_DIM --format loxone-virtual-output --address "/dev/udp/gw/4001" --title "Shop & office"
empty table CTRL_DIM --format loxone-virtual-output --address socket://gw:4001
empty table CTRL_DIM --channel-names names-twice.txt
empty table CTRL_DIM --baud 19200
empty table --channel-names no-such-file.txt
empty table --format loxone --title "Büro Süd" CTRL_TILT
empty table CTRL_POSITION --format loxone --channel-names "Büro Tools/Łazienka Ω.txt"
empty table --channel-names "Büro Tools/Ω.txt"
empty table --title "Büro Süd" CTRL_TILT
CASES
)

failures=0
count=0
args=()
while read -r input arguments; do
  eval "args=($arguments)"
  count=$((count + 1))
  case_dir=$out/$(printf '%02d' "$count")
  mkdir -p "$case_dir"
  printf '%s\n' "brelvik-frame $arguments < $input" >"$case_dir/command"
  set +e
  "$linux" "${args[@]}" <"$inputs/$input" >"$case_dir/linux.out" 2>"$case_dir/linux.err"
  echo $? >"$case_dir/linux.code"
  wine "$windows" "${args[@]}" <"$inputs/$input" >"$case_dir/windows.out" 2>"$case_dir/windows.err"
  echo $? >"$case_dir/windows.code"
  set -e
  same=yes
  for part in out err code; do
    if ! cmp -s "$case_dir/linux.$part" "$case_dir/windows.$part"; then
      same=no
      echo "FAIL: brelvik-frame $arguments < $input: standard $part differs" >&2
      diff <(od -c "$case_dir/linux.$part") <(od -c "$case_dir/windows.$part") | head -n 20 >&2 ||
        true
    fi
  done
  if [ $same = yes ]; then
    echo "ok: brelvik-frame $arguments < $input (exit $(cat "$case_dir/linux.code"))"
  else
    failures=$((failures + 1))
  fi
done <<<"$cases"

echo "$((count - failures)) of $count commands: the same bytes and exit code on Linux and Windows"
[ "$failures" -eq 0 ]
