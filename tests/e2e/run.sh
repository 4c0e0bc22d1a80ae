#!/usr/bin/env bash
# Runs the end-to-end tests of the pages: starts the program with the test control and a fresh
# data folder, reads the main window's address it prints, and runs the tests against it.
#   tests/e2e/run.sh [path to tavrelo]   (default: build/tavrelo)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-${TAVRELO_BIN:-$root/build/tavrelo}}

[ -x "$program" ] || { echo "e2e: $program is not built" >&2; exit 1; }
# The pages are driven on the simulated desktop, whatever display the shell has.
unset DISPLAY
[ -d "$root/ui/node_modules/playwright-core" ] || { echo "e2e: run scripts/bootstrap first" >&2; exit 1; }

work=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$program" --test-control --data-dir "$work/data" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

# The program prints the main window's address once its page server listens.
main_url=
for _ in $(seq 1 200); do
  main_url=$(grep -Eo 'http://(127\.0\.0\.1|localhost):[0-9]+/[^[:space:]]*' "$work/stdout" | head -n1 || true)
  [ -n "$main_url" ] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "e2e: the program exited before printing the main window's address" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$main_url" ]; then
  echo "e2e: the program printed no main window address within 20 s (does it serve the pages yet?)" >&2
  exit 1
fi

# On the fresh data folder the program opens its menus once, a moment after it starts (the
# warm-up after an installation); the tests begin once that has ended.
for _ in $(seq 1 400); do
  grep -Eq '\] \[permission_warmup\] (completed|not completed|aborted|skipped|.*warmup failed)' \
    "$work/data/magic-menu-diagnostics.log" 2>/dev/null && break
  sleep 0.05
done

echo "e2e: main window at ${main_url%%wt=*}..."
TAVRELO_BIN=$program TAVRELO_MAIN_URL=$main_url TAVRELO_DATA_DIR=$work/data node --test --test-concurrency=1 "$root/tests/e2e/"*.test.mjs
