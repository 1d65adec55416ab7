#pragma once

// Route generation: the program's one route generator, bound to a chart
// database (the one [Config] use_database of CRoutes.ini names, or a chart
// product base when none is named), generating a safe route from the own
// ship to a position the mariner specifies on the chart, keeping clear of
// the restriction lines the mariner draws. What the chart shows of it: the
// area polygon, the preview legs of the last generation and its passages.
// Main thread only.

#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/geodesy/geodesy.h"
#include "platform/routegen/chart_route_planner.h"

namespace routeplanning {

struct RouteLeg {
    GeoPoint from;
    GeoPoint to;
};

struct Passage {
    bool selected = false;
    std::vector<GeoPoint> points;
};

// What the mariner chose in the dialog.
struct GenerationOptions {
    bool inshore = false;        // closer to the coast: a smaller clearance
    bool deepWater = false;      // keeps well off the shallower water
    bool ignoreDraught = false;  // only land, drying areas and restrictions count
    double safetyDepthM = 0;     // the safety contour the route check holds the route to
    // The cross-track limit the route gets (NM): the route check searches
    // that far either side of every leg and turn, so the clearance is at
    // least this much and a little more.
    double laneNm = 0;
};

class CRoutesManager {
public:
    static constexpr int kRestrictionTolerance = 10;  // pixels
    static constexpr double kDefaultClearanceNm = 0.15;
    static constexpr double kInshoreClearanceNm = 0.05;
    static constexpr double kLaneMarginNm = 0.02;  // kept beyond the lane
    static constexpr double kDeepWaterExtraM = 5.0;

    // Binds the generator to the database (a bound name is cleared first).
    // Answers 0, or E_POINTER (0x80004003) for a null database.
    int32_t Initialize(const std::string& name, chartkernel::IGeoDatabase* database);
    // Lets go of the database and clears the passages and legs.
    void Release();
    const std::string& DatabaseName() const { return databaseName_; }

    // Draught in metres; also handed to the engine with the next generation.
    void SetDraught(double metres);
    double Draught() const { return draught_; }

    // The position the route goes to (the last click while the dialog shows).
    void SetSpecifiedPosition(const GeoPoint& at);
    bool HasSpecifiedPosition() const { return specifiedSet_; }
    const GeoPoint& SpecifiedPosition() const { return specified_; }

    // Restriction lines.
    void AddRestriction(const GeoPoint& a, const GeoPoint& b);
    // Deletes the line nearest to (x, y) within the tolerance; false when none.
    template <class ToScreen>
    bool DeleteRestrictionAt(int x, int y, const ToScreen& toScreen);
    const std::vector<RouteLeg>& Restrictions() const { return restrictions_; }

    // Generates from `from` to the specified position; the result flag and
    // the preview follow. False with the mariner's text in Error().
    bool Generate(const GeoPoint& from, const GenerationOptions& options);
    const std::string& Error() const { return error_; }
    // The generated route's points (empty without a result).
    std::vector<GeoPoint> RoutePoints() const;
    // Clears the result and its preview.
    void ClearResult();

    // What the chart draws.
    bool result = false;
    bool areaOn = false;
    std::vector<GeoPoint> area;
    std::vector<RouteLeg> previewLegs;
    std::vector<Passage> passages;

private:
    static double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by);

    std::string databaseName_;
    routegen::ChartRoutePlanner planner_;
    double draught_ = 0;
    GeoPoint specified_{};
    bool specifiedSet_ = false;
    std::vector<RouteLeg> restrictions_;
    std::string error_;
};

template <class ToScreen>
bool CRoutesManager::DeleteRestrictionAt(int x, int y, const ToScreen& toScreen) {
    int best = -1;
    double bestDistance = kRestrictionTolerance;
    for (size_t i = 0; i < restrictions_.size(); ++i) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        if (!toScreen(restrictions_[i].from, &ax, &ay) || !toScreen(restrictions_[i].to, &bx, &by)) continue;
        const double d = DistanceToSegment(x, y, ax, ay, bx, by);
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (best < 0) return false;
    restrictions_.erase(restrictions_.begin() + best);
    return true;
}

}  // namespace routeplanning
