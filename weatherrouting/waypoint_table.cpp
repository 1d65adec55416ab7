// The selected result waypoint by waypoint: time, performance on the leg
// from each waypoint and the weather met there, directions relative to the
// leg, values above the alarm limits marked.

#include <cstdio>

#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/waypoint_table.h"

namespace SWRouting {

namespace {

std::string OneDecimal(double v, const char* format = "%.1f") {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

enum class Kind { Performance, Weather };

struct Column {
    const char* title;
    Kind kind;
    // The text for a waypoint; empty when the value is not there.
    std::string (*text)(const PerformanceWaypoint&, double days, double course, int mode);
    bool (*present)(const PerformanceWaypoint&);
};

#define PERF(member) [](const PerformanceWaypoint& w) { return w.LegPerformance && w.LegPerformance->member != 0; }
#define WEATHER(flag) [](const PerformanceWaypoint& w) { return w.LegWeather && w.LegWeather->flag != 0; }

const Column kColumns[] = {
    {"Speed (kn)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->Speed); }, PERF(Speed)},
    {"Prop. (rpm)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->PropellerRPM); }, PERF(PropellerRPM)},
    {"MDO (t)", Kind::Performance, [](const PerformanceWaypoint& w, double d, double, int) { return OneDecimal(w.LegPerformance->DORate * d); }, PERF(DORate)},
    {"MDO (t/24hr)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->DORate); }, PERF(DORate)},
    {"HFO (t)", Kind::Performance, [](const PerformanceWaypoint& w, double d, double, int) { return OneDecimal(w.LegPerformance->FORate * d); }, PERF(FORate)},
    {"HFO (t/24hr)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->FORate); }, PERF(FORate)},
    {"Gas (t)", Kind::Performance, [](const PerformanceWaypoint& w, double d, double, int) { return OneDecimal(w.LegPerformance->GasRate * d); }, PERF(GasRate)},
    {"Gas (t/24hr)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->GasRate); }, PERF(GasRate)},
    {"Boil-off (t)", Kind::Performance, [](const PerformanceWaypoint& w, double d, double, int) { return OneDecimal(w.LegPerformance->NBogRate * d); }, PERF(NBogRate)},
    {"Boil-off (t/24hr)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->NBogRate); }, PERF(NBogRate)},
    {"Energy (MWh)", Kind::Performance, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegPerformance->EnergyConsumption); }, PERF(EnergyConsumption)},
    {"Wind speed (kn)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->WindSpeed); }, WEATHER(HasWindSpeed)},
    {"Wind dir (R)", Kind::Weather, [](const PerformanceWaypoint& w, double, double c, int m) { return RelativeDirectionText(w.LegWeather->WindDir, c, m, false); }, WEATHER(HasWindDir)},
    {"Total waves (m)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->TotalSignWaveHeight); }, WEATHER(HasTotalSignWaveHeight)},
    {"Pressure (hPa)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->AirPressure, "%.0f"); }, WEATHER(HasAirPressure)},
    {"Swell waves (m)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->SwellHeight); }, WEATHER(HasSwellHeight)},
    {"Swell dir (R)", Kind::Weather, [](const PerformanceWaypoint& w, double, double c, int m) { return RelativeDirectionText(w.LegWeather->SwellDir, c, m, true); }, WEATHER(HasSwellDir)},
    {"Swell per (s)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->SwellMeanPeriod); }, WEATHER(HasSwellMeanPeriod)},
    {"Current (kn)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->OceanCurrentSpeed); }, WEATHER(HasOceanCurrentSpeed)},
    {"Current dir (R)", Kind::Weather, [](const PerformanceWaypoint& w, double, double c, int m) { return RelativeDirectionText(w.LegWeather->OceanCurrentDir, c, m, false); }, WEATHER(HasOceanCurrentDir)},
    {"Rain/snow (mm/h)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->Precipitation); }, WEATHER(HasPrecipitation)},
    {"Sea temp (\xB0" "C)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->SeaSurfaceTemperature); }, WEATHER(HasSeaSurfaceTemperature)},
    {"Wind waves (m)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->WindWaveHeight); }, WEATHER(HasWindWaveHeight)},
    {"Wind wave dir (R)", Kind::Weather, [](const PerformanceWaypoint& w, double, double c, int m) { return RelativeDirectionText(w.LegWeather->WindWaveDir, c, m, true); }, WEATHER(HasWindWaveDir)},
    {"Wind wave per (s)", Kind::Weather, [](const PerformanceWaypoint& w, double, double, int) { return OneDecimal(w.LegWeather->WindWaveMeanPeriod); }, WEATHER(HasWindWaveMeanPeriod)},
};

#undef PERF
#undef WEATHER

constexpr int kWindColumn = 11;
constexpr int kWaveColumn = 13;

double TimeOrZero(const PerformanceWaypoint& w) { return TryParseRoutingTime(w.Time ? w.Time : "").value_or(0); }

}  // namespace

std::string RelativeDirectionText(double d, double course, int mode, bool turn) {
    if (turn) d = d + 180.0 > 360.0 ? d - 180.0 : d + 180.0;
    double r = d - course;
    if (r < 0) r += 360.0;
    char buffer[32];
    switch (mode) {
        case 1:
            if (r > 180.0) r -= 360.0;
            std::snprintf(buffer, sizeof buffer, "%.0f\xB0", r);
            break;
        case 2:
            if (r <= 180.0)
                std::snprintf(buffer, sizeof buffer, "%3.0f\xB0 S", r);
            else
                std::snprintf(buffer, sizeof buffer, "%3.0f\xB0 P", 360.0 - r);
            break;
        default: std::snprintf(buffer, sizeof buffer, "%.0f\xB0", r); break;
    }
    return buffer;
}

bool SWRoutingManager::FillWaypointTable(WaypointTable* table) const {
    if (!table || !HasRoute(0)) return false;
    const EvaluatedRoute* route = SelectedRoute();
    if (!route || route->GetWaypointCount() == 0) return false;
    const int n = route->GetWaypointCount();
    const PerformanceWaypoint& first = *route->GetWaypoint(0);

    std::vector<int> present;  // indices into kColumns
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        if (kColumns[c].present(first)) present.push_back(c);

    WaypointTable t;
    t.rows = n + 1;
    t.columns = 2 + static_cast<int>(present.size());
    t.titles = {"WP", "ETA"};
    const std::string firstEta = FormatDayMonthTime(TimeOrZero(first));
    t.widthTexts = {"456", firstEta};
    t.widthMargins = {8, 18};
    for (int c : present) {
        t.titles.push_back(kColumns[c].title);
        t.widthTexts.push_back(kColumns[c].title);
        t.widthMargins.push_back(8);
    }
    t.titleMarks.assign(t.columns, 0);
    t.cells.assign(n, std::vector<std::string>(t.columns));
    t.marks.assign(n, std::vector<int>(t.columns, 0));

    double days = 0, course = 0;
    for (int i = 0; i < n; ++i) {
        const PerformanceWaypoint& w = *route->GetWaypoint(i);
        std::vector<std::string>& row = t.cells[i];
        row[0] = std::to_string(i + 1);
        row[1] = FormatDayMonthTime(TimeOrZero(w));
        if (i + 1 < n) {
            // The last waypoint keeps the values of the leg that ends at it.
            const PerformanceWaypoint& next = *route->GetWaypoint(i + 1);
            days = TimeOrZero(next) - TimeOrZero(w);
            double distance = 0, radians = 0;
            RL_InvPosComputation(ChartPointOf(w.Lat, w.Lon), ChartPointOf(next.Lat, next.Lon), &distance, &radians);
            course = rad2deg(radians);
            if (course < 0) course += 360.0;
        }
        for (size_t k = 0; k < present.size(); ++k) {
            const Column& column = kColumns[present[k]];
            // A performance value of 0 shows as 0.0 on a later waypoint; a weather
            // value shows only where its presence flag is set.
            const bool has = column.kind == Kind::Performance ? w.LegPerformance != nullptr : column.present(w);
            if (!has) continue;
            row[2 + k] = column.text(w, days, course, relativeDirectionMode_);
            if (present[k] == kWindColumn && w.LegWeather->WindSpeed > windLimit_) {
                t.marks[i][2 + k] = 1;
                t.titleMarks[2 + k] = 1;
            }
            if (present[k] == kWaveColumn && w.LegWeather->TotalSignWaveHeight > waveLimit_) {
                t.marks[i][2 + k] = 1;
                t.titleMarks[2 + k] = 1;
            }
        }
    }
    *table = std::move(t);
    return true;
}

}  // namespace SWRouting
