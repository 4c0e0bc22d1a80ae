#!/usr/bin/env bash
# Runs the end-to-end tests of the pages. The test files are dealt into shards that run at the same
# time; each shard starts its own fake model server, fake ticket service, fake Todoist and program
# (with the test control and a fresh data folder), reads the main window's address the program
# prints, points the program at its fakes (preference `ollama_url`; the ticket service as the maker's
# host; the fake Todoist as its Todoist API base; the fake video relay as its search relay) and runs
# its files one after another against it.
#   tests/e2e/run.sh [path to tavrelo]   (default: build/tavrelo; the fake is built beside it)
# TAVRELO_E2E_FILES (space-separated test files) narrows the run while working on a page;
# TAVRELO_E2E_SHARDS sets the number of shards (default 2); TAVRELO_E2E_LOG_COPY (a file path) keeps
# the whole log of a local run (the first shard's).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-${TAVRELO_BIN:-$root/build/tavrelo}}

fake_model_server=${TAVRELO_FAKE_MODEL_SERVER:-$(dirname "$program")/tests/fakes/tavrelo_fake_model_server}
fake_todoist=${TAVRELO_FAKE_TODOIST:-$(dirname "$program")/tests/fakes/tavrelo_fake_todoist}
fake_telegram=${TAVRELO_FAKE_TELEGRAM:-$(dirname "$program")/tests/fakes/tavrelo_fake_telegram_relay}
fake_video_relay=${TAVRELO_FAKE_VIDEO_RELAY:-$(dirname "$program")/tests/fakes/tavrelo_fake_video_relay}
# The fake video relay's throw-away key (also in tests/fakes/fake_video_relay_main.cpp).
fake_video_relay_key='e2e throw-away video relay key'

[ -x "$program" ] || { echo "e2e: $program is not built" >&2; exit 1; }
[ -x "$fake_model_server" ] || { echo "e2e: $fake_model_server is not built" >&2; exit 1; }
[ -x "$fake_todoist" ] || { echo "e2e: $fake_todoist is not built" >&2; exit 1; }
[ -x "$fake_telegram" ] || { echo "e2e: $fake_telegram is not built" >&2; exit 1; }
[ -x "$fake_video_relay" ] || { echo "e2e: $fake_video_relay is not built" >&2; exit 1; }
# The pages are driven on the simulated desktop, whatever display the shell has.
unset DISPLAY
[ -d "$root/ui/node_modules/playwright-core" ] || { echo "e2e: run scripts/bootstrap first" >&2; exit 1; }

if [ -n "${TAVRELO_E2E_FILES:-}" ]; then
  read -ra test_files <<<"$TAVRELO_E2E_FILES"
else
  test_files=("$root/tests/e2e/"*.test.mjs)
fi
shards=${TAVRELO_E2E_SHARDS:-2}
((shards > ${#test_files[@]})) && shards=${#test_files[@]}

# The files of shard $1: the files in their order, cut into runs of about equal size (a file's
# size stands for its running time). Runs keep the order the files have always run in.
shard_files() {
  local shard=$1 total=0 size file so_far=0
  for file in "${test_files[@]}"; do total=$((total + $(stat -c %s "$file"))); done
  for file in "${test_files[@]}"; do
    size=$(stat -c %s "$file")
    # The shard whose share of the total holds this file's middle.
    if (((so_far + size / 2) * shards / total + 1 == shard)); then echo "$file"; fi
    so_far=$((so_far + size))
  done
}

work=$(mktemp -d)
# The processes started by this shell (each shard's shell has its own list).
pids=()
stop_started() {
  local pid
  for pid in "${pids[@]}"; do
    if kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  done
}
trap 'stop_started; rm -rf "$work"' EXIT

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

# Stores a preference through the main window, as its page would (address, key, value).
set_preference() {
  node -e '
    const [address, key, value] = process.argv.slice(1);
    const url = new URL(address);
    fetch(`${url.origin}/ipc/set_preference`, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Tavrelo-Window": url.searchParams.get("wt") },
      body: JSON.stringify({ key, value }),
      signal: AbortSignal.timeout(10000),
    }).then(async (response) => {
      if (!response.ok) throw new Error(await response.text());
    }).catch((error) => {
      console.error(`e2e: could not store ${key}: ${error.message}`);
      process.exit(1);
    });
  ' "$1" "$2" "$3"
}

# Starts the fakes and the program of shard $1 in $work/$1 and prints the main window's address.
start_shard_program() {
  local dir=$work/$1
  mkdir -p "$dir"
  "$fake_model_server" >"$dir/fake-model.out" &
  pids+=($!)
  local fake_model_url
  fake_model_url=$(fake_address "$dir/fake-model.out" "$!")
  [ -n "$fake_model_url" ] || { echo "e2e: the fake model server printed no address" >&2; return 1; }
  echo "$fake_model_url" >"$dir/fake-model.url"

  node "$root/tests/fakes/ticket_service.mjs" >"$dir/fake-ticket.out" &
  pids+=($!)
  local fake_ticket_url
  fake_ticket_url=$(fake_address "$dir/fake-ticket.out" "$!")
  [ -n "$fake_ticket_url" ] || { echo "e2e: the fake ticket service printed no address" >&2; return 1; }
  echo "$fake_ticket_url" >"$dir/fake-ticket.url"

  "$fake_todoist" >"$dir/fake-todoist.out" &
  pids+=($!)
  local fake_todoist_url
  fake_todoist_url=$(fake_address "$dir/fake-todoist.out" "$!")
  [ -n "$fake_todoist_url" ] || { echo "e2e: the fake Todoist printed no address" >&2; return 1; }
  echo "$fake_todoist_url" >"$dir/fake-todoist.url"

  "$fake_telegram" >"$dir/fake-telegram.out" &
  pids+=($!)
  local fake_telegram_url
  fake_telegram_url=$(fake_address "$dir/fake-telegram.out" "$!")
  [ -n "$fake_telegram_url" ] || { echo "e2e: the fake Telegram relay printed no address" >&2; return 1; }
  echo "$fake_telegram_url" >"$dir/fake-telegram.url"

  "$fake_video_relay" >"$dir/fake-video-relay.out" &
  pids+=($!)
  local fake_video_relay_url
  fake_video_relay_url=$(fake_address "$dir/fake-video-relay.out" "$!")
  [ -n "$fake_video_relay_url" ] || { echo "e2e: the fake video relay printed no address" >&2; return 1; }

  "$program" --test-control --maker-origin "$fake_ticket_url" --todoist-api-base "$fake_todoist_url/api/v1" \
    --data-dir "$dir/data" >"$dir/stdout" 2>"$dir/stderr" &
  local program_pid=$!
  pids+=("$program_pid")

  # The program prints the main window's address once its page server listens.
  local main_url=
  for _ in $(seq 1 200); do
    main_url=$(grep -Eo 'http://(127\.0\.0\.1|localhost):[0-9]+/[^[:space:]]*' "$dir/stdout" | head -n1 || true)
    [ -n "$main_url" ] && break
    if ! kill -0 "$program_pid" 2>/dev/null; then
      echo "e2e: the program exited before printing the main window's address" >&2
      cat "$dir/stderr" >&2
      return 1
    fi
    sleep 0.1
  done
  [ -n "$main_url" ] || {
    echo "e2e: the program printed no main window address within 20 s (does it serve the pages yet?)" >&2
    return 1
  }
  # The program talks to the fake from now on.
  set_preference "$main_url" ollama_url "$fake_model_url"
  set_preference "$main_url" youtube_search_relay_url "$fake_video_relay_url"
  set_preference "$main_url" youtube_search_relay_key "$fake_video_relay_key"

  # On the fresh data folder the program opens its menus once, a moment after it starts (the
  # warm-up after an installation); the tests begin once that has ended.
  for _ in $(seq 1 400); do
    grep -Eq '\] \[permission_warmup\] (completed|not completed|aborted|skipped|.*warmup failed)' \
      "$dir/data/magic-menu-diagnostics.log" 2>/dev/null && break
    sleep 0.05
  done
  echo "$main_url" >"$dir/main.url"
}

# Runs shard $1 of $shards in a shell of its own: its own program, then its share of the files, one
# after another; what it started ends with it.
run_shard() (
  pids=()
  trap stop_started EXIT
  trap 'exit 143' TERM INT
  local shard=$1 dir=$work/$1 status=0 files
  mapfile -t files < <(shard_files "$shard")
  start_shard_program "$shard" || return 1
  local main_url
  main_url=$(cat "$dir/main.url")
  echo "e2e: shard $shard/$shards, main window at ${main_url%%wt=*}..."
  TAVRELO_BIN=$program TAVRELO_MAIN_URL=$main_url TAVRELO_DATA_DIR=$dir/data \
    TAVRELO_FAKE_MODEL_URL=$(cat "$dir/fake-model.url") TAVRELO_FAKE_TICKET_URL=$(cat "$dir/fake-ticket.url") \
    TAVRELO_FAKE_TODOIST_URL=$(cat "$dir/fake-todoist.url") TAVRELO_FAKE_TELEGRAM_URL=$(cat "$dir/fake-telegram.url") \
    node --test --test-concurrency=1 "${files[@]}" || status=$?
  if [ "$status" -ne 0 ]; then
    # The data folder goes with the run: what the program logged is the only trace of a failure.
    echo "e2e: shard $shard, the program's log, last lines:" >&2
    tail -n 400 "$dir/data/logs/tavrelo.log" >&2 || true
  fi
  if [ "$shard" -eq 1 ] && [ -n "${TAVRELO_E2E_LOG_COPY:-}" ]; then
    cp "$dir/data/logs/tavrelo.log" "$TAVRELO_E2E_LOG_COPY" || true
  fi
  return "$status"
)

# Each shard's report is printed whole once it ends, so that the shards' lines do not interleave.
shard_pids=()
for shard in $(seq 1 "$shards"); do
  run_shard "$shard" >"$work/shard-$shard.log" 2>&1 &
  shard_pids+=($!)
  pids+=($!)
done
status=0
for index in "${!shard_pids[@]}"; do
  wait "${shard_pids[$index]}" || status=1
  cat "$work/shard-$((index + 1)).log"
done
exit "$status"
