#include "weather/graph_rows.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/weatherservice/weather_classes.h"

namespace weather {

namespace ws = weatherservice;

namespace {

constexpr double kNoValueAbove = 1.797693134862316e300;

struct RowKind {
    int32_t paramClass;
    const char* caption;
    int32_t metrics[3];
    int32_t count;
    bool alwaysTicked;
};

constexpr RowKind kRowKinds[] = {
    {1, "Pressure", {5}, 1, false},
    {3, "Temp.", {11}, 1, false},
    {4, "Wind", {15, 14}, 2, true},
    {5, "Current", {15, 14}, 2, false},
    {6, "Rain/Snow", {18}, 1, false},
    {8, "Swell Waves", {25, 24, 28}, 3, false},
    {10, "Total Waves", {25, 24, 28}, 3, true},
    {11, "Dew Point", {11}, 1, false},
    {12, "Cloud Cover", {32}, 1, false},
    {14, "Water Level", {35}, 1, false},
    {15, "Alarm Zone", {38}, 1, true},
};

bool IsWaves(int32_t c) { return c == ws::kClassSwell || c == ws::kClassTotalWaves; }

TWGraphParam OptionRow(const char* caption) {
    TWGraphParam row;
    row.caption = caption;
    return row;
}

// "%[width][.precision]f" with any text around it that holds no other '%'.
bool IsOneNumberFormat(const std::string& f) {
    const size_t at = f.find('%');
    if (at == std::string::npos || f.find('%', at + 1) != std::string::npos) return false;
    size_t i = at + 1;
    auto digits = [&] {
        const size_t from = i;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])) && i - from < 2) ++i;
        return i - from;
    };
    digits();
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    return i < f.size() && f[i] == 'f';
}

std::optional<std::string> FormatNumber(const std::string& format, double value) {
    if (!IsOneNumberFormat(format)) return std::nullopt;
    char text[128];
    const int n = std::snprintf(text, sizeof text, format.c_str(), value);
    if (n < 0) return std::nullopt;
    return std::string(text, static_cast<size_t>(std::min<int>(n, sizeof text - 1)));
}

}  // namespace

bool IsOptionRow(const TWGraphParam& row) { return row.caption == kRelDirRow || row.caption == kPeriodsRow; }

std::vector<TWGraphParam> BuildGraphRows(const std::vector<TWParam>& params, const std::vector<TWGraphParam>& old,
                                         const std::function<std::string(int32_t)>& unitText) {
    std::vector<TWGraphParam> rows;
    bool wind = false, waves = false;
    for (const TWParam& p : params) {
        const RowKind* kind = nullptr;
        for (const RowKind& k : kRowKinds)
            if (k.paramClass == p.paramClass) kind = &k;
        if (!kind) continue;
        TWGraphParam row;
        for (const TWGraphParam& o : old)
            if (o.checked && o.seriesCount >= 1 && !IsOptionRow(o) && o.series[0].paramClass == p.paramClass)
                row.checked = true;
        row.unitText = unitText ? unitText(p.paramClass) : std::string();
        row.caption = kind->caption;
        row.seriesCount = kind->count;
        for (int k = 0; k < kind->count; ++k) row.series[k] = {kind->paramClass, kind->metrics[k], ""};
        row.checked = row.checked || kind->alwaysTicked;
        wind = wind || p.paramClass == ws::kClassWind;
        waves = waves || IsWaves(p.paramClass);
        rows.push_back(std::move(row));
    }
    if (wind) rows.push_back(OptionRow(kRelDirRow));
    if (waves) rows.push_back(OptionRow(kPeriodsRow));
    return rows;
}

const std::vector<std::pair<int32_t, int32_t>>& AllGraphSeries() {
    static const std::vector<std::pair<int32_t, int32_t>> all = {
        {1, 5},   {3, 11},  {4, 15},  {4, 14},  {5, 15},  {5, 14},  {6, 18},  {10, 25}, {10, 24},
        {10, 28}, {8, 25},  {8, 24},  {8, 28},  {11, 11}, {12, 32}, {14, 35}, {15, 38}};
    return all;
}

bool PeriodsTicked(const std::vector<TWGraphParam>& rows) {
    return !rows.empty() && rows.back().caption == kPeriodsRow && rows.back().checked;
}

std::vector<std::pair<int32_t, int32_t>> VisibleGraphSeries(const std::vector<TWGraphParam>& rows) {
    std::vector<std::pair<int32_t, int32_t>> shown;
    const bool periods = PeriodsTicked(rows);
    for (const TWGraphParam& r : rows) {
        if (!r.checked || IsOptionRow(r)) continue;
        for (int k = 0; k < r.seriesCount && k < 3; ++k) {
            if (k == 2 && IsWaves(r.series[2].paramClass) && !periods) continue;
            shown.emplace_back(r.series[k].paramClass, r.series[k].metric);
        }
    }
    return shown;
}

std::optional<std::string> AlarmZoneText(double state) {
    if (state < 1) return "Unknown";
    if (state < 2) return "";
    if (state < 3) return "Alarm";
    if (state < 4) return "Cyclone!";
    return std::nullopt;
}

std::string RelativeDirectionText(double direction) {
    double a = direction + 180.0;
    while (a >= 360.0) a -= 360.0;
    while (a < 0.0) a += 360.0;
    const bool port = a > 180.0;
    if (port) a = 360.0 - a;
    char text[32];
    std::snprintf(text, sizeof text, "%3.0f\xC2\xB0 %s", a, port ? "P" : "S");
    return text;
}

std::optional<std::string> FormatValue(const std::string& format, double value, const std::string& unit) {
    const auto number = FormatNumber(format, value);
    if (!number) return std::nullopt;
    return *number + " " + unit;
}

std::vector<std::optional<std::string>> GraphCursorTexts(const std::vector<TWGraphParam>& rows,
                                                         const GraphReader& graph, bool relativeDirections) {
    std::vector<std::optional<std::string>> texts(rows.size());
    if (!graph.valueUnderCursor || !graph.format) return texts;
    const bool periods = PeriodsTicked(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TWGraphParam& row = rows[i];
        if (row.seriesCount == 0 || IsOptionRow(row)) continue;
        const TWAttribute& main = row.series[0];
        double v = 0;
        if (!graph.valueUnderCursor(main.paramClass, main.metric, &v)) continue;
        if (main.paramClass == ws::kClassAlarmZone) {
            texts[i] = AlarmZoneText(v);
            continue;
        }
        std::string f = graph.format(main.paramClass, main.metric);
        if (f.empty()) continue;
        if (IsWaves(main.paramClass)) f = "%.1f";
        std::optional<std::string> text = FormatValue(f, v, row.unitText);
        if (!text) continue;
        if (std::fabs(v) >= 1e10) {
            texts[i] = "";
            continue;
        }
        if (periods && IsWaves(main.paramClass) && row.seriesCount == 3) {
            double p = 0;
            const std::string pf = graph.format(main.paramClass, main.metric);
            const auto period = !pf.empty() && graph.valueUnderCursor(row.series[2].paramClass, row.series[2].metric, &p)
                                    ? FormatNumber(pf, p)
                                    : std::nullopt;
            // A period that is not there is left out.
            if (!period) {
                texts[i] = text;
                continue;
            }
            *text += "  " + *period + " s";
        }
        if (relativeDirections && row.seriesCount >= 2 && (row.series[1].metric == 14 || row.series[1].metric == 24)) {
            double d = 0;
            if (graph.valueUnderCursor(row.series[1].paramClass, row.series[1].metric, &d) && d > -1e10 && d < 1e10)
                *text += "  " + RelativeDirectionText(d);
        }
        texts[i] = text;
    }
    return texts;
}

std::vector<std::optional<std::string>> ChartCursorTexts(const std::vector<TWGraphParam>& rows, const GraphReader& graph) {
    std::vector<std::optional<std::string>> texts(rows.size());
    const bool periods = PeriodsTicked(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TWGraphParam& row = rows[i];
        if (row.seriesCount == 0 || IsOptionRow(row)) continue;
        const TWAttribute& main = row.series[0];
        if (row.values[0] > kNoValueAbove) {
            texts[i] = "";
            continue;
        }
        if (main.paramClass == ws::kClassAlarmZone) {
            texts[i] = AlarmZoneText(row.values[0]);
            continue;
        }
        const std::string seriesFormat = graph.format ? graph.format(main.paramClass, main.metric) : std::string();
        const std::string f = IsWaves(main.paramClass) ? std::string("%.1f") : seriesFormat;
        if (f.empty()) continue;
        std::optional<std::string> text = FormatValue(f, row.values[0], row.unitText);
        if (!text) continue;
        if (periods && IsWaves(main.paramClass) && row.seriesCount == 3 && row.values[2] <= kNoValueAbove &&
            !seriesFormat.empty())
            if (const auto period = FormatNumber(seriesFormat, row.values[2])) *text += "  " + *period + " s";
        texts[i] = text;
    }
    return texts;
}

int GraphDays(int days) {
    const unsigned d = static_cast<unsigned>(days);
    if (d == 0) return 1;
    return d > 10 ? 10 : days;
}

int GraphDaysStep(int days, bool fullGraph) {
    static const int normal[] = {1, 2, 2, 3, 4, 4, 6, 6, 6, 6};
    static const int full[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
    const int d = GraphDays(days);
    return fullGraph ? full[d - 1] : normal[d - 1];
}

std::string GraphImageName(int year, int month, int day, int hour, int minute) {
    char name[64];
    std::snprintf(name, sizeof name, "Weather Graph %02d%02d%02d-%02d%02d.jpg", (year - 2000) % 100, month, day, hour,
                  minute);
    return name;
}

}  // namespace weather
