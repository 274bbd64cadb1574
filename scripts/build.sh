#!/usr/bin/env bash
# build.sh [normal|sanitize|fuzz] [cmake --build args...]: configures and builds
# one of the project's build trees (build/, build-sanitize/, build-fuzz/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-normal}
shift || true

case "$kind" in
  # Line tables only: enough for a debugger's backtrace and sanitizer reports,
  # and much quicker to build than full debug info.
  normal)   dir=$root/build;          flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  sanitize) dir=$root/build-sanitize; flags=(-DQLN_SANITIZE=ON -DQLN_BENCH=OFF
                                             "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1") ;;
  fuzz)     dir=$root/build-fuzz;     flags=(-DQLN_FUZZ=ON -DQLN_TESTS=OFF -DQLN_BENCH=OFF
                                             "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
                                             -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build.sh: unknown build kind '$kind'" >&2; exit 2 ;;
esac

if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}"
fi
cmake --build "$dir" -j "${QLN_JOBS:-$(nproc)}" "$@"
