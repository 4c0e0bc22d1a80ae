#!/usr/bin/env bash
# Installs the pinned js-tiktoken package (the tokenizer's test oracle) and generates from it the
# cl100k_base rank file that the C++ tokenizer loads. Quick when both are in place already.
set -euo pipefail
cd "$(dirname "$0")/../tokenizer"

readonly expected_sha256=223921b76ee99bde995b7ff738513eef100fb51d18c93597a113bcffe865b2a7
readonly rank_file=generated/cl100k_base.tiktoken
readonly install_stamp=node_modules/.installed-lock-sha256

fail() {
  echo "bootstrap (tokenizer): $*" >&2
  exit 1
}

sha256_of() { sha256sum "$1" | cut -d' ' -f1; }

for tool in node npm; do
  command -v "$tool" >/dev/null || fail "$tool is not installed; the tokenizer vocabulary cannot be generated"
done

# npm ci wipes node_modules, so it runs only when the lock file differs from the installed one.
lock_sha256=$(sha256_of package-lock.json)
if [ "$(cat "$install_stamp" 2>/dev/null)" != "$lock_sha256" ]; then
  echo "bootstrap (tokenizer): installing js-tiktoken"
  npm ci --no-audit --no-fund --loglevel=error
  echo "$lock_sha256" >"$install_stamp"
fi

if [ -f "$rank_file" ] && [ "$(sha256_of "$rank_file")" = "$expected_sha256" ]; then
  exit 0
fi

mkdir -p generated
node make-rank-file.js "$rank_file"
actual_sha256=$(sha256_of "$rank_file")
if [ "$actual_sha256" != "$expected_sha256" ]; then
  rm -f "$rank_file"
  fail "$rank_file has sha256 $actual_sha256, expected $expected_sha256"
fi
