#!/usr/bin/env bash
# One device of the two-host test, run inside its network namespace: a private /run with its own
# system bus and avahi daemon (limited to the device's veth), then the program.
#   host.sh PROGRAM DATA_DIR INTERFACE HOST_NAME
set -euo pipefail
program=$1 data_dir=$2 interface=$3 host_name=$4

mount -t tmpfs tmpfs /run
mkdir -p /run/dbus /run/avahi-daemon
dbus-daemon --system --fork
cat >"$data_dir/avahi.conf" <<CONF
[server]
host-name=$host_name
use-ipv4=yes
use-ipv6=no
allow-interfaces=$interface
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
[reflector]
enable-reflector=no
CONF
avahi-daemon --no-chroot --no-drop-root --no-rlimits -f "$data_dir/avahi.conf" >"$data_dir/avahi.log" 2>&1 &
for _ in $(seq 100); do [ -S /run/avahi-daemon/socket ] && break; sleep 0.1; done
exec "$program" --desktop sim --mdns avahi --test-control --data-dir "$data_dir/data" >"$data_dir/stdout" 2>"$data_dir/stderr"
