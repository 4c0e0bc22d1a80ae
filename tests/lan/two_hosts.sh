#!/usr/bin/env bash
# Two of the user's devices, A and B, each a running program driven through its command bridge:
# they find each other by multicast DNS, trust each other's keys, A pushes a sync-enabled group
# with two snippets to B and then an edit of one, and B pulls A's clipboard entries and pushes one
# of its own to A.
#
# With the rights to make network namespaces (CAP_NET_ADMIN), each device gets a namespace of its
# own on one veth pair (10.254.77.1 and .2), a private /run with its own system bus and avahi
# daemon limited to its veth, and runs with the avahi backend: multicast stays on the pair.
# Without them both run on loopback with the simulated discovery, each told of the other through
# its test control; the script says which road it took.
# TAVRELO_LAN_LOOPBACK=1 takes the loopback road even where namespaces could be made.
#   tests/lan/two_hosts.sh [path to tavrelo]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/tavrelo}")
[ -x "$program" ] || { echo "two_hosts: $program is not built" >&2; exit 1; }

work=$(mktemp -d)
tag=$$
ns_a=tavrelo-a-$tag ns_b=tavrelo-b-$tag
veth_a=tva$tag veth_b=tvb$tag
pids=()
use_namespaces=0

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if ((use_namespaces)); then
    # Whatever the devices' namespaces still run (bus, avahi) goes with them.
    for ns in "$ns_a" "$ns_b"; do
      for pid in $(ip netns pids "$ns" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    done
    sleep 0.2
    ip netns del "$ns_a" 2>/dev/null || true
    ip netns del "$ns_b" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "two_hosts: $*" >&2
  for side in a b; do
    echo "--- device $side, last log lines" >&2
    tail -n 15 "$work/$side/stderr" 2>/dev/null >&2 || true
  done
  exit 1
}

namespaces_allowed() {
  command -v ip >/dev/null && command -v avahi-daemon >/dev/null && command -v dbus-daemon >/dev/null &&
    command -v unshare >/dev/null || return 1
  ip netns add "tavrelo-probe-$tag" 2>/dev/null || return 1
  ip netns del "tavrelo-probe-$tag"
}

# run_in SIDE COMMAND...: inside the device's namespace when there is one.
run_in() {
  local side=$1
  shift
  if ((use_namespaces)); then
    local ns=$ns_a
    [ "$side" = b ] && ns=$ns_b
    ip netns exec "$ns" "$@"
  else
    "$@"
  fi
}

declare -A address origin window_token control_token
address[a]=10.254.77.1 address[b]=10.254.77.2

prepare_data() {
  local side=$1 name=$2
  mkdir -p "$work/$side/data"
  for pair in "device_name=$name" "sync_lan_token=shared-lan-token" "sync_lan_enabled=true" \
              "sync_lan_bind=${address[$side]}" "sync_lan_port=$3"; do
    "$program" invoke set_preference "$(jq -cn --arg k "${pair%%=*}" --arg v "${pair#*=}" '{key: $k, value: $v}')" \
      --data-dir "$work/$side/data" >/dev/null
  done
}

start_device() {
  local side=$1
  if ((use_namespaces)); then
    local ns=$ns_a veth=$veth_a
    [ "$side" = b ] && ns=$ns_b veth=$veth_b
    ip netns exec "$ns" unshare --mount --propagation private \
      "$here/host.sh" "$program" "$work/$side" "$veth" "tavrelo-$side" &
  else
    "$program" --desktop sim --mdns sim --test-control --data-dir "$work/$side/data" \
      >"$work/$side/stdout" 2>"$work/$side/stderr" &
  fi
  pids+=($!)
}

wait_for_device() {
  local side=$1 url=""
  for _ in $(seq 300); do
    url=$(grep -m1 -o 'http://127.0.0.1:[0-9]*/?window=main&wt=[0-9a-f]*' "$work/$side/stdout" 2>/dev/null || true)
    [ -n "$url" ] && [ -s "$work/$side/data/test-control.token" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || fail "device $side did not start"
  origin[$side]=${url%%/\?*}
  window_token[$side]=${url##*wt=}
  control_token[$side]=$(cat "$work/$side/data/test-control.token")
}

# call SIDE COMMAND [JSON]: the command's JSON answer through the device's bridge.
call() {
  local side=$1 command=$2 args=${3:-'{}'} answer status
  answer=$(run_in "$side" curl -s -w '\n%{http_code}' -X POST -H 'Content-Type: application/json' \
    -H "X-Tavrelo-Window: ${window_token[$side]}" --data "$args" "${origin[$side]}/ipc/$command")
  status=${answer##*$'\n'}
  answer=${answer%$'\n'*}
  [ "$status" = 200 ] || fail "$command on $side answered $status: $answer"
  printf '%s' "$answer"
}

control() {
  local side=$1 action=$2 args=${3:-'{}'}
  run_in "$side" curl -sf -X POST -H 'Content-Type: application/json' \
    -H "X-Tavrelo-Test-Control: ${control_token[$side]}" --data "$args" "${origin[$side]}/__test/$action" >/dev/null ||
    fail "test control $action on $side failed"
}

# eventually DESCRIPTION COMMAND...: retries the command for up to 20 seconds.
eventually() {
  local what=$1
  shift
  for _ in $(seq 100); do "$@" && return 0; sleep 0.2; done
  fail "$what"
}

db() { sqlite3 -cmd '.timeout 5000' "$work/$1/data/tavrelo.db" "$2"; }
# has_entry SIDE TEXT: the device's clipboard history holds TEXT.
has_entry() { [ -n "$(db "$1" "SELECT id FROM clipboard_history WHERE content = '$2'")" ]; }

if [ -z "${TAVRELO_LAN_LOOPBACK:-}" ] && namespaces_allowed; then
  use_namespaces=1
  echo "two_hosts: network namespaces on a veth pair, avahi daemons limited to it"
  ip netns add "$ns_a"
  ip netns add "$ns_b"
  ip link add "$veth_a" type veth peer name "$veth_b"
  ip link set "$veth_a" netns "$ns_a"
  ip link set "$veth_b" netns "$ns_b"
  ip -n "$ns_a" addr add 10.254.77.1/24 dev "$veth_a"
  ip -n "$ns_b" addr add 10.254.77.2/24 dev "$veth_b"
  for ns in "$ns_a" "$ns_b"; do ip -n "$ns" link set lo up; done
  ip -n "$ns_a" link set "$veth_a" up multicast on
  ip -n "$ns_b" link set "$veth_b" up multicast on
else
  echo "two_hosts: no network namespaces here; two programs on loopback with simulated discovery"
  address[a]=127.0.0.1 address[b]=127.0.0.1
fi

# Distinct first ports, so that on loopback the two servers do not compete.
prepare_data a DeviceA 47310
prepare_data b DeviceB 47320
start_device a
start_device b
wait_for_device a
wait_for_device b

key_a=$(call a net_start_lan_discovery | jq -r .)
key_b=$(call b net_start_lan_discovery | jq -r .)
port_a=$(call a get_preference '{"key":"active_sync_port"}' | jq -r .)
port_b=$(call b get_preference '{"key":"active_sync_port"}' | jq -r .)
[ "$port_a" != null ] && [ "$port_b" != null ] || fail "a LAN server did not bind"

if ((!use_namespaces)); then
  # The simulated networks of the two programs know nothing of each other: tell each of the other.
  control a mdns-add "$(jq -cn --arg k "$key_b" '{instance: "DeviceB", addresses: ["127.0.0.1"], port: 14200, properties: {pubkey: $k}}')"
  control b mdns-add "$(jq -cn --arg k "$key_a" '{instance: "DeviceA", addresses: ["127.0.0.1"], port: 14200, properties: {pubkey: $k}}')"
fi

lists() {  # lists SIDE NAME IP KEY
  call "$1" net_get_discovered_peers |
    jq -e --arg n "$2" --arg ip "$3" --arg k "$4" 'any(.[]; .instance_name == $n and .ip == $ip and .public_key == $k)' >/dev/null
}
eventually "A does not list B" lists a DeviceB "${address[b]}" "$key_b"
eventually "B does not list A" lists b DeviceA "${address[a]}" "$key_a"
echo "two_hosts: each device lists the other with its address and key"

call a net_add_trusted_peer "$(jq -cn --arg k "$key_b" '{publicKey: $k, name: "DeviceB"}')" >/dev/null
call b net_add_trusted_peer "$(jq -cn --arg k "$key_a" '{publicKey: $k, name: "DeviceA"}')" >/dev/null

group=$(call a add_group_cmd '{"name": "Shared", "description": "both devices", "syncEnabled": true}' | jq -r .uuid)
[ -n "$group" ] && [ "$group" != null ] || fail "A could not add a group"
for keyword in sig addr; do
  call a add_snippet "$(jq -cn --arg k ";$keyword" --arg g "$group" \
    '{keyword: $k, snippetText: ("text of " + $k), name: $k, description: "", groupId: $g, aiGenerated: false}')" >/dev/null
done

push() {
  call a net_push_p2p_sync "$(jq -cn --arg ip "${address[b]}" --argjson p "$port_b" --arg k "$key_b" \
    '{peerIp: $ip, peerPort: $p, peerPubkey: $k}')" >/dev/null
}
push
expected=$(db a "SELECT keyword || '=' || logical_clock FROM snippets WHERE group_id = '$group' ORDER BY keyword")
holds_a_copy() { [ "$(db b "SELECT keyword || '=' || logical_clock FROM snippets WHERE group_id = '$group' ORDER BY keyword")" = "$expected" ]; }
eventually "B does not hold A's snippets with A's clocks" holds_a_copy
echo "two_hosts: B holds the pushed group's two snippets with A's clocks"

uuid=$(db a "SELECT uuid FROM snippets WHERE keyword = ';sig'")
edited=$(call a get_snippet_detail "$(jq -cn --arg u "$uuid" '{uuid: $u}')" | jq -c '.snippet = "edited on A"')
call a update_snippet_cmd "$(jq -cn --argjson s "$edited" '{snippet: $s}')" >/dev/null
push
edit_arrived() { [ "$(db b "SELECT snippet FROM snippets WHERE uuid = '$uuid'")" = "edited on A" ]; }
eventually "the edit did not reach B" edit_arrived
echo "two_hosts: an edit pushed again arrives"

call b set_preference "$(jq -cn --arg u "http://${address[a]}:$port_a" '{key: "sync_lan_peer_url", value: $u}')" >/dev/null
control a set-clipboard '{"text": "copied on A"}'
eventually "A did not record its clipboard" has_entry a 'copied on A'
pulled=$(call b pull_clipboard_from_peer)
[ "$pulled" -ge 1 ] || fail "B pulled nothing"
has_entry b 'copied on A' || fail "A's entry is not in B's history"

control b set-clipboard '{"text": "copied on B"}'
eventually "B did not record its clipboard" has_entry b 'copied on B'
entry=$(db b "SELECT id FROM clipboard_history WHERE content = 'copied on B'")
call b push_clipboard_to_peer "{\"entryId\": $entry}" >/dev/null
eventually "B's entry did not reach A" has_entry a 'copied on B'
echo "two_hosts: B pulled A's clipboard and pushed an entry of its own to A"
echo "two_hosts: passed"
