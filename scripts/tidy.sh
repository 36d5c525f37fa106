#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the product sources; any finding fails.
# Needs the compile commands of a configured build (./test.sh makes build/test):
#   scripts/tidy.sh [BUILD_DIR] [FILE...]
# A few minutes for the whole tree, so it is not part of ./test.sh. Files named
# in scripts/style-pending.txt are passed by.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/test}
shift || true
cd "$root"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: run ./test.sh first" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    folders=()
    for folder in libs platform core viewer container modes printing filetools app tools; do
        [ -d "$folder" ] && folders+=("$folder")
    done
    mapfile -t files < <(find "${folders[@]}" -type f -name '*.cpp' | sort \
                         | grep -v -x -F -f <(grep -v '^#' scripts/style-pending.txt))
fi
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${files[@]/#/$root/}"
