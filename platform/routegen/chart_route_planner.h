#pragma once

// The route generator's engine: a route between two positions through the
// charted water of one chart database that is deep enough for the draught,
// clear of land, shallow and unsurveyed areas and of dangers whose depth is
// unknown or too little, and crossing none of the mariner's restriction
// lines. The water is a grid over the two positions; a cell is navigable
// only inside a depth area (or dredged area) of enough depth and keeps the
// clearance from everything else. The grid path is then straightened
// wherever a straight leg stays in navigable cells.
//
// Threads: the owner's thread only (Plan queries the bound database).

#include <string>
#include <utility>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/geodesy/geodesy.h"

namespace routegen {

struct ChartRouteRequest {
    GeoPoint from;
    GeoPoint to;
    double draughtM = 0;        // the ship's draught
    double underKeelM = 1.0;    // kept under the keel on top of the draught
    double safetyDepthM = 0;    // the mariner's safety contour: shallower water is kept clear of too
    bool ignoreDraught = false;  // only land, drying areas and restrictions count
    double clearanceNm = 0.15;  // kept from anything the route must not meet
    std::vector<std::pair<GeoPoint, GeoPoint>> restrictions;  // lines the route must not cross
};

struct ChartRoutePlan {
    bool ok = false;
    std::string error;              // the mariner's text when not ok
    std::vector<GeoPoint> points;   // from the start to the destination
    double distanceNm = 0;
};

class ChartRoutePlanner {
public:
    // Binds the database the routes are planned on; false for none.
    bool Bind(chartkernel::IGeoDatabase* database, const std::string& name);
    void Release();
    bool Bound() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }

    ChartRoutePlan Plan(const ChartRouteRequest& request) const;

    // The minimum depth a route keeps for a request (metres).
    static double MinimumDepth(const ChartRouteRequest& request);

private:
    struct Area {
        std::vector<GeoPoint> points;
        std::vector<uint32_t> sizes;
        GeoRect bounds;
        double depth = 0;  // shallowest depth of the area (DRVAL1); negative: drying or land
        bool water = false;
    };
    struct Danger {
        GeoPoint at;
        double depth = -1;  // VALSOU; -1 unknown
    };
    struct Chart {
        std::vector<Area> areas;
        std::vector<Danger> dangers;
    };
    Chart Load(const GeoRect& rect, double minDepth, bool ignoreDraught) const;

    std::string name_;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database_;
};

}  // namespace routegen
