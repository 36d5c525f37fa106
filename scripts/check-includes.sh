#!/usr/bin/env bash
# Fails on an include that points up a layer (ARCHITECTURE.md):
#   libs/* <- platform <- core <- viewer <- container, modes, printing, filetools <- app
# tools/ use the libraries only; a feature folder never includes another one;
# libs/settings stays on Qt Core; libcups is reached through platform/printer
# alone; outside libs/metafile only its public header is used. Includes are
# written from the repository root.
# Usage: scripts/check-includes.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

folders=()
for folder in libs platform core viewer container modes printing filetools app tools; do
    [[ -d $folder ]] && folders+=("$folder")
done

grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" | awk '
function rank(folder) {
    if (folder == "libs" || folder == "tools") return 0
    if (folder == "platform") return 1
    if (folder == "core") return 2
    if (folder == "viewer") return 3
    if (folder == "container" || folder == "modes" || folder == "printing" || folder == "filetools") return 4
    if (folder == "app") return 5
    return -1
}
function fail(message) {
    printf "%s:%s: %s\n", file, line, message > "/dev/stderr"
    failures++
}
{
    split($0, part, ":")
    file = part[1]; line = part[2]
    text = substr($0, length(file) + length(line) + 3)
    from = substr(file, 1, index(file, "/") - 1)
    if (match(text, /<[^>]*>/)) {
        target = substr(text, RSTART + 1, RLENGTH - 2)
        if (file ~ /^libs\/settings\// && target ~ /^Qt(Gui|Widgets|PrintSupport)\//)
            fail("libs/settings uses Qt Core only, not <" target ">")
        if (target ~ /^cups\// && file !~ /^platform\/printer\//)
            fail("only platform/printer asks the print system, not <" target ">")
        next
    }
    if (!match(text, /"[^"]*"/)) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    to = substr(target, 1, index(target, "/") - 1)
    if (rank(to) < 0) {
        fail("\"" target "\" is not written from the repository root")
    } else if (from == "tools" && to != "libs") {
        fail("tools use the libraries only, not \"" target "\"")
    } else if (rank(to) > rank(from)) {
        fail("\"" target "\" lies in a layer above " from "/")
    } else if (rank(from) == 4 && rank(to) == 4 && to != from) {
        fail("feature folders do not include each other: \"" target "\"")
    }
    if (target ~ /^libs\/metafile\// && target != "libs/metafile/metafile.h" && file !~ /^libs\/metafile\//)
        fail("only libs/metafile/metafile.h is public, not \"" target "\"")
}
END {
    if (failures) {
        printf "%d include(s) break the layers\n", failures > "/dev/stderr"
        exit 1
    }
    print "includes follow the layers"
}'
