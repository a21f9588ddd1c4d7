#!/usr/bin/env bash
# Times "brelvik-frame table" for all commands (429 rows), as CSV and as a Loxone Config template
# with every channel named, beside one "encode", each as a process of its own, run after run on
# the same machine (goal: each table within 3 times an encode).
# Needs hyperfine (Debian package hyperfine).
#
# Usage: bench/table-vs-encode.sh [BRELVIK_FRAME]   (default build/default/cli/brelvik-frame)
set -euo pipefail
cd "$(dirname "$0")/.."
frame=${1:-build/default/cli/brelvik-frame}
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }
names=$(mktemp)
trap 'rm -f "$names"' EXIT
for channel in $(seq 0 15); do echo "$channel,Living room blind $channel"; done >"$names"
hyperfine --warmup 20 --runs 300 -N \
  --command-name "encode CTRL_POSITION" "$frame encode --loxone CTRL_POSITION" \
  --command-name "table (all commands)" "$frame table" \
  --command-name "table --format loxone (all commands, named)" \
  "$frame table --format loxone --channel-names $names"
