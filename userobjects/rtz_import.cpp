// A route stored whole, and a route read from an RTZ file stored so.

#include "userobjects/info_text.h"
#include "userobjects/object_store.h"
#include "userobjects/rtz_hand_off.h"
#include "userobjects/store_geo.h"
#include "userobjects/waypoint_record.h"

namespace userobjects {

bool TDbObj::ImportRtzFile(const std::string& file, shell::R_typ* route) {
    if (!rtz) {
        Message(BoxKind::kError, "Import failed", "File load failed\nReason:RTZ route files are not available");
        return false;
    }
    std::string reason;
    rtz->Free();
    if (!rtz->Load(file, &reason)) {
        Message(BoxKind::kError, "Import failed", "File load failed\nReason:" + reason);
        rtz->Free();
        return false;
    }
    shell::R_typ& r = *route;
    r = shell::R_typ{};
    if (!rtz->ToRoute(&r, &reason)) {
        Message(BoxKind::kError, "Import failed", "Route file import failed\nReason:" + reason);
        rtz->Free();
        return false;
    }
    if (r.count < 2) {
        Message(BoxKind::kError, "Import failed", "No route data was loaded, for unknown reason");
        rtz->Free();
        return false;
    }
    int32_t id = r.routeId;
    ObjectRecord existing;
    bool replace = false;
    if (id > 0 && id != 65535 && ReadObject(kRoute, id, &existing) == isam::kOk) {
        replace = AskYesNo("RTZ Import", "Replace existing route with the same id number?");
        if (!replace) id = 0;
    }
    if (!replace && (id <= 0 || id == 65535 || ReadObjectById(id, &existing) == isam::kOk)) id = NewObjectId(kRoute);
    if (const int rc = StoreRoute(r, id, replace); rc != isam::kOk) {
        if (rc != isam::kDiskFull) Message(BoxKind::kError, "Import failed", "The route could not be stored");
        rtz->Free();
        return false;
    }
    r.routeId = id;
    r.loadPending = 1;
    r.count = 0;
    r.wp[0].forward = 1;
    rtz->Free();
    return true;
}

int TDbObj::StoreRoute(const shell::R_typ& r, int32_t id, bool replace) {
    if (r.count < 1) return isam::kKeyNotFound;  // nothing to store
    // The replaced route stays whole until the new one is stored whole.
    ObjectSave save(*this, id);
    if (replace) DeleteObject(kRoute, id);
    ObjectRecord rec;
    rec.type = kRoute;
    rec.id = id;
    rec.lat1 = ToStoreUnitsRounded(r.wp[0].lat);
    rec.lon1 = ToStoreUnitsRounded(r.wp[0].lon);
    rec.time = static_cast<int32_t>(Now());
    rec.SetName(std::string(r.name, strnlen(r.name, sizeof r.name)));
    rec.style = 2;
    if (routeSync) {
        rec.style = 27;
        if (armSyncCountdown) armSyncCountdown(30);
    }
    if (const int rc = AddObject(&rec); rc != isam::kOk) {
        save.Undo();
        if (rc == isam::kDiskFull) WriteFailed("Import failed", rc);
        return rc;
    }
    {
        isam::Batch batch(engine(), kPointFile);
        int number = 0;
        for (int i = 0; i < r.count && i < shell::kRouteMaxWaypoints; ++i) {
            const shell::WP_typ& wp = r.wp[i];
            if (wp.legMode == 2) continue;  // interpolation points are made again when loaded
            const PointRecord p = WaypointPointRecord(r, wp, id, ++number, rec.time);
            SavePoint(p);
            std::string text;
            if (number == 1) {
                RouteInfoTags tags;
                tags.from = r.from;
                tags.to = r.to;
                tags.owner = r.owner;
                tags.tags = r.tags;
                text = RouteTagLines(tags);
            }
            text += wp.name;
            if (!text.empty()) WriteInfo(id, number, text.substr(0, kInfoTextMax));
        }
    }
    const int rc = save.Commit();
    if (rc == isam::kDiskFull) WriteFailed("Import failed", rc);
    return rc;
}

}  // namespace userobjects
