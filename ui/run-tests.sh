#!/usr/bin/env bash
# The web pages' unit tests: type check, then Vitest.
# Niced beside the other suites on a busy machine, a test file's worker process can take longer to
# start than the minute Vitest allows it; that file never ran, and Vitest reports only an error.
# When such errors are all that went wrong, those files run again (twice at most). A failed test is
# never run again.
set -euo pipefail
cd "$(dirname "$0")"
npx --no-install tsc -b

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Vitest's own exit status (pipefail), its output also kept in $log.
vitest_run() {
  npx --no-install vitest run "$@" 2>&1 | tee "$log"
}

# Vitest's error for files whose worker never started; the files follow, comma-separated, then a stop.
readonly unstarted_error='Failed to start [a-zA-Z]+ worker for test files (.*)\.$'

# The files whose worker never started, if those are the run's only errors and no test failed.
unstarted_files() {
  local plain starts errors
  plain=$(sed 's/\x1b\[[0-9;]*m//g' "$log")
  grep -qE '^ *Test Files .*failed' <<<"$plain" && return 0
  starts=$(grep -cE "$unstarted_error" <<<"$plain" || true)
  errors=$(grep -oE '^ *Errors +[0-9]+' <<<"$plain" | grep -oE '[0-9]+$' || true)
  ((starts > 0)) && [ "$starts" = "$errors" ] || return 0
  grep -oE "$unstarted_error" <<<"$plain" | sed -E "s/$unstarted_error/\1/; s/, /\n/g" | sort -u
}

status=0
vitest_run "$@" || status=$?
for again in 1 2; do
  ((status != 0)) || break
  mapfile -t files < <(unstarted_files)
  ((${#files[@]} > 0)) || break
  echo "Vitest: ${#files[@]} test file(s) never started; running them again ($again of 2)"
  status=0
  vitest_run "${files[@]}" || status=$?
done
exit "$status"
