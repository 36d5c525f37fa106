#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: ./test.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/prepare.sh" test "$root/build/test" -DTERVOLO_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build/test" --output-on-failure --parallel "$(nproc)" "$@"
