#!/usr/bin/env bash
# Builds the viewer (when anything changed) and runs it: ./run.sh [FILE]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/prepare.sh" app "$root/build/app" -DTERVOLO_TESTS=OFF -DTERVOLO_BENCHMARKS=OFF >&2
exec "$root/build/app/tervix" "$@"
