#!/usr/bin/env bash
# Installs what is missing, builds Qt for Windows once (scripts/build-qt-windows.sh, cached),
# cross-builds both programs and the test programs with the preset "windows", and writes into
# build/windows:
#   brelvik-calc-VERSION-win64.zip    a folder to unpack and run anywhere: the programs, the DLLs
#                                     and Qt plugins they load, the licences
#   brelvik-calc-VERSION-setup.exe    the installer of the same files (NSIS, data/windows)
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
stage=$out/stage
rm -rf "$stage"
cmake --install "$out" --prefix "$PWD/$stage/$name" --strip >"$out/install.log"

zip_file=$out/$name.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X -9 "../$name.zip" "$name")

# The installer's lists of files, made from the folder so that the uninstaller removes exactly
# what was installed, and the third-party licences as one text for its licence page.
files=$stage/files.nsh
{
  echo '!macro BRELVIK_INSTALL_FILES'
  (cd "$stage/$name" && find . -type d | sort) | while read -r dir; do
    dir=${dir#.}
    echo "  SetOutPath \"\$INSTDIR${dir//\//\\}\""
    find "$stage/$name$dir" -maxdepth 1 -type f | sort | sed 's/^/  File "/; s/$/"/'
  done
  echo '!macroend'
  echo '!macro BRELVIK_UNINSTALL_FILES'
  (cd "$stage/$name" && find . -type f | sort) | while read -r file; do
    file=${file#.}
    echo "  Delete \"\$INSTDIR${file//\//\\}\""
  done
  (cd "$stage/$name" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    dir=${dir#.}
    echo "  RMDir \"\$INSTDIR${dir//\//\\}\""
  done
  echo '!macroend'
} >"$files"
for licence in Qt-LGPL-3.0 Qt-third-party MinGW-runtime GPL-3.0; do
  cat "$stage/$name/licenses/$licence.txt"
  printf '\r\n%s\r\n\r\n' "$(printf '=%.0s' {1..80})"
done >"$stage/third-party-licenses.txt"

setup=$out/brelvik-calc-$version-setup.exe
version4=$version
while [ "$(echo "$version4" | tr -cd . | wc -c)" -lt 3 ]; do version4=$version4.0; done
makensis -V2 -NOCD \
  -DVERSION="$version" -DVERSION4="$version4" -DOUTFILE="$setup" -DFILES="$files" \
  -DLICENSE="$stage/$name/LICENSE.txt" -DTHIRD_PARTY="$stage/third-party-licenses.txt" \
  -DICON=data/windows/brelvik-calc.ico data/windows/installer.nsi

ls -l "$zip_file" "$setup"
