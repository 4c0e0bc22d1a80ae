#!/usr/bin/env bash
# Runs the end-to-end tests of the pages: starts the fake model server, the fake ticket service and
# the program with the test control and a fresh data folder, reads the main window's address the
# program prints, points the program at the fakes (preference `ollama_url`; the ticket service as
# the maker's host) and runs the tests against it.
#   tests/e2e/run.sh [path to tavrelo]   (default: build/tavrelo; the fake is built beside it)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-${TAVRELO_BIN:-$root/build/tavrelo}}

fake_model_server=${TAVRELO_FAKE_MODEL_SERVER:-$(dirname "$program")/tests/fakes/tavrelo_fake_model_server}

[ -x "$program" ] || { echo "e2e: $program is not built" >&2; exit 1; }
[ -x "$fake_model_server" ] || { echo "e2e: $fake_model_server is not built" >&2; exit 1; }
# The pages are driven on the simulated desktop, whatever display the shell has.
unset DISPLAY
[ -d "$root/ui/node_modules/playwright-core" ] || { echo "e2e: run scripts/bootstrap first" >&2; exit 1; }

work=$(mktemp -d)
program_pid=
fake_pid=
ticket_pid=
stop() {
  if [ -n "$1" ] && kill "$1" 2>/dev/null; then wait "$1" 2>/dev/null || true; fi
}
cleanup() {
  stop "$program_pid"
  stop "$fake_pid"
  stop "$ticket_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# The address a fake prints once it listens (its output file, its process id).
fake_address() {
  local address=
  for _ in $(seq 1 100); do
    address=$(grep -Eo '^http://127\.0\.0\.1:[0-9]+$' "$1" || true)
    [ -n "$address" ] && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.05
  done
  echo "$address"
}

"$fake_model_server" >"$work/fake-model.out" &
fake_pid=$!
fake_model_url=$(fake_address "$work/fake-model.out" "$fake_pid")
[ -n "$fake_model_url" ] || { echo "e2e: the fake model server printed no address" >&2; exit 1; }

node "$root/tests/fakes/ticket_service.mjs" >"$work/fake-ticket.out" &
ticket_pid=$!
fake_ticket_url=$(fake_address "$work/fake-ticket.out" "$ticket_pid")
[ -n "$fake_ticket_url" ] || { echo "e2e: the fake ticket service printed no address" >&2; exit 1; }

"$program" --test-control --maker-origin "$fake_ticket_url" --data-dir "$work/data" >"$work/stdout" 2>"$work/stderr" &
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

# The program talks to the fake from now on: the main window stores the preference like a page.
node -e '
  const [address, value] = process.argv.slice(1);
  const url = new URL(address);
  fetch(`${url.origin}/ipc/set_preference`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Tavrelo-Window": url.searchParams.get("wt") },
    body: JSON.stringify({ key: "ollama_url", value }),
    signal: AbortSignal.timeout(10000),
  }).then(async (response) => {
    if (!response.ok) throw new Error(await response.text());
  }).catch((error) => {
    console.error(`e2e: could not store ollama_url: ${error.message}`);
    process.exit(1);
  });
' "$main_url" "$fake_model_url"

# On the fresh data folder the program opens its menus once, a moment after it starts (the
# warm-up after an installation); the tests begin once that has ended.
for _ in $(seq 1 400); do
  grep -Eq '\] \[permission_warmup\] (completed|not completed|aborted|skipped|.*warmup failed)' \
    "$work/data/magic-menu-diagnostics.log" 2>/dev/null && break
  sleep 0.05
done

echo "e2e: main window at ${main_url%%wt=*}..."
# TAVRELO_E2E_FILES (space-separated test files) narrows the run while working on a page.
if [ -n "${TAVRELO_E2E_FILES:-}" ]; then
  read -ra test_files <<<"$TAVRELO_E2E_FILES"
else
  test_files=("$root/tests/e2e/"*.test.mjs)
fi
status=0
TAVRELO_BIN=$program TAVRELO_MAIN_URL=$main_url TAVRELO_DATA_DIR=$work/data TAVRELO_FAKE_MODEL_URL=$fake_model_url \
  TAVRELO_FAKE_TICKET_URL=$fake_ticket_url node --test --test-concurrency=1 "${test_files[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  # The data folder goes with the run: what the program logged is the only trace of a failure.
  echo "e2e: the program's log, last lines:" >&2
  tail -n 400 "$work/data/logs/tavrelo.log" >&2 || true
fi
# TAVRELO_E2E_LOG_COPY (a file path) keeps the whole log of a local run.
[ -z "${TAVRELO_E2E_LOG_COPY:-}" ] || cp "$work/data/logs/tavrelo.log" "$TAVRELO_E2E_LOG_COPY" || true
exit "$status"
