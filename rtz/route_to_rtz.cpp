// RTZManager::RTYPtoRTZ: a document built from the program's route record,
// in the form the reading side takes back: leg values on the waypoint where
// the leg ends, the route defaults in the default waypoint, notes and route
// texts in the leg texts, speeds and stays in a manual schedule, and the
// route's default speed for legs without their own in a calculated one.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "platform/win/text_fold.h"
#include "rtz/rtz_manager.h"
#include "rtz/rtz_text.h"
#include "shell/route_types.h"

namespace rtz {

namespace {

char* Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* Printf(const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return xmlbind::xmlBStrDup(text);
}

char* Hundredths(int v) { return Printf("%.2f", v * 0.01); }
char* Tenths(int v) { return Printf("%.1f", v * 0.1); }

// The route name: the number and the two name lines, or the number alone
// when the name only repeats it ("id: 17").
std::string RouteName(const shell::R_typ& route) {
    const std::string number = std::to_string(route.routeId);
    const std::string name = route.name, comment = route.comment;
    const std::string folded = win::FoldCase(name);
    if (folded.find("ID: " + number) != std::string::npos || folded.find("ID# " + number) != std::string::npos)
        return route.routeId != 0 ? number : "Unnamed route";
    std::string out;
    if (!name.empty() || !comment.empty()) out = route.routeId != 0 ? number + " " + name : name;
    if (!comment.empty()) out += " - " + comment;
    if (out.empty() && route.routeId != 0) out = number;
    return out;
}

std::string Stay(int minutes) {
    const int days = minutes / 1440, hours = (minutes - days * 1440) / 60, rest = minutes - days * 1440 - hours * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", days, hours, rest);
    return text;
}

}  // namespace

bool RTZManager::RTYPtoRTZ(const shell::R_typ* route, DocumentSlot slot) {
    if (!route) {
        LastError = "RTZManager::RTYPtoRTZ: Missing Kestra route pointer";
        return false;
    }
    if (route->count < 2) {
        LastError = "RTZManager::RTYPtoRTZ: Too few waypoints in Kestra route";
        return false;
    }
    FreeRTZ(slot);
    LastError.clear();
    RTZ::route* root = nullptr;
    const int count = std::min(route->count, kMaxRouteWaypoints);
    try {
        RTZ::RTZFactory* f = RTZ::RTZAcceptor.GetFactory();
        // A factory that yields nothing has run out of memory: every step
        // names what it could not create and the whole document goes.
        auto failed = [&](const char* what) {
            LastError = std::string("RTZManager::RTYPtoRTZ: ") + what;
            delete root;
            return false;
        };
        if (!f) return failed("Failed to create XML factory");
        root = f->New_route(nullptr);
        if (!root) return failed("Failed to create empty RTZ XML object");
        root->SetProlog(xmlbind::xmlBStrDup("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        root->SetXmlnsXsi(xmlbind::xmlBStrDup("http://www.w3.org/2001/XMLSchema-instance"));
        root->SetXmlnsXsd(xmlbind::xmlBStrDup("http://www.w3.org/2001/XMLSchema"));
        root->SetXmlns(xmlbind::xmlBStrDup("http://www.cirm.org/RTZ/1/0"));
        root->SetVersion(xmlbind::xmlBStrDup("1.0"));

        RTZ::RouteInfoType* info = f->New_RouteInfoType(nullptr);
        if (!info) return failed("could not create RTZ routeInfo");
        info->SetRouteName(xmlbind::xmlBStrDup(EncodeAttributeText(RouteName(*route)).c_str()));
        root->SetRouteInfo(info);
        xmlbind::xmlBBase::AdoptChild(root, info);

        RTZ::WaypointsType* wps = f->New_WaypointsType(nullptr);
        if (!wps) return failed("could not create waypointsType");
        root->SetWaypoints(wps);  // owned from here, so a failure frees it with the root
        if (route->defaultTurnRadius != 0 || route->defaultLane != 0 || route->defaultSpeed != 0) {
            RTZ::DefaultWaypointType* def = f->New_DefaultWaypointType(nullptr);
            if (!def) return failed("could not create defaultWaypointType");
            wps->SetDefaultWaypoint(def);
            xmlbind::xmlBBase::AdoptChild(wps, def);
            if (route->defaultTurnRadius != 0) def->SetRadius(Hundredths(route->defaultTurnRadius));
            if (route->defaultLane != 0 || route->defaultSpeed != 0) {
                RTZ::LegType* leg = f->New_LegType(nullptr);
                if (!leg) return failed("could not create legType (def.wp)");
                if (route->defaultLane != 0) {
                    leg->SetStarboardXTD(Hundredths(route->defaultLane));
                    leg->SetPortsideXTD(Hundredths(route->defaultLane));
                }
                if (route->defaultSpeed != 0) leg->SetSpeedMin(Tenths(route->defaultSpeed));
                def->SetLeg(leg);
                xmlbind::xmlBBase::AdoptChild(def, leg);
            }
        }

        // Slots whose leg mode is 2 or more are left out and get no number.
        bool manualMark = false, calculatedMark = false;
        int prev = 0, n = 1;
        for (int i = 0; i < count; ++i) {
            const shell::WP_typ& wp = route->wp[i];
            if (wp.legMode >= 2) continue;
            RTZ::WaypointType* w = f->New_WaypointType(nullptr);
            if (!w) return failed("could not create waypointType");
            w->SetId(Printf("%d", n));
            if (i > 0 && wp.turnRadius != 0) w->SetRadius(Hundredths(wp.turnRadius));
            RTZ::GM_PointType* pos = f->New_GM_PointType(nullptr);
            if (!pos) {
                delete w;
                return failed("could not create GM_PointType");
            }
            pos->SetLat(Printf("%.7f", nrm2deg(wp.lat)));
            pos->SetLon(Printf("%.7f", nrm2deg(wp.lon)));
            w->SetPosition(pos);
            xmlbind::xmlBBase::AdoptChild(w, pos);
            RTZ::LegType* leg = f->New_LegType(nullptr);
            if (!leg) {
                delete w;
                return failed("could not create legType");
            }
            if (i > 0) {
                const shell::WP_typ& from = route->wp[prev];
                if (from.lane != 0) {
                    leg->SetStarboardXTD(Hundredths(from.lane));
                    leg->SetPortsideXTD(Hundredths(from.lane));
                }
                if (from.speed != 0) {
                    leg->SetSpeedMin(Tenths(from.speed));
                    leg->SetSpeedMax(Tenths(from.speed));
                    manualMark = true;
                } else {
                    calculatedMark = true;
                }
                if (from.legMode == 1) leg->geometryType = 2;
            }
            const bool routeTexts =
                !route->from.empty() || !route->to.empty() || !route->owner.empty() || !route->tags.empty();
            if (!wp.name.empty() || routeTexts) {
                std::string text;
                if (i == 0) {
                    if (!route->from.empty()) text += "Route from: " + route->from + "\r\n";
                    if (!route->to.empty()) text += "Route to: " + route->to + "\r\n";
                    if (!route->owner.empty()) text += "Route owner: " + route->owner + "\r\n";
                    if (!route->tags.empty()) text += "Route tags: " + route->tags + "\r\n";
                }
                text += wp.name;
                if (!text.empty()) leg->SetLegInfo(xmlbind::xmlBStrDup(EncodeAttributeText(text).c_str()));
            }
            w->SetLeg(leg);
            xmlbind::xmlBBase::AdoptChild(w, leg);
            if (wp.delay > 0) manualMark = true;  // a negative stay means none
            wps->AddWaypoint(w);
            prev = i;
            ++n;
        }
        xmlbind::xmlBBase::AdoptChild(root, wps);
        if (!manualMark && !calculatedMark) {
            Target(slot) = root;
            return true;
        }

        RTZ::SchedulesType* schedules = f->New_SchedulesType(nullptr);
        if (!schedules) return failed("could not create schedulesType");
        root->SetSchedules(schedules);
        RTZ::ScheduleType* schedule = f->New_ScheduleType(nullptr);
        if (!schedule) return failed("could not create scheduleType");
        schedule->SetId(xmlbind::xmlBStrDup("1"));
        schedules->AddSchedule(schedule);
        if (manualMark) {
            RTZ::ManualType* manual = f->New_ManualType(nullptr);
            if (!manual) return failed("could not create manualType");
            schedule->SetManual(manual);
            xmlbind::xmlBBase::AdoptChild(schedule, manual);
            prev = 0;
            n = 1;
            for (int i = 0; i < count; ++i) {
                const shell::WP_typ& wp = route->wp[i];
                if (wp.legMode >= 2) continue;
                const bool speed = i != prev && route->wp[prev].speed != 0;
                if (wp.delay > 0 || speed) {
                    RTZ::ScheduleElementType* e = f->New_ScheduleElementType(nullptr);
                    if (!e) return failed("could not create scheduleElementType");
                    e->SetWaypointId(Printf("%d", n));
                    if (wp.delay > 0) e->SetStay(xmlbind::xmlBStrDup(Stay(wp.delay).c_str()));
                    if (speed) e->SetSpeed(Tenths(route->wp[prev].speed));
                    manual->AddScheduleElement(e);
                }
                prev = i;
                ++n;
            }
        }
        if (calculatedMark) {
            RTZ::CalculatedType* calculated = f->New_CalculatedType(nullptr);
            if (!calculated) return failed("could not create calculatedType");
            schedule->SetCalculated(calculated);
            xmlbind::xmlBBase::AdoptChild(schedule, calculated);
            prev = 0;
            n = 1;
            for (int i = 0; i < count; ++i) {
                const shell::WP_typ& wp = route->wp[i];
                if (wp.legMode >= 2) continue;
                if (i > 0 && route->wp[prev].speed == 0) {
                    RTZ::ScheduleElementType* e = f->New_ScheduleElementType(nullptr);
                    if (!e) return failed("could not create scheduleElementType");
                    e->SetWaypointId(Printf("%d", n));
                    e->SetSpeed(Tenths(route->defaultSpeed));
                    calculated->AddScheduleElement(e);
                }
                prev = i;
                ++n;
            }
        }
        xmlbind::xmlBBase::AdoptChild(root, schedules);
        Target(slot) = root;
        return true;
    } catch (const std::exception&) {
        LastError = "RTZManager::RTYPtoRTZ: Exception occurred";
        delete root;
        return false;
    }
}

}  // namespace rtz
