#!/usr/bin/env bash
# Installs what is missing, builds Qt for Windows once (scripts/build-qt-windows.sh, cached),
# cross-builds both programs and the test programs with the preset "windows", and writes into
# build/windows, with CPack (cpack --preset windows):
#   brelvik-calc-VERSION-win64.zip    a folder to unpack and run anywhere: the programs, the DLLs
#                                     and Qt plugins they load, Qt's German texts, the licences
#   brelvik-calc-VERSION-setup.exe    the installer of the same files (NSIS, with the template
#                                     data/windows/NSIS.template.in)
# and the zip unpacked into build/windows/stage, where scripts/test-windows.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows

BRELVIK_QT_WINDOWS=$(scripts/build-qt-windows.sh)
export BRELVIK_QT_WINDOWS
cmake --preset windows >/dev/null
cmake --build --preset windows -j2

out=build/windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name=brelvik-calc-$version-win64
cpack --preset windows >"$out/cpack.log" 2>&1 || {
  tail -n 40 "$out/cpack.log" >&2
  exit 1
}

stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage"
unzip -q "$out/$name.zip" -d "$stage"

ls -l "$out/$name.zip" "$out/brelvik-calc-$version-setup.exe"
