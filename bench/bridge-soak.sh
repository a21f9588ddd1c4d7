#!/usr/bin/env bash
# Runs brelvik-frame bridge on a busy bus for a while and samples its memory, VmRSS of
# /proc/PID/status, which must stay flat: a broker (mosquitto) and a socat pair of
# pseudo-terminals as the bus, frames, incomplete frames and noise written onto the bus at RATE
# frames a second, a command published every second, a client that hears everything. Prints the
# samples, then the first, the highest and the last, and the trend of the second half, in kB a
# minute. A program to run, not a test.
#
# Usage: bench/bridge-soak.sh [BRELVIK_FRAME] [SECONDS] [RATE]
set -euo pipefail
frame=$(realpath "${1:-build/default/cli/brelvik-frame}")
seconds=${2:-180}
rate=${3:-50}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" >"$work/mosquitto.conf"
[ "$(id -u)" -ne 0 ] || echo 'user root' >>"$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" >"$work/mosquitto.log" 2>&1 &
pids+=($!)
socat pty,raw,echo=0,link="$work/a" pty,raw,echo=0,link="$work/b" &
pids+=($!)
for _ in $(seq 100); do
  [ -e "$work/b" ] && python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" \
    2>/dev/null && break
  sleep 0.05
done
printf '3,Living room\n4,Kitchen\n' >"$work/names.txt"

# A client that hears everything, as Home Assistant would, and counts it.
mosquitto_sub -h 127.0.0.1 -p "$port" -t '#' >"$work/heard" &
pids+=($!)
"$frame" bridge --port "$work/a" --mqtt "mqtt://127.0.0.1:$port" --channel-names "$work/names.txt" \
  2>"$work/bridge.log" &
bridge=$!
pids+=("$bridge")
for _ in $(seq 100); do grep -q '^online$' "$work/heard" && break; sleep 0.1; done
grep -q '^online$' "$work/heard" || { cat "$work/bridge.log"; exit 1; }

# The bus: every command's frame, incomplete frames and noise, at RATE frames a second; what the
# bridge sends is read and dropped.
frames=$(for name in CTRL_POSITION CTRL_TILT CTRL_DIM GET_DCT_LOCK SET_CHANNEL_MODE; do
  "$frame" encode --json "$name" | python3 -c 'import json, sys; print(bytes(json.load(sys.stdin)["bytes"]).hex())'
done | paste -sd,)
python3 - "$work/b" "$seconds" "$rate" "$frames" <<'PYTHON' &
import os, sys, time
path, seconds, rate, frames = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
frames = [bytes.fromhex(f) for f in frames.split(",")]
bus = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
end = time.monotonic() + seconds
n = 0
while time.monotonic() < end:
    frame = frames[n % len(frames)]
    if n % 50 == 7:
        frame = frame[:5]              # an incomplete frame, ended by the pause
    elif n % 50 == 31:
        frame = b"\x00\x13\x37" + frame  # noise before a frame
    try:
        os.write(bus, frame)
        os.read(bus, 4096)
    except BlockingIOError:
        pass
    n += 1
    time.sleep(1 / rate)
PYTHON
pids+=($!)
(
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    for payload in OPEN STOP CLOSE STOP; do
      mosquitto_pub -h 127.0.0.1 -p "$port" -t brelvik/050002/3/set -m "$payload"
      sleep 1
    done
  done
) &
pids+=($!)

samples=()
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$bridge/status")
  samples+=("$((SECONDS - start)) $rss")
  printf '%4d s  VmRSS %6d kB  messages heard %d\n' "$((SECONDS - start))" "$rss" \
    "$(wc -l <"$work/heard")"
  sleep 10
done
kill -0 "$bridge" || { echo "the bridge ended: $(tail -n 3 "$work/bridge.log")"; exit 1; }
printf '%s\n' "${samples[@]}" | python3 -c '
import sys
points = [tuple(map(int, line.split())) for line in sys.stdin if line.strip()]
half = points[len(points) // 2:]
n = len(half)
mean_t = sum(t for t, _ in half) / n
mean_r = sum(r for _, r in half) / n
slope = sum((t - mean_t) * (r - mean_r) for t, r in half) / max(sum((t - mean_t) ** 2 for t, _ in half), 1)
print(f"VmRSS: first {points[0][1]} kB, highest {max(r for _, r in points)} kB, last {points[-1][1]} kB; "
      f"trend of the second half {slope * 60:+.1f} kB a minute")'
echo "frames sent on commands: $(grep -c '^Sent' "$work/bridge.log"), problems logged: $(grep -c '^brelvik-frame:' "$work/bridge.log" || true)"
grep '^brelvik-frame:' "$work/bridge.log" | sort | uniq -c | sort -rn | head -n 5 || true
