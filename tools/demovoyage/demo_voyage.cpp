#include "tools/demovoyage/demo_voyage.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/geodesy/geodesy.h"
#include "tools/s57demo/demo_chart.h"

namespace demovoyage {

namespace {

constexpr double kMetresPerMinuteAtKnot = 1852.0 / 60.0;

struct XY {
    double x, y;
};

// The route in the demo chart's local frame (metres east and north of the island).
const XY kRoute[] = {{-6500, -1800}, {-4200, 0}, {-1400, 0}, {-800, 0}};
const char* const kNames[] = {"Approach", "Fairway", "Inner buoys", "Harbour"};
// The lanes: open water on the approach, inside the buoys along the fairway
// (they stand 95 to 165 m off its axis), inside the inlet's walls at the end.
const double kLanes[] = {0.15, 0.05, 0.03, 0};

// The own ship's distance along the route after m minutes: 8 kn, slowing
// to 3 kn for the last 600 m, then stopped at the end.
double Along(int m, double total, double* speed) {
    const double start = 300;
    double d = start + 8 * kMetresPerMinuteAtKnot * m;
    *speed = 8;
    const double slow = total - 600;
    if (d > slow) {
        const double minutesAtSlow = (slow - start) / (8 * kMetresPerMinuteAtKnot);
        d = slow + 3 * kMetresPerMinuteAtKnot * (m - minutesAtSlow);
        *speed = 3;
    }
    if (d >= total - 20) {
        d = total - 20;
        *speed = 0;
    }
    return d;
}

// Point and course at a distance along the route.
XY PointAlong(double d, double* course) {
    for (std::size_t i = 0; i + 1 < std::size(kRoute); ++i) {
        const double dx = kRoute[i + 1].x - kRoute[i].x, dy = kRoute[i + 1].y - kRoute[i].y;
        const double length = std::hypot(dx, dy);
        *course = std::fmod(std::atan2(dx, dy) * 180 / M_PI + 360, 360);
        if (d <= length || i + 2 == std::size(kRoute)) {
            const double t = std::min(d / length, 1.0);
            return {kRoute[i].x + dx * t, kRoute[i].y + dy * t};
        }
        d -= length;
    }
    return kRoute[0];
}

double RouteLength() {
    double total = 0;
    for (std::size_t i = 0; i + 1 < std::size(kRoute); ++i)
        total += std::hypot(kRoute[i + 1].x - kRoute[i].x, kRoute[i + 1].y - kRoute[i].y);
    return total;
}

reports::ReplayRecord Record(int minute, uint32_t tag, XY p, double sog, double cog, uint16_t e) {
    const s57demo::LatLon g = s57demo::demoPosition(p.x, p.y);
    reports::ReplayRecord r;
    r.minute = static_cast<uint16_t>(minute);
    r.tag = tag;
    r.a = deg2nrm(g.lon);
    r.b = deg2nrm(g.lat);
    r.c = reports::Tenths(sog);
    r.d = reports::Tenths(cog);
    r.e = e;
    return r;
}

// A target moving in a straight line from `from` on `course` at `speed` knots.
XY Straight(XY from, double course, double speed, int m) {
    const double d = speed * kMetresPerMinuteAtKnot * m;
    return {from.x + d * std::sin(course * M_PI / 180), from.y + d * std::cos(course * M_PI / 180)};
}

}  // namespace

std::vector<DemoWaypoint> DemoRoute() {
    std::vector<DemoWaypoint> route;
    for (std::size_t i = 0; i < std::size(kRoute); ++i) {
        const s57demo::LatLon g = s57demo::demoPosition(kRoute[i].x, kRoute[i].y);
        route.push_back({kNames[i], g.lat, g.lon, kLanes[i]});
    }
    return route;
}

std::vector<reports::ReplayRecord> DemoReplay() {
    std::vector<reports::ReplayRecord> records;
    const double total = RouteLength();
    for (int m = 0; m < kMinutes; ++m) {
        const int minute = kFirstMinute + m;
        double speed = 0, course = 0;
        const XY own = PointAlong(Along(m, total, &speed), &course);
        records.push_back(Record(minute, reports::kReplayOwnShipTag, own, speed, course,
                                 reports::Tenths(course)));
        // Leaving along the fairway, westbound at 7 kn.
        records.push_back(Record(minute, 257123450, Straight({-1600, 60}, 270, 7, m), 7, 270, 270));
        // Crossing off the fairway entrance, southbound at 10 kn.
        records.push_back(Record(minute, 265987650, Straight({-5200, 2600}, 180, 10, m), 10, 180, 180));
        // A slow radar target south of the fairway (radar 1, target 1).
        records.push_back(Record(minute, 1001, Straight({-3200, -1400}, 45, 2.5, m), 2.5, 45, 0));
    }
    return records;
}

bool WriteDemoVoyage(const std::filesystem::path& folder, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder / "Replay", ec);
    if (ec) return fail("cannot create " + (folder / "Replay").string() + ": " + ec.message());
    {
        std::ofstream out(folder / "demo_route.csv", std::ios::trunc);
        for (const DemoWaypoint& w : DemoRoute()) {
            char line[120];
            if (w.lane > 0)
                std::snprintf(line, sizeof line, "%s;%.7f;%.7f;%.2f\n", w.name.c_str(), w.lat, w.lon, w.lane);
            else
                std::snprintf(line, sizeof line, "%s;%.7f;%.7f\n", w.name.c_str(), w.lat, w.lon);
            out << line;
        }
        if (!out) return fail("cannot write " + (folder / "demo_route.csv").string());
    }
    {
        // The demo ship's own settings: its MMSI, so that the demo keeps what is done in it.
        std::ofstream out(folder / "demo_ship.ini", std::ios::trunc);
        out << "[ShipData]\nmmsi=" << kDemoShipMmsi << "\n";
        if (!out) return fail("cannot write " + (folder / "demo_ship.ini").string());
    }
    std::ofstream out(folder / "Replay" / reports::ReplayDayFileName(kYear, kMonth, kDay),
                      std::ios::binary | std::ios::trunc);
    for (const reports::ReplayRecord& r : DemoReplay()) {
        uint8_t bytes[reports::kReplayRecordBytes];
        reports::EncodeReplayRecord(r, bytes);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    if (!out) return fail("cannot write the replay file in " + (folder / "Replay").string());
    return true;
}

}  // namespace demovoyage
