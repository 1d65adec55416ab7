#include "interaction/object_editor.h"

#include <algorithm>
#include <vector>

#include "shell/geometry/route_geometry.h"
#include "userobjects/info_text.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace interaction {

using userobjects::ObjectRecord;
using userobjects::PointRecord;
using userobjects::ToStoreUnits;

void RecomputeLegs(shell::R_typ& r) {
    const int n = std::min(r.count, shell::kRouteMaxWaypoints);
    for (int i = 0; i + 1 < n; ++i) {
        double d = 0, c = 0;
        shell::geometry::RhumbDistBearing(&d, &c, shell::ChartPoint{r.wp[i + 1].lon, r.wp[i + 1].lat},
                                          shell::ChartPoint{r.wp[i].lon, r.wp[i].lat});
        r.wp[i].legDistance = static_cast<float>(d);
        r.wp[i].legCourse = static_cast<float>(c);
    }
}

int64_t ObjectEditor::Now() const {
    const int64_t now = host_.Now();
    return now != 0 ? now : store_.Now();
}

void ObjectEditor::ReportStoreError(const std::string& what, int code) {
    host_.Message("User objects", what + " (store error " + std::to_string(code) + ").");
}

bool ObjectEditor::CreateUserObjectAt(const GeoPoint& position, int kind, bool addOnce) {
    std::string name;
    bool quiet = false;  // a route named after the edited route opens no query dialog
    if (kind > kSarOffset) {
        kind -= kSarOffset;
        name = "S.A.R.";
    }
    if (kind == kCreateNamedRoute) {
        kind = kCreateRoute;
        quiet = true;
        if (s_.editedRoute)
            name.assign(s_.editedRoute->name, strnlen(s_.editedRoute->name, sizeof s_.editedRoute->name));
    }
    const bool isRoute = kind == kCreateRoute;
    if (isRoute && !s_.editedRoute) return false;
    if (s_.pointCount < 1 || s_.pointCount > kMaxDrawingPoints) return false;
    s_.anchorGeo = position;
    s_.anchorScreen = s_.cursorPoint;

    const int32_t lat = ToStoreUnits(position.lat), lon = ToStoreUnits(position.lon);
    int16_t defaults[3] = {0, 0, 0};
    const bool trackDefaults = isRoute && host_.TrackControlEnabled();
    if (trackDefaults) host_.TrackControlDefaults(&defaults[0], &defaults[1], &defaults[2]);

    if (s_.pointCount == 1) {
        ObjectRecord rec;
        rec.type = static_cast<int16_t>(kind);
        rec.id = store_.NewObjectId(kind);
        rec.lat1 = rec.lat2 = lat;
        rec.lon1 = rec.lon2 = lon;
        rec.time = static_cast<int32_t>(Now());
        // A new route is marked to be sent while routes are synchronised with the second station.
        const bool sync = isRoute && store_.routeSync;
        rec.style = static_cast<int16_t>(isRoute ? (sync ? 27 : 2) : s_.lineColour + (s_.lineType == 1 ? 10 : 0));
        rec.SetName(name);
        const int rc = addOnce ? store_.AddObjectOnce(rec) : store_.AddObject(&rec);
        if (rc != 0) {
            // A duplicate key is moved on by the store; anything else ends here.
            if (!addOnce) ReportStoreError("The new object could not be stored", rc);
            return false;
        }
        if (sync && store_.armSyncCountdown) store_.armSyncCountdown(30);
        if (isRoute) {
            s_.editedRoute->routeId = rec.id;
        } else {
            s_.editedObjectId = rec.id;
        }
        if (!isRoute && rec.style % 10 >= 1 && rec.style % 10 <= 6) host_.ShowColour(s_.lineColour, false);
        if (!isRoute) {
            host_.ShowObjectQuery(rec);
        } else if (!quiet && rec.id != shell::geometry::kExternalRouteId && !waypointEditorShown) {
            host_.ShowObjectQuery(rec);
        }
    } else {
        host_.HideObjectQuery();
    }

    PointRecord p;
    p.objectId = isRoute ? s_.editedRoute->routeId : s_.editedObjectId;
    p.number = static_cast<int16_t>(s_.pointCount);
    p.lat = lat;
    p.lon = lon;
    p.time = static_cast<int32_t>(Now());
    if (!isRoute) {
        p.extra = s_.lineType == 1 ? 9999 : 0;
    } else if (s_.pointCount == 1) {
        p.course = static_cast<uint16_t>(routeCheckStamp);
        if (trackDefaults) {
            p.depth = static_cast<uint16_t>(defaults[0]);
            p.marker = static_cast<uint16_t>(defaults[1]);
            p.extra = static_cast<uint16_t>(defaults[2]);
        }
    }
    if (quiet && s_.toWaypoint >= 0) p.speed = static_cast<uint16_t>(s_.toWaypoint);
    store_.SavePoint(p);
    PointRecord check;
    if (store_.ReadPoint(p.objectId, p.number, &check) != 0) {
        ReportStoreError("Point " + std::to_string(p.number) + " could not be stored", -1);
        return false;
    }

    if (isRoute) {
        shell::R_typ& r = *s_.editedRoute;
        shell::WP_typ& wp = r.wp[s_.pointCount - 1];
        wp.lon = position.lon;
        wp.lat = position.lat;
        wp.screenX = s_.cursorPoint.x;
        wp.screenY = s_.cursorPoint.y;
        if (s_.pointCount == 1 && trackDefaults) {
            r.defaultTurnRadius = defaults[0];
            r.defaultLane = defaults[1];
            r.defaultSpeed = defaults[2];
        }
        r.count = s_.pointCount;
        RecomputeLegs(r);
    } else {
        s_.linePoints.resize(static_cast<std::size_t>(s_.pointCount));
        s_.linePoints[static_cast<std::size_t>(s_.pointCount - 1)] = s_.cursorPoint;
    }
    return true;
}

bool ObjectEditor::SaveMarkObject(const GeoPoint& position, int symbolCode, int64_t time, int colourCode,
                                  int32_t* storedId) {
    ObjectRecord rec;
    rec.type = userobjects::kSymbol;
    rec.id = store_.NewObjectId(userobjects::kSymbol);
    rec.lat1 = rec.lat2 = ToStoreUnits(position.lat);
    rec.lon1 = rec.lon2 = ToStoreUnits(position.lon);
    rec.time = static_cast<int32_t>(time != 0 ? time : Now());
    rec.style = static_cast<int16_t>(colourCode);
    rec.valueB = static_cast<uint16_t>(symbolCode);
    if (symbolCode == 50 && colourCode == 1) rec.SetName("MOB");
    const int rc = store_.AddObject(&rec);
    if (rc != 0) {
        ReportStoreError("The mark could not be stored", rc);
        return false;
    }
    if (storedId) *storedId = rec.id;
    if (colourCode >= 1 && colourCode <= 6) host_.ShowColour(colourCode, true);
    // An estimated position of the automatic two-line fix is not named.
    if (symbolCode == 54 && colourCode == 4 && (host_.IsDown("btnAutoLop") || host_.IsDown("btnAutoLop2")) &&
        host_.IsDown("ckAutoDr"))
        return true;
    if (rec.Name().empty() && !s_.redrawRequested) host_.ShowObjectQuery(rec);
    return true;
}

void ObjectEditor::MoveWaypointInfo(int32_t id, int oldNumber, int newNumber) {
    bool found = false;
    const std::string text = store_.ReadInfo(id, oldNumber, &found);
    if (!found) return;
    if (newNumber >= 0) store_.WriteInfo(id, newNumber, text);
    store_.DeleteInfo(id, oldNumber);
}

void ObjectEditor::ShiftExtraPointNumbers(int32_t id, int n, bool insert) {
    const int count = s_.editedRoute ? s_.editedRoute->criticalPointCount : 0;
    for (int k = userobjects::kFirstCriticalPoint; k < userobjects::kFirstCriticalPoint + count; ++k) {
        PointRecord p;
        if (store_.ReadPoint(id, k, &p) != 0) continue;
        if (insert) {
            if (p.course >= n) {
                ++p.course;
                store_.SavePoint(p);
            }
        } else if (p.course == n) {
            store_.DeletePoint(id, k);
        } else if (p.course > n) {
            --p.course;
            store_.SavePoint(p);
        }
    }
    if (!insert && s_.editedRoute) {
        for (int k = shell::kFirstCriticalPointSlot; k < shell::kRouteSlots; ++k)
            if (s_.editedRoute->wp[k].criticalPoint && s_.editedRoute->wp[k].index == n)
                s_.editedRoute->wp[k].index = 0;
    }
}

void ObjectEditor::RenumberIndexLines(int32_t routeId, int n, bool insert) {
    std::vector<ObjectRecord> mine;
    store_.ForEachObject(userobjects::kRouteLinked, [&](const ObjectRecord& r) {
        if (r.time == routeId) mine.push_back(r);
        return true;
    });
    for (ObjectRecord r : mine) {
        const int w = r.style;
        bool drop = false, shift = false;
        if (insert) {
            drop = w + 1 == n;
            shift = w >= n;
        } else {
            drop = w + 1 == n || w + 2 == n;
            shift = w >= n;
        }
        if (!drop && !shift) continue;
        ObjectRecord current;
        if (store_.ReadObject(userobjects::kRouteLinked, r.id, &current) != 0) continue;
        if (drop) {
            store_.DeleteCurrentObject();
        } else {
            current.style = static_cast<int16_t>(insert ? w + 1 : w - 1);
            store_.RewriteObject(current);
        }
    }
}

bool ObjectEditor::ShiftStoredPoints(int32_t id, int n, bool insert, int* failedAt) {
    std::vector<PointRecord> behind;
    store_.ForEachPoint(
        id,
        [&](const PointRecord& p) {
            if (p.number >= userobjects::kFirstCriticalPoint) return false;
            behind.push_back(p);
            return true;
        },
        n + 1);
    if (insert) std::reverse(behind.begin(), behind.end());
    for (PointRecord p : behind) {
        const int old = p.number;
        p.number = static_cast<int16_t>(insert ? old + 1 : old - 1);
        store_.SavePoint(p);
        PointRecord check;
        if (store_.ReadPoint(id, p.number, &check) != 0) {
            *failedAt = old;
            return false;
        }
        store_.DeletePoint(id, old);
        MoveWaypointInfo(id, old, p.number);
    }
    return true;
}

void ObjectEditor::ShiftMemory(int n, bool insert) {
    if (s_.lineEditMode == 3) {
        auto& pts = s_.linePoints;
        if (insert) {
            const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(n), pts.size());
            pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at), s_.cursorPoint);
        } else if (n >= 1 && static_cast<std::size_t>(n) <= pts.size()) {
            pts.erase(pts.begin() + (n - 1));
        }
        return;
    }
    shell::R_typ* r = s_.editedRoute;
    if (!r || r->mode != kRouteEditing) return;
    const int count = std::min(r->count, shell::kRouteMaxWaypoints);
    if (insert) {
        if (count >= shell::kRouteMaxWaypoints) return;
        const int m = s_.routeForward ? n : count - n;
        if (m < 0 || m > count) return;
        for (int i = count; i > m; --i) r->wp[i] = r->wp[i - 1];
        shell::WP_typ fresh;
        const shell::WP_typ& before = r->wp[m > 0 ? m - 1 : 0];
        fresh.screenX = before.screenX;
        fresh.screenY = before.screenY;
        fresh.speed = before.speed;
        fresh.lane = before.lane;
        fresh.lon = s_.cursorGeo.lon;
        fresh.lat = s_.cursorGeo.lat;
        fresh.dbId = r->routeId;
        r->wp[m] = fresh;
        r->count = count + 1;
    } else {
        const int m = s_.routeForward ? n - 1 : count - n;
        if (m < 0 || m >= count) return;
        for (int i = m; i + 1 < count; ++i) r->wp[i] = r->wp[i + 1];
        r->wp[count - 1] = shell::WP_typ{};
        r->count = count - 1;
    }
    RecomputeLegs(*r);
}

bool ObjectEditor::RenumberRouteWpsInDb(int n, bool insert) {
    const bool line = s_.lineEditMode == 3;
    shell::R_typ* r = s_.editedRoute;
    const int32_t id = line ? s_.editedObjectId : (r ? r->routeId : 0);
    if (id == 0 || n < 1) return false;
    if (!line && !insert && !s_.routeForward && r) n = r->count - n + 1;
    if (n < 1) return false;

    // A route's first info text carries the route's own tags; they stay
    // with point 1 whatever happens to the waypoint.
    std::string routeTags;
    if (!line) routeTags = userobjects::RouteTagLines(userobjects::ReadRouteTags(store_.ReadInfo(id, 1)));

    if (!line) RenumberIndexLines(id, n, insert);
    int failedAt = 0;
    bool ok = true;
    if (insert) {
        ok = ShiftStoredPoints(id, n, true, &failedAt);
        if (ok) {
            PointRecord p;
            p.objectId = id;
            p.number = static_cast<int16_t>(n + 1);
            p.lat = ToStoreUnits(s_.cursorGeo.lat);
            p.lon = ToStoreUnits(s_.cursorGeo.lon);
            p.time = static_cast<int32_t>(Now());
            if (r && !line && n >= 1 && n <= r->count) {
                const int prev = s_.routeForward ? n - 1 : r->count - n;
                if (prev >= 0 && prev < r->count) p.speed = r->wp[prev].lane;
            }
            store_.SavePoint(p);
            PointRecord check;
            if (store_.ReadPoint(id, n + 1, &check) != 0) {
                ok = false;
                failedAt = n + 1;
            }
        }
    } else {
        PointRecord p;
        if (store_.ReadPoint(id, n, &p) == 0) {
            store_.DeletePoint(id, n);
            MoveWaypointInfo(id, n, -1);
        }
        ok = ShiftStoredPoints(id, n, false, &failedAt);
    }
    if (!line && r && r->mode == kRouteEditing && r->criticalPointCount > 0) ShiftExtraPointNumbers(id, n, insert);
    if (!line && !routeTags.empty()) {
        const std::string first = store_.ReadInfo(id, 1);
        store_.WriteInfo(id, 1, routeTags + userobjects::FreeText(first, true));
    }
    if (ok) {
        ShiftMemory(n, insert);
    } else {
        host_.Message("User objects", "The points could not all be renumbered; stored point " +
                                          std::to_string(failedAt) +
                                          " and those behind it keep their numbers. "
                                          "Check the object from there on.");
    }
    return ok;
}

}  // namespace interaction
