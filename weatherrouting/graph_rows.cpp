#include "weatherrouting/graph_rows.h"

#include "weatherrouting/sw_routing_manager.h"

namespace SWRouting {

std::vector<TWGraphParam> BuildParamRows(const std::vector<TWParam>& layers, const std::vector<TWGraphParam>& previous,
                                         bool relativeDirections, bool showPeriods) {
    struct RowKind {
        int classCode;
        const char* name;
        int attributes[3];
        int count;
    };
    static const RowKind kRows[] = {
        {kClassPressure, "Pressure", {5}, 1},         {kClassWind, "Wind", {15, 14}, 2},
        {kClassCurrent, "Current", {15, 14}, 2},      {kClassRainSnow, "Rain/Snow", {18}, 1},
        {kClassSwellWaves, "Swell Waves", {25, 24, 28}, 3}, {kClassTotalWaves, "Total Waves", {25, 24, 28}, 3},
    };
    std::vector<TWGraphParam> rows;
    bool wind = false, waves = false;
    for (const TWParam& layer : layers) {
        for (const RowKind& kind : kRows) {
            if (kind.classCode != layer.classCode) continue;
            TWGraphParam row;
            row.name = kind.name;
            row.seriesCount = kind.count;
            for (int k = 0; k < kind.count; ++k) row.series[k] = {kind.classCode, kind.attributes[k], ""};
            int unit = 0;
            SWRoutingManager::GetDefaultUnit(kind.classCode, &unit);
            row.unit = SWRoutingManager::GetUnitText(unit, true);
            row.checked = kind.classCode == kClassWind || kind.classCode == kClassTotalWaves;
            for (const TWGraphParam& old : previous)
                if (old.seriesCount > 0 && old.checked && old.series[0].classCode == kind.classCode) row.checked = 1;
            wind = wind || kind.classCode == kClassWind;
            waves = waves || kind.classCode == kClassSwellWaves || kind.classCode == kClassTotalWaves;
            rows.push_back(row);
        }
    }
    if (wind) {
        TWGraphParam flag;
        flag.name = "(Rel.Dir)";
        flag.checked = relativeDirections;
        rows.push_back(flag);
    }
    if (waves) {
        TWGraphParam flag;
        flag.name = "(Periods)";
        flag.checked = showPeriods;
        rows.push_back(flag);
    }
    return rows;
}

}  // namespace SWRouting
