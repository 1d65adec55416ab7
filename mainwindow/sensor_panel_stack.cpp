#include "mainwindow/sensor_panel_stack.h"

#include <initializer_list>

#include "shell/sensor_slots.h"

namespace mainwindow::sensorpanels {

namespace {

bool Above0(std::span<const int> t, int slot) { return slot < static_cast<int>(t.size()) && t[slot] > 0; }

}  // namespace

bool WindValid(std::span<const int> t) { return Above0(t, shell::kTimeoutRelativeWind); }

bool DriftValid(std::span<const int> t) {
    return (Above0(t, shell::kTimeoutCogSog1) || Above0(t, shell::kTimeoutCogSog2)) &&
           (Above0(t, shell::kTimeoutHeading1) || Above0(t, shell::kTimeoutHeading2)) && Above0(t, shell::kTimeoutSpeedLog);
}

Stack ArrangeSensorPanels(const Input& in, int expand) {
    Stack s;
    const auto was = [&in](std::string_view n) { return in.visible.contains(n); };
    const bool windOk = WindValid(in.timeouts);
    const bool driftOk = DriftValid(in.timeouts);

    // An expanded read-out whose sensor stopped folds away.
    bool windX = was("WindPanelX") && windOk;
    bool driftX = was("DriftPanelX") && driftOk;
    bool depthX = was("DepthPanelX");
    bool depth = !depthX;
    bool wind = windOk && !windX;
    bool drift = driftOk && !driftX;
    // The request comes after the validity rule: a drift panel asked for shows.
    if (expand == kExpandDepth) depth = false, depthX = true;
    if (expand == kExpandWind) wind = false, windX = true;
    if (expand == kExpandDrift) drift = false, driftX = true;

    s.shown = {{"DepthPanel", depth},        {"DepthPanelX", depthX}, {"WindPanel", wind},
               {"WindPanelX", windX},        {"DriftPanel", drift},   {"DriftPanelX", driftX},
               {"DepthBevel", true},         {"WindBevel", windOk},   {"DriftBevel", driftOk},
               {"DurAvizaroPanel", false},   {"DurAvizaroBevel", false}};

    // Top down from the GPS panel.
    if (was("GpsPanelX")) {
        s.order.push_back("GpsPanelX");
    } else {
        s.gpsPanelHeight = in.screenHeight <= 1024 && was("WpPanel") && was("ToolDlg") ? 149 : 179;
        s.order.push_back("GpsPanel");
    }
    s.order.push_back("BearingBevel");
    const char* cursor = "CursPanelY";
    for (const char* n : {"CursPanel", "CursPanelB", "CursPanelX"})
        if (was(n)) {
            cursor = n;
            break;
        }
    s.order.push_back(cursor);
    s.order.push_back("CursorBevel");
    bool bearing = false;
    for (const char* n : {"BrgPanel", "BrgPanelX", "BrgPanelY"})
        if (was(n)) {
            s.order.push_back(n);
            bearing = true;
            break;
        }
    s.shown["EblBevel"] = bearing;
    if (bearing) s.order.push_back("EblBevel");
    const bool route = was("RoutePanel");
    s.shown["RouteBevel"] = route;
    if (route) {
        s.order.push_back("RoutePanel");
        s.order.push_back("RouteBevel");
    }
    struct Readout {
        const char *plain, *expanded, *bevel;
    };
    for (const Readout& r : {Readout{"DepthPanel", "DepthPanelX", "DepthBevel"},
                             Readout{"WindPanel", "WindPanelX", "WindBevel"},
                             Readout{"DriftPanel", "DriftPanelX", "DriftBevel"}}) {
        if (s.Shown(r.plain)) s.order.push_back(r.plain);
        else if (s.Shown(r.expanded)) s.order.push_back(r.expanded);
        if (s.Shown(r.bevel)) s.order.push_back(r.bevel);
    }
    return s;
}

}  // namespace mainwindow::sensorpanels
