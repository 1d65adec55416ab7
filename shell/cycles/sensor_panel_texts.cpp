#include "shell/cycles/sensor_panel_texts.h"

#include <cmath>
#include <cstdio>

#include "platform/geodesy/geodesy.h"
#include "shell/text/text_formats.h"

namespace cycles {

namespace {

constexpr char kNoValue[] = "---    ";

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* FixKind(int32_t fixQuality) {
    switch (fixQuality) {
        case 1: return "GPS";
        case 2: return "DGPS";
        case 3: return "PPS";
        case 4: return "RTK";
        case 5: return "FRTK";
        case 9: return "AIS";
        default: return "---";
    }
}

struct PositionTypeRow {
    int32_t type;
    const char* text;
};
constexpr PositionTypeRow kPositionTypes[] = {
    {0, "none"},     {2, "Loran C:"}, {3, "Ecs:"}, {4, "Ecdis:"}, {5, "Glonass:"}, {6, "GNSS:"}, {7, "I. Nav:"},
    {8, "I. Inst:"}, {9, "Pos:"},     {10, "AIS"}, {11, "D.R."},  {12, "Replay:"}, {13, "STL:"},
};

std::string SourceText(char reference, bool course, bool secondSource) {
    switch (reference) {
        case 'B': return "(btm)";
        case 'D': return course ? "(HDG)" : "(STW)";
        case 'M': return "(man)";
        case 'P': return secondSource ? "2" : "";
        case 'R': return "(rdr)";
        case 'W': return "(wtr)";
        case 'X': return "(D.R.)";
        default: return "---";
    }
}

// Chart units to 1/10000 minute, as the position formatter takes them.
// Rounded: the chart unit is finer than 1/10000 minute, and truncating it
// shows 53.000 minutes as 52.999.
int32_t TenThousandthMinutes(int32_t nrm) { return static_cast<int32_t>(std::lround(nrm2deg(nrm) * 600000.0)); }

}  // namespace

std::string DepthText(bool valid, float depth) {
    if (!valid) return "---";
    return Format(depth >= 100.0f ? "%.0f" : "%.1f", depth);
}

SensorPanelTexts MakeSensorPanelTexts(const SensorPanelInput& in) {
    SensorPanelTexts t;
    if (!in.positionReceived || in.fixQuality == 0) {
        t.sats = in.positionReceived ? "error" : "missing";
        t.noValidFix = true;
    } else if (in.position1Monitored) {
        t.sats = in.satellites < 1 ? std::string("OK") : std::to_string(in.satellites) + " sats";
    } else {
        t.sats = "sens 2";
    }

    if (in.positionType == 1) {
        t.gps = FixKind(in.fixQuality);
    } else {
        t.gps = "---";
        for (const PositionTypeRow& row : kPositionTypes)
            if (row.type == in.positionType) t.gps = row.text;
    }
    if (in.positionType == 11) t.continuousSource = false;
    if (in.positionType >= 11 && in.positionType <= 13) t.sats.clear();

    if (in.positionType != 0) {
        t.lat = shell::text::FormatLatLon(TenThousandthMinutes(in.lat), false);
        t.lon = shell::text::FormatLatLon(TenThousandthMinutes(in.lon), true);
    } else {
        t.lat = t.lon = kNoValue;
    }
    if (in.cogSogValid) {
        const float cog = (in.cog < 0.0f || in.cog > 360.0f) ? 0.0f : in.cog;
        t.cog = Format("%05.1f \xB0", cog);
        t.sog = Format("%.1f", in.sog);
        t.cogSource = SourceText(in.cogReference, true, in.cogFromSecond);
        t.sogSource = SourceText(in.sogReference, false, in.cogFromSecond);
    } else {
        t.cog = kNoValue;
        t.sog = "---";
    }
    t.hdt = in.headingValid ? Format("%05.1f \xB0", in.heading) : std::string(kNoValue);
    t.stw = in.stwValid ? Format("%.1f", in.stw) : std::string("---");
    t.depth = DepthText(in.depthValid, in.depth);
    return t;
}

}  // namespace cycles
