#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows with MinGW-w64, once, into a cache outside the
# build tree, and prints the folder it is installed in. The cache is reused while Qt's version
# and the options below are unchanged and rebuilt otherwise; it is never left half-installed:
# Qt is built and installed into a temporary folder and moved in place when done.
#
# The source is Debian's own package of the Qt the Linux build uses (its host tools, moc, rcc
# and uic, serve the cross-build too). Needs the packages scripts/build-windows.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
upstream=${qt_version%%+*}
upstream=${upstream%%-*}

# Only what the two programs and their tests use: Core, Gui, Widgets, Test, the windows platform
# plugin and its styles, with Qt's bundled copies of the libraries they need. Debian's source
# lacks wintab.h (no tablet events), and the windows plugin does not link without Direct2D
# unless DirectWrite is off too.
options=(
  -release -shared -optimize-size -strip
  -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-dbus -no-opengl -no-icu -no-libjpeg
  -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-freetype -qt-doubleconversion
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml -no-feature-vulkan -no-feature-tabletevent -no-feature-directwrite
  -no-feature-direct2d
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
key=$(printf '%s\n' "$qt_version" "$compiler" "${options[@]}" | sha256sum | cut -c1-16)

cache=${BRELVIK_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brelvik}
prefix=$cache/qt-$upstream-mingw
if [ -f "$prefix/.brelvik-build-key" ] && [ "$(cat "$prefix/.brelvik-build-key")" = "$key" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$cache/qt-build.log
: >"$log"
echo "Building Qt $upstream for Windows into $prefix (about 20 minutes; log: $log)" >&2

# Debian's source package, fetched from the deb-src entries that match the configured
# deb entries (added if missing).
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  for list in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$list" ] || continue
    sed 's/^Types: deb$/Types: deb-src/' "$list" |
      "${sudo[@]}" tee /etc/apt/sources.list.d/brelvik-deb-src.sources >/dev/null
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      "${sudo[@]}" tee /etc/apt/sources.list.d/brelvik-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update >>"$log" 2>&1
fi
(cd "$work" && apt-get source --download-only "qt6-base=$qt_version" >>"$log" 2>&1)
(cd "$work" && dpkg-source --no-check -x ./*.dsc source >>"$log" 2>&1)

mkdir "$work/build"
(cd "$work/build" && "$work/source/configure" -prefix "$prefix" "${options[@]}" -- \
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >>"$log" 2>&1) ||
  { tail -40 "$log" >&2; exit 1; }
cmake --build "$work/build" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
DESTDIR=$work/stage cmake --install "$work/build" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }

echo "$key" >"$work/stage$prefix/.brelvik-build-key"
rm -rf "$prefix.old"
[ -e "$prefix" ] && mv "$prefix" "$prefix.old"
mv "$work/stage$prefix" "$prefix"
rm -rf "$prefix.old"
echo "$prefix"
