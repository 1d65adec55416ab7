#pragma once

// The results of the chart view's route and anti-grounding checks as the
// route-check results window lists them: which records become rows, in
// which order, with which texts, and the leg-danger flags they set on the
// route's waypoints.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace alerts {

// One object found by a check, as the chart view hands it over.
struct RouteCheckRecord {
    std::array<uint8_t, 16> objectId{};
    std::string databaseName;
    int32_t objectClass = 0;
    bool isDanger = false, isCaution = false, isArea = false;
    bool notUpToDate = false, isS63 = false, isS57 = false;
    std::string valueText;
    double foundAt = 0;
    int32_t leg = 0;
    int32_t part = 1;  // 0 turn, 1 straight part
    bool inTurn = false;
    int32_t rowIndex = 0;
    std::vector<int32_t> soundings;
};

inline constexpr int32_t kRouteClearClass = 27271;
inline constexpr int32_t kTooManyResultsClass = 27275;
// A leg, or part of a leg, with no ENC under it: nothing was checked there.
inline constexpr int32_t kNoEncClass = 27272;
inline constexpr std::size_t kMaxListedResults = 5000;

// Leg-danger flags of a waypoint (for the leg that starts at it).
enum LegDangerFlag : uint8_t {
    kLegDanger = 0x01,
    kTurnDanger = 0x02,
    kLegCheckFailure = 0x04,
    kTurnCheckFailure = 0x08,
    kLegArea = 0x10,
    kTurnArea = 0x20,
};

bool RouteDangerLess(const RouteCheckRecord& a, const RouteCheckRecord& b);

class RouteCheckResults {
public:
    // What a fill needs of the route and the chart view.
    struct FillContext {
        int waypointCount = 0;
        bool followedForward = true;
        // Whether the class passes the highlight mask; empty: everything.
        // Rows of what could not be checked are listed regardless.
        std::function<bool(const RouteCheckRecord&)> listed;
        double now = 0;
    };

    // Rebuilds the rows for `mode`; writes the route's leg flags (one per
    // waypoint, resized to the count) in modes 1 and 2.
    void FillResults(const FillContext& ctx, std::vector<uint8_t>* legFlags);

    // Grid texts of row r (from 1); the single empty row of an empty list
    // gives empty texts.
    int RowCount() const { return rows.empty() ? 2 : static_cast<int>(rows.size()) + 1; }
    std::string Cell(int row, int column) const;
    // Row kind for colours: 1 danger, 0 caution, -1 other; made-up failure
    // rows draw plain.
    bool IsDangerRow(int row) const;
    bool IsPlainRow(int row) const;
    // The last row showing this object (and leg and turn when given), or 0.
    int FindRow(const std::array<uint8_t, 16>& id, const int32_t* leg = nullptr, const bool* inTurn = nullptr) const;

    // The two routes changed places: their results and counts go with them.
    void SwapRouteResults();
    // The route of slot 1 or 2 is gone: so are its results.
    void ClearRouteResults(int route);
    // Exchanges the own-ship lists with the caller's.
    void SetResults(std::vector<RouteCheckRecord>& ownShip1, std::vector<RouteCheckRecord>& ownShip2);

    std::vector<RouteCheckRecord> routeDangers1, routeAreas1, routeDangers2, routeAreas2;
    std::vector<RouteCheckRecord> ownShipDangers1, ownShipDangers2;
    std::vector<RouteCheckRecord> rows;
    int32_t mode = 0;
    int32_t resultCount1 = 0, resultCount2 = 0;
    bool routeWalkVisible = false;
    bool tooMany = false;
};

}  // namespace alerts
