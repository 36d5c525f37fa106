#!/usr/bin/env bash
# Lays out the sources by .clang-format: scripts/format.sh
# scripts/format.sh --check changes nothing and fails when a file differs (a test).
# Files named in scripts/style-pending.txt are left alone.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
check=false
[ "${1:-}" = --check ] && check=true

folders=()
for folder in libs platform core viewer container modes printing filetools app tools tests bench fuzz; do
    [ -d "$folder" ] && folders+=("$folder")
done
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort \
                     | grep -v -x -F -f <(grep -v '^#' scripts/style-pending.txt))
if $check; then
    clang-format --dry-run -Werror "${files[@]}"
    echo "${#files[@]} files follow .clang-format"
else
    clang-format -i "${files[@]}"
fi
