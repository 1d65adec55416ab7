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

exit "$failed"
