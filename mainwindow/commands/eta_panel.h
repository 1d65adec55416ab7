#pragma once

// The ETA and speed-to-go check panel: the distance between two points of
// the route (a waypoint or the own ship), the time to go and the ETAs at a
// chosen speed, the speed needed between a departure and an arrival time,
// and how long the present speed can be kept before switching to a chosen
// speed; the page machine, the quarter-hour buttons and the speed edits.
// Plain values: times are days (the date-time of the program, local time),
// distances NM, speeds knots.

#include <optional>
#include <string>
#include <vector>

namespace mainwindow::etapanel {

constexpr int kShip = 2048;            // the point is the own ship
constexpr double kDistanceAllowance = 0.05;  // NM always added to a distance
constexpr double kLeastSpeed = 0.1;    // a speed of 0 counts as this

struct RouteView {
    // Length of the leg that starts at each waypoint (the sum of its two length fields).
    std::vector<double> legs;
    int current = 0;                 // the end of the leg being sailed
    double distanceToCurrent = 0;    // from the ship
    bool monitoring = false;         // route monitoring runs
    bool waypointSwitched = false;   // monitoring has just moved on
};

// The distance from one point to another along the route; none when it is not defined.
std::optional<double> Distance(const RouteView& route, int from, int to);

// The point's name: "Ship" or "WP<n>".
std::string PointName(int point);

// The speed of an up-down position in tenths (0 counts as 0.1 kn).
double SpeedOfPosition(int tenths);

// ETA at a point while monitoring, local time plus the time base's offset:
// 0 local, 1 UTC (+ zone steps), 2 zone time (+ zone steps - zone hours).
std::optional<double> EtaAt(const RouteView& route, int point, double speed, double now, int timeBase,
                            int timeZoneSteps, int etaZoneHours);

// "%.1f kn", or "> 50.0 kn" above 50; "---" when there is no distance or the
// times are less than a minute apart.
std::string SpeedToGoText(std::optional<double> distance, double etd, double eta);

// The speed-over-ground / STG page: the label and the time the present
// speed can be kept ("---", "> 100 days" or a time to go).
struct StgTtg {
    std::string label;  // "Min STG", "Max STG", "STG"
    std::string keep;
};
StgTtg SpeedToGoTimeToGo(std::optional<double> distance, double etd, double eta, double sog, double stg);

// The quarter-hour buttons: an unset time (0 or less) starts at now.
double QuarterHourForward(double t, double now);
double QuarterHourBack(double t, double now);

// A typed speed: "12.5", "12,5", "12.5 kn" all read 12.5 whatever the locale;
// the up-down position (floor of ten times) or nothing when the text is not complete.
std::optional<int> ParseSpeedEdit(const std::string& text);

// The page machine.
enum class Page { kEta, kSpeedToGo, kEntry, kStgTtg };
int PageHeight(Page page);
// The STG/TTG page is offered only while monitoring, from the ship, to a
// point not before the current waypoint.
bool StgTtgAllowed(const RouteView& route, int from, int to);
Page NextPage(Page shown, const RouteView& route, int from, int to);

// The ETA time-base label: "ETA:", "ETA (UTC):", "ETA (+2):" / "ETA (-3):".
std::string EtaBaseLabel(int timeBase, int etaZoneHours);

}  // namespace mainwindow::etapanel
