#pragma once

// The results of the weather-routing service: two result slots, each a
// response with the request copy that produced it, the weather layers it
// carries and the route coloured by the wind and wave limits; one slot is
// the selected one. Main thread only.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "weatherrouting/documents/routing_xml.h"
#include "weatherrouting/weather_records.h"

namespace SWRouting {

struct WaypointTable;

struct RoutingResultSlot {
    std::unique_ptr<Response> response;
    std::unique_ptr<Request> request;
    std::vector<TWParam> layers;
    std::vector<TWRoutePoint> routePoints;

    bool HasRoute() const { return response && !layers.empty(); }
    void Clear();
};

class SWRoutingManager {
public:
    SWRoutingManager() = default;
    SWRoutingManager(const SWRoutingManager&) = delete;
    SWRoutingManager& operator=(const SWRoutingManager&) = delete;

    std::string GetLastError() const { return lastError_; }
    // The selected result's layers; null when there are none.
    const std::vector<TWParam>* GetSelectedLayers() const;
    // 1, 2: that slot; any other number: the selected result.
    bool HasRoute(int slot) const;
    bool SelectRoute(int slot);
    bool SwapRoutes();
    int GetSelectedRoute() const { return selectedNumber_; }
    // RouteId of the selected result, "Unnamed" without one, "" without a result.
    std::string GetRouteName() const;

    // Limits as the mariner sets them; stored 0.01 below (0 stays 0) and
    // compared with a strict greater-than, so a value at the limit counts as over.
    double GetWindLimit() const { return Reported(windLimit_); }
    double GetWaveLimit() const { return Reported(waveLimit_); }
    void SetWindLimit(double knots);
    void SetWaveLimit(double metres);
    double StoredWindLimit() const { return windLimit_; }
    double StoredWaveLimit() const { return waveLimit_; }
    void SetRelativeDirectionMode(int mode);
    int GetRelativeDirectionMode() const { return relativeDirectionMode_; }

    // Loads the response file and its ".prc" request copy into slot 1 (or 2
    // for any other number). An empty path only clears the slot.
    bool LoadResponse(const std::filesystem::path& responseFile, int slot);

    // 0: the selected result's points; 1, 2: that slot's; otherwise null.
    const std::vector<TWRoutePoint>* GetRoutePoints(int slot) const;
    // Time of the selected result's waypoint i; -1 when there is none.
    double GetWaypointTime(int index) const;
    // The departure time as an OLE date; false without one (or when it is 0).
    bool GetDepartureTime(double* time) const;
    // The ship's position on slot 1's or 2's route at time t.
    bool GetPositionAtTime(int slot, GeoPoint* position, double time) const;

    // ---- the result as a program route file (LST) ----
    // Response and request default to the selected ones.
    bool CreateRouteFromResponse(const std::filesystem::path& routeFile, int defaultCrossTrack,
                                 const Response* response, const Request* request, int defaultSpeed,
                                 int defaultTurnRadius);
    // Reads the response and its request copy from disk and writes the route
    // beside them with the extension ".lst"; the slots are not touched.
    bool CreateRouteFile(const std::filesystem::path& responseFile, int defaultCrossTrack, int defaultSpeed,
                         int defaultTurnRadius);

    // ---- comparison and tables ----
    // The comparison of the two results: one entry per row in titles, first
    // and marks (and in second when two results are held). Marks: 0 none,
    // 1 or 2 the better result, -1 a section heading.
    bool GetRouteSummary(std::vector<std::string>* titles, std::vector<std::string>* first,
                         std::vector<std::string>* second, std::vector<int>* marks) const;
    // The selected result waypoint by waypoint; false (table unchanged)
    // without a selected result.
    bool FillWaypointTable(WaypointTable* table) const;

    // ---- colouring and graph ----
    bool SetRouteColouring(int slot);
    bool ColourRoute(int slot);
    // Moment inside leg i at which a limit is crossed, 0 when none.
    double FindLimitCrossing(int leg, bool* entering, bool oleDate, int slot) const;
    bool BuildWeatherGraphSeries(std::vector<TWAttribute>* attributes, std::vector<TimeSeries>* series,
                                 bool relativeDirections) const;
    static void GetDefaultUnit(int classCode, int* unit);
    static std::string GetUnitText(int unit, bool shortForm);

    // The slots as they stand, for the comparison and the tables.
    const RoutingResultSlot& Slot(int slot) const { return slot == 1 ? slot1_ : slot2_; }
    const RoutingResultSlot* Selected() const { return selected_; }
    // The selected result's evaluated route, or null.
    const EvaluatedRoute* SelectedRoute() const;

    // Sets the last error (also for callers that report through the manager).
    void SetLastError(std::string text) { lastError_ = std::move(text); }

private:
    // The limit as set: 0.01 above the stored value, in whole hundredths so
    // that 40 reads back as 40 and not as 39.99999999999999.
    static double Reported(double stored) { return stored == 0 ? 0 : std::round((stored + 0.01) * 100.0) / 100.0; }
    RoutingResultSlot* SlotFor(int slot);
    const RoutingResultSlot* SlotFor(int slot) const;
    const RoutingResultSlot* SlotOrSelected(int slot) const;
    bool LoadInto(RoutingResultSlot& slot, const std::filesystem::path& path);

    double windLimit_ = 39.99;
    double waveLimit_ = 7.99;
    int relativeDirectionMode_ = 0;
    RoutingResultSlot slot1_;
    RoutingResultSlot slot2_;
    RoutingResultSlot* selected_ = nullptr;
    int selectedNumber_ = 1;
    std::string lastError_;
};

// Parses a response or request text; null with the parse error in *error.
std::unique_ptr<Response> ParseResponseText(const std::string& text, std::string* error);
std::unique_ptr<Request> ParseRequestText(const std::string& text, std::string* error);

// The chart point of a document position (degrees).
GeoPoint ChartPointOf(double latitude, double longitude);

}  // namespace SWRouting
