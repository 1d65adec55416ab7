#pragma once

// Where each part's work goes in the program's steps (program_steps.h). The
// order is behaviour and is kept here in one place: the runtime starts the
// alert manager that route monitoring raises its alerts on, the display
// attaches before the viewing groups load and starts after them, the chart
// installer starts once the AIO overlay can take a new database, the chart's
// clicks are connected after the windows they open, and the stop undoes the
// start so that no part reaches one that has gone.

namespace pelvo3 {

struct ShownOrder {
    enum : int { kPanelLayout = 100, kFrame, kEtaCheck, kBrilliance, kRouteBar };
};

struct StartOrder {
    enum : int {
        kChart = 100,        // the chart manager and views; the ENC import hands its loader to the installer
        kRuntime,            // alerts, sensors, outputs
        kTargets,
        kRouteMonitor,       // on the alert manager the runtime started
        kMonitorWindow,
        kDisplayAttach,      // before the display modes' viewing groups load
        kViewGroups,
        kDisplay,
        kRadar,
        kScaleIndicator,
        kMiniMap,
        kChartAlerts,        // the main chart's anti-grounding check
        kManualUpdate,
        kChartCatalogue,
        kNetwork,
        kSettingsPages,
        kAio,
        kChartInstaller,     // after the AIO overlay: a load may install an AIO database
        kStartWindows,       // "--window=name" opens a window at start
        kWeather,
        kTides,
        kOverlay,
        kRoutePlanning,      // before the chart's clicks use its editors
        kTargetWindows,
        kInteraction,
        kWindowKeys,
        kChartCursor,
        kCamera,
        kCurvedEbl,
        kRouteGeneration,
        kDurAvizaro,
        kInteractionLinks,
        kFollowShip,
        kOrientation,
        kBridge,
        kRouteExchange,
        kReports,
        kWeatherRouting,
        kTrackControl,
        kKeyCommands,        // every part connected: each command the keys ask for has its handler
        kDemoVoyage,
        kSettingsNotice,
        kHints,
    };
};

struct SecondOrder {
    enum : int {
        kRuntime = 100,
        kNetwork,
        kTargets,
        kReports,
        kDisplay,
        kRouteCheck,
        kRouteExchange,
        kUserObjects,
        kTides,
        kBridge,
        kChartInstaller,
        kSettingsNotice,
        kTrackControl,
        kInteraction,
        kDemoVoyage,
        kOrientation,
    };
};

struct TickOrder {
    enum : int {
        kRuntime = 100,
        kCamera,
        kRouteExchange,
        kFollowShip,
        kOverlay,
        kMonitorWindow,
        kBridge,
    };
};

struct MinuteOrder {
    enum : int { kTides = 100, kInteraction };
};

struct HourOrder {
    enum : int { kTides = 100, kChartInstaller };
};

struct MainViewDrawnOrder {
    enum : int { kDisplay = 100, kScaleIndicator, kMiniMap, kTides, kChartSets };
};

struct MiniViewDrawnOrder {
    enum : int { kMiniMap = 100, kDisplay };
};

struct SaveOrder {
    enum : int { kBridge = 100 };
};

struct CycleSecondOrder {
    enum : int {
        kRoutePlanning = 100,
        kDurAvizaro,
        kRadar,
        kWiringReport,
        kFrame,
        kEtaCheck,
        kBrilliance,
        kRouteBar,
        kMiniMap,
        kWeatherRouting,
    };
};

struct StopOrder {
    enum : int {
        kPanelLayout = 100,
        kFrame,
        kEtaCheck,
        kBrilliance,
        kRouteBar,
        kStartupGate,
        kReports,
        kSettingsPages,
        kNetwork,
        kCamera,
        kCurvedEbl,
        kRoutePlanning,
        kRouteGeneration,
        kAio,
        kWeatherRouting,
        kTrackControl,
        kChartInstaller,
        kChartCatalogue,
        kManualUpdate,
        kWindowKeys,
        kInteraction,
        kBridge,
        kOverlay,
        kScaleIndicator,
        kOrientation,
        kMiniMap,
        kChartCursor,
        kMiniView,           // before the chart manager goes
        kTides,
        kRouteExchange,
        kRouteCheck,         // route monitoring stops without asking for a route check
        kRouteMonitor,
        kTargets,
        kWeather,
        kRuntime,
        kUserObjects,        // the day's track is closed with a last point, then the store
        kDisplaySettings,
        kChart,
        kSettings,           // settings that failed while being applied are not written back
    };
};

}  // namespace pelvo3
