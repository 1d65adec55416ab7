#pragma once

// The sensor read-outs of the right-hand panel, stacked from the GPS panel
// down: the cursor panel, the bearing panel, the route panel, then depth,
// wind and drift, each in its plain or expanded form. Wind shows only while
// a wind sensor delivers, drift only while course and speed over ground, a
// heading and a log speed all do; one of the three may be expanded on
// request. Plain logic over the panels' names; the window applies it.

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow::sensorpanels {

// Which read-out to expand.
enum Expand : int { kExpandNone = 0, kExpandDepth = 1, kExpandWind = 2, kExpandDrift = 3 };

struct Input {
    std::span<const int> timeouts;   // the sensor time-out slots
    std::set<std::string, std::less<>> visible;  // panels shown now, by name
    int screenHeight = 0;
};

struct Stack {
    // Every panel the rule decides on, shown or not.
    std::map<std::string, bool, std::less<>> shown;
    // The shown panels and bevels top down.
    std::vector<std::string> order;
    int gpsPanelHeight = 0;  // 0: the expanded GPS panel shows and keeps its own
    bool Shown(std::string_view name) const {
        const auto it = shown.find(name);
        return it != shown.end() && it->second;
    }
};

bool WindValid(std::span<const int> timeouts);
bool DriftValid(std::span<const int> timeouts);

Stack ArrangeSensorPanels(const Input& in, int expand);

}  // namespace mainwindow::sensorpanels
