#!/usr/bin/env bash
# Runs brelvik-frame.exe under Wine as a Windows user meets it, and checks:
# - "/?" prints the help, as "--help" does, for the program and for a command;
# - every example of every help, written into a batch file as it stands and run by
#   "cmd /c" with the program's folder on PATH, ends with exit code 0 (one that names a port, with
#   66: the port is not there; one that names a gateway, with a gateway's failure: 68, 69, 76, 79,
#   80 or 81, whatever answers at its address on this network);
# - a names file opens by a full Windows path with letters beyond any one code page
#   (C:\users\Public\Büro Tools\Łazienka Ω.txt), the table the same bytes as on Linux;
# - text written to a console window shows as typed: "Küche" from a names file, not "KÃ¼che";
#   a template's byte-order mark goes to a file but not to a console, which would show a box;
# - started alone in a console of its own, as by a double click in Explorer, it prints the help
#   and waits for a key before the window closes; started from Command Prompt without arguments
#   it says that a command is missing, as on Linux, and does not wait.
# The console is Wine's on a pseudo-terminal (script), which shows what the program writes to it
# in the terminal's character set. The outputs are kept in OUTPUT_DIR.
#
# Usage: console_test.sh BRELVIK_FRAME BRELVIK_FRAME_EXE OUTPUT_DIR
# Runs Wine in the prefix WINEPREFIX names.
set -euo pipefail
linux=$(realpath "$1") windows=$(realpath "$2") out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
: "${WINEPREFIX:?the Wine prefix to run in}"
# Wine passes arguments, and shows a console's text, in the character set of the locale.
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# 1. /? is --help.
for command in "" decode table; do
  # shellcheck disable=SC2086 # no command is no argument
  wine "$windows" $command --help >"$out/help" 2>&1 || fail "brelvik-frame $command --help failed"
  # shellcheck disable=SC2086
  wine "$windows" $command '/?' >"$out/slash-help" 2>&1 ||
    fail "brelvik-frame $command /? ended with exit code $?"
  cmp -s "$out/help" "$out/slash-help" ||
    fail "brelvik-frame $command /? printed otherwise than --help: $(head -n 3 "$out/slash-help")"
done
echo "ok: /? prints the help, as --help does"

# 2. The examples of the help, in Command Prompt.
examples=$out/examples
rm -rf "$examples"
mkdir -p "$examples"
printf '3,K\xc3\xbcche\n' >"$examples/names.txt"
"$linux" encode --loxone CTRL_TILT 2 1 40 >"$examples/strings.txt"
for command in "" list show encode decode table send listen help; do
  # shellcheck disable=SC2086
  wine "$windows" $command --help >"$out/help" 2>&1
  sed -n '/^Examples:$/,/^$/ { /^  /p }' "$out/help"
done | sed 's/^  //' | sort -u >"$examples/list"
[ "$(wc -l <"$examples/list")" -ge 10 ] ||
  fail "only $(wc -l <"$examples/list") examples in the help: $(cat "$examples/list")"
WINEPATH=$(winepath -w "$(dirname "$windows")")
export WINEPATH
count=0
while IFS= read -r example; do
  count=$((count + 1))
  # As typed at the prompt: the batch file's own lines do not echo, and it ends with the exit code
  # of the example's last command.
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$example" >"$examples/example$count.bat"
  code=0
  (cd "$examples" && wine cmd /c "example$count.bat" </dev/null >"example$count.out" 2>&1) ||
    code=$?
  # An example of send or listen names a port that this machine lacks: read whole, it gets as far
  # as opening it (exit code 66, "no port"); or a gateway, which it gets as far as connecting to.
  case $example in
  *--port\ rfc2217://* | *--port\ socket://* | *--port\ /dev/tcp/*)
    case $code in 68 | 69 | 76 | 79 | 80 | 81)
      grep -Eq '^brelvik-frame: (gateway|the host of) "' "$examples/example$count.out" && continue ;;
    esac ;;
  *--port*) [ "$code" -eq 66 ] && grep -q '^brelvik-frame: no port "COM' "$examples/example$count.out" &&
    continue ;;
  esac
  [ "$code" -eq 0 ] ||
    fail "in cmd, '$example' ended with exit code $code: $(head -n 3 "$examples/example$count.out")"
done <"$examples/list"
unset WINEPATH
echo "ok: the $count examples of the help end with exit code 0 in cmd"

# 3. A names file by a full path in letters of several code pages.
public_folder="$WINEPREFIX/drive_c/users/Public/Büro Tools"
mkdir -p "$public_folder"
cp "$examples/names.txt" "$public_folder/Łazienka Ω.txt"
table=(table CTRL_POSITION --format loxone --title "Büro Süd" --channel-names)
"$linux" "${table[@]}" "$public_folder/Łazienka Ω.txt" >"$out/names-linux.xml"
wine "$windows" "${table[@]}" 'C:\users\Public\Büro Tools\Łazienka Ω.txt' >"$out/names-windows.xml" ||
  fail "the names file by its Windows path: exit code $?"
cmp -s "$out/names-linux.xml" "$out/names-windows.xml" ||
  fail "the template with the names file by its Windows path differs from Linux's"
grep -q $'K\xc3\xbcche' "$out/names-windows.xml" || fail "the template lacks the channel's name"
echo "ok: C:\\users\\Public\\Büro Tools\\Łazienka Ω.txt opened, the Linux bytes written"

# 4. Text in a console window.
(cd "$examples" && script -qec "wine '$windows' table CTRL_POSITION --channel-names names.txt \
  --set 'RTS channel selection=3' --set Action=STOP" /dev/null </dev/null >"$out/console") ||
  fail "the table in a console ended with exit code $?"
grep -aq $'K\xc3\xbcche' "$out/console" ||
  fail "the console shows the name otherwise: $(grep -ao 'K.\{1,6\}che' "$out/console" | od -c)"
echo "ok: the console shows Küche as typed"
# A template and CSV for Excel start with a byte-order mark, which marks a file's encoding: a
# console shows it as a box, and gets none. A file gets it.
(cd "$examples" && script -qec "wine '$windows' table CTRL_POSITION --format loxone \
  --set 'RTS channel selection=3' --set Action=STOP" /dev/null </dev/null >"$out/console-bom") ||
  fail "the template in a console ended with exit code $?"
grep -aq '<?xml' "$out/console-bom" || fail "the console shows no template: $(head -c 200 "$out/console-bom")"
if grep -aq $'\xef\xbb\xbf' "$out/console-bom"; then
  fail "the console shows the byte-order mark: $(grep -ao $'.\{0,4\}\xef\xbb\xbf.\{0,6\}' "$out/console-bom" | od -c | head -n 3)"
fi
wine "$windows" table CTRL_POSITION --format excel-csv >"$out/excel.csv" ||
  fail "CSV for Excel into a file ended with exit code $?"
[ "$(head -c 3 "$out/excel.csv")" = $'\xef\xbb\xbf' ] || fail "CSV for Excel in a file lacks its byte-order mark"
echo "ok: a console shows a template without its byte-order mark; a file gets it"

# 5. Started alone, as by a double click; then from Command Prompt.
keys=$out/keys
rm -f "$keys"
mkfifo "$keys"
script -qec "wine '$windows'" /dev/null <"$keys" >"$out/alone" 2>&1 &
alone=$!
exec 3>"$keys"
for _ in $(seq 300); do
  if grep -aq 'Press any key to close this window\.' "$out/alone"; then break; fi
  sleep 0.1
done
grep -aq 'Usage: brelvik-frame' "$out/alone" || fail "started alone, no help: $(cat "$out/alone")"
grep -aq 'Press any key' "$out/alone" || fail "started alone, it does not ask for a key"
# It waits for the key.
sleep 1
kill -0 "$alone" 2>/dev/null || fail "started alone, it ended before a key was pressed"
printf x >&3
exec 3>&-
code=0
wait "$alone" || code=$?
rm -f "$keys"
[ "$code" -eq 0 ] || fail "started alone, it ended with exit code $code after the key"
# From Command Prompt, as on Linux: a command is missing (exit code 2), and nothing waits.
code=0
script -qec "wine cmd /c '$(winepath -w "$windows")'" /dev/null </dev/null >"$out/from-cmd" 2>&1 ||
  code=$?
[ "$code" -eq 2 ] || fail "started from cmd without arguments: exit code $code, not 2"
grep -aq 'a subcommand is required' "$out/from-cmd" ||
  fail "started from cmd without arguments: $(cat -v "$out/from-cmd")"
if grep -aq 'Press any key' "$out/from-cmd"; then fail "started from cmd, it waits for a key"; fi
echo "ok: started alone, the help waits for a key; from cmd it does not"
