#pragma once

// The services the program's parts publish to one another through the
// context (ProgramContext::services). A part that needs one takes it from
// the context when it uses it, never a copy taken at start; a part that
// offers one enters itself as it is made or started and leaves as it stops
// or goes.
// Each is a small interface, so a feature folder names the service and
// never the part behind it.

#include "programs/pelvo3/context/program_bridge_services.h"
#include "programs/pelvo3/context/program_chart_services.h"
#include "programs/pelvo3/context/program_chart_set_services.h"
#include "programs/pelvo3/context/program_frame_services.h"
#include "programs/pelvo3/context/program_interaction_services.h"
#include "programs/pelvo3/context/program_output_services.h"
#include "programs/pelvo3/context/program_radar_services.h"
#include "programs/pelvo3/context/program_report_services.h"
#include "programs/pelvo3/context/program_route_services.h"
#include "programs/pelvo3/context/program_station_services.h"
#include "programs/pelvo3/context/program_user_object_services.h"
#include "programs/pelvo3/context/program_weather_services.h"

namespace pelvo3 {

// What the context publishes; null while nobody offers it.
// Offered by the cycles and the brilliance panel (program_console.h).
class FunctionKeyboard;
class OwnShipView;
class ChartViewEvents;
class BrilliancePanel;

struct ProgramServices {
    OverlayRepaint* repaint = nullptr;               // the cycles
    CycleControl* cycles = nullptr;                  // the cycles
    OperatorPresence* operatorActivity = nullptr;    // the console's activity count
    PostedMessages* messages = nullptr;              // the localised message box
    LanguageChoice* languages = nullptr;             // the language part
    ChartInformation* chartInformation = nullptr;    // the display part
    ChartQueries* chartQueries = nullptr;            // the display part (DisplayChartQueries)
    OverlayLayers* overlayLayers = nullptr;          // the overlay part
    ChartSetList* chartSets = nullptr;               // the chart sets part
    MonitoredRoute* routeMonitoring = nullptr;      // route monitoring
    WeatherPresentation* weather = nullptr;          // the weather part
    RadarOverlay* radar = nullptr;                   // the radar part
    WaypointEditing* waypointEditing = nullptr;      // route planning
    WaypointList* waypointList = nullptr;            // the chart's interaction
    RouteChecks* routeChecks = nullptr;              // the route check
    LanguageTexts* texts = nullptr;                  // the language part
    ReportLogs* reportLogs = nullptr;                // the reports part, while it runs
    UserObjectStore* userObjectStore = nullptr;      // the user objects part, while its store is open
    PanelMessages* panelMessages = nullptr;          // the frame
    ChartUpdateWatch* chartUpdates = nullptr;        // the chart installer
    ForwardedKeys* forwardedKeys = nullptr;          // the chart's interaction, while it is connected
    RadarRangeZoom* radarRange = nullptr;            // the display part
    PictureWindow* pictures = nullptr;               // the display part
    ChartsInUse* chartsInUse = nullptr;              // the display part
    RouteMonitorReadouts* routeReadouts = nullptr;   // route monitoring
    ChartButtons* chartButtons = nullptr;            // the chart's interaction
    ShipFollowing* shipFollowing = nullptr;          // the chart's own-ship following
    BearingTool* bearingTool = nullptr;              // the chart's interaction, while it runs
    OutputLines* outputLines = nullptr;              // the output part, while its threads run
    AnchorWatchState* anchorWatch = nullptr;         // the bridge tools
    ObjectInspection* objectInspection = nullptr;    // the display part
    EventMark* eventMark = nullptr;                  // the chart's interaction, while connected
    AutopilotCommands* autopilot = nullptr;          // track control
    SearchPatternStore* searchPatterns = nullptr;    // the chart's interaction
    RouteGenerator* routeGenerator = nullptr;        // route generation
    ChartDrawingTools* drawingTools = nullptr;       // the chart's interaction
    DataTransferPage* dataTransfer = nullptr;        // the settings pages
    ServiceModeFollower* serviceMode = nullptr;      // the manual update
    FunctionKeyboard* functionKeyboard = nullptr;    // the cycles
    OwnShipView* ownShipView = nullptr;              // the cycles
    ChartViewEvents* chartViewEvents = nullptr;      // the cycles
    BrilliancePanel* brilliance = nullptr;           // the brilliance panel
    StationTransfer* stationTransfer = nullptr;      // the network side, until it stops
    ChartLoading* chartLoading = nullptr;            // the chart installer
    AioDatabase* aio = nullptr;                      // the AIO overlay, once started
    CameraSwitch* cameraSwitch = nullptr;            // the camera control
    WindowOpeners windowOpeners;                     // every part with windows opened by name
};

}  // namespace pelvo3
