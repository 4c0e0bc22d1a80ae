#!/usr/bin/env bash
# Installs the pinned independent SQLite cipher build that the activity database's format check
# talks to, compiled from source against the installed node. Quick when it is in place already.
set -euo pipefail
cd "$(dirname "$0")/../../tests/interop/activity_codec"

readonly install_stamp=node_modules/.installed-lock-sha256

fail() {
  echo "bootstrap (activity codec): $*" >&2
  exit 1
}

for tool in node npm; do
  command -v "$tool" >/dev/null || fail "$tool is not installed; the activity database format check cannot run"
done

# npm ci wipes node_modules, so it runs only when the lock file differs from the installed one.
lock_sha256=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat "$install_stamp" 2>/dev/null)" != "$lock_sha256" ]; then
  echo "bootstrap (activity codec): building better-sqlite3-multiple-ciphers (under a minute)"
  node_headers=$(dirname "$(dirname "$(command -v node)")")
  # Unoptimised: the format check opens a few small files, and -O3 of the SQLite amalgamation alone
  # takes minutes of a CI machine's time. The flags come after the package's own, so they win.
  CFLAGS=-O0 CXXFLAGS=-O0 npm ci --no-audit --no-fund --loglevel=error --build-from-source --nodedir="$node_headers"
  echo "$lock_sha256" >"$install_stamp"
fi
