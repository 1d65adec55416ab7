#!/usr/bin/env bash
# Structure rules the compiler does not enforce, checked over the sources:
#  1. Only shell/, sensors/ and programs/ (and tests/, bench/, fuzz/) include
#     the program-wide globals header: feature folders get the program
#     context instead.
#  2. chart/view includes chart/manager and chart/dangers, never the other
#     way round: no include cycle between the view and either folder.
#  3. The translator's engine (translator/) does not include its windows
#     (translator/ui/).
#  4. No CMake call lists one source file twice (merges tend to add a whole
#     line of sources again).
#  5. The folders of programs/pelvo3 (its root and its feature folders)
#     include one another in no circle: a feature folder includes the
#     context's headers and its own, the root composes them.
# Prints each offending include as file:line: text and exits 1 when there is
# one. The tree to check is the first argument (default: this checkout).
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

failed=0

# The quoted includes of the C++ sources below the given folders, as file:line:text.
includes() {
    local dirs=()
    for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
    [ ${#dirs[@]} -gt 0 ] || return 0
    find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
        xargs -0 -r grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true
}

report() {
    echo "check_structure: $1" >&2
    sed 's/^/  /' >&2
    failed=1
}

# 1. The globals header, in every top folder but the allowed ones and build trees.
globals_header="shell/globals"
features=()
for d in */; do
    case "${d%/}" in
        shell | sensors | programs | tests | bench | fuzz | build*) ;;
        *) features+=("${d%/}") ;;
    esac
done
found=$(includes "${features[@]}" | grep -E "include[[:space:]]*\"$globals_header\\.h\"" || true)
[ -z "$found" ] || report "$globals_header.h outside shell/, sensors/ and programs/:" <<<"$found"

# 2. chart/view against chart/manager and chart/dangers, folder by folder.
for other in chart/manager chart/dangers; do
    up=$(includes chart/view | grep -F "\"$other/" || true)
    down=$(includes "$other" | grep -F '"chart/view/' || true)
    if [ -n "$up" ] && [ -n "$down" ]; then
        report "include cycle between chart/view and $other; $other must not include chart/view:" <<<"$down"
    fi
done

# 3. The translator's engine and its windows.
found=$(includes translator | grep -v '^translator/ui/' | grep -E '"(translator/)?ui/' || true)
[ -z "$found" ] || report "the translator's engine includes its windows:" <<<"$found"

# 4. A source named twice in one CMake call, as file: call: source.
found=$(git ls-files '*CMakeLists.txt' '*.cmake' 2>/dev/null | xargs -r awk '
    FNR == 1 { depth = 0; delete seen }
    {
        line = $0; sub(/#.*/, "", line)
        n = split(line, parts, /[ \t()]+/)
        if (depth == 0 && match(line, /^[ \t]*[A-Za-z_0-9]+[ \t]*\(/)) { call = line; sub(/[ \t]*\(.*/, "", call); sub(/^[ \t]*/, "", call); delete seen }
        for (i = 1; i <= n; i++)
            if (parts[i] ~ /\.(cpp|h|c|cc)$/ && parts[i] !~ /\$/) {
                if (seen[parts[i]]++ == 1) print FILENAME ": " call ": " parts[i]
            }
        o = gsub(/\(/, "(", line); c = gsub(/\)/, ")", line); depth += o - c
    }' || true)
[ -z "$found" ] || report "a CMake call lists a source twice:" <<<"$found"

# 5. The program's folders, as a graph of folder -> included folder; tsort
# names the folders of a circle, and the includes between them are reported.
program_includes=$(includes programs/pelvo3 | awk '
    match($0, /"programs\/pelvo3\/[^"]*"/) {
        split($0, at, ":"); from = at[1]; sub(/\/[^\/]*$/, "", from)
        to = substr($0, RSTART + 1, RLENGTH - 2); sub(/\/[^\/]*$/, "", to)
        if (from != to) print from, to, $0
    }')
if [ -n "$program_includes" ]; then
    circle=$(cut -d' ' -f1,2 <<<"$program_includes" | sort -u | tsort 2>&1 >/dev/null | sed -n 's/^tsort: \([^ ]*\)$/\1/p' || true)
    if [ -n "$circle" ]; then
        found=$(awk -v names="$circle" 'BEGIN { n = split(names, list, "\n"); for (i = 1; i <= n; i++) in_circle[list[i]] = 1 }
                $1 in in_circle && $2 in in_circle { $1 = ""; $2 = ""; sub(/^  /, ""); print }' <<<"$program_includes")
        report "the folders of programs/pelvo3 include one another in a circle:" <<<"$found"
    fi
fi

exit "$failed"
