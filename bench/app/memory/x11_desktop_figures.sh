#!/bin/sh
# Memory (PSS) and idle CPU of run mode on an X11 desktop as a user has it: a private Xvfb with
# openbox (and xcompmgr with --compositor), tint2 as the tray, and another application to give
# the focus to. The figures sum the whole process tree: the program and the web view's helper
# processes. Phases:
#   start-up      seconds from the start until the main window is shown (polled every 0.2 s)
#   start         the main window shown and idle (PSS after the settle time, then CPU focused)
#   unfocused     the main window visible, the focus in the other application (CPU)
#   menus         after each of the six menus was opened once and closed again (PSS, CPU)
#   hidden        every window hidden, before the idle eviction times (PSS, CPU)
#   evicted       every window hidden, the program's clock moved past the idle eviction times (PSS, CPU)
# With --views, idle CPU is also taken on each page of the main window (switched by its keyboard
# shortcut or a click on its sidebar entry) and with each menu open, after the settle time of a
# view (--view-settle, longer than the pages' 15 s until they count the user as idle).
# With --under-build, every phase is measured while a parallel build of this project (no compiler
# cache, one job per core) loads the machine.
# With --real-clock the program runs on the real clock, as users run it (the test clock, needed to
# move past the eviction times, wakes each waiting thread every few milliseconds, which shows as
# idle CPU): the eviction phase is left out.
# Usage: x11_desktop_figures.sh TAVRELO [--compositor] [--under-build] [--real-clock] [--settle SECONDS]
#        [--sample SECONDS] [--views] [--view-settle SECONDS]
#        [--shots FOLDER]   (screenshots of each phase and view, by ImageMagick's import)
set -eu

program=$1
shift
compositor=0
under_build=0
test_control=--test-control
settle=30
sample=20
views=0
view_settle=20
shots=
while [ $# -gt 0 ]; do
  case $1 in
    --compositor) compositor=1 ;;
    --under-build) under_build=1 ;;
    --real-clock) test_control= ;;
    --settle) settle=$2; shift ;;
    --sample) sample=$2; shift ;;
    --views) views=1 ;;
    --view-settle) view_settle=$2; shift ;;
    --shots) shots=$2; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done
if [ -n "$shots" ]; then
  command -v import >/dev/null || { echo "--shots needs ImageMagick's import" >&2; exit 2; }
  mkdir -p "$shots"
fi

source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
pids=
build_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && sleep 1
  [ -n "$build_pid" ] && kill -- -"$build_pid" 2>/dev/null
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# An interruption ends the script; the cleanup runs on the way out.
trap 'exit 130' INT TERM

started() { pids="$pids $1"; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
started $!
# A loaded machine may take many seconds to start the server and the window manager.
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
started $!
for _ in $(seq 600); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
if [ "$compositor" = 1 ]; then
  xcompmgr >/dev/null 2>&1 &
  started $!
fi
tint2 >/dev/null 2>&1 &
started $!
xmessage -geometry 300x80+900+650 "another application" >/dev/null 2>&1 &
started $!

if [ "$under_build" = 1 ]; then
  cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  setsid env CCACHE_DISABLE=1 cmake --build "$work/build" -j "$(nproc)" >/dev/null 2>&1 &
  build_pid=$!
  sleep 45 # past the configure and the first, lighter targets
fi

launched=$(date +%s.%N)
"$program" --desktop x11 --data-dir "$work/data" $test_control >"$work/out" 2>&1 &
program_pid=$!
alive() { kill -0 "$program_pid" 2>/dev/null || { echo "the program ended:" >&2; cat "$work/out" >&2; exit 1; }; }

descendants() {
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}
tree() { echo "$program_pid"; descendants "$program_pid"; }
pss_kib() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
# Pages no other process shares: unlike PSS, this does not move with what else runs on the machine.
private_kib() { awk '/^Private_(Clean|Dirty):/ { sum += $2 } END { print sum + 0 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# The tree's PSS and private memory, with each process's share (PSS/private, MiB).
report_pss() {
  total=0
  private=0
  parts=
  for pid in $(tree); do
    kib=$(pss_kib "$pid")
    own=$(private_kib "$pid")
    total=$((total + kib))
    private=$((private + own))
    parts="$parts $(cat "/proc/$pid/comm" 2>/dev/null || echo '?')=$((kib / 1024))/$((own / 1024))"
  done
  printf '%-16s PSS %5d MiB, private %5d MiB  (%s )\n' "$1" $((total / 1024)) $((private / 1024)) "$parts"
}

# The tree's CPU over the sample time, in percent of one core; a process that ends in between
# counts with what it had used at the start.
report_cpu() {
  : >"$work/before"
  for pid in $(tree); do echo "$pid $(ticks "$pid")" >>"$work/before"; done
  sleep "$sample"
  used=0
  parts=
  while read -r pid was; do
    now=$(ticks "$pid")
    if [ "$now" -ge "$was" ]; then
      used=$((used + now - was))
      parts="$parts $(cat "/proc/$pid/comm" 2>/dev/null || echo '?')=$((now - was))"
    fi
  done <"$work/before"
  for pid in $(tree); do grep -q "^$pid " "$work/before" || used=$((used + $(ticks "$pid"))); done
  awk -v used="$used" -v hz="$(getconf CLK_TCK)" -v s="$sample" -v name="$1" -v l="$(load)" -v parts="$parts" \
    'BEGIN { printf "%-16s CPU %6.2f %% of one core, %5.2f CPU-s per minute, over %d s (load %s; ticks:%s )\n",
             name, used * 100 / hz / s, used * 60 / hz / s, s, l, parts }'
}

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

test_control() {
  port=$(sed -n 's|^http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/out" | head -n1)
  curl -s -X POST "http://127.0.0.1:$port/__test/$1" -H 'Content-Type: application/json' \
    -H "X-Tavrelo-Test-Control: $(cat "$work/data/test-control.token")" -d "$2"
}
# The labels of the windows the program holds, hidden ones too.
window_labels() { test_control windows '{}' | tr '{' '\n' | sed -n 's/.*"label":"\([^"]*\)".*/\1/p' | tr '\n' ' '; }

main_window() { xdotool search --onlyvisible --name '^Tavrelo' 2>/dev/null | head -n1; }
# A window waiting for its page to paint is mapped as one pixel, kept off the task bar.
painted() { [ -n "$1" ] && ! xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q SKIP_TASKBAR; }
for _ in $(seq 1500); do painted "$(main_window)" && break; alive; sleep 0.2; done
painted "$(main_window)" || { echo "the main window never came up" >&2; exit 1; }
# Shown means painted: the window is mapped in full only once its page has drawn a frame.
awk -v from="$launched" -v to="$(date +%s.%N)" 'BEGIN { printf "start-up   main window shown %.1f s after the start\n", to - from }'
echo "desktop: openbox$([ "$compositor" = 1 ] && echo ' + xcompmgr'), tint2; $([ "$under_build" = 1 ] && echo 'under a parallel build' || echo quiet)"

other_application() { xdotool search --name 'xmessage' | head -n1; }
# The pointer rests over the desktop, off every window: a hovered element would count as input.
rest_pointer() { xdotool mousemove 1275 5; }

# The main window's pages in sidebar order, each with its shortcut or, for a page without one,
# the place of its sidebar entry in the window (1200 x 738, the sidebar unscrolled).
PAGES='snippets:key:ctrl+1 chat:key:ctrl+2 search:key:ctrl+3 companion:key:ctrl+4 clipboard:key:ctrl+5
speech:key:ctrl+6 journal:key:ctrl+7 tasks:key:ctrl+8 pomodoro:key:ctrl+9 mfa:click:548
statistics:click:592 references:click:671 support:click:715 settings:key:ctrl+comma'
MENUS='ctrl+bracketleft ctrl+bracketright ctrl+shift+space ctrl+shift+d ctrl+shift+m alt+d'

show_page() {
  window=$(main_window)
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  case $2 in
    key) xdotool key "$3" ;;
    click) xdotool mousemove --window "$window" 90 "$3" click 1 ;;
  esac
  rest_pointer
}

sleep "$settle"
alive
report_pss start
rest_pointer
xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
shot start
report_cpu start

if [ "$views" = 1 ]; then
  for entry in $PAGES; do
    page=${entry%%:*}
    how=${entry#*:}
    show_page "$page" "${how%%:*}" "${how#*:}"
    sleep "$view_settle"
    alive
    shot "page-$page"
    report_cpu "page-$page"
  done
  show_page snippets key ctrl+1
  sleep "$view_settle"
fi

xdotool windowactivate --sync "$(other_application)" 2>/dev/null || true
shot unfocused
report_cpu unfocused

for keys in $MENUS; do
  xdotool key "$keys"
  if [ "$views" = 1 ]; then
    sleep "$view_settle"
    report_cpu "menu-$keys"
  else
    sleep 3
  fi
  shot "menu-$keys"
  xdotool key Escape
  sleep 1
  # A menu that stays on Escape loses the focus instead.
  xdotool windowactivate "$(other_application)" 2>/dev/null || true
  sleep 1
done
sleep 10
alive
report_pss menus
report_cpu menus

# Every window hidden: the main window's close button hides it while a tray holds the program.
xdotool windowactivate --sync "$(main_window)" 2>/dev/null && xdotool key alt+F4
sleep "$settle"
alive
report_pss hidden
report_cpu hidden

[ -n "$test_control" ] || exit 0

echo "hidden           windows held: $(window_labels)"
test_control advance-clock '{"ms": 901000}' >/dev/null
sleep 15
alive
shot evicted
echo "evicted          $(grep -c 'destroyed idle window' "$work/data/magic-menu-diagnostics.log" 2>/dev/null || echo 0) windows closed by idle eviction; windows held: $(window_labels)"
report_pss evicted
report_cpu evicted
