#pragma once

// The tool bars and the side panel that hide while the mouse works on the
// chart and come back when it nears their screen edge. Each mouse move
// gives the changes to make; nothing changes while the switches are off.

#include <optional>

namespace interaction {

struct EdgeLayout {
    bool hideToolbar = false;        // the top tool bar (or the side one in the side layout) hides
    bool hideSideToolbar = false;    // the side tool bar hides and shows at the left edge
    bool hidePanel = false;          // the right-hand panel gives way to its slim stand-in
    bool sideToolbarLayout = false;  // the tool bar stands at the left, not at the top
    int toolBar1Height = 0;
    bool toolBar1Shown = true;
    int toolBar2Width = 0;
    bool toolBar2Shown = true;
    bool mainPanelShown = true;
    bool alarmIndicated = false;       // an alert is being indicated: the panel stays
    bool trackControlEngaged = false;  // the panel stays while track control steers
    int screenWidth = 0, screenHeight = 0;
};

struct EdgeChanges {
    std::optional<bool> toolBar1, toolBar2, logo, mainPanel, slavePanel;
    // The stand-in panel moves up to where the hidden top tool bar was.
    bool slavePanelToTop = false;
    bool Any() const { return toolBar1 || toolBar2 || logo || mainPanel || slavePanel; }
};

// Strips at the edges, in pixels.
constexpr int kToolbarReshowMargin = 10;
constexpr int kSideToolbarStrip = 30;
constexpr int kPanelStrip = 30;
constexpr int kPanelHysteresis = 10;
constexpr int kLogoScreenHeight = 1200;

// The mouse at (x, y) in the main window's pixels.
EdgeChanges EdgeAutoHide(const EdgeLayout& layout, int x, int y);

}  // namespace interaction
