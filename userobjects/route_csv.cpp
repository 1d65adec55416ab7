#include <cstdio>
#include "platform/win/file_replace.h"

#include "shell/text/ship_time.h"
#include "shell/text/text_formats.h"
#include "userobjects/info_text.h"
#include "userobjects/object_store.h"
#include "userobjects/route_files.h"
#include "userobjects/store_geo.h"

namespace userobjects {

namespace {

// "." of a number text written as ",".
std::string Comma(std::string s) {
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string Format(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// A position field: the position text without its two inner blanks.
std::string CsvLatLon(int32_t chart, bool isLongitude) {
    std::string text = shell::text::FormatLatLon(ToStoreUnitsRounded(chart), isLongitude);
    if (text.size() >= 14) {
        text.erase(12, 1);
        text.erase(4, 1);
    }
    return text;
}

std::string DateText(double dateTime) {
    shell::text::DateTimeParts p;
    if (dateTime == 0 || !shell::text::DecodeDateTime(dateTime, p)) return {};
    char text[64];
    if (p.hour == 0 && p.minute == 0 && p.second == 0) {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", p.day, p.month, p.year);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute,
                      p.second);
    }
    return text;
}

}  // namespace

std::string RouteCsvText(TDbObj& store, shell::R_typ& route) {
    if (route.defaultSpeed == 0) route.defaultSpeed = 80;
    if (route.defaultLane == 0) route.defaultLane = 10;
    if (route.defaultTurnRadius == 0) route.defaultTurnRadius = 10;
    const std::string eol = "\r\n";
    std::string out = "WP;Lat.;Lon.;Dist.(NM);Brg.;Spd.(Knot);Lane(NM);Turn(NM);Delay(min);Leg time(min);Notes;" + eol;
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const shell::WP_typ& wp = route.wp[i];
        out += std::to_string(i + 1) + ";" + CsvLatLon(wp.lat, false) + ";" + CsvLatLon(wp.lon, true) + ";";
        if (i < count - 1) {
            const double distance = static_cast<double>(wp.legLength) + wp.turnArc;
            total += distance;
            const double speed = (wp.speed ? wp.speed : route.defaultSpeed) * 0.1;
            const double lane = (wp.lane ? wp.lane : route.defaultLane) * 0.01;
            const double turn = (wp.turnRadius ? wp.turnRadius : route.defaultTurnRadius) * 0.01;
            out += Comma(Format("%.1f", distance)) + ";" + Comma(Format("%.1f", wp.legCourse)) + "\xB0;";
            out += Comma(Format("%.1f", speed)) + ";" + Comma(Format("%.2f", lane)) + ";" +
                   Comma(Format("%.2f", turn)) + ";" + std::to_string(wp.delay) + ";" +
                   Comma(Format("%.0f", speed > 0 ? distance / speed * 60 : 0.0)) + ";";
        } else {
            out += ";;;;;;;";
        }
        std::string note = wp.name.substr(0, 86);
        for (char& c : note) {
            if (c == ';')
                c = ':';
            else if (c == '\r')
                c = ',';
            else if (c == '\n')
                c = ' ';
        }
        out += note + ";" + eol;
    }
    const RouteInfoTags tags = ReadRouteTags(store.ReadInfo(route.routeId, 1));
    out += eol + "Name;From;To;Owner;Tags;Date;Length(NM);WPs;" + eol;
    out += std::string(route.name, strnlen(route.name, sizeof route.name)) +
           std::string(route.comment, strnlen(route.comment, sizeof route.comment)) + ";";
    out += tags.from + ";" + tags.to + ";" + tags.owner + ";" + tags.tags + ";";
    out += DateText(route.routeDate) + ";" + Format("%.2f NM;", total) + eol;
    return out;
}

bool WriteRouteCsv(TDbObj& store, shell::R_typ& route, const std::filesystem::path& path) {
    return win::ReplaceFileContents(path, RouteCsvText(store, route));
}

}  // namespace userobjects
