#include "weatherrouting/graph_rows.h"

#include "weatherrouting/sw_routing_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
            if (kind.classCode != layer.paramClass) continue;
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

std::vector<LegendBox> LegendBoxes(const TWGraphParam& row, bool periodsShown, int left, int top, int right,
                                   int bottom) {
    // R: the cell shrunk by 5 pixels left and right, 2 top and bottom.
    const LegendBox r{0, left + 5, top + 2, right - 5, bottom - 2};
    std::vector<LegendBox> boxes;
    if (row.seriesCount == 1) {
        LegendBox only = r;
        if (row.series[0].classCode == kClassRainSnow) {
            only.top += 4;
            only.bottom += 2;
        }
        boxes.push_back(only);
        return boxes;
    }
    if (row.seriesCount < 2) return boxes;
    const LegendBox a{0, r.left + 15, r.top, r.right, r.bottom};
    const LegendBox b{1, r.left, r.top, r.left + 10, r.bottom};
    if (row.seriesCount == 3 && periodsShown) {
        const int middle = a.bottom - (a.bottom - a.top) / 2;
        boxes.push_back({0, a.left, a.top, a.right, middle});
        boxes.push_back(b);
        boxes.push_back({2, a.left, middle, a.right, a.bottom});
        return boxes;
    }
    boxes.push_back(a);
    boxes.push_back(b);
    return boxes;
}

ParamGridWidths ParamWidths(const std::vector<TWGraphParam>& rows) {
    ParamGridWidths widths;
    for (const TWGraphParam& row : rows) {
        if (row.seriesCount != 0 || !row.checked) continue;
        const int more = row.name == "(Periods)" ? 20 : row.name == "(Rel.Dir)" ? 25 : 0;
        widths.panel += more;
        widths.valueColumn += more;
    }
    return widths;
}

GraphDays GraphDaysFor(int days, int graphWidth) {
    static const int kSteps[3][15] = {
        {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 6, 6, 6, 8, 8},         // wide
        {1, 2, 2, 3, 4, 4, 6, 6, 6, 6, 8, 8, 8, 12, 12},       // medium
        {1, 2, 3, 4, 4, 6, 6, 6, 8, 8, 8, 12, 12, 12, 12},     // narrow
    };
    GraphDays d;
    d.days = std::clamp(days, 1, 15);
    const int band = graphWidth >= 960 ? 0 : graphWidth >= 710 ? 1 : 2;
    const bool narrow = band == 2;
    d.step = kSteps[band][d.days - 1];
    if (narrow && d.days > 12)
        d.labelFormat = "%d.";
    else if (d.days > 10 || (narrow && d.days > 7))
        d.labelFormat = "%d/%m";
    else
        d.labelFormat = "%a %d/%m";
    return d;
}

int DaysForSpan(double spanDays) {
    if (!(spanDays > 0)) return 1;
    return static_cast<int>(std::clamp(std::ceil(spanDays), 1.0, 15.0));
}

std::string GraphUnitName(int attributeCode) {
    int unit = 0;
    switch (attributeCode) {
        case 5: SWRoutingManager::GetDefaultUnit(kClassPressure, &unit); return unit == 1 ? "hPa" : "mmHg";
        case 11: SWRoutingManager::GetDefaultUnit(3, &unit); return unit == 16 ? "kelvin" : unit == 8 ? "fahrenheit" : "celsius";
        case 15:
            SWRoutingManager::GetDefaultUnit(kClassWind, &unit);
            return unit == 32 ? "kt" : unit == 64 ? "mph" : unit == 128 ? "m_s" : "beaufort";
        case 18: SWRoutingManager::GetDefaultUnit(kClassRainSnow, &unit); return unit == 8192 ? "inch" : "mm";
        case 25: SWRoutingManager::GetDefaultUnit(kClassSwellWaves, &unit); return unit == 2048 ? "ft" : "m";
        case 35: SWRoutingManager::GetDefaultUnit(14, &unit); return unit == 2048 ? "ft" : "m";
        default: return "";
    }
}

namespace {

// A printf format with one double, and the unit text when it asks for it.
std::string Formatted(const std::string& format, double value, const std::string& unit = {}) {
    char text[96];
    std::snprintf(text, sizeof text, format.c_str(), value, unit.c_str());
    return text;
}

bool Measurable(double v) { return v > -1e10 && v < 1e10; }

// Only formats of one number are taken from the graph: anything else reads as none.
bool PlainNumberFormat(const std::string& f) {
    const auto percent = f.find('%');
    return percent != std::string::npos && f.find('%', percent + 1) == std::string::npos &&
           f.find_first_of("eEfgG", percent) != std::string::npos && f.find_first_of("sn*") == std::string::npos;
}

}  // namespace

std::string CursorCellText(const TWGraphParam& row, const std::string& format, const CursorReadings& readings,
                           bool periodsShown, bool relativeDirections, int directionMode) {
    if (!readings.main || !PlainNumberFormat(format)) return "";
    const int c = row.series[0].classCode;
    const bool fixedFormat = c == kClassSwellWaves || c == kClassTotalWaves || c == kClassWind || c == kClassCurrent;
    std::string text = Formatted(fixedFormat ? "%.1f %s" : format + " %s", *readings.main, row.unit);
    double last = *readings.main;
    if (periodsShown && (c == kClassSwellWaves || c == kClassTotalWaves)) {
        if (!readings.period) return Measurable(last) ? text : "";
        text += "  " + Formatted(format + " s", *readings.period);
        last = *readings.period;
    }
    const int directionAttribute = row.series[1].attributeCode;
    if (relativeDirections && row.seriesCount >= 2 && (directionAttribute == 14 || directionAttribute == 24)) {
        if (!readings.direction) return Measurable(last) ? text : "";
        double d = *readings.direction;
        last = d;
        if (Measurable(d)) {
            if (c == kClassWind) d += 180;  // where the wind goes, as the ship meets it
            d = std::fmod(std::fmod(d, 360.0) + 360.0, 360.0);
            std::string direction;
            if (directionMode == 1)
                direction = Formatted("%3.0f\xB0", d > 180 ? d - 360 : d);
            else if (directionMode == 2)
                direction = d <= 180 ? Formatted("%3.0f\xB0 S", d) : Formatted("%3.0f\xB0 P", 360 - d);
            else
                direction = Formatted("%3.0f\xB0", d);
            text += "  " + direction;
        }
    }
    return Measurable(last) ? text : "";
}

}  // namespace SWRouting
