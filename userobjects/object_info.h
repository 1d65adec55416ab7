#pragma once

// The information of a picked object: its caption and summary, the name,
// free text, route header texts, picture link, fill, position-line time
// and waypoint warning that the mariner may edit, and the writing of the
// changes back to the store.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/route_types.h"
#include "userobjects/records.h"

namespace userobjects {

class TDbObj;

// What the pick on the chart left for the dialog.
struct PickedItem {
    ObjectRecord object;     // the picked object's record
    int waypointIndex = 0;   // 0-based in the active route; 500 and up a critical point
    int waypointNumber = 1;  // 1-based; 1 also stands for the route itself
    bool isWaypoint = true;  // false: a leg was picked
    // Where the chart was clicked (chart units); none: the object's own
    // reference position stands for it.
    std::optional<shell::ChartPoint> at;
};

class ObjectInfoModel {
public:
    explicit ObjectInfoModel(TDbObj& store) : store_(store) {}

    // Fills every field from the store. route: the active route (the picked
    // route is the active one when the dialog opens).
    void Activate(const PickedItem& item, shell::R_typ* route);
    // Writes what changed; true when anything was written.
    bool SaveChanges();

    // Shown.
    std::string caption, summary;
    bool isRoute = false, routeInfoShown = false;
    bool warningVisible = false, fillVisible = false, timeVisible = false;
    // Edited.
    std::string name, freeText, from, to, owner, tag, picture;
    bool warningOn = false, warningInNm = false;
    int warningValue = 1;
    bool fillOn = false;
    int timeHour = 0, timeMinute = 0;
    // Set by the window as the mariner edits.
    bool nameChanged = false, textChanged = false, fieldsChanged = false;

    // The route must be read again from the store.
    std::function<void()> reloadRoute;

    TDbObj& store() { return store_; }
    // The route the item shown belongs to; null for no route.
    shell::R_typ* Route() const { return route_; }

private:
    void SummaryOfRoute(const shell::R_typ& route);
    TDbObj& store_;
    PickedItem item_;
    shell::R_typ* route_ = nullptr;
    std::string weatherRouting_;
    int64_t dayBase_ = 0;
};

// "(id: 12)" style captions by type: "PAST TRACK", "ROUTE", "Mariner object: LINE", ...
std::string ObjectTypeCaption(int type);

}  // namespace userobjects
