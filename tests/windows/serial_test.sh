#!/usr/bin/env bash
# send and listen of brelvik-frame.exe under Wine through COM5, which the Wine prefix maps to one
# end of a pair of pseudo-terminals that socat joins, against brelvik-frame of the Linux build on
# the same end: both put the same bytes on the other end and print the same, times aside; and the
# end going away ends listen with exit 74. Then the same through a gateway: ser2net in front of
# another pair on 127.0.0.1 (tests/windows/gateway.sh), by RFC 2217, raw TCP and /dev/tcp/, its
# failures worded as on Linux, and ser2net stopped mid-listen, exit 74. The outputs are kept in
# OUTPUT_DIR.
#
# Usage: serial_test.sh BRELVIK_FRAME BRELVIK_FRAME_EXE OUTPUT_DIR
# Runs Wine in the prefix WINEPREFIX names.
set -euo pipefail
linux=$(realpath "$1") windows=$(realpath "$2") out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

pair=$(mktemp -d /tmp/brelvik-serial.XXXXXX)
socat_pid=
start_pair() {
  socat "pty,raw,echo=0,link=$pair/a" "pty,raw,echo=0,link=$pair/b" &
  socat_pid=$!
  for _ in $(seq 200); do [ -e "$pair/a" ] && [ -e "$pair/b" ] && break; sleep 0.05; done
  ln -sfn "$(readlink -f "$pair/a")" "$WINEPREFIX/dosdevices/com5"
}
stop_pair() {
  if [ -n "$socat_pid" ]; then kill "$socat_pid" 2>/dev/null || true; wait "$socat_pid" || true; fi
  socat_pid=
}
# shellcheck source=gateway.sh
. "$(dirname "$0")/gateway.sh"
gateway=$(mktemp -d /tmp/brelvik-gateway.XXXXXX)
trap 'stop_pair; stop_gateway; rm -rf "$pair" "$gateway" "$WINEPREFIX/dosdevices/com5"' EXIT
start_pair

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$(dirname "$0")/../lib/display.sh"
failures=0
# Unlike display.sh's, counts the failure and goes on.
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
without_times() { sed -E 's/^ *[0-9]+ ms  //' "$1"; }

# send: the bytes on the other end and the output, for every command.
commands=$("$linux" list | awk 'NR > 1 { print $1 }')
# Succeeds once the file $1 holds at least $2 bytes.
has_bytes() { [ "$(stat -c %s "$1")" -ge "$2" ]; }
for command in $commands; do
  "$linux" encode --json --slave "05 00 03" "$command" |
    awk '/"data_to_send"/ { gsub(/[",]/, ""); $1 = ""; print substr($0, 2) }' >"$out/expected"
  size=$(wc -w <"$out/expected")
  for side in linux windows; do
    timeout 20 cat <"$pair/b" >"$out/send-$command.$side.bytes" &
    reader=$!
    if [ $side = linux ]; then port=$pair/a program=("$linux"); else port=COM5 program=(wine "$windows"); fi
    "${program[@]}" send "$command" --slave "05 00 03" --port "$port" >"$out/send-$command.$side" \
      2>&1 || fail "send $command on $side: exit $?"
    # Until the frame has come through the pair.
    wait_seconds=5 wait_for has_bytes "$out/send-$command.$side.bytes" "$size" || true
    kill "$reader" 2>/dev/null || true
    wait "$reader" 2>/dev/null || true
  done
  cmp -s "$out/send-$command.linux.bytes" "$out/send-$command.windows.bytes" ||
    fail "send $command: other bytes on the bus under Wine"
  od -An -tx1 -v "$out/send-$command.linux.bytes" | tr a-f A-F | tr -s ' \n' ' ' |
    sed 's/^ //; s/ $/\n/' | cmp -s - "$out/expected" || fail "send $command: not encode's bytes"
  diff <(without_times "$out/send-$command.linux") <(without_times "$out/send-$command.windows") \
    >/dev/null || fail "send $command: other output under Wine"
done

# Many frames in a row, each waited for until it has left the port: every one on the other end.
"$linux" encode --json --slave "05 00 03" GET_DCT_LOCK |
  awk '/"data_to_send"/ { gsub(/[",]/, ""); $1 = ""; print substr($0, 2) }' >"$out/expected"
size=$(($(wc -w <"$out/expected") * 500))
timeout 90 cat <"$pair/b" >"$out/repeat.bytes" &
reader=$!
wine "$windows" send GET_DCT_LOCK --slave "05 00 03" --port COM5 --repeat 500 --gap 0 \
  >"$out/repeat.windows" 2>&1 || fail "send --repeat 500 on windows: exit $?"
wait_seconds=10 wait_for has_bytes "$out/repeat.bytes" "$size" ||
  fail "send --repeat 500 on windows: $(stat -c %s "$out/repeat.bytes") of $size bytes on the bus"
kill "$reader" 2>/dev/null || true
wait "$reader" 2>/dev/null || true

# listen: valid frames, a wrong checksum and noise, a frame in three writes, a partial frame, a
# pause and a last frame.
worked=$("$linux" encode --loxone CTRL_POSITION)
stop=$("$linux" encode --loxone CTRL_POSITION 3 STOP)
tilt=$("$linux" encode --loxone CTRL_TILT 2 1 40)
lock=$("$linux" encode --loxone GET_DCT_LOCK)
# Every byte of a Loxone string takes four characters: "\xHH".
write_stream() {
  printf '%b' "$worked" "${worked:0:48}\x5C" '\x00\x13\x37'
  printf '%b' "${stop:0:16}"; sleep 0.002
  printf '%b' "${stop:16:20}"; sleep 0.002
  printf '%b' "${stop:36}"
  printf '%b' "${tilt:0:28}"; sleep 0.3
  printf '%b' "$lock"
}
for side in linux windows; do
  if [ $side = linux ]; then port=$pair/a program=("$linux"); else port=COM5 program=(wine "$windows"); fi
  # A message of an earlier run must not pass for this one's.
  rm -f "$out/listen.$side.err"
  "${program[@]}" listen --port "$port" --count 5 >"$out/listen.$side" 2>"$out/listen.$side.err" &
  listener=$!
  for _ in $(seq 400); do grep -qs "Listening on" "$out/listen.$side.err" && break; sleep 0.05; done
  # A first frame, shown once listen reads: Wine takes a while to start the first read of a port,
  # and the pauses of the stream must reach it as pauses.
  printf '%b' "$lock" >"$pair/b"
  for _ in $(seq 400); do grep -qs "GET_DCT_LOCK" "$out/listen.$side" && break; sleep 0.05; done
  write_stream >"$pair/b"
  timeout 30 tail --pid=$listener -f /dev/null || fail "listen on $side did not end"
  wait "$listener" || fail "listen on $side: exit $?"
done
diff <(without_times "$out/listen.linux") <(without_times "$out/listen.windows") \
  >"$out/listen.diff" || fail "listen: other output under Wine (listen.diff)"
[ "$(grep -c ': valid$' "$out/listen.linux")" = 4 ] || fail "listen: not the four valid frames"
grep -q 'not valid: checksum 08 5C' "$out/listen.linux" || fail "listen: the wrong checksum not shown"

# The other end going away: exit 74 once the frame before is printed.
rm -f "$out/vanish.windows.err"
wine "$windows" listen --port COM5 >"$out/vanish.windows" 2>"$out/vanish.windows.err" &
listener=$!
for _ in $(seq 400); do grep -qs "Listening on" "$out/vanish.windows.err" && break; sleep 0.05; done
printf '%b' "$worked" >"$pair/b"
# Until listen has printed the frame.
wait_seconds=20 wait_for grep -q '7F F2 FA FF 00 00 FD FF FA FF FE 08 5D$' "$out/vanish.windows" ||
  fail "listen on COM5 did not show the frame"
stop_pair
status=0
wait "$listener" || status=$?
[ $status = 74 ] || fail "listen on a port that went away: exit $status, not 74"
grep -q 'went away' "$out/vanish.windows.err" || fail "listen on a port that went away: no message"
grep -q '^7F F2 FA FF 00 00 FD FF FA FF FE 08 5D$' <(without_times "$out/vanish.windows") ||
  fail "listen on a port that went away: the frame before is missing"

# Through a gateway. send: exactly encode's bytes on the line by each form of address.
start_gateway "$gateway"
rfc2217=rfc2217://127.0.0.1:$gateway_rfc2217
addresses=("$rfc2217" "socket://127.0.0.1:$gateway_raw" "/dev/tcp/127.0.0.1/$gateway_raw")
for command in CTRL_POSITION SET_CHANNEL_MODE GET_DCT_LOCK; do
  "$linux" encode --json --slave "05 00 03" "$command" |
    awk '/"data_to_send"/ { gsub(/[",]/, ""); $1 = ""; print substr($0, 2) }' >"$out/expected"
  for address in "${addresses[@]}"; do
    timeout 20 cat <"$gateway/b" >"$out/gateway-send.bytes" &
    reader=$!
    wine "$windows" send "$command" --slave "05 00 03" --port "$address" \
      >"$out/gateway-send-$command.windows" 2>&1 || fail "send $command through $address: exit $?"
    sleep 0.3
    kill "$reader" 2>/dev/null || true
    wait "$reader" 2>/dev/null || true
    od -An -tx1 -v "$out/gateway-send.bytes" | tr a-f A-F | tr -s ' \n' ' ' |
      sed 's/^ //; s/ $/\n/' | cmp -s - "$out/expected" ||
      fail "send $command through $address: not encode's bytes on the line"
  done
done

# listen through RFC 2217: the same output as the Linux build's through the same gateway.
for side in linux windows; do
  if [ $side = linux ]; then program=("$linux"); else program=(wine "$windows"); fi
  rm -f "$out/gateway-listen.$side.err"
  "${program[@]}" listen --port "$rfc2217" --count 5 >"$out/gateway-listen.$side" \
    2>"$out/gateway-listen.$side.err" &
  listener=$!
  for _ in $(seq 400); do grep -qs "Listening on" "$out/gateway-listen.$side.err" && break; sleep 0.05; done
  printf '%b' "$lock" >"$gateway/b"
  for _ in $(seq 400); do grep -qs "GET_DCT_LOCK" "$out/gateway-listen.$side" && break; sleep 0.05; done
  write_stream >"$gateway/b"
  timeout 30 tail --pid=$listener -f /dev/null || fail "listen through the gateway on $side did not end"
  wait "$listener" || fail "listen through the gateway on $side: exit $?"
done
diff <(without_times "$out/gateway-listen.linux") <(without_times "$out/gateway-listen.windows") \
  >"$out/gateway-listen.diff" || fail "listen through the gateway: other output under Wine"
[ "$(grep -c ': valid$' "$out/gateway-listen.windows")" = 4 ] ||
  fail "listen through the gateway: not the four valid frames"
diff "$out/gateway-listen.linux.err" <(tr -d '\r' <"$out/gateway-listen.windows.err") >/dev/null ||
  fail "listen through the gateway: another first line under Wine"

# Failures, worded and coded as on Linux: nothing listening (79), an address without a port (2).
for args in "listen --port rfc2217://127.0.0.1:$(free_tcp_port)" "send GET_DCT_LOCK --port socket://127.0.0.1"; do
  linux_status=0 windows_status=0
  # shellcheck disable=SC2086
  "$linux" $args >/dev/null 2>"$out/gateway-failure.linux" || linux_status=$?
  # shellcheck disable=SC2086
  wine "$windows" $args >/dev/null 2>"$out/gateway-failure.windows" || windows_status=$?
  [ "$windows_status" = "$linux_status" ] ||
    fail "$args: exit $windows_status under Wine, $linux_status on Linux"
  [ "$(tr -d '\r' <"$out/gateway-failure.windows" | head -c 60)" = "$(head -c 60 "$out/gateway-failure.linux")" ] ||
    fail "$args: another message under Wine: $(cat "$out/gateway-failure.windows")"
done

# ser2net stopped mid-listen: exit 74 once the frame before is printed.
rm -f "$out/gateway-vanish.windows.err"
wine "$windows" listen --port "$rfc2217" >"$out/gateway-vanish.windows" \
  2>"$out/gateway-vanish.windows.err" &
listener=$!
for _ in $(seq 400); do grep -qs "Listening on" "$out/gateway-vanish.windows.err" && break; sleep 0.05; done
printf '%b' "$worked" >"$gateway/b"
sleep 1
stop_gateway
status=0
wait "$listener" || status=$?
[ $status = 74 ] || fail "listen on a gateway that stopped: exit $status, not 74"
grep -q 'the connection to gateway' "$out/gateway-vanish.windows.err" ||
  fail "listen on a gateway that stopped: no message"
grep -q '^7F F2 FA FF 00 00 FD FF FA FF FE 08 5D' <(without_times "$out/gateway-vanish.windows") ||
  fail "listen on a gateway that stopped: the frame before is missing"

[ "$failures" -eq 0 ] && echo "send and listen under Wine: as on Linux"
exit "$failures"
