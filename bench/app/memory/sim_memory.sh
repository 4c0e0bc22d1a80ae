#!/bin/sh
# Resident memory of `tavrelo sim` over a long run of expansions and clipboard captures: one
# round types a keyword that expands and lets another program copy a new text. Reports VmRSS
# after the warm-up rounds and at the end; fails when the anonymous part (the heap) grew by more
# than the limit. The file part is mostly the memory-mapped database, which grows with its data.
# Usage: sim_memory.sh TAVRELO [ROUNDS] [WARMUP_ROUNDS] [LIMIT_KIB]
set -eu

program=$1
rounds=${2:-5000}
warmup=${3:-500}
limit_kib=${4:-2048}

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

data="$work/data"
"$program" invoke add_snippet \
  '{"name":"sig","keyword":"sig","snippetText":"Best regards","description":"","aiGenerated":false}' \
  --data-dir "$data" >/dev/null

# The script gives no sign of progress; the program records each expansion and capture.
recorded() {
  sqlite3 -readonly "file:$data/tavrelo.db?mode=ro" \
    "SELECT count(*) FROM analytics_events WHERE action = '$1'" 2>/dev/null || echo 0
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$sim_pid/status"; }
anonymous_kib() { awk '/^RssAnon:/ { print $2 }' "/proc/$sim_pid/status"; }
# The anonymous part is the heap; the file part is the program's code and the mapped database.
rss_parts() { awk '/^RssAnon:/ { a = $2 } /^RssFile:/ { f = $2 } END { print "anonymous " a ", file " f }' "/proc/$sim_pid/status"; }
wait_for_expansions() {
  while [ "$(recorded snippet_expanded)" -lt "$1" ]; do
    kill -0 "$sim_pid" 2>/dev/null || { echo "sim ended early" >&2; exit 1; }
    sleep 0.5
  done
}

mkfifo "$work/script"
"$program" sim --data-dir "$data" <"$work/script" >"$work/out" 2>"$work/err" &
sim_pid=$!
exec 3>"$work/script"
start=$(date +%s)
{
  echo "app notepad.exe"
  echo "speed 0"
  i=1
  while [ "$i" -le "$rounds" ]; do
    echo "type  sig"
    echo "wait 20"
    # Expansions paste through the clipboard and put it back afterwards; copies wait for that.
    if [ $((i % 10)) -eq 0 ] || [ "$i" -eq "$rounds" ]; then
      echo "wait 1000"
      j=$((i - (i - 1) % 10))
      while [ "$j" -le "$i" ]; do
        echo "clip capture number $j"
        # Past the clipboard monitor's debounce, so that every copy is captured.
        echo "wait 200"
        j=$((j + 1))
      done
    fi
    i=$((i + 1))
  done
} >&3 &
feeder=$!

wait_for_expansions "$warmup"
warm=$(rss_kib)
warm_anonymous=$(anonymous_kib)
echo "after $warmup rounds: VmRSS $warm KiB ($(rss_parts))"
step=$(((rounds - warmup) / 4))
mark=$((warmup + step))
while [ "$mark" -lt "$rounds" ]; do
  wait_for_expansions "$mark"
  echo "after $mark rounds: VmRSS $(rss_kib) KiB ($(rss_parts))"
  mark=$((mark + step))
done
wait "$feeder"
wait_for_expansions "$rounds"
# The last copies follow the last expansion.
sleep 5
final=$(rss_kib)
final_anonymous=$(anonymous_kib)
echo "after $rounds rounds: VmRSS $final KiB ($(rss_parts); $(($(date +%s) - start)) s)"
captured=$(recorded clipboard_captured)
exec 3>&-
wait "$sim_pid" || { cat "$work/err" >&2; exit 1; }
sim_pid=
expansions=$(grep -o "Best regards" "$work/out" | wc -l)
echo "expansions: $expansions of $rounds; captures: $captured of $rounds"
growth=$((final_anonymous - warm_anonymous))
echo "growth after warm-up: anonymous $growth KiB (limit $limit_kib KiB), VmRSS $((final - warm)) KiB"
[ "$expansions" -eq "$rounds" ] && [ "$growth" -le "$limit_kib" ]
