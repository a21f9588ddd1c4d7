#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the project, if any is missing
# (ccache keeps what was compiled, for the next build and the next clone):
# among them standalone Asio for the serial port, and socat, whose pairs of pseudo-terminals the
# tests of send and listen use as the two ends of a cable, and ser2net, the gateway from the network
# to such a pair in the tests of the ports on the network (raw TCP and RFC 2217); the tests start
# ser2net themselves, and the service that Debian starts with it listens on localhost alone; the
# MQTT broker's own client library for the bridge, and for its tests the broker, its clients and
# openssl, which makes the certificates of a TLS broker.
# With "fuzz", also what the fuzz targets need: clang++ and its libFuzzer and sanitizer runtimes;
# with "tidy", clang-tidy for scripts/tidy.sh and clang++ of its version, whose preprocessor says
# whether a file changed since it passed.
# Qt Linguist's tools (lupdate, lrelease) make the windows' German texts, and Qt's own German texts
# (qt6-translations-l10n) are those of its dialogs; the locale's source makes the German locale
# of the end-to-end test in German; AT-SPI (at-spi2-core, python3-pyatspi) lets the accessibility
# test read what a screen reader reads.
# With "windows", also what the Windows build and its tests need: the MinGW-w64 cross-compiler,
# GoogleTest's source, the tools that fetch and unpack Qt's source, NSIS, zip and Wine.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libasio-dev socat ser2net
  libmosquitto-dev mosquitto mosquitto-clients openssl
  qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  xvfb xauth openbox x11-utils xdotool xclip imagemagick wmctrl python3
  desktop-file-utils appstream dpkg-dev file help2man man-db locales unicode-data
  at-spi2-core python3-pyatspi dbus
)

case "${1:-}" in
  fuzz) packages+=(clang libclang-rt-dev) ;;
  tidy) packages+=(clang-tidy clang) ;;
  windows)
    packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools googletest xz-utils
               nsis zip unzip wine wine64)
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
