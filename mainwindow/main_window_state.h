#pragma once

// The main window's own state that its command handlers share: zoom steps,
// display switches, pending work for the timers and their countdowns, the
// video inputs and the standby save values. Plain data with the start values
// of a new window; the window's controls, timers, sockets and drawing
// resources are not part of it. Main thread only.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "mainwindow/commands/ebl_vrm.h"
#include "platform/geodesy/geodesy.h"

namespace mainwindow {

struct MainWindowState {
    // ---- zoom and display ----------------------------------------------------
    int32_t zoomIndex = 0;        // zoom step of the main chart view, 0..20
    int32_t presetZoomIndex = 0;  // zoom step of the last scale preset
    int32_t scaleBand = 0;        // usage band 0..7 of the last scale preset (Global..Plan)
    int32_t miniZoomIndex = 0;    // zoom step of the second chart view
    // The chart's band equals the last preset's and the scale is above 1500:
    // the right button zooms by range.
    bool autoRangeZoom = false;
    int32_t displayCategory = 0;  // 0 display base, 1 standard, 2 other/user
    bool viewingGroupsChanged = false;
    bool displayChanging = false;
    bool radarOrientation = false;  // the chart is oriented by a radar
    // With radarOrientation and Auto, the main cycle applies the zoom step again every cycle.
    bool reapplyZoom = false;
    bool orientationChanged = false;
    float orientationOffset = 0;  // orientation reference angle
    bool paletteChangePending = false;
    bool paletteRefreshPending = false;
    int32_t brillianceMonitorValue = 0;  // -1 after a palette change
    bool panelsRelayoutPending = false;
    int32_t hotKeyRegistered = 0;  // non-zero while the global hot key is held
    int32_t magnificationS52 = 0;  // symbol magnification per symbol set
    int32_t magnificationInt1 = 0;

    // ---- countdowns of the one-second timer (seconds; work is done at 0) -----
    int32_t displayApplyCountdown = 0;  // chart display settings and magnification again
    int32_t safetyCheckCountdown = 0;   // route safety checks restart
    int32_t settingsSaveCountdown = 0;  // settings saved
    int32_t routeTableRefreshCountdown = 0;

    // ---- routes and toolbars ---------------------------------------------------
    bool routeEditOnCopy = false;  // the monitored route is edited as a copy in the secondary slot
    bool routeDrawButtonsLatched = true;
    bool routePickButtonsLatched = true;
    bool navtexWanted = false;
    bool toolsButtonWanted = false;
    int32_t toolbarButtonCount = 0;  // set at start-up; divides the toolbar length

    // ---- readout units ---------------------------------------------------------
    eblvrm::ReadoutUnits readoutUnits;  // the panels' unit and true/relative buttons

    // ---- numeric edits -----------------------------------------------------------
    // The last key release in a numeric edit: an up-down change rewrites the
    // edit only when more than 800 ms have passed since.
    std::chrono::steady_clock::time_point lastEditTime = std::chrono::steady_clock::now() - std::chrono::seconds(10);
    std::string scratchText;

    // ---- stations and standby ------------------------------------------------------
    std::string transferLocalAddress = "0.0.0.0";  // local address of the window's sockets
    std::array<int32_t, 4> savedLookAhead{-1, -1, -1, -1};
    std::array<double, 2> savedLookAheadValue{-1.0, -1.0};

    // ---- video inputs and camera ---------------------------------------------------
    int32_t ecdisVideoSource = 4;  // monitor input showing the chart display, -1 none
    int32_t videoSelected = 0;     // the video input 0..3 last shown
    std::array<int32_t, 4> videoInputPort{-1, -1, -1, -1};
    std::array<std::string, 4> videoInputName{"Video", "Video 2", "Video 3", "Video 4"};
    bool videoInputAllowed = true;
    bool videoOnSecondMonitor = false;
    bool videoShown = false;
    bool cameraSelecting = false;
    std::array<int32_t, 2> cameraPoint{-1, -1};

    GeoRect worldRect = kWholeWorldGeoRect;
    std::vector<std::string> textBoxLines;  // lines of a multi-line overlay label being measured
};

}  // namespace mainwindow
