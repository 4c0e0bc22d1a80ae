#!/bin/bash
# How long each way of starting the program takes, above /bin/true: --version; `invoke` of a
# command that reads a preference; `invoke` of one that opens the database and writes; `sim` of a
# one-line script; a second start that hands a file to the running program; and, on a virtual X
# server with a window manager, from launch to the first expansion typed into a box. Each round
# runs every path once in turn, so that a busy moment of the machine falls on all of them; the
# median of the rounds is reported.
# Usage: start_paths.sh TAVRELO [ROUNDS]
set -eu

program=$1
rounds=${2:-10}
keyword=';sig'
phrase='Best regards'

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The headless paths run without a display, as scripts and file managers' hand-offs do not need one.
unset DISPLAY

# The times are read from the shell's own clock (no process started between them), in seconds.
record() { awk -v a="$2" -v b="$3" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }' >>"$work/times.$1"; }

# One timed run of a command whose output is not wanted.
timed() {
  local name=$1
  shift
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 </dev/null || { echo "$name failed" >&2; exit 1; }
  end=$EPOCHREALTIME
  record "$name" "$start" "$end"
}

data="$work/data"
"$program" invoke add_snippet \
  "{\"name\":\"sig\",\"keyword\":\"$keyword\",\"snippetText\":\"$phrase\",\"description\":\"\",\"aiGenerated\":false}" \
  --data-dir "$data" >/dev/null

# A running program on the simulated desktop that later starts hand their files to.
primary_data="$work/primary"
"$program" --desktop sim --data-dir "$primary_data" --port 0 >/dev/null 2>&1 &
pids+=($!)
# Ready once its page server listens (the address itself is printed only for a test run).
primary_log="$primary_data/logs/tavrelo.log"
for _ in $(seq 600); do grep -qs 'Page server listening' "$primary_log" && break; sleep 0.1; done
grep -qs 'Page server listening' "$primary_log" || { echo "the running program never started its page server" >&2; exit 1; }
echo "a file" >"$work/handed.txt"

# The virtual desktop: the box to type into, in front, and a program that started there once (so
# that each measured launch is a later start, with its first-start menus done).
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"
# A Tk text box that writes its whole text to a file after each change; Escape empties it.
box_text="$work/box"
cat >"$work/box.tcl" <<'TCL'
lassign $argv out
wm title . "Start bench box"
text .t -width 60 -height 12
pack .t
proc publish {} {
  global out
  set f [open $out.partial w]
  puts -nonewline $f [.t get 1.0 end-1c]
  close $f
  file rename -force $out.partial $out
  .t edit modified 0
}
bind .t <<Modified>> publish
bind .t <Key-Escape> {.t delete 1.0 end}
publish
focus -force .t
TCL
DISPLAY=$display wish "$work/box.tcl" "$box_text" &
pids+=($!)
for _ in $(seq 100); do [ -e "$box_text" ] && break; sleep 0.1; done
DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
x11_data="$work/x11"
"$program" invoke add_snippet \
  "{\"name\":\"sig\",\"keyword\":\"$keyword\",\"snippetText\":\"$phrase\",\"description\":\"\",\"aiGenerated\":false}" \
  --data-dir "$x11_data" >/dev/null
x11_log="$x11_data/logs/tavrelo.log"
hooks_seen() {
  local count
  count=$(grep -c 'hooks installed' "$x11_log" 2>/dev/null || true)
  echo "${count:-0}"
}

focus_box() {
  DISPLAY=$display timeout 5 xdotool search --name '^Start bench box$' windowactivate --sync >/dev/null 2>&1 || true
}

# Launch, then type the keyword as soon as the input hooks are in, again until it expands.
launch_to_expansion() {
  local before start pid end
  before=$(hooks_seen)
  focus_box
  DISPLAY=$display xdotool key Escape
  start=$EPOCHREALTIME
  DISPLAY=$display "$program" --desktop x11 --data-dir "$x11_data" --autostart >/dev/null 2>&1 &
  pid=$!
  while [ "$(hooks_seen)" -le "$before" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its hooks were in" >&2; exit 1; }
    sleep 0.005
  done
  # A keyword typed before the program can expand it is typed again, 300 ms later.
  local typed_at=0 attempts=0 now
  while ! grep -q "$phrase" "$box_text" 2>/dev/null; do
    now=${EPOCHREALTIME/./}
    if ((now - typed_at > 300000)); then
      ((attempts++ < 100)) || { echo "the keyword never expanded" >&2; exit 1; }
      focus_box
      DISPLAY=$display xdotool key Escape
      DISPLAY=$display xdotool type --delay 5 "x $keyword"
      typed_at=${EPOCHREALTIME/./}
    fi
    sleep 0.005
  done
  end=$EPOCHREALTIME
  record x11_launch_to_expansion "$start" "$end"
  kill "$pid"
  wait "$pid" || true
}

focus_box
DISPLAY=$display "$program" --desktop x11 --data-dir "$x11_data" >/dev/null 2>&1 &
first=$!
for _ in $(seq 600); do [ "$(hooks_seen)" -ge 1 ] && break; sleep 0.1; done
sleep 5
kill "$first"
wait "$first" || true

for round in $(seq "$rounds"); do
  timed true /bin/true
  timed version "$program" --version
  timed invoke_get_preference "$program" invoke get_preference '{"key":"x"}' --data-dir "$data"
  timed invoke_set_preference "$program" invoke set_preference "{\"key\":\"bench\",\"value\":\"$round\"}" --data-dir "$data"
  start=$EPOCHREALTIME
  echo "app notepad.exe" | "$program" sim --data-dir "$data" >/dev/null 2>&1 || { echo "sim failed" >&2; exit 1; }
  record sim_one_line "$start" "$EPOCHREALTIME"
  timed hand_off_to_running "$program" --data-dir "$primary_data" "$work/handed.txt"
  launch_to_expansion
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
baseline=$(median "$work/times.true")
printf '%-26s %12s %16s\n' path "median ms" "above /bin/true"
for name in true version invoke_get_preference invoke_set_preference sim_one_line hand_off_to_running \
            x11_launch_to_expansion; do
  value=$(median "$work/times.$name")
  printf '%-26s %12.1f %16.1f\n' "$name" "$value" "$(awk -v a="$value" -v b="$baseline" 'BEGIN { print a - b }')"
done
