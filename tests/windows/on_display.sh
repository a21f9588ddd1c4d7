#!/usr/bin/env bash
# Runs "COMMAND ARGS..." on an X display of its own, 1280x1024 at 96 dpi, with openbox as the
# window manager, as a Windows program under Wine finds a desktop: windows framed, activated and
# given the focus by the window manager. Ends with the command's exit code.
#
# Wine takes the size of the screen, and the display its windows go to, from the display its
# first program in a Wine prefix ran on, for as long as the prefix's wineserver runs: a script
# that runs several Wine programs runs them all inside one on_display.sh, from the first on.
# Inside one, on_display.sh runs the command on the display it has.
#
# Usage: on_display.sh COMMAND [ARGS...]
# The display is BRELVIK_TEST_DISPLAY (":91"), else the first free one from :99 on.
set -euo pipefail

if [ -n "${BRELVIK_ON_DISPLAY:-}" ] && [ "${DISPLAY:-}" = "$BRELVIK_ON_DISPLAY" ]; then
  exec "$@"
fi

# shellcheck source=SCRIPTDIR/../lib/display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/display.sh"
trap stop_display EXIT
start_display || exit 1

code=0
"$@" || code=$?
exit "$code"
