#!/usr/bin/env bash
# The web pages' unit tests: type check, then Vitest once.
set -euo pipefail
cd "$(dirname "$0")"
npx --no-install tsc -b
npx --no-install vitest run "$@"
