#!/usr/bin/env bash
# The serial port window's tests of the window suite under Wine: COM5 and COM6 of the Wine prefix
# that WINEPREFIX names are mapped to the two ends of a pair of pseudo-terminals that socat joins;
# the window opens COM5 and the test works COM6 as the bus (BRELVIK_SERIAL_PAIR names both).
#
# Usage: serial_window_test.sh COMMAND...   (the window suite and how to run it, e.g. on_display.sh
# wine ui_test.exe); runs it with --gtest_filter=SerialWindowTest.*
set -euo pipefail
pair=$(mktemp -d /tmp/brelvik-serial-window.XXXXXX)
dosdevices=${WINEPREFIX:-$HOME/.wine}/dosdevices
socat "pty,raw,echo=0,link=$pair/a" "pty,raw,echo=0,link=$pair/b" &
socat_pid=$!
trap 'kill "$socat_pid" 2>/dev/null || true; wait "$socat_pid" 2>/dev/null || true
      rm -rf "$pair" "$dosdevices/com5" "$dosdevices/com6"' EXIT
for _ in $(seq 200); do [ -e "$pair/a" ] && [ -e "$pair/b" ] && break; sleep 0.05; done
mkdir -p "$dosdevices"
ln -sfn "$(readlink -f "$pair/a")" "$dosdevices/com5"
ln -sfn "$(readlink -f "$pair/b")" "$dosdevices/com6"
BRELVIK_SERIAL_PAIR=COM5,COM6 "$@" --gtest_filter='SerialWindowTest.*'
