#!/usr/bin/env bash
# Checks the production code with clang-tidy and the checks of .clang-tidy (every function under a
# cognitive complexity of 25), with the compile commands of the default preset. Installs what is
# missing and configures the preset first; checks two files at a time. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh tidy
cmake --preset default >/dev/null
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
# Without the count of warnings that clang-tidy suppresses in every file, which says nothing.
git ls-files 'catalog/*.cpp' 'calc/*.cpp' 'port/*.cpp' 'cli/*.cpp' 'ui/*.cpp' |
  xargs -P 2 -n 1 "$tidy" -p build/default --quiet 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
echo "clang-tidy: no finding"
