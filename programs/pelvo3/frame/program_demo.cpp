#include "programs/pelvo3/frame/program_demo.h"

#include <QStatusBar>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "reports/replay_apply.h"
#include "reports/replay_record.h"
#include "routemonitor/route_math.h"
#include "sensors/own_ship.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "shell/settings_block.h"
#include "sensors/targets/target_sentence_router.h"

namespace pelvo3 {

namespace {

bool ReadNumber(std::string_view text, double* out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ReadDemoRoute(std::string_view text, shell::R_typ& route, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    struct Point {
        std::string name;
        double lat, lon;
        double lane = 0;  // NM either side of the leg from this waypoint; 0 the route's own
    };
    std::vector<Point> points;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line == "\r") continue;
        const std::size_t a = line.find(';');
        const std::size_t b = a == std::string_view::npos ? a : line.find(';', a + 1);
        const std::size_t c = b == std::string_view::npos ? b : line.find(';', b + 1);
        Point p;
        if (b == std::string_view::npos || !ReadNumber(line.substr(a + 1, b - a - 1), &p.lat) ||
            !ReadNumber(line.substr(b + 1, c == std::string_view::npos ? c : c - b - 1), &p.lon) ||
            (c != std::string_view::npos && !ReadNumber(line.substr(c + 1), &p.lane)))
            return fail("demo route line " + std::to_string(lineNumber) +
                        ": not \"name;latitude;longitude\" or \"name;latitude;longitude;lane\"");
        if (!(p.lane == 0 || (p.lane >= 0.01 && p.lane <= 1.0)))
            return fail("demo route line " + std::to_string(lineNumber) + ": lane not within 0.01 to 1 NM");
        if (!(p.lat >= -85 && p.lat <= 85 && p.lon >= -180 && p.lon < 180))
            return fail("demo route line " + std::to_string(lineNumber) + ": position out of range");
        if (points.size() == shell::kRouteMaxWaypoints) return fail("demo route: more than 500 waypoints");
        p.name = std::string(line.substr(0, a));
        points.push_back(std::move(p));
    }
    if (points.size() < 2) return fail("demo route: fewer than 2 waypoints");
    ResetRoute(route);
    for (std::size_t i = 0; i < points.size(); ++i) {
        route.wp[i].lon = deg2nrm(points[i].lon);
        route.wp[i].lat = deg2nrm(points[i].lat);
        route.wp[i].name = points[i].name;
        route.wp[i].lane = static_cast<uint16_t>(std::lround(points[i].lane * 100));
    }
    route.count = static_cast<int32_t>(points.size());
    route.routeId = 1;
    route.mode = 1;
    route.defaultSpeed = 80;
    route.defaultLane = 15;
    route.defaultTurnRadius = 20;
    std::snprintf(route.name, sizeof route.name, "Demo route");
    routemonitor::PrepareRouteGeometry(route);
    return true;
}

ProgramDemo::ProgramDemo(ProgramContext& context) : context_(context) {
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kDemoVoyage, "demo voyage", [this] {
        // The demo voyage of scripts/run.sh: its route monitored, its log replayed.
        if (const QString demo = qEnvironmentVariable("PELVO3_DEMO_VOYAGE"); !demo.isEmpty()) {
            std::string why;
            if (!Start(demo.toStdString(), &why)) context_.mainWindow->statusBar()->showMessage(QString::fromStdString(why));
        }
    });
    steps_.Join(steps.second, SecondOrder::kDemoVoyage, "demo voyage", [this] { SecondTick(); });
}

ProgramDemo::~ProgramDemo() { Stop(); }

bool ProgramDemo::Start(const std::filesystem::path& folder, std::string* why) {
    if (running_) return true;
    if (!context_.reports) {
        if (why) *why = "The replay reader is not running";
        return false;
    }
    std::ifstream in(folder / "demo_route.csv");
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        if (why) *why = "Cannot read " + (folder / "demo_route.csv").string();
        return false;
    }
    auto route = std::make_unique<shell::R_typ>();
    if (!ReadDemoRoute(text.str(), *route, why)) return false;
    log_ = folder / "Replay" / reports::ReplayDayFileName(kYear, kMonth, kDay);
    context_.reports->SetReplayDay(kYear, kMonth, kDay);
    // Replay mode as for a replay the mariner starts.
    context_.reports->SetReplayMode(true);
    if (!Rewind()) {
        context_.reports->SetReplayMode(false);
        if (why) *why = "Cannot play " + log_.string();
        return false;
    }
    context_.records.primaryRoute = *route;
    // The made-up ship of the demo is a small one, for the shallow water of
    // the demo chart: 4 m draught, a 10 m safety contour and depth (a fresh
    // folder's 30 m would flag the whole fairway).
    shell::SettingsRecord& ship = context_.records.settings;
    ship.draught = 40;
    ship.safety = 10;
    ship.safetyDepth = 10;
    if (context_.display) context_.display->ApplyChartDisplaySettings();
    if (context_.chartAlerts) context_.chartAlerts->ApplySettings();
    // Monitored as if the mariner pressed "Activate".
    if (context_.routeMonitor) context_.routeMonitor->RequestActivation();
    // The demo's made-up ship, route and replay are not the mariner's: the
    // settings are left as they were, whatever is done in the demo.
    HoldSettingsForTheDemo();
    running_ = true;
    return true;
}

void ProgramDemo::Stop() {
    if (!running_) return;
    running_ = false;
    if (context_.reports) {
        context_.reports->player().Stop();
        context_.reports->SetReplayMode(false);
    } else {
        context_.records.inputFlags.replayMode = false;
    }
}

bool ProgramDemo::Rewind() {
    reports::ReplayPlayer& player = context_.reports->player();
    player.Stop();
    reports::ClearReplayTargets(context_.sensors.targetRouter.in);
    return player.Seek(log_, static_cast<uint16_t>(kFirstMinute));
}

void ProgramDemo::SecondTick() {
    if (!running_ || !context_.reports) return;
    if (context_.reports->player().PlayMinute(context_.reports->replaySink())) return;
    // The end of the log: the voyage starts again, monitored from its start.
    if (!Rewind()) {
        Stop();
        return;
    }
    if (context_.routeMonitor) context_.routeMonitor->Activate();
}

}  // namespace pelvo3
