#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: ./test.sh
# ./test.sh --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build/sanitize (the tests and what they need, no benchmarks) and runs
# every test there. Further arguments go to ctest (e.g. -L fast, -R Loading).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ "${1:-}" = --sanitize ]; then
    shift
    build=$root/build/sanitize
    # Warnings are errors in the plain build; with the sanitizers' extra code
    # GCC reports bounds it cannot follow, so here they stay warnings.
    "$root/scripts/prepare.sh" test "$build" -DTERVOLO_SANITIZE=ON -DTERVOLO_BENCHMARKS=OFF
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
else
    build=$root/build/test
    "$root/scripts/prepare.sh" test "$build" -DTERVOLO_WERROR=ON
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
