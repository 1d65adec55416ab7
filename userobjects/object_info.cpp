#include "userobjects/object_info.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/geometry/route_geometry.h"
#include "shell/text/text_formats.h"
#include "userobjects/info_text.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/text_forms.h"

namespace userobjects {

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string Positions(int32_t lat, int32_t lon) { return shell::text::FormatLatLon(lat, false) + "  " + shell::text::FormatLatLon(lon, true); }

}  // namespace

std::string ObjectTypeCaption(int type) {
    switch (type) {
        case kTrack: return "PAST TRACK";
        case kRoute: return "ROUTE";
        case kLine: return "Mariner object: LINE";
        case kSymbol: return "Mariner object: SYMBOL";
        case kZone: return "Mariner object: ZONE";
        case kField: return "Mariner object: FIELD";
        case kPositionLine: return "Mariner object: POSITION LINE";
        default: return "Mariner object: ";
    }
}

void ObjectInfoModel::Activate(const PickedItem& item, shell::R_typ* route) {
    item_ = item;
    route_ = route;
    const ObjectRecord& o = item.object;
    isRoute = o.type == kRoute;
    routeInfoShown = isRoute && item.waypointNumber < 2;
    name = o.Name();
    timeVisible = o.type == kPositionLine;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    LocalParts(o.time, &y, &mo, &d, &h, &mi);
    dayBase_ = o.time - h * 3600 - mi * 60;
    timeHour = h;
    timeMinute = mi;

    caption = ObjectTypeCaption(o.type);
    const bool critical = item.waypointIndex >= 500;
    if (isRoute) {
        caption += critical ? " Critical Point" : (item.isWaypoint ? " WP" : " LEG");
        if (!critical && route && route->count > 0 && item.waypointIndex >= 0 && item.waypointIndex < route->count &&
            shell::geometry::RouteWaypointFieldTest(route->routeId, route))
            caption += " (retour)";
    }
    caption += Printf("  (id: %d)  %02d / %02d - %d  %02d:%02d", o.id, d, mo, y, h, mi);

    // Waypoint warning.
    warningVisible = isRoute;
    warningOn = false;
    if (isRoute && route) {
        const int slot = critical ? item.waypointIndex + 1 : item.waypointIndex;
        if (slot >= 0 && slot < shell::kRouteSlots) {
            const shell::WP_typ& wp = route->wp[slot];
            warningOn = item.isWaypoint && wp.warnMode > 0;
            warningInNm = wp.warnMode == 2;
            warningValue = wp.warnValue;
        }
    }
    fillVisible = (o.type == kLine && o.style > 10) || o.type == kZone || o.type == kField;
    fillOn = o.style < 20;

    summary.clear();
    if (o.type < 4 && !critical) {
        if (o.type == kTrack && o.id == store_.CurrentTrackId) {
            summary += Printf(" Length: %.1f NM  %d points\r\n", store_.currentTrackLength, store_.currentPointCount);
        } else if (isRoute && o.style == 30) {
            summary += Printf(" Length: %d NM  %d points\r\n", o.valueA, o.valueB);
        } else {
            summary += Printf(" Length: %.1f NM  %d points\r\n", o.valueA * 0.1, o.valueB);
        }
    }
    if (o.type == kTrack) {
        const int k = item.waypointIndex + 1;
        PointRecord p;
        summary += Printf(" Point: %d", k);
        if (store_.ReadPoint(o.id, k, &p) == isam::kOk) {
            int py = 0, pmo = 0, pd = 0, ph = 0, pmi = 0;
            LocalParts(p.time, &py, &pmo, &pd, &ph, &pmi);
            summary += Printf("        Date: %02d/%02d-%4d    Time: %02d:%02d\r\n", pd, pmo, py, ph, pmi);
            summary += Positions(p.lat, p.lon) + "\r\n";
            summary += Printf(" Course:  %05.1f \xB0   Speed:  %.1f kn\r\n", p.course * 0.1, p.speed * 0.1);
            if (p.depth) summary += Printf(" Depth:  %.1f m  ", p.depth * (p.depthScale ? 0.1 : 0.01));
            if (p.waterTemp)
                summary += Printf(
                    " Temp:  %.1f \xB0"
                    "C ",
                    p.waterTemp * 0.01);
            if (p.windSpeed || p.windDir)
                summary += Printf("\r\n Wind:  %.1f m/s   %03.0f \xB0 ", p.windSpeed * 0.01, p.windDir * 0.1);
        }
    } else if (isRoute && route) {
        SummaryOfRoute(*route);
    } else if (o.type == kSymbol) {
        if (o.valueB == 50 || o.valueB == 54 || o.valueB == 55 || (o.valueB == 51 && o.style != 6 && o.style != 7))
            summary += Printf(" Date: %02d/%02d-%4d    Time: %02d:%02d\r\n", d, mo, y, h, mi);
        summary += Positions(o.lat1, o.lon1) + "\r\n";
        if (o.valueA)
            summary += Printf(" Depth: %.1f m\r\n", o.valueA * ((o.lat1 == o.lat2 && o.lon1 == o.lon2) ? 0.01 : 0.1));
    } else if (o.type == kZone || o.type == kField || o.type == kPositionLine) {
        double distance = 0, bearing = 0;
        shell::geometry::RhumbDistBearing(&distance, &bearing, StoreToChart(o.lat2, o.lon2), StoreToChart(o.lat1, o.lon1));
        if (o.type == kZone) {
            summary += Printf(" Rad.: %.2f Nm (%.2f km.)\r\n", distance, distance * 1.852);
            summary += Printf(" Area: %.2f Nm (%.2f km.)", 3.1416 * distance * distance,
                              3.1416 * distance * distance * 1.852 * 1.852);
        } else if (o.type == kField) {
            const double w = std::fabs(std::sin(bearing * M_PI / 180) * distance);
            const double n = std::fabs(std::cos(bearing * M_PI / 180) * distance);
            summary += Printf(" W-E: %.2f Nm (%.2f km.)\r\n", w, w * 1.852);
            summary += Printf(" N-S:  %.2f Nm (%.2f km.)\r\n", n, n * 1.852);
            summary += Printf(" Area: %.2f Nm (%.2f km.)\r\n", w * n, w * n * 1.852 * 1.852);
        } else {
            const double b = o.valueA * 0.1;
            summary += Printf(" Bearing: %05.1f \xB0  (%05.1f \xB0)\r\n Time:", b, std::fmod(b + 180.0, 360.0));
        }
    }

    // The free text and, for the route itself, its header texts.
    const int sequence = isRoute ? (item.waypointIndex < 501 ? item.waypointNumber : item.waypointIndex) : 0;
    const std::string text = store_.ReadInfo(o.id, sequence);
    const bool header = isRoute && item.waypointNumber == 1;
    const RouteInfoTags tags = ReadRouteTags(text);
    if (header) {
        from = tags.from;
        to = tags.to;
        owner = tags.owner;
        tag = tags.tags;
        weatherRouting_ = tags.weatherRouting;
    }
    picture = tags.image;
    freeText = FreeText(text, header);
    nameChanged = textChanged = fieldsChanged = false;
}

void ObjectInfoModel::SummaryOfRoute(const shell::R_typ& route) {
    const int index = item_.waypointIndex;
    const bool critical = index >= 500;
    const int slot = critical ? index + 1 : index;
    if (slot < 0 || slot >= shell::kRouteSlots) return;
    const shell::WP_typ& wp = route.wp[slot];
    summary += critical ? Printf(" Cp %d: ", slot - 500) : Printf(" Wp %d: ", index + 1);
    summary += shell::text::FormatLatLon(ToStoreUnits(wp.lat), false) + "  " + shell::text::FormatLatLon(ToStoreUnits(wp.lon), true);
    if (wp.legDistance > 0) {
        double back = wp.legCourse + 180.0;
        if (back >= 360.0) back -= 360.0;
        summary += Printf("\r\n Course: %05.1f \xB0  (%05.1f \xB0)", wp.legCourse, back);
        summary += Printf("   Dist.: %.1f Nm.\r\n", wp.legDistance);
        if (wp.lane) {
            summary += Printf(" Lane: %.2f Nm.", wp.lane * 0.01);
        } else {
            summary += Printf(" Lane: %.2f Nm. (std)", route.defaultLane * 0.01);
        }
    }
}

bool ObjectInfoModel::SaveChanges() {
    TDbObj& s = store_;
    const ObjectRecord& o = item_.object;
    bool changedRoute = false;
    bool wrote = false;
    if (fieldsChanged) {
        const bool critical = item_.waypointIndex >= 500;
        if (isRoute && item_.isWaypoint && route_) {
            const int number = critical ? item_.waypointIndex + 1 : item_.waypointNumber;
            PointRecord p;
            if (s.ReadPoint(o.id, number, &p) == isam::kOk) {
                const int mode = warningOn ? (warningInNm ? 2 : 1) : 0;
                if (!critical || mode != 0) {
                    p.marker = static_cast<uint16_t>(mode);
                    p.extra = static_cast<uint16_t>(std::max(warningValue, 0));
                    s.SavePoint(p);
                } else {
                    // A critical point without a warning goes.
                    s.DeleteInfo(o.id, number);
                    s.DeletePoint(o.id, number);
                    if (reloadRoute) reloadRoute();
                }
                changedRoute = true;
            }
        } else if (isRoute && !item_.isWaypoint && route_) {
            const int n = s.NextCriticalPointNumber(o.id);
            const int w = item_.waypointIndex;
            if (n >= 501 && w >= 0 && w < route_->count) {
                PointRecord p;
                p.objectId = o.id;
                p.number = static_cast<int16_t>(n);
                p.lat = o.lat1;
                p.lon = o.lon1;
                p.course = static_cast<uint16_t>(item_.waypointNumber);
                double distance = 0;
                shell::geometry::RhumbDistBearing(&distance, nullptr, StoreToChart(o.lat1, o.lon1),
                                 shell::ChartPoint{route_->wp[w].lon, route_->wp[w].lat});
                p.speed = static_cast<uint16_t>(std::lround(distance * 100));
                p.marker = static_cast<uint16_t>(warningOn ? (warningInNm ? 2 : 1) : 0);
                p.extra = static_cast<uint16_t>(std::max(warningValue, 0));
                s.SavePoint(p);
                item_.waypointNumber = n;
                changedRoute = true;
                if (reloadRoute) reloadRoute();
            }
        } else {
            ObjectRecord rec;
            if (s.ReadObject(o.type, o.id, &rec) == isam::kOk) {
                if (rec.type != kTrack) rec.time = static_cast<int32_t>(s.Now());
                if (rec.type == kLine) {
                    if (fillOn && rec.style > 20) rec.style = static_cast<int16_t>(rec.style - 10);
                    if (!fillOn && rec.style < 20) rec.style = static_cast<int16_t>(rec.style + 10);
                } else if (rec.type == kZone || rec.type == kField) {
                    if (fillOn && rec.style >= 20) rec.style = static_cast<int16_t>(rec.style - 20);
                    if (!fillOn && rec.style < 20) rec.style = static_cast<int16_t>(rec.style + 20);
                } else if (rec.type == kPositionLine) {
                    rec.time = static_cast<int32_t>(dayBase_ + timeHour * 3600 + timeMinute * 60);
                }
                s.RewriteObject(rec);
                item_.object = rec;
                wrote = true;
            }
        }
        fieldsChanged = false;
    }
    if (textChanged) {
        const bool header = isRoute && item_.waypointNumber == 1;
        std::string text;
        if (header) {
            RouteInfoTags tags{from, to, owner, tag, weatherRouting_, picture};
            text = RouteTagLines(tags);
            if (route_) {
                route_->from = from;
                route_->to = to;
                route_->owner = owner;
                route_->tags = tag;
            }
        } else if (!picture.empty()) {
            text = std::string(kTagImage) + picture + "\r\n";
        }
        text += freeText.substr(0, kInfoTextMax);
        const int sequence = isRoute ? (item_.waypointIndex < 501 ? item_.waypointNumber : item_.waypointIndex) : 0;
        s.WriteInfo(o.id, sequence, text.substr(0, kInfoTextMax));
        if (isRoute && route_ && item_.waypointIndex >= 0 && item_.waypointIndex < route_->count)
            route_->wp[item_.waypointIndex].name = freeText;
        if (isRoute) changedRoute = true;
        textChanged = false;
        wrote = true;
    }
    if (nameChanged || (isRoute && changedRoute)) {
        ObjectRecord rec;
        if (s.ReadObject(o.type, o.id, &rec) == isam::kOk) {
            const std::string before = rec.Name();
            rec.SetName(name.substr(0, 29));
            if (!name.empty() && name[0] == '@') {
                // A depth label: the whole number after the sign, times 10.
                rec.valueA = static_cast<uint16_t>(std::max(0, std::atoi(name.c_str() + 1)) * 10);
                rec.style = 6;
                rec.valueB = 0;
            } else if (rec.type < 5) {
                rec.valueA = 0;
                rec.valueB = 0;
            }
            if (rec.type != kTrack) rec.time = static_cast<int32_t>(s.Now());
            if (rec.type == kRoute && s.routeSync && (rec.style == 28 || changedRoute)) {
                rec.style = 27;
                if (s.armSyncCountdown) s.armSyncCountdown(6);
            }
            if (isRoute && route_) std::snprintf(route_->name, sizeof route_->name, "%s", name.c_str());
            s.RewriteObject(rec);
            item_.object = rec;
            wrote = true;
        }
        nameChanged = false;
    }
    return wrote || changedRoute;
}

}  // namespace userobjects
