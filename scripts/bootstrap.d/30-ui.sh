#!/usr/bin/env bash
# Installs the pinned npm packages of the web pages (ui/package-lock.json). Quick when the
# installed packages already match the lock file.
set -euo pipefail
cd "$(dirname "$0")/../../ui"

readonly install_stamp=node_modules/.installed-lock-sha256

for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "bootstrap (ui): $tool is not installed; the web pages cannot be built" >&2
    exit 1
  fi
done

# npm ci wipes node_modules, so it runs only when the lock file differs from the installed one.
lock_sha256=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat "$install_stamp" 2>/dev/null)" != "$lock_sha256" ]; then
  echo "bootstrap (ui): installing the web pages' npm packages"
  npm ci --no-audit --no-fund --loglevel=error
  echo "$lock_sha256" >"$install_stamp"
fi
