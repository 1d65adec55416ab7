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

// The panel's three forms; a click shows the next one: the figures as rows
// ("pnWpCts"), the courses in large figures ("pnWpCtsX"), and the waypoint's
// information with the figures to it and past it ("pnWpCtsY").
enum class RoutePanelForm { kRows = 0, kLarge = 1, kInfo = 2 };
RoutePanelForm NextRoutePanelForm(RoutePanelForm shown);
// The ETA box's distance from the panel's top after a step to `form`: 28
// pixels when the rows come back, 174 under the information form; the large
// form leaves it where it was.
int EtaBoxTop(RoutePanelForm form, int current);

// The waypoint information as the information form shows it: a line break
// before the first ">" (without one, before the first "<"). `broken` says
// whether one was put (the text is then set in bold).
std::string InformationLines(const std::string& info, bool* broken);

struct LargeFigures {
    std::string caption;  // boxCTSX: "To WOL %d" or "To WOP %d"
    std::string cts, nextCourse, rateOfTurn, timeToGo, crossTrack, crossTrackUnit;
    friend bool operator==(const LargeFigures&, const LargeFigures&) = default;
};

struct InformationFigures {
    std::string to;  // lblWpInfoY: "To %d"
    std::string info;
    bool infoBroken = false;
    std::string cts, nextCourse, distanceToWol, distanceBeyondWol, timeToGo;
    friend bool operator==(const InformationFigures&, const InformationFigures&) = default;
};

struct MonitorPanelView {
    // Rows from here on belong to the ETA box (the next stop's ETA and distance).
    static constexpr int kEtaBoxFirstRow = 6;

    bool monitoring = false;
    std::string title;
    bool titleIsWaypointInfo = false;
    std::vector<PanelRow> rows;
    LargeFigures large;
    InformationFigures information;
    float crossTrackBar = 0;     // -1..1 of half the bar, positive to port
    float deviationDegrees = 0;  // course over ground minus the leg's course
    bool offTrack = false;
    bool finalStop = false;  // the next stop is the last waypoint
    bool noPosition = false;  // no valid own position: one row says so, no figures
    friend bool operator==(const MonitorPanelView&, const MonitorPanelView&) = default;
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
