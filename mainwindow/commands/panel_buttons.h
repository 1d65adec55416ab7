#pragma once

// The remaining buttons and edits of the side panels and tool bars as plain
// steps: the draught edit, the video inputs on the bridge
// monitor, the AIS vessel-watch alerts cleared with the AIS display, the
// fly-out route bar and the wind's true/relative caption.

#include <optional>
#include <string>

namespace mainwindow::panelbuttons {

// "9,5 m" / "9.5" -> tenths of a metre (floor of ten times), 1..500 on the up-down.
std::optional<int> ParseDraughtEdit(const std::string& text);

// The bridge monitor's video inputs: the command that switches to input n,
// or nothing when n is not 0..3, the input or the chart's input is not
// wired, or standby holds the monitor (unless a function keypad is attached).
struct VideoSetup {
    bool allowed = false;
    bool secondMonitor = false;
    int inputPort[4] = {-1, -1, -1, -1};
    int chartInput = -1;
    bool standby = false;
    bool keypadAttached = false;
};
struct VideoStep {
    bool select = false;           // videoSelected := n
    std::optional<int> command;    // monitor command to send
    bool shown = false;            // a video picture is shown afterwards
};
VideoStep ShowVideoInput(const VideoSetup& setup, int n);
// Back to the chart's input: the command, or nothing when it is not wired.
std::optional<int> HideVideoInput(const VideoSetup& setup);

// The vessel-watch alert code cleared per target when the AIS display goes off; none when off.
std::optional<int> VesselWatchAlertCode(int aisVesselWatch);

// The fly-out route bar appears for a mouse at the toolbar's left edge.
bool RouteBarFliesOut(int x, int y, bool routeDown, bool toolbarVisible, bool otherBarShown);

// The wind display's "T" / "R" caption after a click.
std::string NextWindReference(const std::string& caption);

}  // namespace mainwindow::panelbuttons
