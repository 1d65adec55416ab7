#include "tides/tt_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"

namespace tides {

namespace {

// Of a minute: about 60 microseconds.
constexpr double kMinuteTolerance = 1e-6;

// Removes each point equal to the one before it, then orders by x.
template <class T, class Key>
void DropRepeatsAndSort(std::vector<T>* v, Key key) {
    v->erase(std::unique(v->begin(), v->end()), v->end());
    std::sort(v->begin(), v->end(), [key](const T& a, const T& b) { return key(a) < key(b); });
}

std::string Format(TDateTime t, const char* pattern) {
    win::SystemTime st;
    if (!win::DecodeDateTime(t, &st)) return {};
    char text[64];
    std::string p = pattern;
    if (p == "date")
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", st.day, st.month, st.year);
    else
        std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", st.day, st.month, st.year, st.hour, st.minute,
                      st.second);
    return text;
}

}  // namespace

std::string TTFormatDate(TDateTime t) { return Format(t, "date"); }

double TTData::DayOf(TDateTime t, const TTStation* s) const { return std::floor(manager_.ToDisplayTime(t, s)); }

void TTData::AddError(const std::string& message) {
    if (errors.size() > kMaxErrors) errors.erase(errors.begin(), errors.begin() + 100);
    errors.push_back(Format(win::NowLocalDateTime(), "c") + " " + message);
}

void TTData::Clear() {
    tidePrediction = TTPredictionTide{};
    streamPrediction = TTPredictionStream{};
    station = TTStation{};
    tideDetails = TTStationTide{};
    streamDetails = TTStationStream{};
    tideStation = false;
    origin = 0;
    maxY = minY = xExtent = 0.0;
    graph.clear();
    safeData.clear();
    safeIntervals.clear();
    minimumSafeHeight = maximumHeight = 0.0;
}

bool TTData::SelectStation(const std::string& number, TDateTime time) {
    if (number.empty()) {
        Clear();
        stationNumber.clear();
        return true;
    }
    if (!manager_.GetStation(number, &tideStation, &tideDetails, &streamDetails, time)) {
        AddError(manager_.lastError());
        return false;
    }
    stationNumber = number;
    station = tideStation ? static_cast<const TTStation&>(tideDetails) : static_cast<const TTStation&>(streamDetails);
    return true;
}

bool TTData::UpdateStationData(TDateTime start) {
    if (stationNumber.empty()) {
        AddError("TTData::UpdateStationData could not update prediction data, no station is selected");
        return false;
    }
    tidePrediction.heights.clear();
    tidePrediction.events.clear();
    streamPrediction.rates.clear();
    streamPrediction.maxEbbFloods.clear();
    streamPrediction.slackWaterTimes.clear();
    if (!manager_.GetPrediction(stationNumber, start, start + kPeriodDays, kIntervalMinutes, &tideStation,
                                &tidePrediction, &streamPrediction)) {
        AddError(manager_.lastError());
        return false;
    }
    UpdateGraphData();
    UpdateTideSafe(minimumSafeHeight, maximumHeight);
    return true;
}

void TTData::UpdateGraphData() {
    graph.clear();
    xExtent = 0.0;
    minY = 999.0;
    maxY = 0.0;
    auto range = [this](double y) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    if (tideStation) {
        if (!tidePrediction.heights.empty())
            origin = tidePrediction.heights.front().time;
        else if (!tidePrediction.events.empty())
            origin = tidePrediction.events.front().time;
        for (const TTHeightData& h : tidePrediction.heights) {
            TTGraphData p{h.time - origin, h.height, 0.0};
            xExtent = std::max(xExtent, p.x);
            range(p.y);
            graph.push_back(p);
        }
        for (const TTTideEvent& e : tidePrediction.events) {
            double x = e.time - origin;
            if (x < 0 || x > xExtent) continue;
            range(e.height);
            graph.push_back({x, e.height, 0.0});
        }
    } else {
        if (!streamPrediction.rates.empty())
            origin = streamPrediction.rates.front().time;
        else if (!streamPrediction.maxEbbFloods.empty())
            origin = streamPrediction.maxEbbFloods.front().time;
        for (const TTRateData& r : streamPrediction.rates) {
            TTGraphData p{r.time - origin, r.rate, r.direction};
            xExtent = std::max(xExtent, p.x);
            range(p.y);
            graph.push_back(p);
        }
        for (const TTRateData& r : streamPrediction.maxEbbFloods) {
            double x = r.time - origin;
            if (x < 0 || x > xExtent) continue;
            range(r.rate);
            graph.push_back({x, r.rate, r.direction});
        }
    }
    if (minY > maxY) minY = maxY;
    minY -= 0.1 * std::fabs(maxY - minY);
    if (!graph.empty()) DropRepeatsAndSort(&graph, [](const TTGraphData& p) { return p.x; });
}

void TTData::GetGraphDataWithLimits(std::vector<TTGraphData>* out, double days) const {
    out->clear();
    // The same test as the safe windows: a height at a limit is not safe,
    // so the curve there is drawn as unsafe.
    auto aboveMinimum = [this](double y) { return y > minimumSafeHeight; };
    auto belowMaximum = [this](double y) { return y < maximumHeight; };
    bool added = false;
    for (size_t i = 1; i < graph.size(); ++i) {
        const TTGraphData& a = graph[i - 1];
        const TTGraphData& b = graph[i];
        struct Limit {
            double level;
            bool changed;
        } limits[] = {{minimumSafeHeight, aboveMinimum(a.y) != aboveMinimum(b.y)},
                      {maximumHeight, belowMaximum(a.y) != belowMaximum(b.y)}};
        for (const Limit& l : limits) {
            if (!l.changed) continue;
            double slope = (b.y - a.y) / (b.x - a.x);
            auto addAt = [&](double level) {
                double x = a.x + (level - a.y) / slope;
                if (days == 0 || x <= days) {
                    out->push_back({x, level, 0.0});
                    added = true;
                }
            };
            addAt(l.level + 0.00001);
            addAt(l.level - 0.00001);
            if (a.y != l.level && l.level != b.y) addAt(l.level);
        }
    }
    for (const TTGraphData& p : graph)
        if (days == 0 || p.x < days) out->push_back(p);
    if (added) DropRepeatsAndSort(out, [](const TTGraphData& p) { return p.x; });
}

namespace {

// The segment around x: Q before, P after (P is null at the last point).
bool Bracket(const std::vector<TTGraphData>& g, double x, const TTGraphData** q, const TTGraphData** p) {
    if (g.size() < 2 || x < g.front().x || x > g.back().x) return false;
    auto it = std::upper_bound(g.begin(), g.end(), x, [](double v, const TTGraphData& d) { return v < d.x; });
    if (it == g.end()) {
        *q = &g.back();
        *p = nullptr;
        return true;
    }
    *p = &*it;
    *q = &*(it - 1);
    return true;
}

}  // namespace

bool TTData::GetValueAt(double x, double* value) const {
    const TTGraphData *q = nullptr, *p = nullptr;
    if (!Bracket(graph, x, &q, &p)) return false;
    if (!p || x == q->x || q->y == p->y)
        *value = q->y;
    else
        *value = q->y + (x - q->x) * (p->y - q->y) / (p->x - q->x);
    return true;
}

bool TTData::GetDirectionAt(double x, double* direction) const {
    const TTGraphData *q = nullptr, *p = nullptr;
    if (!Bracket(graph, x, &q, &p)) return false;
    if (!p || x == q->x || q->z == p->z) {
        *direction = q->z;
        return true;
    }
    double a = q->z, b = p->z;
    if (std::fabs(a - b) > 180.0) (a < b ? a : b) += 360.0;
    double d = a + (x - q->x) * (b - a) / (p->x - q->x);
    if (d >= 360.0) d -= 360.0;
    *direction = d;
    return true;
}

bool TTData::GetHWLWStrings(std::vector<TTHWLWStrings>* out) const {
    out->clear();
    const auto& events = tidePrediction.events;
    if (!tideStation || events.empty()) return true;
    const TTTimeBase& base = manager_.timeBase();
    const TTStation* owner = tidePrediction.owner;
    double day = DayOf(events.front().time, owner);
    TTHWLWStrings row;
    row.date = TTFormatDate(day);
    bool highSeen = false, lowSeen = false;
    for (const TTTideEvent& e : events) {
        double d = DayOf(e.time, owner);
        if (d != day) {
            out->push_back(row);
            row = TTHWLWStrings{};
            row.date = TTFormatDate(d);
            day = d;
            highSeen = lowSeen = false;
        }
        if (e.type == 1) {
            (highSeen ? row.hw2Time : row.hw1Time) = e.GetTimeText(base);
            (highSeen ? row.hw2Height : row.hw1Height) = e.GetHeightText();
            highSeen = true;
        } else if (e.type == 2) {
            (lowSeen ? row.lw2Time : row.lw1Time) = e.GetTimeText(base);
            (lowSeen ? row.lw2Height : row.lw1Height) = e.GetHeightText();
            lowSeen = true;
        }
    }
    if (out->size() < 7) out->push_back(row);
    return true;
}

bool TTData::GetEbbFloodStrings(std::vector<TTEbbFloodStrings>* out) const {
    out->clear();
    const auto& p = streamPrediction;
    if (tideStation || streamDetails.type != kStreamHarmonic || (p.slackWaterTimes.empty() && p.maxEbbFloods.empty()))
        return true;
    const TTTimeBase& base = manager_.timeBase();
    std::map<double, TTEbbFloodStrings> rows;
    auto rowOf = [&](TDateTime t) -> TTEbbFloodStrings& {
        double day = DayOf(t, &streamDetails);
        auto [it, inserted] = rows.try_emplace(day);
        if (inserted) it->second.date = TTFormatDate(day);
        return it->second;
    };
    for (TDateTime t : p.slackWaterTimes)
        rowOf(t).slackTimes.push_back(TTGetTimeText(base, t, &streamDetails, false, false));
    for (const TTRateData& r : p.maxEbbFloods) {
        TTEbbFloodStrings& row = rowOf(r.time);
        row.maxTimes.push_back(r.GetTimeText(base, &streamDetails, false));
        row.maxRates.push_back(r.GetRateText());
        row.maxDirections.push_back(r.GetDirectionText());
    }
    for (const auto& [day, row] : rows) {
        if (out->size() >= 7) break;
        out->push_back(row);
    }
    return true;
}

// ---- Safe tidal windows ------------------------------------------------------------

bool TTData::UpdateTideSafe(double m, double M) {
    if (stationNumber.empty()) {
        AddError("TTData::UpdateTideSafe could not update tide windows, no station is selected");
        return false;
    }
    if (graph.empty()) {
        AddError("TTData::UpdateTideSafe could not update tide windows, no prediction data is present");
        return false;
    }
    safeData.clear();
    safeIntervals.clear();
    if (!tideStation) return true;
    auto safeMin = [m](double y) { return m == 0 || y > m; };
    auto safeMax = [M](double y) { return M == 0 || y < M; };
    const TTGraphData& first = graph.front();
    safeData.push_back(
        {first.x, first.y, safeMin(first.y) && safeMax(first.y) ? TTSafeData::kSafe : TTSafeData::kUnsafe});
    if (m != M) {
        for (size_t i = 1; i < graph.size(); ++i) {
            const TTGraphData& a = graph[i - 1];
            const TTGraphData& b = graph[i];
            for (auto [limit, was, now] :
                 {std::tuple{m, safeMin(a.y), safeMin(b.y)}, std::tuple{M, safeMax(a.y), safeMax(b.y)}}) {
                if (was == now) continue;
                double t = a.x + (limit - a.y) / ((b.y - a.y) / (b.x - a.x));
                if (now)
                    safeData.push_back({t, limit, TTSafeData::kSafe});
                else
                    safeData.push_back({t - 1.0 / 1440.0, limit, TTSafeData::kUnsafe});
            }
        }
    }
    if (graph.size() > 1) safeData.push_back({graph.back().x, graph.back().y, TTSafeData::kUnsafe});
    DropRepeatsAndSort(&safeData, [](const TTSafeData& s) { return s.time; });
    minimumSafeHeight = m;
    maximumHeight = M;
    UpdateSafeIntervals();
    return true;
}

void TTData::UpdateSafeIntervals() {
    safeIntervals.clear();
    if (safeData.empty()) return;
    TTSafeInterval window;
    window.station = tidePrediction.owner;
    window.minimumSafeHeight = minimumSafeHeight;
    window.maximumHeight = maximumHeight;
    bool inside = false;
    for (const TTSafeData& s : safeData) {
        if (inside && s.kind != TTSafeData::kSafe) {
            window.end = origin + s.time;
            safeIntervals.push_back(window);
            inside = false;
        } else if (!inside && s.kind != TTSafeData::kUnsafe) {
            window.start = origin + s.time;
            inside = true;
        }
    }
}

bool TTData::GetSafeIntervalStrings(size_t index, std::string* from, std::string* to, std::string* duration) const {
    from->clear();
    to->clear();
    duration->clear();
    if (index >= safeIntervals.size()) return false;
    safeIntervals[index].GetStrings(manager_.timeBase(), from, to, duration, origin, xExtent);
    return true;
}

void TTSafeInterval::GetStrings(const TTTimeBase& base, std::string* from, std::string* to, std::string* duration,
                                TDateTime periodStart, double periodDays) const {
    from->clear();
    to->clear();
    duration->clear();
    // Whole minutes, with a tolerance far below a second: a date-time that
    // lands a hair below its minute (as most exact minutes do in days since
    // 1899) must not show the minute before.
    const auto minuteOf = [&](TDateTime t) {
        return std::floor(base.ToDisplayTime(t, station) * 1440.0 + kMinuteTolerance) / 1440.0;
    };
    double shownStart = minuteOf(start);
    double shownEnd = minuteOf(end);
    auto text = [](double t) {
        win::SystemTime st;
        if (!win::DecodeDateTime(t, &st)) return std::string();
        char out[32];
        std::snprintf(out, sizeof out, "%02d.%02d  %02d:%02d", st.day, st.month, st.hour, st.minute);
        return std::string(out);
    };
    *from = periodStart != 0 && start <= periodStart ? "..." : text(shownStart);
    *to = periodDays != 0 && end >= periodStart + periodDays ? "..." : text(shownEnd);
    // Shown times are whole minutes: count them exactly. Hours do not wrap.
    long long minutes = std::llround((shownEnd - shownStart) * 1440.0);
    char out[48];
    std::snprintf(out, sizeof out, "%lld:%02lld", minutes / 60, minutes % 60);
    *duration = out;
}

}  // namespace tides
