#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get and checks that what it installed works:
# the command line encodes, the desktop entry is valid and starts the window, the licence is in
# the copyright file, the manual is there in English and German, the bridge's service is
# installed, valid and disabled, its settings a conffile for root alone.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

cmake --preset default >/dev/null
cmake --build --preset default
rm -f build/default/brelvik-calc_*.deb
cpack --preset deb
package=$(ls build/default/brelvik-calc_*.deb)
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --reinstall "./$package"

expected='\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D'
[ "$(/usr/bin/brelvik-frame encode --loxone CTRL_POSITION)" = "$expected" ]
desktop=/usr/share/applications/io.github.brelvik.BrelvikCalc.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net /usr/share/metainfo/io.github.brelvik.BrelvikCalc.metainfo.xml
[ -f /usr/share/icons/hicolor/256x256/apps/brelvik-calc.png ]
grep -qx 'License: Expat' /usr/share/doc/brelvik-calc/copyright
# The manual in both languages, as in the source tree.
for language in en de; do
  cmp "doc/manual.$language.html" "/usr/share/doc/brelvik-calc/manual.$language.html"
done

# The manual page renders, and the bash completion completes from the installed program.
man -P cat brelvik-frame 2>/dev/null | grep 'brelvik-frame encode \[OPTIONS\] NAME' >/dev/null
completion=/usr/share/bash-completion/completions/brelvik-frame
[ "$(bash -c "source $completion; COMP_WORDS=(brelvik-frame enc); COMP_CWORD=1; _brelvik_frame
  echo \"\${COMPREPLY[*]}\"")" = encode ]

# The bridge's service: a unit that systemd takes without a word, installed disabled, and its
# settings, which may hold a password, a conffile that root alone reads.
unit=/usr/lib/systemd/system/brelvik-bridge.service
[ -f "$unit" ]
if command -v systemd-analyze >/dev/null; then
  said=$(systemd-analyze verify "$unit" 2>&1) || { echo "$said" >&2; exit 1; }
  [ -z "$said" ] || { echo "systemd-analyze verify: $said" >&2; exit 1; }
fi
[ "$(systemctl is-enabled brelvik-bridge.service 2>/dev/null || true)" = disabled ]
[ "$(stat -c '%a %U' /etc/default/brelvik-bridge)" = "600 root" ]
dpkg-query -W -f='${Conffiles}\n' brelvik-calc | grep -q '^ /etc/default/brelvik-bridge '
man -P cat brelvik-frame 2>/dev/null | grep 'brelvik-frame bridge \[OPTIONS\]' >/dev/null

# Starts the program the desktop entry names on an X display of its own (tests/lib/display.sh,
# which takes a free one even while other tests start theirs) and waits for its window.
# shellcheck source=SCRIPTDIR/../tests/lib/display.sh
. tests/lib/display.sh
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
calc_pid=''
cleanup() {
  [ -z "$calc_pid" ] || kill "$calc_pid" 2>/dev/null || true
  stop_display
}
trap cleanup EXIT
start_display || fail "no X display for the window"
$exec_line </dev/null >/dev/null 2>&1 &
calc_pid=$!
wait_window '^Brelvik Command Calculator for Loxone$' >/dev/null || fail "$exec_line showed no window"
echo "package $package: installed and working"
