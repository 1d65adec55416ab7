// Weather layers of a result, the route coloured by the wind and wave
// limits, and the series of the weather graph along the selected route.

#include <cmath>

#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace SWRouting {

namespace {

constexpr double kKnotsToMetresPerSecond = 0.5144;

double Reverse(double direction) {
    const double d = direction + 180.0;
    return d >= 360.0 ? d - 360.0 : d;
}

double Relative(double direction, double course) {
    const double d = direction - course;
    return d < 0 ? d + 360.0 : d;
}

double TimeOf(const PerformanceWaypoint* w) { return ParseRoutingTime(w->Time ? w->Time : ""); }

// One weather layer a response may offer.
struct LayerRow {
    int classCode;
    const char* name;
    bool (*listed)(const Weather&);
    int attributes[3];
    int attributeCount;
};

const LayerRow kLayers[] = {
    {kClassPressure, "Pressure", [](const Weather& w) { return w.HasAirPressure != 0; }, {5}, 1},
    {kClassCurrent, "Current", [](const Weather& w) { return w.HasOceanCurrentDir && w.HasOceanCurrentSpeed; },
     {14, 15}, 2},
    {kClassRainSnow, "Rain/Snow", [](const Weather& w) { return w.HasPrecipitation != 0; }, {18}, 1},
    {kClassSeaTemp, "Sea Temp.", [](const Weather& w) { return w.HasSeaSurfaceTemperature != 0; }, {11}, 1},
    {kClassSwellWaves, "Swell Waves",
     [](const Weather& w) { return w.HasSwellDir && w.HasSwellHeight && w.HasSwellMeanPeriod; }, {24, 25, 28}, 3},
    {kClassTotalWaves, "Total Waves", [](const Weather& w) { return w.HasTotalSignWaveHeight != 0; }, {24, 25, 28}, 3},
    {kClassWind, "Wind", [](const Weather& w) { return w.HasWindDir && w.HasWindSpeed; }, {14, 15}, 2},
    {kClassWindWaves, "Wind Waves",
     [](const Weather& w) { return w.HasWindWaveDir && w.HasWindWaveHeight && w.HasWindWaveMeanPeriod; }, {}, 0},
    {kClassAlarmZone, "Alarm zone", [](const Weather& w) { return w.HasTotalSignWaveHeight || w.HasWindSpeed; },
     {38}, 1},
};

const LayerRow* RowOf(int classCode) {
    for (const LayerRow& row : kLayers)
        if (row.classCode == classCode) return &row;
    return nullptr;
}

// The value of one graph attribute at a leg's start, or the missing value.
double AttributeValue(const Weather& w, int classCode, int attribute, double course, bool relative) {
    auto direction = [&](double d) { return relative ? Relative(d, course) : d; };
    switch (classCode * 100 + attribute) {
        case kClassPressure * 100 + 5: return w.HasAirPressure ? w.AirPressure * 100.0 : kMissingValue;
        case kClassWind * 100 + 14: return w.HasWindDir ? direction(Reverse(w.WindDir)) : kMissingValue;
        case kClassWind * 100 + 15: return w.HasWindSpeed ? w.WindSpeed * kKnotsToMetresPerSecond : kMissingValue;
        case kClassCurrent * 100 + 14: return w.HasOceanCurrentDir ? direction(w.OceanCurrentDir) : kMissingValue;
        case kClassCurrent * 100 + 15:
            return w.HasOceanCurrentSpeed ? w.OceanCurrentSpeed * kKnotsToMetresPerSecond : kMissingValue;
        case kClassRainSnow * 100 + 18: return w.HasPrecipitation ? w.Precipitation : kMissingValue;
        case kClassSwellWaves * 100 + 24: return w.HasSwellDir ? direction(Reverse(w.SwellDir)) : kMissingValue;
        case kClassSwellWaves * 100 + 25: return w.HasSwellHeight ? w.SwellHeight : kMissingValue;
        case kClassSwellWaves * 100 + 28: return w.HasSwellMeanPeriod ? w.SwellMeanPeriod : kMissingValue;
        case kClassTotalWaves * 100 + 24: return w.HasWindDir ? direction(Reverse(w.WindDir)) : kMissingValue;
        case kClassTotalWaves * 100 + 25: return w.HasTotalSignWaveHeight ? w.TotalSignWaveHeight : kMissingValue;
        case kClassTotalWaves * 100 + 28: return w.HasWindWaveMeanPeriod ? w.WindWaveMeanPeriod : kMissingValue;
        case kClassSeaTemp * 100 + 11: return w.HasSeaSurfaceTemperature ? w.SeaSurfaceTemperature : kMissingValue;
        default: return kMissingValue;
    }
}

// The time at which the values a (at ta) and b (at tb) pass the limit, 0
// when they do not pass it inside [ta, tb). rising tells the direction.
double Crossing(double a, double b, double limit, double ta, double tb, bool* rising) {
    const bool falling = a > limit && b < limit;
    *rising = a < limit && b > limit;
    if (!falling && !*rising) return 0;
    const double t = ta + (limit - a) / ((b - a) / (tb - ta));
    return ta <= t && t < tb ? t : 0;
}

}  // namespace

bool SWRoutingManager::SetRouteColouring(int slot) {
    RoutingResultSlot& s = slot == 1 ? slot1_ : slot2_;
    s.layers.clear();
    const EvaluatedRoute* route = s.response ? s.response->evaluatedRoute : nullptr;
    if (!route || route->GetWaypointCount() == 0) return false;
    const Weather* weather = route->GetWaypoint(0)->LegWeather;
    if (!weather) return false;
    for (const LayerRow& row : kLayers) {
        if (!row.listed(*weather)) continue;
        TWParam layer;
        layer.paramClass = row.classCode;
        layer.name = row.name;
        layer.active = true;
        layer.valid = true;
        s.layers.push_back(std::move(layer));
    }
    return !s.layers.empty();
}

double SWRoutingManager::FindLimitCrossing(int leg, bool* entering, bool oleDate, int slot) const {
    const RoutingResultSlot* s = SlotOrSelected(slot);
    const EvaluatedRoute* route = s && s->response ? s->response->evaluatedRoute : nullptr;
    if (!route || leg < 0 || leg >= route->GetWaypointCount() - 1) return 0;
    const PerformanceWaypoint* wa = route->GetWaypoint(leg);
    const PerformanceWaypoint* wb = route->GetWaypoint(leg + 1);
    if (!wa || !wb || !wa->LegWeather || !wb->LegWeather) return 0;
    const Weather& a = *wa->LegWeather;
    const Weather& b = *wb->LegWeather;
    double ta = TimeOf(wa), tb = TimeOf(wb);
    if (oleDate) {
        ta = DateTimeToVariantTime(ta);
        tb = DateTimeToVariantTime(tb);
    }
    bool windRising = false, waveRising = false;
    double tw = 0, tv = 0;
    if (a.HasWindSpeed && b.HasWindSpeed) tw = Crossing(a.WindSpeed, b.WindSpeed, windLimit_, ta, tb, &windRising);
    if (a.HasTotalSignWaveHeight && b.HasTotalSignWaveHeight)
        tv = Crossing(a.TotalSignWaveHeight, b.TotalSignWaveHeight, waveLimit_, ta, tb, &waveRising);
    // A leg wholly over one limit has no crossing: it stays over.
    if (a.TotalSignWaveHeight > waveLimit_ && b.TotalSignWaveHeight > waveLimit_) return 0;
    if (a.WindSpeed > windLimit_ && b.WindSpeed > windLimit_) return 0;
    if (tw != 0 && tv != 0) {
        if (windRising != waveRising) return 0;
        if (entering) *entering = windRising;
        return windRising ? std::min(tw, tv) : std::max(tw, tv);
    }
    if (tw != 0) {
        if (entering) *entering = windRising;
        return tw;
    }
    if (tv != 0) {
        if (entering) *entering = waveRising;
        return tv;
    }
    return 0;
}

bool SWRoutingManager::ColourRoute(int slot) {
    if (slot < 0 || slot > 2 || !HasRoute(slot)) return false;
    RoutingResultSlot* s = slot == 0 ? selected_ : SlotFor(slot);
    if (!s) return false;
    const EvaluatedRoute* route = s->response->evaluatedRoute;
    if (!route || route->GetWaypointCount() == 0) return false;
    s->routePoints.clear();
    const int count = route->GetWaypointCount();
    const int slotNumber = s == &slot1_ ? 1 : 2;
    auto over = [&](const Weather& w) { return w.WindSpeed > windLimit_ || w.TotalSignWaveHeight > waveLimit_; };
    try {
        bool alarm = false;
        int lastLeg = -1;
        for (int i = 0; i + 1 < count; ++i) {
            const PerformanceWaypoint* wa = route->GetWaypoint(i);
            const PerformanceWaypoint* wb = route->GetWaypoint(i + 1);
            if (!wa || !wb || !wa->LegWeather || !wa->LegPerformance) continue;
            const GeoPoint pa = ChartPointOf(wa->Lat, wa->Lon);
            const GeoPoint pb = ChartPointOf(wb->Lat, wb->Lon);
            double distance = 0, course = 0;
            RL_InvPosComputation(pa, pb, &distance, &course);
            const double ti = TimeOf(wa);
            TWRoutePoint start;
            start.time = ti;
            start.position = pa;
            if (over(*wa->LegWeather)) {
                start.alarmState = kStateOver;
                alarm = true;
            } else {
                start.alarmState = kStateWithin;
            }
            s->routePoints.push_back(start);
            lastLeg = i;
            // Every leg is searched for a crossing, the first and last too, so
            // that a limit passed there shows on the chart.
            bool entering = false;
            const double t = FindLimitCrossing(i, &entering, false, slotNumber);
            if (t != 0 && !(alarm && entering)) {
                TWRoutePoint crossing;
                crossing.time = t;
                RL_DirPosComputation(pa, &crossing.position, course,
                                     wa->LegPerformance->Speed * (t - ti) * 24.0);
                crossing.alarmState = alarm ? kStateWithin : kStateOver;
                s->routePoints.push_back(crossing);
                alarm = entering;
            }
        }
        // The route ends at its last waypoint: without this point the last
        // leg would not be drawn at all.
        if (lastLeg >= 0) {
            const PerformanceWaypoint* end = route->GetWaypoint(lastLeg + 1);
            TWRoutePoint last;
            last.time = TimeOf(end);
            last.position = ChartPointOf(end->Lat, end->Lon);
            last.alarmState = s->routePoints.back().alarmState;
            s->routePoints.push_back(last);
        }
    } catch (const RoutingTimeError&) {
        return false;
    }
    return true;
}

bool SWRoutingManager::BuildWeatherGraphSeries(std::vector<TWAttribute>* attributes, std::vector<TimeSeries>* series,
                                               bool relativeDirections) const {
    if (!HasRoute(0) || !attributes || !series) return false;
    attributes->clear();
    series->clear();
    for (const TWParam& layer : selected_->layers) {
        const LayerRow* row = RowOf(layer.paramClass);
        if (!row) continue;
        for (int k = 0; k < row->attributeCount; ++k)
            attributes->push_back(TWAttribute{layer.paramClass, row->attributes[k], ""});
    }
    const EvaluatedRoute* route = selected_->response->evaluatedRoute;
    const int count = route->GetWaypointCount();
    series->resize(attributes->size());
    for (size_t k = 0; k < attributes->size(); ++k)
        if ((*attributes)[k].classCode != kClassAlarmZone) (*series)[k].resize(count > 0 ? count - 1 : 0);
    try {
        bool graphAlarm = false;
        for (int i = 0; i + 1 < count; ++i) {
            const PerformanceWaypoint* wa = route->GetWaypoint(i);
            const PerformanceWaypoint* wb = route->GetWaypoint(i + 1);
            if (!wa || !wb || !wa->LegWeather) continue;
            const Weather& w = *wa->LegWeather;
            double distance = 0, courseRad = 0;
            RL_InvPosComputation(ChartPointOf(wa->Lat, wa->Lon), ChartPointOf(wb->Lat, wb->Lon), &distance,
                                 &courseRad);
            double course = rad2deg(courseRad);
            if (course < 0) course += 360.0;
            const double t = DateTimeToVariantTime(TimeOf(wa));
            for (size_t k = 0; k < attributes->size(); ++k) {
                const TWAttribute& attribute = (*attributes)[k];
                TimeSeries& points = (*series)[k];
                if (attribute.classCode != kClassAlarmZone) {
                    points[i] = {t, AttributeValue(w, attribute.classCode, attribute.attributeCode, course,
                                                   relativeDirections)};
                    continue;
                }
                if (i == 0 || i == count - 2) {
                    if (w.WindSpeed > windLimit_ || w.TotalSignWaveHeight > waveLimit_) {
                        points.push_back({t, 2.1});
                        graphAlarm = true;
                    } else {
                        points.push_back({t, 1.1});
                    }
                }
                bool entering = false;
                const double c = FindLimitCrossing(i, &entering, true, 0);
                if (c != 0 && entering != graphAlarm) {
                    if (graphAlarm) {
                        points.push_back({c - 0.001, 2.1});
                        points.push_back({c + 0.001, 1.1});
                    } else {
                        points.push_back({c - 0.001, 1.1});
                        points.push_back({c + 0.001, 2.1});
                    }
                    graphAlarm = entering;
                }
            }
        }
    } catch (const RoutingTimeError&) {
        return false;
    }
    return true;
}

void SWRoutingManager::GetDefaultUnit(int classCode, int* unit) {
    if (!unit) return;
    switch (classCode) {
        case kClassPressure: *unit = 1; break;
        case kClassWind:
        case kClassCurrent: *unit = 32; break;
        case kClassRainSnow: *unit = 4096; break;
        case kClassSwellWaves:
        case kClassWindWaves:
        case kClassTotalWaves: *unit = 1024; break;
        case kClassSeaTemp: *unit = 4; break;
        default: *unit = 0; break;
    }
}

std::string SWRoutingManager::GetUnitText(int unit, bool shortForm) {
    // The degree sign is the code page's 0xB0.
    struct UnitText {
        int flag;
        const char* shortText;
        const char* longText;
    };
    static const UnitText kUnits[] = {
        {1, "hPa", "HectoPascal"},   {2, "mmHg", "mmHg"},        {4, "\xB0" "C", "Celsius"},
        {8, "\xB0" "F", "Fahrenheit"}, {16, "\xB0" "K", "Kelvin"}, {32, "kn", "Knots"},
        {64, "mph", "Miles/Hour"},   {128, "m/s", "Meters/Second"}, {256, "bft", "Beaufort"},
        {512, "cm/s", "CM/Second"},  {1024, "m", "Meters"},      {2048, "ft", "Feet"},
        {4096, "mm", "Millimeters"}, {8192, "in", "Inches"},     {16384, "%", "percent"},
        {32768, "s", "seconds"},     {65536, "Pa", "Pascal"},    {131072, "\xB0", "degrees"},
    };
    for (const UnitText& u : kUnits)
        if (u.flag == unit) return shortForm ? u.shortText : u.longText;
    return "";
}

}  // namespace SWRouting
