// RTZManager::RTZtoRTYP: a loaded RTZ document into the program's route
// record. RTZ gives a leg to the waypoint where it ends, the route record to
// the one where it starts; RTZ inherits leg values from a default waypoint,
// the route record has three route defaults that a waypoint's 0 stands for.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "rtz/rtz_manager.h"
#include "rtz/rtz_text.h"
#include "rtz/rtz_values.h"
#include "shell/route_types.h"

namespace rtz {

namespace {

// What one waypoint of the document says, collected before the route is
// written. Distances in 0.01 NM, speeds in 0.1 kn, stays in minutes.
struct RTZWpInfo {
    int32_t id = 0;
    std::string name;  // raw
    double lat = 0, lon = 0;
    int32_t radius = 0;
    int32_t starboardXTD = 0, portsideXTD = 0;  // of the leg that ends here
    int32_t orthodrome = 0;
    int32_t speedMin = 0, speedMax = 0;
    std::string legReport, legInfo, legNote1, legNote2;  // raw
    bool legInfoDecoded = false;                         // the route lines were taken out of it
    int32_t manualSpeed = 0, manualStay = 0;
    int32_t calculatedSpeed = 0, calculatedStay = 0;
};

// A decimal text from its start, C locale; 0 when it does not begin with a
// number.
double Decimal(const char* text) {
    if (!text) return 0.0;
    double v = 0.0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, v).ec != std::errc()) return 0.0;
    return std::isfinite(v) ? v : 0.0;
}

// Rounded half up to the unit, kept within what the route fields hold.
int32_t Units(const char* text, double factor) {
    const double v = std::floor(Decimal(text) * factor + 0.5);
    return static_cast<int32_t>(std::clamp(v, 0.0, 65535.0));
}

// A whole decimal integer, or def when the text is not one (or too large).
long WholeOr(const char* text, long def) {
    if (!text || !*text) return def;
    long v = 0;
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, v);
    return r.ec == std::errc() && r.ptr == end ? v : def;
}

// dd.hh:mm in minutes; -1 for a text shorter than 8 characters.
int32_t StayMinutes(const char* text) {
    if (!text || std::strlen(text) < 8) return -1;
    const long days = ParseRTZIntField(text, 0, 2), hours = ParseRTZIntField(text, 3, 5),
               minutes = ParseRTZIntField(text, 6, 8);
    return static_cast<int32_t>(days * 1440 + hours * 60 + minutes);
}

void TakeLeg(const RTZ::LegType& leg, RTZWpInfo& r) {
    if (leg.starboardXTD) r.starboardXTD = Units(leg.starboardXTD, 100);
    if (leg.portsideXTD) r.portsideXTD = Units(leg.portsideXTD, 100);
    if (leg.speedMin) r.speedMin = Units(leg.speedMin, 10);
    if (leg.speedMax) r.speedMax = Units(leg.speedMax, 10);
    if (leg.legReport) r.legReport = leg.legReport;
    if (leg.legInfo) r.legInfo = leg.legInfo;
    if (leg.legNote1) r.legNote1 = leg.legNote1;
    if (leg.legNote2) r.legNote2 = leg.legNote2;
    if (leg.geometryType == 2) r.orthodrome = 1;
}

int32_t WaypointSpeed(const RTZWpInfo& r) {
    if (r.manualSpeed) return r.manualSpeed;
    if (r.calculatedSpeed) return r.calculatedSpeed;
    if (r.speedMax) return r.speedMax;
    return r.speedMin;
}

int32_t SmallerXtd(const RTZWpInfo& r) { return std::min(r.starboardXTD, r.portsideXTD); }

// The value with the longest run of equal values, zeros left out; of runs
// of equal length the smallest value. 0 when there is none.
template <class Value>
int32_t MostFrequent(const std::vector<RTZWpInfo>& list, Value value) {
    std::vector<int32_t> v;
    v.reserve(list.size());
    for (const RTZWpInfo& r : list)
        if (int32_t x = value(r); x != 0) v.push_back(x);
    std::sort(v.begin(), v.end());
    int32_t best = 0;
    size_t bestRun = 0;
    for (size_t i = 0; i < v.size();) {
        size_t j = i;
        while (j < v.size() && v[j] == v[i]) ++j;
        if (j - i > bestRun) {
            bestRun = j - i;
            best = v[i];
        }
        i = j;
    }
    return best;
}

int16_t Default(int32_t fromDocument, int32_t mostFrequent, int16_t setting) {
    int32_t v = fromDocument;
    if (v == 0) v = mostFrequent;
    if (v == 0) v = setting;
    if (v == 0) v = 1;
    return static_cast<int16_t>(std::clamp<int32_t>(v, 0, std::numeric_limits<int16_t>::max()));
}

std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

void SetRouteName(const std::string& routeName, shell::R_typ& route) {
    const std::string name = Trimmed(routeName);
    std::string text;
    route.routeId = 0;
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
        int32_t number = 0;
        const auto r = std::from_chars(name.data(), name.data() + digits, number);
        route.routeId = r.ec == std::errc() ? number : 0;
        text = Trimmed(name.substr(digits));
    } else {
        text = name;
    }
    if (!text.empty()) text = DecodeAttributeText(text);
    std::snprintf(route.name, sizeof route.name, "%s", text.c_str());
}

// The route information lines of the first waypoint's leg text: "Route
// from: ", "Route to: ", "Route owner: " and "Route tags: " lines fill the
// route's texts, the other lines stay. The text is decoded once, first: its
// line breaks may stand as references.
void TakeRouteLines(RTZWpInfo& first, shell::R_typ& route) {
    if (first.legInfo.empty()) return;
    const std::string text = DecodeAttributeText(first.legInfo);
    if (text.find("\r\n") == std::string::npos) return;
    struct Kind {
        const char* tag;
        std::string shell::R_typ::*field;
    };
    static const Kind kKinds[] = {
        {"Route from: ", &shell::R_typ::from},
        {"Route to: ", &shell::R_typ::to},
        {"Route owner: ", &shell::R_typ::owner},
        {"Route tags: ", &shell::R_typ::tags},
    };
    std::string rebuilt;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            at += 2;
        else if (at < text.size())
            ++at;
        bool routeLine = false;
        for (const Kind& k : kKinds) {
            if (line.find(k.tag) == std::string::npos) continue;
            std::string value = line;
            for (size_t p; (p = value.find(k.tag)) != std::string::npos;) value.erase(p, std::strlen(k.tag));
            route.*(k.field) = value;
            routeLine = true;
            break;
        }
        if (!routeLine) rebuilt += line + "\r\n";
    }
    first.legInfo = rebuilt;
    first.legInfoDecoded = true;
}

// The waypoint's note: its name and the leg texts under their headings.
// Each part is decoded once.
std::string Note(const RTZWpInfo& r) {
    const std::string legInfo = r.legInfoDecoded ? r.legInfo : DecodeAttributeText(r.legInfo);
    if (r.name.empty() && r.legReport.empty() && r.legNote1.empty() && r.legNote2.empty()) return legInfo;
    std::string note = DecodeAttributeText(r.name);
    const struct {
        const std::string& text;
        bool decoded;
        const char* heading;
    } parts[] = {
        {r.legReport, false, "\r\nReporting Information:\r\n"},
        {legInfo, true, "\r\nNice to know:\r\n"},
        {r.legNote1, false, "\r\nETD/ETA notes:\r\n"},
        {r.legNote2, false, "\r\nLocal remarks:\r\n"},
    };
    for (const auto& p : parts) {
        if (p.text.empty()) continue;
        if (!note.empty()) note += p.heading;
        note += p.decoded ? p.text : DecodeAttributeText(p.text);
    }
    return note;
}

}  // namespace

std::string RTZManager::GetRouteName(DocumentSlot slot) const {
    const RTZ::route* doc = Document(slot);
    if (!doc || !doc->routeInfo || !doc->routeInfo->routeName) return "";
    return doc->routeInfo->routeName;
}

int RTZManager::GetWaypointIdIdx(const std::string& id, DocumentSlot slot) {
    try {
        LastError.clear();
        const RTZ::route* doc = Document(slot);
        if (!doc || !doc->waypoints) {
            LastError = "RTZManager::GetWaypointIdIdx: Failed to retrieve RTZ waypoints";
            return -1;
        }
        const RTZ::WaypointsType* wps = doc->waypoints;
        char text[128];
        for (int i = 1; i <= wps->GetWaypointCount(); ++i) {
            LastError.clear();
            const RTZ::WaypointType* wp = wps->GetWaypoint(i - 1);
            if (!wp) {
                std::snprintf(text, sizeof text, "RTZManager::GetWaypointIdIdx: <waypoints> error reading waypoint %d",
                              i);
                LastError = text;
                return -1;
            }
            if (!wp->id) {
                std::snprintf(text, sizeof text, "RTZManager::GetWaypointIdIdx: <waypoint> %d id missing", i);
                LastError = text;
                return -1;
            }
            if (id == wp->id) return i;
        }
        LastError = "RTZManager::GetWaypointIdIdx: Waypoint id '" + id + "' not in route";
        return -1;
    } catch (const std::exception&) {
        LastError = "RTZManager::GetWaypointIdIdx: Exception occurred";
        return -1;
    }
}

std::string RTZManager::EncodeText(std::string_view text) { return EncodeAttributeText(text); }
std::string RTZManager::DecodeText(std::string_view text) { return DecodeAttributeText(text); }

bool RTZManager::RTZtoRTYP(shell::R_typ* route, DocumentSlot slot) {
    if (!route) {
        LastError = "RTZManager::RTZtoRTYP: Missing Kestra route pointer";
        return false;
    }
    const RTZ::route* doc = Document(slot);
    if (!doc) {
        LastError = "RTZManager::RTZtoRTYP: No RTZ data loaded";
        return false;
    }
    if (!ValidateRTZ(slot)) return false;
    try {
        LastError.clear();
        ResetRoute(*route);
        auto fail = [&](const std::string& message) {
            LastError = message;
            return false;
        };
        if (!doc->routeInfo) return fail("RTZManager::RTZtoRTYP: Failed to retrieve RTZ routeInfo");
        if (!doc->routeInfo->routeName)
            return fail("RTZManager::RTZtoRTYP: Failed to retrieve RTZ routeInfo routeName");
        if (!doc->waypoints) return fail("RTZManager::RTZtoRTYP: Failed to retrieve RTZ waypoints");
        const RTZ::WaypointsType& wps = *doc->waypoints;

        RTZWpInfo defaults;
        if (const RTZ::DefaultWaypointType* def = wps.defaultWaypoint) {
            if (def->radius) defaults.radius = Units(def->radius, 100);
            if (def->leg) TakeLeg(*def->leg, defaults);
        }

        std::vector<RTZWpInfo> list;
        list.reserve(static_cast<size_t>(wps.GetWaypointCount()));
        std::map<long, long> idIndex;
        char text[128];
        for (int i = 1; i <= wps.GetWaypointCount(); ++i) {
            RTZWpInfo r = defaults;
            r.id = 0;
            r.name.clear();
            r.lat = r.lon = 0;
            r.manualSpeed = r.manualStay = r.calculatedSpeed = r.calculatedStay = 0;
            LastError.clear();
            const RTZ::WaypointType* wp = wps.GetWaypoint(i - 1);
            if (!wp) {
                std::snprintf(text, sizeof text, "RTZManager::RTZtoRTYP: <waypoints> error reading waypoint %d", i);
                LastError = text;
                break;
            }
            if (!wp->id) {
                std::snprintf(text, sizeof text, "RTZManager::RTZtoRTYP: <waypoint> %d id missing", i);
                LastError = text;
                break;
            }
            r.id = static_cast<int32_t>(WholeOr(wp->id, 0));
            if (wp->radius) r.radius = Units(wp->radius, 100);
            if (wp->name) r.name = wp->name;
            if (!wp->position) {
                std::snprintf(text, sizeof text, "RTZManager::RTZtoRTYP: <waypoint> %d position missing", i);
                LastError = text;
                break;
            }
            if (wp->position->lat) r.lat = Decimal(wp->position->lat);
            if (wp->position->lon) r.lon = Decimal(wp->position->lon);
            if (wp->leg) TakeLeg(*wp->leg, r);
            idIndex[r.id] = static_cast<long>(list.size());
            list.push_back(std::move(r));
        }
        if (!LastError.empty()) return false;

        // Speeds and stays of the first schedule; a later element for the
        // same waypoint wins.
        if (doc->schedules && doc->schedules->GetScheduleCount() > 0) {
            const RTZ::ScheduleType* s = doc->schedules->GetSchedule(0);
            if (!s) return fail("RTZManager::RTZtoRTYP: error reading schedule");
            auto take = [&](const auto* elements, bool manual) {
                if (!elements) return;
                for (int k = 0; k < elements->GetScheduleElementCount(); ++k) {
                    const RTZ::ScheduleElementType* e = elements->GetScheduleElement(k);
                    if (!e || !e->waypointId) continue;
                    const long wid = WholeOr(e->waypointId, -1);
                    if (wid == -1) continue;
                    const auto hit = idIndex.find(wid);
                    if (hit == idIndex.end()) continue;
                    RTZWpInfo& r = list[static_cast<size_t>(hit->second)];
                    if (e->speed) (manual ? r.manualSpeed : r.calculatedSpeed) = Units(e->speed, 10);
                    const int32_t stay = StayMinutes(e->stay);
                    if (stay >= 0) (manual ? r.manualStay : r.calculatedStay) = stay;
                }
            };
            take(s->manual, true);
            take(s->calculated, false);
        }

        if (list.empty()) return fail("RTZManager::RTZtoRTYP: No waypoint data read from RTZ");
        if (list.size() > static_cast<size_t>(kMaxRouteWaypoints)) list.resize(kMaxRouteWaypoints);

        SetRouteName(doc->routeInfo->routeName, *route);
        TakeRouteLines(list.front(), *route);
        const int32_t defSpeed = std::min(defaults.speedMin, defaults.speedMax) != 0
                                     ? std::min(defaults.speedMin, defaults.speedMax)
                                     : std::max(defaults.speedMin, defaults.speedMax);
        const RouteStandards standards = standards_ ? standards_() : RouteStandards{};
        route->defaultTurnRadius = Default(
            defaults.radius, MostFrequent(list, [](const RTZWpInfo& r) { return r.radius; }), standards.turnRadius);
        route->defaultLane = Default(SmallerXtd(defaults), MostFrequent(list, SmallerXtd), standards.xtd);
        route->defaultSpeed = Default(defSpeed, MostFrequent(list, WaypointSpeed), standards.speed);

        for (size_t j = 0; j < list.size(); ++j) {
            const RTZWpInfo& r = list[j];
            shell::WP_typ& wp = route->wp[j];
            wp.lon = deg2nrm(r.lon);
            wp.lat = deg2nrm(r.lat);
            if (r.radius != route->defaultTurnRadius) wp.turnRadius = static_cast<uint16_t>(r.radius);
            int32_t stay = r.calculatedStay;
            if (r.manualStay > 0) stay = r.manualStay;
            wp.delay = static_cast<int16_t>(
                std::clamp<int32_t>(stay, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
            wp.legFlags = 1;
            wp.name = Note(r);
            if (j == 0) continue;
            // The leg of record j starts at slot j - 1.
            shell::WP_typ& from = route->wp[j - 1];
            const int32_t xtd = SmallerXtd(r);
            if (xtd != route->defaultLane) from.lane = static_cast<uint16_t>(xtd);
            const int32_t speed = WaypointSpeed(r);
            if (speed != route->defaultSpeed) from.speed = static_cast<uint16_t>(speed);
            from.legMode = 0;
            if (r.orthodrome == 1) {
                double distance = 0;
                RL_InvPosComputation(GeoPoint{from.lon, from.lat}, GeoPoint{wp.lon, wp.lat}, &distance, nullptr);
                if (distance >= 300.0) from.legMode = 1;
            }
        }
        route->count = static_cast<int32_t>(list.size());
        return true;
    } catch (const std::exception&) {
        LastError = "RTZManager::RTZtoRTYP: Exception occurred";
        return false;
    }
}

}  // namespace rtz
