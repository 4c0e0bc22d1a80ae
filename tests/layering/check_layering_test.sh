#!/usr/bin/env bash
# The layering check passes on the repository and on a small tree whose includes point down, and
# fails, naming the file and both rooms, once a lower room includes a higher one.
set -euo pipefail
repository=$(cd "$(dirname "$0")/../.." && pwd)
check=$repository/scripts/check-layering
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

"$check" "$repository"

mkdir -p "$tree/docs" "$tree/src/top" "$tree/src/bottom/inner" "$tree/snippet_engine" "$tree/core"
cat >"$tree/docs/ARCHITECTURE.md" <<'TABLE'
| room | owns |
|---|---|
| `src/top` | the higher room |
| `src/bottom` | the lower room |
TABLE
printf '#include "bottom/inner/b.h"\n' >"$tree/src/top/a.cpp"
printf '#pragma once\n' >"$tree/src/top/a.h"
printf '#pragma once\n#include "b.h"\n' >"$tree/src/bottom/inner/c.h"
printf '#pragma once\n' >"$tree/src/bottom/inner/b.h"
"$check" "$tree"

printf '#include "top/a.h"\n' >"$tree/src/bottom/inner/d.cpp"
if output=$("$check" "$tree" 2>&1); then
  echo "the planted upward include passed the check" >&2
  exit 1
fi
expected="src/bottom/inner/d.cpp includes src/top/a.h: src/bottom may not include the higher src/top"
[ "$output" = "$expected" ] || { echo "unexpected report: $output" >&2; exit 1; }
