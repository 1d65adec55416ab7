#pragma once

// What the program's parts are handed instead of reaching for the
// program-wide records and for each other: the records, the sensor side's
// program-wide objects, and the subsystems while they run. main makes one
// context before anything starts (MakeProgramContext); each part that starts
// enters itself and leaves again when it stops, so an entry is null while its
// part is not running. Feature modules get the context and never include the
// program-wide headers themselves; this header names the records' types only.

#include <cstdint>
#include <span>

#include "shell/navtex_types.h"
#include "shell/route_types.h"
#include "shell/target_types.h"
#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"

namespace shell {
struct SettingsRecord;
}  // namespace shell
namespace chart::manager {
class MapManager;
}
namespace chart::view {
class MapView;
}  // namespace chart::view
namespace net450 {
class T450Receiver;
}
namespace mainwindow {
class MainWindow;
class WindowRegistry;
}  // namespace mainwindow
namespace settingsfile {
struct SettingsFileValues;
}
namespace sensors {
struct OwnShipState;
struct InputFlags;
struct InputHooks;
class SerialPortTable;
}  // namespace sensors
namespace targets {
class TargetSentenceRouter;
}
namespace panels {
class PanelLibraries;
}
namespace weather {
class WeatherManager2;
}
namespace rtz {
class RTZManager;
class TRTZTransferDlg;
}  // namespace rtz
namespace weatherdl {
class WeatherDLManager;
}
namespace interaction {
class CommandSink;
}
namespace alerts {
class AlarmManager;
}
namespace sensors::output {
class OutputRequests;
class OutputStatePublisher;
class OutputStateStore;
}
namespace userobjects {
class RouteExporter;
}

namespace pelvo3 {

class MarinerObjects;
class ChartImport;
class TideInformation;
class VoyageReplay;
class DisplayControl;
class AlertSystem;
class AntiGroundingCheck;
class RouteMonitorControl;
class RoutingResults;
class DrawnOverlay;
class ChartOrientation;
class StandbyMode;
class OutputControl;
class BridgeTools;
class TargetControl;
class RadarOverlayControl;
class RoutePlanner;
class ChartCursorChoice;

// The program-wide records, written on the main thread.
struct ProgramRecords {
    shell::SettingsRecord& settings;                        // the settings block
    settingsfile::SettingsFileValues& settingsFile;  // the main settings file
    shell::R_typ& primaryRoute;
    std::span<shell::Arpa_typ, shell::kTargetSlots> targets;
    std::span<int32_t> sensorTimeouts;  // seconds of valid data left per sensor slot
    sensors::OwnShipState& ownShip;
    sensors::InputFlags& inputFlags;
    int32_t& primarySource;  // position sensor taken as primary: 0, 1, 2 dead reckoning
    shell::R_typ& secondaryRoute;
    shell::R_typ*& editedRoute;  // the primary or the secondary route, as shown and edited
    shell::RouteExchangeState& routeExchange;
    std::span<shell::navtexmsgtyp> navtex;  // the NAVTEX ring (300 messages and a spare)
};

// The sensor side's program-wide objects.
struct ProgramSensors {
    sensors::SerialPortTable& ports;  // COM1 .. COM12
    sensors::InputHooks& hooks;       // how the input reaches the alerts and the main window
    targets::TargetSentenceRouter& targetRouter;
    panels::PanelLibraries& panels;  // bridge panel libraries (function keyboard, keypads)
};

struct ProgramContext {
    ProgramRecords records;
    ProgramSensors sensors;
    // The services the parts publish to one another (program_services.h).
    ProgramServices services;
    // The steps the parts take a place in (program_steps.h).
    ProgramSteps steps;
    mainwindow::MainWindow* mainWindow = nullptr;  // the main window, from its making to the end of the run
    alerts::AlarmManager* alarmManager = nullptr;      // the alert manager while the alerts run
    userobjects::RouteExporter* routeExporter = nullptr;  // the route library's exporter while the store is open
    sensors::output::OutputRequests* outputRequests = nullptr;     // what the output threads are asked, while they run
    sensors::output::OutputStatePublisher* outputState = nullptr;  // the state the output threads read, while they run
    sensors::output::OutputStateStore* outputStore = nullptr;      // the output state as last stored, while they run

    // The running parts; null while not running.
    chart::manager::MapManager* chartManager = nullptr;
    chart::view::MapView* mainView = nullptr;
    OutputControl* output = nullptr;  // the output threads and the state they read
    AlertSystem* alerts = nullptr;
    ChartCursorChoice* chartCursor = nullptr;   // the chart's cursor, chosen by the main cycle
    AntiGroundingCheck* chartAlerts = nullptr;
    net450::T450Receiver* receiver450 = nullptr;
    MarinerObjects* userObjects = nullptr;      // the user-object store and its windows
    ChartImport* encImport = nullptr;           // the import manager and the S-57 importer
    TideInformation* tides = nullptr;           // the tide manager and the tide windows
    weather::WeatherManager2* weatherDisplay = nullptr;
    weatherdl::WeatherDLManager* weatherDownload = nullptr;
    rtz::RTZManager* rtzManager = nullptr;        // reads and writes RTZ files for every part
    rtz::TRTZTransferDlg* rtzTransfer = nullptr;  // the route exchange with the other station
    mainwindow::WindowRegistry* windows = nullptr;  // the program's dialogs by name
    RouteMonitorControl* routeMonitor = nullptr;  // route monitoring of the primary route
    VoyageReplay* reports = nullptr;              // the replay record and reader, logs and reports
    DisplayControl* display = nullptr;            // display settings, zoom steps, colours and chart information
    BridgeTools* bridge = nullptr;                // bridge tools, links to companion programs and equipment
    RoutingResults* weatherRouting = nullptr;         // the routing results, their window and the exchange poll
    interaction::CommandSink* interaction = nullptr;  // the chart's clicks, keys and edit commands
    TargetControl* targets = nullptr;                 // target association, selection and the target dialog
    DrawnOverlay* overlay = nullptr;                  // the overlay pass and the function keyboard's EBLs and VRMs
    RadarOverlayControl* radar = nullptr;             // the radar overlay and the radar selection window
    ChartOrientation* orientation = nullptr;          // the chart orientation lists and command
    StandbyMode* standby = nullptr;                   // standby (harbour) mode and its switch
    RoutePlanner* routePlanning = nullptr;            // waypoint editor, ETA list, search patterns, rendezvous
};

// A context over the program-wide records, with no part running.
ProgramContext MakeProgramContext();

}  // namespace pelvo3
