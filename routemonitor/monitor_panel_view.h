#pragma once

// What the route-monitoring window shows, as plain data: a title (the route
// name, the temporary-route text or the waypoint information of the next
// stop, kept until the next stop changes), rows of caption and value, the
// cross-track bar and deviation arrow inputs, and whether the ship is off
// track or heading for the final waypoint. The window only writes these to
// its controls. Also the texts of the off-track question at activation.

#include <functional>
#include <string>
#include <vector>

#include "routemonitor/monitor_panel_texts.h"

namespace routemonitor {

struct PanelRow {
    std::string caption, value;
    friend bool operator==(const PanelRow&, const PanelRow&) = default;
};

struct MonitorPanelView {
    bool monitoring = false;
    std::string title;
    bool titleIsWaypointInfo = false;
    std::vector<PanelRow> rows;
    float crossTrackBar = 0;     // -1..1 of half the bar, positive to port
    float deviationDegrees = 0;  // course over ground minus the leg's course
    bool offTrack = false;
    bool finalStop = false;  // the next stop is the last waypoint
    bool noPosition = false;  // no valid own position: one row says so, no figures
};

class MonitorPanelModel {
public:
    // One monitoring cycle's texts into the view; the title keeps the last
    // waypoint information until the texts bring a new one.
    void Update(const shell::R_typ& route, const MonitorState& state, const MonitorPanelTexts& texts,
                const PanelOptions& options);
    // Monitoring ended: an empty view, the title forgotten.
    void Clear();
    const MonitorPanelView& view() const { return view_; }

private:
    MonitorPanelView view_;
    std::string waypointInfo_;
};

// The off-track question at activation: caption and text from the language
// file's message texts (keys 20 and 21), each with a built-in default when
// the file has none.
struct QuestionTexts {
    std::string caption, text;
};
QuestionTexts OffTrackQuestion(const std::function<std::string(int key)>& auxText);

}  // namespace routemonitor
