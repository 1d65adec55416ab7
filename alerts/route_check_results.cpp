#include "alerts/route_check_results.h"

#include <utility>

#include <algorithm>

#include "alerts/alarm_manager.h"
#include "alerts/object_class_names.h"

namespace alerts {

namespace {

// Object ids compare as GUIDs: Data1 as a 32-bit number, Data2 and Data3 as
// 16-bit numbers (stored little-endian), then the eight bytes in order.
int CompareGuid(const std::array<uint8_t, 16>& a, const std::array<uint8_t, 16>& b) {
    auto le32 = [](const std::array<uint8_t, 16>& g) {
        return uint32_t(g[0]) | uint32_t(g[1]) << 8 | uint32_t(g[2]) << 16 | uint32_t(g[3]) << 24;
    };
    auto le16 = [](const std::array<uint8_t, 16>& g, int at) { return uint16_t(g[at] | g[at + 1] << 8); };
    if (le32(a) != le32(b)) return le32(a) < le32(b) ? -1 : 1;
    for (int at : {4, 6})
        if (le16(a, at) != le16(b, at)) return le16(a, at) < le16(b, at) ? -1 : 1;
    for (int i = 8; i < 16; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

RouteCheckRecord MadeUpRow(int32_t cls, double now) {
    RouteCheckRecord r;
    r.objectClass = cls;
    r.leg = 1;
    r.part = -1;
    r.inTurn = false;
    r.foundAt = now;
    r.isDanger = cls == kTooManyResultsClass;
    return r;
}

}  // namespace

bool RouteDangerLess(const RouteCheckRecord& a, const RouteCheckRecord& b) {
    if (a.leg != b.leg) return a.leg < b.leg;
    if (a.part != b.part) return a.part < b.part;
    if (a.isDanger != b.isDanger) return a.isDanger;
    if (a.isArea != b.isArea) return a.isArea;
    return CompareGuid(a.objectId, b.objectId) < 0;
}

void RouteCheckResults::FillResults(const FillContext& ctx, std::vector<uint8_t>* legFlags) {
    rows.clear();
    tooMany = false;
    if (mode == 1 || mode == 2) {
        std::vector<uint8_t> dummy;
        std::vector<uint8_t>& flags = legFlags ? *legFlags : dummy;
        flags.assign(static_cast<std::size_t>(std::max(ctx.waypointCount, 0)), 0);
        const auto& dangers = mode == 1 ? routeDangers1 : routeDangers2;
        const auto& areas = mode == 1 ? routeAreas1 : routeAreas2;
        tooMany = dangers.size() + areas.size() > kMaxListedResults;

        auto mark = [&](const RouteCheckRecord& r, uint8_t legFlag, uint8_t turnFlag) {
            if (r.inTurn) {
                const int wp = ctx.followedForward ? r.leg : r.leg - 1;
                if (wp >= 0 && wp < static_cast<int>(flags.size())) flags[static_cast<std::size_t>(wp)] |= turnFlag;
            } else if (r.leg >= 0 && r.leg < static_cast<int>(flags.size())) {
                flags[static_cast<std::size_t>(r.leg)] |= legFlag;
            }
        };
        auto take = [&](const std::vector<RouteCheckRecord>& list, bool areaList) {
            for (const RouteCheckRecord& r : list) {
                if (r.leg > ctx.waypointCount - 2) continue;
                if (!areaList)
                    mark(r, kLegDanger, kTurnDanger);
                else if (IsCheckFailureClass(r.objectClass) || r.objectClass == kNoEncClass)
                    mark(r, kLegCheckFailure, kTurnCheckFailure);
                else
                    mark(r, kLegArea, kTurnArea);
                // What could not be checked is listed whatever the highlight mask hides.
                const bool unchecked = IsCheckFailureClass(r.objectClass) || r.objectClass == kNoEncClass;
                if (!tooMany && (unchecked || !ctx.listed || ctx.listed(r))) rows.push_back(r);
            }
        };
        take(dangers, false);
        take(areas, true);
        int32_t& count = mode == 1 ? resultCount1 : resultCount2;
        count = static_cast<int32_t>(dangers.size() + areas.size());
        if (tooMany) {
            rows.push_back(MadeUpRow(kTooManyResultsClass, ctx.now));
            count = 1;
        } else if (count == 0) {
            rows.push_back(MadeUpRow(kRouteClearClass, ctx.now));
            count = 1;
        }
        if (ctx.waypointCount >= 3) routeWalkVisible = true;
        std::stable_sort(rows.begin(), rows.end(), RouteDangerLess);
    } else {
        rows.insert(rows.end(), ownShipDangers1.begin(), ownShipDangers1.end());
        rows.insert(rows.end(), ownShipDangers2.begin(), ownShipDangers2.end());
        routeWalkVisible = false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rowIndex = static_cast<int32_t>(i);
}

std::string RouteCheckResults::Cell(int row, int column) const {
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    const RouteCheckRecord& r = rows[static_cast<std::size_t>(row - 1)];
    if (column == 1) return r.valueText;
    if (column == 2) return r.databaseName;
    if (column != 0) return {};
    std::string prefix;
    if (r.leg >= 0) prefix = std::to_string(r.leg + 1) + (r.inTurn ? " +  " : " =  ");
    switch (r.objectClass) {
        case kCheckFailureClass: return prefix + "! Check failed ( try shorter leg ) !";
        case kCheckFailureTooManyClass: return prefix + "! Check failed ( too many results ) !";
        case kNoEncClass: return prefix + "No ENC available";
        case kRouteClearClass: return "Route clear, no results.";
        case kTooManyResultsClass: return "Too many results to list";
        default: return prefix + ObjectClassName(r.objectClass);
    }
}

bool RouteCheckResults::IsDangerRow(int row) const {
    if (row < 1 || row > static_cast<int>(rows.size())) return false;
    const RouteCheckRecord& r = rows[static_cast<std::size_t>(row - 1)];
    return r.isDanger || r.databaseName == "---";
}

bool RouteCheckResults::IsPlainRow(int row) const {
    if (row < 1 || row > static_cast<int>(rows.size())) return true;
    const int32_t c = rows[static_cast<std::size_t>(row - 1)].objectClass;
    return !IsDangerRow(row) && (IsCheckFailureClass(c) || c == kRouteClearClass);
}

int RouteCheckResults::FindRow(const std::array<uint8_t, 16>& id, const int32_t* leg, const bool* inTurn) const {
    int found = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RouteCheckRecord& r = rows[i];
        if (r.objectId != id) continue;
        if (leg && inTurn && (r.leg != *leg || r.inTurn != *inTurn)) continue;
        found = static_cast<int>(i) + 1;
    }
    return found;
}

void RouteCheckResults::SwapRouteResults() {
    routeDangers1.swap(routeDangers2);
    routeAreas1.swap(routeAreas2);
    std::swap(resultCount1, resultCount2);
}

void RouteCheckResults::ClearRouteResults(int route) {
    (route == 2 ? routeDangers2 : routeDangers1).clear();
    (route == 2 ? routeAreas2 : routeAreas1).clear();
    (route == 2 ? resultCount2 : resultCount1) = 0;
}

void RouteCheckResults::SetResults(std::vector<RouteCheckRecord>& ownShip1, std::vector<RouteCheckRecord>& ownShip2) {
    ownShipDangers1.swap(ownShip1);
    ownShipDangers2.swap(ownShip2);
}

}  // namespace alerts
