#!/usr/bin/env bash
# check_format.sh: fails when a C++ source or header of the tree differs from
# what clang-format makes of it with the root .clang-format; lists the files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bad=$(git ls-files -z '*.cpp' '*.h' ':!tests/layering/' |
  xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$0" >/dev/null 2>&1 || echo "  $0"')
if [ -n "$bad" ]; then
  echo "check_format: these files differ from clang-format (clang-format -i fixes them):"
  echo "$bad" | sort
  exit 1
fi
echo "check_format: every C++ file is formatted"
