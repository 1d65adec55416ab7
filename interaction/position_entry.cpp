#include "interaction/position_entry.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace interaction {

namespace {

// Degrees, minutes and thousandths of a minute of |value| (degrees x 600,000).
struct Parts {
    int degrees, minutes, thousandths;
};
Parts Split(int32_t chart) {
    const double deg = nrm2deg(chart);
    // To the nearest ten-thousandth of a minute: chart units are finer.
    const long a = std::labs(std::lround(deg * 600000.0));
    return Parts{static_cast<int>(a / 600000), static_cast<int>((a % 600000) / 10000),
                 static_cast<int>((a % 10000) / 10)};
}

std::string Format(int32_t chart, bool seconds, bool latitude) {
    const bool negative = nrm2deg(chart) < 0 && (latitude || nrm2deg(chart) > -180);
    Parts p = Split(chart);
    if (!latitude && p.degrees == 180) p.degrees = 180;
    const char letter = latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    char text[32];
    if (!seconds) {
        std::snprintf(text, sizeof text, latitude ? " %02d%c%02d.%03d' %c" : "%03d%c%02d.%03d' %c", p.degrees,
                      kDegreeSign, p.minutes, p.thousandths, letter);
        return text;
    }
    // Whole seconds, rounded, with the carry into the minutes and degrees:
    // a position never shows 60 seconds.
    int s = static_cast<int>(std::floor(p.thousandths * 0.06 + 0.5));
    if (s >= 60) {
        s -= 60;
        if (++p.minutes >= 60) {
            p.minutes -= 60;
            ++p.degrees;
        }
    }
    std::snprintf(text, sizeof text, latitude ? " %02d%c%02d'%02d\" %c" : "%03d%c%02d'%02d\" %c", p.degrees,
                  kDegreeSign, p.minutes, s, letter);
    return text;
}

// The number in 1-based characters [from, to]: leading blanks skipped, read
// up to the first character that is not a digit (or a point when allowed);
// no digits read 0.
double Number(const std::string& text, int from, int to, bool decimal) {
    std::string piece;
    for (int i = from; i <= to && i <= static_cast<int>(text.size()); ++i)
        piece += text[static_cast<std::size_t>(i - 1)];
    std::size_t k = 0;
    while (k < piece.size() && (piece[k] == ' ' || piece[k] == '_')) ++k;
    std::string digits;
    for (; k < piece.size(); ++k) {
        const char c = piece[k];
        if (std::isdigit(static_cast<unsigned char>(c)) || (decimal && c == '.')) {
            digits += c;
        } else {
            break;
        }
    }
    return digits.empty() ? 0 : std::atof(digits.c_str());
}

char Letter(const std::string& text, int at) {
    return at <= static_cast<int>(text.size())
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[static_cast<std::size_t>(at - 1)])))
               : ' ';
}

}  // namespace

std::string LatitudeText(int32_t chartLatitude, bool seconds) { return Format(chartLatitude, seconds, true); }
std::string LongitudeText(int32_t chartLongitude, bool seconds) { return Format(chartLongitude, seconds, false); }

TypedPosition ReadTypedPosition(const std::string& lat, const std::string& lon, bool seconds) {
    TypedPosition out;
    auto read = [&](const std::string& text, int degFrom, int degTo, double limit, const char* what, double* value) {
        const double degrees = Number(text, degFrom, degTo, false);
        double minutes = 0, secs = 0;
        if (seconds) {
            minutes = Number(text, 5, 6, false);
            secs = Number(text, 8, 9, false);
        } else {
            minutes = Number(text, 5, 10, true);
        }
        if (minutes >= 60 || secs >= 60) {
            out.error = std::string(what) + ": minutes and seconds must be below 60.";
            return false;
        }
        *value = degrees + minutes / 60 + secs / 3600;
        if (*value > limit) {
            out.error = std::string(what) + " must not exceed " + std::to_string(static_cast<int>(limit)) + " degrees.";
            return false;
        }
        return true;
    };
    double la = 0, lo = 0;
    if (!read(lat, 2, 3, 90, "Latitude", &la) || !read(lon, 1, 3, 180, "Longitude", &lo)) return out;
    const int letterAt = seconds ? 12 : 13;
    if (Letter(lat, letterAt) == 'S') la = -la;
    if (Letter(lon, letterAt) == 'W') lo = -lo;
    // 180 east and west are one meridian; chart units hold it as -180.
    if (lo >= 180) lo = -180;
    out.position = GeoPoint{deg2nrm(lo), deg2nrm(la)};
    out.ok = true;
    return out;
}

void PositionEntry::SetFields(const std::string& lat, const std::string& lon) {
    const bool changed = lat != latitude || lon != longitude;
    latitude = lat;
    longitude = lon;
    if (changed) FieldChanged();
}

void PositionEntry::Show(const GeoPoint& centre) {
    entryStep = 0;
    okCaption.clear();
    SetFields(LatitudeText(centre.lat, secondsMode), LongitudeText(centre.lon, secondsMode));
}

void PositionEntry::FieldChanged() {
    if (entryStep != 1) {
        entryStep = 1;
        okCaption = chartCentreCaption;
    }
}

void PositionEntry::ToggleFormat(const GeoPoint& centre) {
    secondsMode = !secondsMode;
    Show(centre);
}

bool PositionEntry::ClickPending(const InteractionState& s, ChartHost& host) const {
    const int mode = s.editedRoute ? s.editedRoute->mode : 0;
    return s.symbolPlaceMode || (s.symbolMoveMode && s.heldSymbolId != 0) ||
           (host.IsShown("LineBar") && s.editActive && s.lineType > 1) || mode == kRouteDrawing ||
           s.lineEditMode == 2 || ((mode == kRouteEditing || s.lineEditMode == 3) && s.movingPoint >= 0);
}

bool PositionEntry::Ok(InteractionState& s, chart::view::ChartViewport& view, ChartHost& host,
                       ChartClickHandler& clicks) {
    if (entryStep == 3) {
        if (host.IsShown("SymbBar")) host.RunCommand("SyOkExecute");
        if (host.IsShown("LineBar")) host.RunCommand("LiOkExecute");
        if (host.IsShown("RouteBar") && s.editedRoute && s.editedRoute->mode >= kRouteDrawing)
            host.RunCommand("RtOkExecute");
        entryStep = 0;
        okCaption.clear();
        return true;
    }
    if (entryStep == 2) {
        ScreenPoint p;
        if (!view.ToScreen(pickedPosition, &p.x, &p.y)) return false;
        centrePointerRequested = true;
        s.cursorGeo = pickedPosition;
        s.cursorPoint = p;
        clicks.ChartClick(false, MouseButton::kLeft, p.x, p.y);
        entryStep = 3;
        okCaption = closeCaption;
        return true;
    }
    if (entryStep != 1) return true;
    const TypedPosition typed = ReadTypedPosition(latitude, longitude, secondsMode);
    if (!typed.ok) {
        host.Message("Position", typed.error);
        return false;
    }
    if (host.IsDown("AutoBtn")) host.SetDown("AutoBtn", false);
    pickedPosition = typed.position;
    if (view.SetCentre(typed.position)) host.ChartMoved();
    centrePointerRequested = true;
    if (ClickPending(s, host)) {
        entryStep = 2;
        okCaption = saveCaption;
    }
    return true;
}

}  // namespace interaction
