# ser2net in front of a pair of pseudo-terminals that socat joins, as a gateway from RS485 to the
# network stands in front of its line, for the tests of the Windows build: the programs under Wine
# reach it on 127.0.0.1 as a Windows machine reaches a gateway on its network. Sourced; defines
#
#   start_gateway FOLDER   makes the pair in FOLDER (its ends FOLDER/a and FOLDER/b), starts
#                          ser2net on end a with RFC 2217 at $gateway_rfc2217 and raw TCP at
#                          $gateway_raw (ports of 127.0.0.1 that were free), in the foreground
#                          without UUCP locks, and waits until both listen
#   stop_gateway           ends ser2net and socat
#
# as tests/Ser2net.h does for the Linux tests.

gateway_socat= gateway_ser2net= gateway_rfc2217= gateway_raw=

# Prints a TCP port of 127.0.0.1 that nothing listens at now.
free_tcp_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_gateway() {
  local folder=$1
  socat "pty,raw,echo=0,link=$folder/a" "pty,raw,echo=0,link=$folder/b" &
  gateway_socat=$!
  for _ in $(seq 200); do [ -e "$folder/a" ] && [ -e "$folder/b" ] && break; sleep 0.05; done
  gateway_rfc2217=$(free_tcp_port)
  gateway_raw=$gateway_rfc2217
  # The system may hand out the port that was free a moment ago again.
  while [ "$gateway_raw" = "$gateway_rfc2217" ]; do gateway_raw=$(free_tcp_port); done
  local options="  options:
    mdns: false"
  cat >"$folder/ser2net.yaml" <<EOF
%YAML 1.1
---
connection: &rfc2217
  accepter: telnet(rfc2217),tcp,127.0.0.1,$gateway_rfc2217
  connector: serialdev,$folder/a,9600n81,local
$options
connection: &raw
  accepter: tcp,127.0.0.1,$gateway_raw
  connector: serialdev,$folder/a,9600n81,local
$options
EOF
  ser2net -n -u -c "$folder/ser2net.yaml" >"$folder/ser2net.log" 2>&1 &
  gateway_ser2net=$!
  local port
  for port in "$gateway_rfc2217" "$gateway_raw"; do
    for _ in $(seq 200); do
      grep -q "$(printf '0100007F:%04X [0-9A-F:]* 0A' "$port")" /proc/net/tcp && break
      sleep 0.05
    done
  done
}

stop_gateway() {
  local pid
  for pid in "$gateway_ser2net" "$gateway_socat"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  gateway_ser2net= gateway_socat=
}
