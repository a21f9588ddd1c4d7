#!/usr/bin/env bash
# The serial port window's tests of the window suite under Wine: COM5 and COM6 of the Wine prefix
# that WINEPREFIX names are mapped to the two ends of a pair of pseudo-terminals that socat joins;
# the window opens COM5 and the test works COM6 as the bus (BRELVIK_SERIAL_PAIR names both). And
# through a gateway: ser2net in front of another pair (tests/windows/gateway.sh), whose other end
# is COM7; the window opens rfc2217://127.0.0.1:PORT and the test works COM7 as the bus
# (BRELVIK_SERIAL_GATEWAY names both).
#
# Usage: serial_window_test.sh COMMAND...   (the window suite and how to run it, e.g. on_display.sh
# wine ui_test.exe); runs it with --gtest_filter=SerialWindowTest.*:SerialGatewayWindowTest.*
set -euo pipefail
pair=$(mktemp -d /tmp/brelvik-serial-window.XXXXXX)
gateway=$(mktemp -d /tmp/brelvik-gateway-window.XXXXXX)
dosdevices=${WINEPREFIX:-$HOME/.wine}/dosdevices
# shellcheck source=gateway.sh
. "$(dirname "$0")/gateway.sh"
socat "pty,raw,echo=0,link=$pair/a" "pty,raw,echo=0,link=$pair/b" &
socat_pid=$!
trap 'kill "$socat_pid" 2>/dev/null || true; wait "$socat_pid" 2>/dev/null || true; stop_gateway
      rm -rf "$pair" "$gateway" "$dosdevices/com5" "$dosdevices/com6" "$dosdevices/com7"' EXIT
for _ in $(seq 200); do [ -e "$pair/a" ] && [ -e "$pair/b" ] && break; sleep 0.05; done
start_gateway "$gateway"
mkdir -p "$dosdevices"
ln -sfn "$(readlink -f "$pair/a")" "$dosdevices/com5"
ln -sfn "$(readlink -f "$pair/b")" "$dosdevices/com6"
ln -sfn "$(readlink -f "$gateway/b")" "$dosdevices/com7"
BRELVIK_SERIAL_PAIR=COM5,COM6 BRELVIK_SERIAL_GATEWAY="rfc2217://127.0.0.1:$gateway_rfc2217,COM7" \
  "$@" --gtest_filter='SerialWindowTest.*:SerialGatewayWindowTest.*'
