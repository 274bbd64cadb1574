#!/usr/bin/env bash
# test.sh [normal|sanitize|fuzz] [ctest args...]: installs what is missing,
# builds and runs every test (normal, the default), the tests under ASan+UBSan
# with leak detection (sanitize), or each fuzz target for a bounded number of
# runs (fuzz). Further arguments go to ctest: test.sh normal -R CardStore.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-normal}
shift || true
bash "$root/scripts/setup.sh"

case "$kind" in
  normal|sanitize)
    bash "$root/scripts/build.sh" "$kind"
    dir=$root/build; [ "$kind" = sanitize ] && dir=$root/build-sanitize
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
    # The real-window tests run once, in the normal build.
    exclude=(); [ "$kind" = sanitize ] && exclude=(-E '^e2e\.')
    ctest --test-dir "$dir" --output-on-failure -j "${QLN_JOBS:-$(nproc)}" "${exclude[@]}" "$@"
    ;;
  fuzz)
    (($# == 0)) || { echo "test.sh: fuzz takes no ctest arguments" >&2; exit 2; }
    bash "$root/scripts/build.sh" fuzz --target fuzz_all
    runs=${QLN_FUZZ_RUNS:-20000}
    # A fixed seed makes a run repeatable; QLN_FUZZ_SEED=0 lets libFuzzer pick one.
    seed=${QLN_FUZZ_SEED:-1}
    shopt -s nullglob
    for target in "$root"/build-fuzz/fuzz/fuzz_*; do
      [ -x "$target" ] || continue
      name=$(basename "$target")
      corpus=$(mktemp -d)
      seeds=$root/fuzz/corpus/${name#fuzz_}
      [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
      echo "fuzz: $name, $runs runs"
      "$target" -runs="$runs" -seed="$seed" -max_len=65536 "$corpus"
      rm -rf "$corpus"
    done
    ;;
  *) echo "test.sh: unknown kind '$kind'" >&2; exit 2 ;;
esac
