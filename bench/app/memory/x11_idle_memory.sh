#!/bin/sh
# Idle resident memory of run mode on an X11 desktop with the main window open: the program's own
# process and the web view's helper processes, reported apart. Starts a private Xvfb.
# Usage: x11_idle_memory.sh TAVRELO [SETTLE_SECONDS]
set -eu

program=$1
settle=${2:-20}

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

"$program" --desktop x11 --data-dir "$work/data" >"$work/out" 2>&1 &
program_pid=$!
sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || { echo "the program ended:" >&2; cat "$work/out" >&2; exit 1; }

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
descendants() {
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}

echo "program (pid $program_pid): $(rss_kib "$program_pid") KiB"
total=0
for pid in $(descendants "$program_pid"); do
  name=$(cat "/proc/$pid/comm" 2>/dev/null || echo "?")
  kib=$(rss_kib "$pid")
  total=$((total + kib))
  echo "  $name (pid $pid): $kib KiB"
done
echo "web view processes: $total KiB"
