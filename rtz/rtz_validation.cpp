// RTZManager::ValidateRTZ: whether a parsed document may be used. Checks run
// in a fixed order; up to the end of the waypoints the first fault decides,
// in the schedules a fault ends only its element list and the last one
// written stands.

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/win/text_fold.h"
#include "rtz/rtz_manager.h"
#include "rtz/rtz_values.h"

namespace rtz {

namespace {

enum class Form { SignedInt, UnsignedInt, SignedDecimal, UnsignedDecimal, Range, Time, Stay, DateTime };

struct Rule {
    Form form;
    double lower = 0, upper = 0;  // Range: lower inclusive, upper exclusive
};

bool Passes(const char* text, const Rule& r) {
    switch (r.form) {
        case Form::SignedInt: return IsRTZSignedInt(text);
        case Form::UnsignedInt: return IsRTZUnsignedInt(text);
        case Form::SignedDecimal: return IsRTZSignedDecimal(text);
        case Form::UnsignedDecimal: return IsRTZUnsignedDecimal(text);
        case Form::Range: return IsRTZDecimalInRange(text, r.lower, r.upper, true, false);
        case Form::Time: return IsRTZTime(text);
        case Form::Stay: return IsRTZStay(text);
        case Form::DateTime: return IsRTZDateTime(text);
    }
    return false;
}

template <class Element>
struct AttributeRule {
    const char* name;
    char* Element::*member;
    Rule rule;
};

constexpr Rule kUInt{Form::UnsignedInt};
constexpr Rule kSInt{Form::SignedInt};
constexpr Rule kUDec{Form::UnsignedDecimal};
constexpr Rule kSDec{Form::SignedDecimal};
constexpr Rule kDateTime{Form::DateTime};
constexpr Rule kTime{Form::Time};
constexpr Rule kXtd{Form::Range, 0, 10};
constexpr Rule kDirection{Form::Range, 0, 360};

using RI = RTZ::RouteInfoType;
const AttributeRule<RI> kRouteInfoRules[] = {
    {"validityPeriodStart", &RI::validityPeriodStart, kDateTime},
    {"validityPeriodStop", &RI::validityPeriodStop, kDateTime},
    {"vesselMMSI", &RI::vesselMMSI, kUInt},
    {"vesselIMO", &RI::vesselIMO, kUInt},
    {"vesselDisplacement", &RI::vesselDisplacement, kUInt},
    {"vesselCargo", &RI::vesselCargo, kUInt},
    {"vesselGM", &RI::vesselGM, kUDec},
    {"vesselMaxRoll", &RI::vesselMaxRoll, kUInt},
    {"vesselMaxWave", &RI::vesselMaxWave, kUDec},
    {"vesselMaxWind", &RI::vesselMaxWind, kSDec},
    {"vesselSpeedMax", &RI::vesselSpeedMax, kUDec},
    {"vesselServiceMin", &RI::vesselServiceMin, kUDec},
    {"vesselServiceMax", &RI::vesselServiceMax, kUDec},
    {"routeChangesHistory", &RI::routeChangesHistory, kUDec},
};

using LT = RTZ::LegType;
const AttributeRule<LT> kLegRules[] = {
    {"starboardXTD", &LT::starboardXTD, kXtd},
    {"portsideXTD", &LT::portsideXTD, kXtd},
    {"safetyContour", &LT::safetyContour, kUDec},
    {"safetyDepth", &LT::safetyDepth, kUDec},
    {"speedMin", &LT::speedMin, kUDec},
    {"speedMax", &LT::speedMax, kUDec},
    {"draughtForward", &LT::draughtForward, kUDec},
    {"draughtAft", &LT::draughtAft, kUDec},
    {"staticUKC", &LT::staticUKC, kUDec},
    {"dynamicUKC", &LT::dynamicUKC, kUDec},
    {"masthead", &LT::masthead, kUDec},
};

using SE = RTZ::ScheduleElementType;
const AttributeRule<SE> kScheduleElementRules[] = {
    {"etd", &SE::etd, kDateTime},
    {"etdWindowBefore", &SE::etdWindowBefore, kTime},
    {"etdWindowAfter", &SE::etdWindowAfter, kTime},
    {"eta", &SE::eta, kDateTime},
    {"etaWindowBefore", &SE::etaWindowBefore, kTime},
    {"etaWindowAfter", &SE::etaWindowAfter, kTime},
    {"stay", &SE::stay, Rule{Form::Stay}},
    {"speed", &SE::speed, kUDec},
    {"speedWindow", &SE::speedWindow, kSDec},
    {"windSpeed", &SE::windSpeed, kUDec},
    {"windDirection", &SE::windDirection, kDirection},
    {"currentSpeed", &SE::currentSpeed, kUDec},
    {"currentDirection", &SE::currentDirection, kDirection},
    {"windLoss", &SE::windLoss, kUDec},
    {"waveLoss", &SE::waveLoss, kUDec},
    {"totalLoss", &SE::totalLoss, kUDec},
    {"rpm", &SE::rpm, kUInt},
    {"pitch", &SE::pitch, kSInt},
    {"fuel", &SE::fuel, kSDec},
    {"relFuelSave", &SE::relFuelSave, kSDec},
    {"absFuelSace", &SE::absFuelSace, kSDec},
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

// The first attribute of the element that fails its rule: "<prefix>invalid
// <name> '<text>'", or "" when all present ones pass.
template <class Element, size_t N>
std::string FirstFault(const Element& e, const AttributeRule<Element> (&rules)[N], const std::string& prefix) {
    for (const AttributeRule<Element>& r : rules) {
        const char* text = e.*(r.member);
        if (text && !Passes(text, r.rule)) return prefix + "invalid " + r.name + " '" + text + "'";
    }
    return "";
}

const char* Or(const char* text) { return text ? text : ""; }

constexpr const char* kPrefix = "RTZManager::ValidateRTZ: ";

// The element list of a manual or calculated schedule: the fault found, or "".
template <class List>
std::string ScheduleListFault(const List& list, const char* listName, const char* scheduleId) {
    for (int k = 0; k < list.GetScheduleElementCount(); ++k) {
        const RTZ::ScheduleElementType* e = list.GetScheduleElement(k);
        if (!e) continue;
        if (!e->waypointId)
            return Format("%s<schedule> id %s <%s> sheduleElement %d missing waypointId", kPrefix, scheduleId, listName,
                          k + 1);
        if (!IsRTZUnsignedInt(e->waypointId))
            return Format("%s<schedule> id %s <%s> sheduleElement %d invalid waypointId '%s'", kPrefix, scheduleId,
                          listName, k + 1, e->waypointId);
        std::string fault = FirstFault(
            *e, kScheduleElementRules,
            Format("%s<schedule> id %s <%s> sheduleElement id %s ", kPrefix, scheduleId, listName, e->waypointId));
        if (!fault.empty()) return fault;
    }
    return "";
}

}  // namespace

bool RTZManager::ValidateRTZ(DocumentSlot slot) {
    try {
        const RTZ::route* doc = Document(slot);
        auto fail = [&](std::string message) {
            LastError = std::move(message);
            return false;
        };
        if (!doc) return fail(std::string(kPrefix) + "No RTZ data loaded");
        if (!doc->prolog) return fail(std::string(kPrefix) + "XML declaration missing");
        if (win::FoldCase(doc->prolog).find("VERSION=\"1.0\"") == std::string::npos)
            return fail(std::string(kPrefix) + "XML declaration does not specify version=\"1.0\"");
        if (!doc->version) return fail(std::string(kPrefix) + "<route> version missing");
        const std::string version = doc->version;
        const size_t dot = version.find('.');
        if (dot == std::string::npos) return fail(Format("%s<route> unrecognized version '%s'", kPrefix, doc->version));
        if (version.substr(0, dot == 0 ? 1 : dot) != "1")
            return fail(Format("%s<route> unrecognized major version '%s'", kPrefix, doc->version));

        const RTZ::RouteInfoType* info = doc->routeInfo;
        if (!info) return fail(std::string(kPrefix) + "<routeInfo> missing");
        if (!info->routeName) return fail(std::string(kPrefix) + "<routeInfo> routeName missing");
        std::string fault = FirstFault(*info, kRouteInfoRules, std::string(kPrefix) + "<routeInfo> ");
        if (!fault.empty()) return fail(fault);

        const RTZ::WaypointsType* wps = doc->waypoints;
        if (!wps) return fail(std::string(kPrefix) + "<waypoints> missing");
        if (const RTZ::DefaultWaypointType* def = wps->defaultWaypoint) {
            if (def->radius && !IsRTZDecimalInRange(def->radius, 0, 10, true, false))
                return fail(Format("%s<defaultWaypoint> invalid radius '%s'", kPrefix, def->radius));
            if (def->leg) {
                fault = FirstFault(*def->leg, kLegRules, std::string(kPrefix) + "<defaultWaypoint> <leg> ");
                if (!fault.empty()) return fail(fault);
            }
        }
        if (wps->GetWaypointCount() < 2) return fail(std::string(kPrefix) + "<waypoints> too few <waypoint> entries");
        for (int i = 0; i < wps->GetWaypointCount(); ++i) {
            LastError.clear();
            const int n = i + 1;
            const RTZ::WaypointType* wp = wps->GetWaypoint(i);
            if (!wp) return fail(Format("%s<waypoints> error reading waypoint %d", kPrefix, n));
            if (!wp->id) return fail(Format("%s<waypoint> %d id missing", kPrefix, n));
            if (!IsRTZUnsignedInt(wp->id)) return fail(Format("%s<waypoint> %d invalid id '%s'", kPrefix, n, wp->id));
            const char* id = wp->id;
            if (wp->revision && !IsRTZUnsignedInt(wp->revision))
                return fail(Format("%s<waypoint> id %s invalid revision '%s'", kPrefix, id, wp->revision));
            if (wp->radius && !IsRTZDecimalInRange(wp->radius, 0, 10, true, false))
                return fail(Format("%s<waypoint> id %s invalid radius '%s'", kPrefix, id, wp->radius));
            const RTZ::GM_PointType* pos = wp->position;
            if (!pos) return fail(Format("%s<waypoint> id %s missing position", kPrefix, id));
            if (!pos->lat) return fail(Format("%s<waypoint> id %s position missing lat", kPrefix, id));
            if (!IsRTZDecimalInRange(pos->lat, -90, 90, true, true))
                return fail(Format("%s<waypoint> id %s invalid lat '%s'", kPrefix, id, pos->lat));
            if (!pos->lon) return fail(Format("%s<waypoint> id %s position missing lon", kPrefix, id));
            if (!IsRTZDecimalInRange(pos->lon, -180, 180, true, false))
                return fail(Format("%s<waypoint> id %s invalid lon '%s'", kPrefix, id, pos->lon));
            if (wp->leg) {
                fault = FirstFault(*wp->leg, kLegRules, Format("%s<waypoint> id %s <leg> ", kPrefix, id));
                if (!fault.empty()) return fail(fault);
            }
        }

        if (const RTZ::SchedulesType* schedules = doc->schedules) {
            for (int i = 0; i < schedules->GetScheduleCount(); ++i) {
                const int n = i + 1;
                const RTZ::ScheduleType* s = schedules->GetSchedule(i);
                if (!s) return fail(Format("%s<schedules> error reading schedule %d", kPrefix, n));
                if (!s->id) return fail(Format("%s<schedule> %d missing id", kPrefix, n));
                if (!IsRTZUnsignedInt(s->id)) return fail(Format("%s<schedule> %d invalid id '%s'", kPrefix, n, s->id));
                if (s->manual && s->manual->GetScheduleElementCount() == 0)
                    return fail(Format("%s<schedule> id %s <manual> missing sheduleElement", kPrefix, s->id));
                // A fault in an element list ends that list only; the last
                // one found stands.
                if (s->manual) {
                    fault = ScheduleListFault(*s->manual, "manual", Or(s->id));
                    if (!fault.empty()) LastError = fault;
                }
                if (s->calculated) {
                    fault = ScheduleListFault(*s->calculated, "calculated", Or(s->id));
                    if (!fault.empty()) LastError = fault;
                }
            }
        }
        return LastError.empty();
    } catch (const std::exception&) {
        LastError = std::string(kPrefix) + "Exception occurred";
        return false;
    }
}

}  // namespace rtz
