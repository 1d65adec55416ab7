#!/usr/bin/env bash
# The structure check passes a clean tree and names each kind of offence in a
# tree that has one of each.
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$tree/$(dirname "$1")" && printf '%s\n' "$2" >"$tree/$1"; }

# Allowed: the program-wide header in shell/, sensors/, programs/ and tests/;
# chart/view above chart/manager and chart/dangers; the translator's windows
# above its engine; the program's root above its feature folders, these above
# the context.
put shell/globals.cpp '#include "shell/globals.h"'
put sensors/input.cpp '#include "shell/globals.h"'
put programs/pelvo3/main.cpp '#include "shell/globals.h"'
put tests/alerts/t.cpp '#include "shell/globals.h"'
put chart/view/map_view.h '#include "chart/manager/map_view_link.h"
#include "chart/dangers/danger_check_host.h"'
put chart/manager/map_view_link.h '#include "chart/manager/map_view_initial_values.h"'
put translator/ui/main_win.h '#include "translator/translator_engine.h"'
put translator/translator_engine.h '#include "translator/nmea_rule.h"'
put programs/pelvo3/program_parts.cpp '#include "programs/pelvo3/tides/program_tides.h"'
put programs/pelvo3/tides/program_tides.cpp '#include "programs/pelvo3/context/program_context.h"'
"$check" "$tree" || { echo "a clean tree was refused"; exit 1; }

# One offence of each kind.
put alerts/alarm_manager.cpp '#include "shell/globals.h"'
put chart/manager/map_manager.cpp '  #  include "chart/view/map_view.h"'
put chart/dangers/route_check.cpp '#include "chart/view/map_view.h"'
put translator/config_manager.cpp '#include "translator/ui/settings_win.h"'
put programs/pelvo3/tides/tide_marks.cpp '#include "programs/pelvo3/program_parts.h"'
if out=$("$check" "$tree" 2>&1); then
    echo "offences passed"
    exit 1
fi
for expected in "alerts/alarm_manager.cpp:1" "chart/manager/map_manager.cpp:1" "chart/dangers/route_check.cpp:1" \
    "translator/config_manager.cpp:1" "programs/pelvo3/tides/tide_marks.cpp:1"; do
    grep -qF "$expected" <<<"$out" || { echo "not reported: $expected"; echo "$out"; exit 1; }
done
echo "ok"
