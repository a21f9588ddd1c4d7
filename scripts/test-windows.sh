#!/usr/bin/env bash
# Tests the Windows build of scripts/build-windows.sh under Wine: the core, command-line and window
# test suites, brelvik-frame.exe byte for byte against the Linux build and in cmd and a console
# window (/?, the help's examples, Unicode paths and text, a double click), its send and listen
# through COM5 on a pair of pseudo-terminals against the Linux build's and through ser2net on
# 127.0.0.1 by RFC 2217 and raw TCP, brelvik-calc.exe on an X
# display through the real clipboard (screenshots and start-up times in
# build/windows/test-results), brelvik-calc.exe with a German locale, in German with Qt's German
# save dialog, and the installer in a fresh Wine prefix, silently in and out.
#
# The Wine prefixes go into BRELVIK_WINE_DIR, else into a temporary folder removed at the end.
# Everything runs on one X display with openbox (tests/windows/on_display.sh), which
# BRELVIK_TEST_DISPLAY picks: Wine takes the screen from the display its first program ran on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
if [ -z "${BRELVIK_ON_DISPLAY:-}" ]; then
  exec tests/windows/on_display.sh scripts/test-windows.sh "$@"
fi

# The Linux programs to compare with.
cmake --preset default >/dev/null
cmake --build --preset default --target brelvik-frame brelvik-calc

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${BRELVIK_WINE_DIR:-}" ]; then
  wine_dir=$BRELVIK_WINE_DIR
  rm -rf "$wine_dir/tests" "$wine_dir/installer"
  mkdir -p "$wine_dir"
else
  wine_dir=$(mktemp -d /tmp/brelvik-wine.XXXXXX)
fi
cleanup() {
  for prefix in "$wine_dir/tests" "$wine_dir/installer"; do
    if [ -d "$prefix" ]; then WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; fi
  done
  [ -n "${BRELVIK_WINE_DIR:-}" ] || rm -rf "$wine_dir"
}
trap cleanup EXIT

# Prints the time since $1 (from date +%s%N) in seconds.
seconds_since() { awk -v s="$1" -v e="$(date +%s%N)" 'BEGIN { printf "%.1f s", (e - s) / 1e9 }'; }

results=build/windows/test-results
rm -rf "$results"
mkdir -p "$results"

# Makes the Wine prefix WINEPREFIX names, as a first start of Wine does.
make_prefix() {
  wineboot --init >>"$results/wineboot.log" 2>&1
  wineserver -w
}

step=$(date +%s%N)
export WINEPREFIX=$wine_dir/tests
make_prefix
# Kept running between the programs, each starts faster. So do Wine's services, which the first
# program starts: started here, they do not hold the output pipe of a test open, which ctest
# would wait for.
wineserver --persistent </dev/null >>"$results/wineboot.log" 2>&1
wine cmd.exe /c exit </dev/null >>"$results/wineboot.log" 2>&1
echo "Wine prefix $WINEPREFIX ready on display $DISPLAY in $(seconds_since "$step")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
folder=build/windows/stage/brelvik-calc-$version-win64

# Each suite within its time (tests/CMakeLists.txt gives the window suite its own), so that a
# window that never closes fails the run rather than holds it.
step=$(date +%s%N)
ctest --preset windows --timeout 120
echo "Test suites under Wine: $(seconds_since "$step")"

step=$(date +%s%N)
tests/windows/compare_frame.sh build/default/cli/brelvik-frame "$folder/brelvik-frame.exe" \
  "$results/frame"
echo "brelvik-frame compared: $(seconds_since "$step")"

step=$(date +%s%N)
tests/windows/console_test.sh build/default/cli/brelvik-frame "$folder/brelvik-frame.exe" \
  "$results/console"
echo "brelvik-frame in cmd and a console window: $(seconds_since "$step")"
step=$(date +%s%N)
tests/windows/serial_test.sh build/default/cli/brelvik-frame "$folder/brelvik-frame.exe" \
  "$results/serial"
echo "send and listen through COM5 and through ser2net: $(seconds_since "$step")"

step=$(date +%s%N)
tests/windows/window_test.sh build/default/ui/brelvik-calc "$folder/brelvik-calc.exe" \
  build/default/cli/brelvik-frame "$results/window"
echo "Window test: $(seconds_since "$step")"

step=$(date +%s%N)
tests/windows/german_window_test.sh "$folder/brelvik-calc.exe" build/default/cli/brelvik-frame \
  "$results/german"
echo "Window test in German: $(seconds_since "$step")"
wineserver -k

step=$(date +%s%N)
WINEPREFIX=$wine_dir/installer
make_prefix
tests/windows/installer_test.sh "build/windows/brelvik-calc-$version-setup.exe" \
  build/default/cli/brelvik-frame "$folder"
echo "Installer test in a fresh prefix: $(seconds_since "$step")"
