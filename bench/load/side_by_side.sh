#!/bin/sh
# Runs one benchmark binary twice, first on the machine as it is and then while a parallel build
# of this project (no compiler cache, one job per core) loads every core, and prints each
# benchmark's rows side by side with the load average of each run. Idle figures need an idle
# machine: run it when nothing else builds.
# Usage: side_by_side.sh BENCH_BINARY [BENCHMARK_FILTER]
set -eu

bench=$1
filter=${2:-.}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
build_pid=
cleanup() {
  [ -n "$build_pid" ] && kill -- -"$build_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

rows() { grep '^BM_' "$1" | sed 's/  */ /g'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "quiet run, load $(load)" >&2
"$bench" --benchmark_filter="$filter" >"$work/idle" 2>/dev/null

# The load: a fresh configure and build of this project in a scratch folder.
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
setsid env CCACHE_DISABLE=1 cmake --build "$work/build" -j "$(nproc)" >/dev/null 2>&1 &
build_pid=$!
sleep 45  # past the configure and the first, lighter targets
echo "loaded run, load $(load)" >&2
"$bench" --benchmark_filter="$filter" >"$work/loaded" 2>/dev/null
loaded_load=$(load)

printf '%-70s | %s\n' "benchmark (quiet)" "under a parallel build (load $loaded_load)"
rows "$work/idle" >"$work/idle.rows"
rows "$work/loaded" >"$work/loaded.rows"
awk 'NR == FNR { loaded[$1] = $0; next }
     { name = $1; $1 = ""; other = loaded[name]; sub(/^[^ ]* /, "", other)
       printf "%s\n    quiet: %s\n   loaded: %s\n", name, $0, other }' "$work/loaded.rows" "$work/idle.rows"
