#!/usr/bin/env bash
# Runs the window test of a save onto a full disk: a tmpfs of 16 kB, mounted in a user and mount
# namespace of its own (no privileges needed, nothing changes outside), too small for the table of
# all commands (some 60 kB). Where the system allows no user namespaces the test is skipped (exit
# code 77).
#
# Usage: full_disk_test.sh UI_TEST
set -euo pipefail
ui_test=$1

if [ "${1:-}" = --inside ]; then
  shift
  mount -t tmpfs -o size=16k brelvik-full-disk "$2"
  BRELVIK_SMALL_FILESYSTEM=$2 exec "$1" --gtest_filter='FailedWriteTest.AFullDiskSaysNoSpaceLeftOnDevice'
fi

if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "no user namespaces here: skipped"
  exit 77
fi
place=$(mktemp -d)
trap 'rmdir "$place"' EXIT
unshare --user --map-root-user --mount "$0" --inside "$ui_test" "$place"
