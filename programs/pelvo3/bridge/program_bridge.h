#pragma once

// The bridge tools of the running program: the calculator with its lines of
// position and dead reckoning, the bearing list, the conning display and
// anchor watch, the autopilot panel, the screenshots, the GNSS interference
// monitor, the ACR output and the DezEza lines. Their windows are
// registered by name, their commands in the main window's registry, and
// their chart drawings as overlay layers.

#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QShortcut>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "programs/pelvo3/context/program_frame_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "bridge/acr_manager.h"
#include "bridge/anchor_watch.h"
#include "bridge/autopilot_panel.h"
#include "bridge/bearing_list.h"
#include "bridge/chart_drawing.h"
#include "bridge/conning_motion.h"
#include "bridge/dezeza_lines.h"
#include "bridge/dr_control.h"
#include "bridge/gnss_monitor.h"
#include "bridge/lop_page.h"
#include "bridge/nav_calculator.h"
#include "bridge/pip_link.h"
#include "bridge/publications.h"
#include "bridge/vdr_charts.h"
#include "platform/ipc/datagram_socket.h"
#include "programs/pelvo3/sensors/program_dead_reckoning.h"
#include "programs/pelvo3/context/program_bridge_tools.h"
#include "sensors/output/com_port_output.h"
#include "sensors/output/output_state.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace bridge::ui {
struct ConningRoute;
class CalculatorWindow;
class BearingListWindow;
class ConningWindow;
class AutopilotWindow;
class ScreenshotWindow;
class GnssLogWindow;
class GnssPanel;
class SymbolNameDialog;
}  // namespace bridge::ui

namespace bridgewindow {
inline constexpr const char* kCalculator = "MarCalc";
inline constexpr const char* kBearingList = "BrgList";
inline constexpr const char* kConning = "DockingForm";
inline constexpr const char* kAutopilot = "APForm";
inline constexpr const char* kScreenshots = "ScreenDlg";
inline constexpr const char* kGnssLog = "MSecSyncLogDlg";
}  // namespace bridgewindow

namespace pelvo3 {

struct ProgramContext;

class ProgramBridge : public BridgeTools {
public:
    // The screen sender's window messages on the VDR socket and the alert
    // they raise and clear ("No screenshot contact with VDR").
    static constexpr uint32_t kVdrContactBackMessage = 2051, kVdrContactLostMessage = 2052;
    static constexpr int32_t kVdrContactAlert = 1037, kVdrContactAlertKey = 2037;

    explicit ProgramBridge(ProgramContext& context);
    ~ProgramBridge() override;
    ProgramBridge(const ProgramBridge&) = delete;
    ProgramBridge& operator=(const ProgramBridge&) = delete;

    // Skin pack and anchor picture, the saved bearing list, the anchor watch
    // and the GNSS monitor from the settings. Once.
    void Start(const std::filesystem::path& programFolder);
    // Windows, commands, overlay layers and the bridge tool bar. Once, after Start.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    // "--window=calculator" and the like; false for a name that is not ours.
    bool OpenWindow(const std::string& name);
    void Tick100ms();
    void Tick1s();
    // The bearing list file and the anchor watch's settings.
    void Save();
    void Stop();

    // The command handlers' ways in.
    void ToggleCalculator();
    void ToggleBearingList();
    void ToggleConning(bool anchorWatch);
    // A press with any mouse button but the left on the conning buttons,
    // down or up: up shows the anchor watch; down turns the conning to the
    // anchor watch, and the anchor watch to the conning, hidden.
    void ConningButtonPress(bool buttonsDown);
    void ToggleScreenshots();
    // A screenshot under "Screens" (the screenshot window's button and the
    // Ctrl+Print Screen key); false when it was not saved.
    bool TakeScreenshot();
    void ToggleGnssPanel() override;
    void ToggleGnssLog();
    // The keyboard's dead-reckoning key: off when it runs, else on from the
    // main chart's centre while no sensor position comes in.
    void ToggleDeadReckoningFromKeyboard();
    // The main window's panel layout, run now: the conning display beside
    // the tool bar unless the mariner placed it, the GNSS panel on the right.
    void LayoutPanels();
    // The chart area of the main window's last layout (the chart widget before one ran), on screen.
    QRect ChartAreaOnScreen() const;

    bridge::ACRManager& acr() override { return acr_; }
    bridge::DezEzaManager& dezeza() { return dezeza_; }
    bridge::BearingList& bearings() override { return bearings_; }
    bridge::LopPage& lops() override { return lops_; }
    bridge::AnchorWatch& anchorWatch() { return anchor_; }
    const bridge::AnchorWatch& anchorWatch() const { return anchor_; }
    // The anchor watch is on and its window has been made (the chart-area
    // check then waits for three crossings).
    bool AnchorWatchWindowShown() const override;
    bool AnchorAlertActive() const override { return anchor_.alertActive; }
    bridge::ZUderidSyncManager* gnss() override { return gnss_.get(); }
    bridge::AutopilotPanel& autopilot() { return autopilot_; }
    pip::OrdPIPManager& pip() { return pip_; }
    // The picture-in-picture program's messages waiting on the link's socket.
    void PumpPip();
    // The picture-in-picture program's picture on or off, the opposite of
    // what it last reported (the radar overlay button's right press).
    void TogglePipVideo() { pip_.PostShowVideo(!pip_.IsVideoShown()); }
    std::string PipAddress() const { return pipSocket_.Path(); }
    bridge::VDRDataCollector& vdr() { return vdr_; }
    bridge::ADPManager& publications() override { return publications_; }
    // Where the own ship comes from: sensors, dead reckoning, emergency position.
    ProgramDeadReckoning& deadReckoning() override { return deadReckoning_; }
    // The own-ship block's source choice; the sensor record DR started from (-1 none).
    int32_t OwnShipSources() override { return deadReckoning_.Step(); }
    // The EP symbol stored as a user object; where the store keeps it (the
    // position itself when there is no store).
    // `when`: the fix's local date-time, 0 for now.
    GeoPoint SaveEpSymbol(const GeoPoint& at, double when = 0);
    // The object date filter takes a symbol made now: a new EP symbol is
    // seen at once.
    void ShowNewSymbols();
    // The symbol buttons go down (and the data-copy options follow them).
    void SymbolButtonsDown();
    // A LOP slot takes the chart's clicks: the bearing tool lets go of them,
    // and the cross-bearing, ETA and CPA panels go.
    void ReleaseBearingTool();
    // An armed LOP slot's first point: the bearing tool starts there, its
    // line following the cursor to the second point.
    void StartBearingToolAt(const GeoPoint& at, int x, int y);
    // The bridge console's event log: what the DR log and the bearing list's
    // save tell it ("file 001: ..."); nothing when its library is not loaded.
    void PutEventLog(const std::string& text) const;
    // The object query of the EP symbol stored last: the mariner may name it.
    void AskEpName();
    // A symbol's name in the user-object store; false when it cannot be stored.
    bool RenameSymbol(int32_t id, const std::string& name);
    // The EP symbol nearest the screen point, within a few pixels.
    std::optional<GeoPoint> EpSymbolAt(int x, int y) const;
    // The radar cursor's target (from `reference` on the bearing over the
    // range) as a bearing and a range line of position on the calculator.
    void AddRadarLop(const GeoPoint& reference, float bearingDeg, float rangeHundredths,
                     const std::string& radarName) override;
    // Seconds since the mariner last used mouse or keyboard; -1 before the first use.
    int OperatorIdleSeconds() const;

private:
    // The bridge tools' layer over the chart, under the alert box.
    static constexpr int kBridgeLayer = 60;
    static constexpr const char* kBridgeLayerName = "bridge tools";

    GeoPoint OwnPosition() const;
    GeoPoint ShipAnchorPoint() const;
    std::array<bridge::HullPoint, 5> HullPoints() const;
    bridge::DrShip DrShipNow() const;
    bridge::LopShip LopShipNow() const;
    void PaintChart(QPainter& painter);
    // The sentences of the bridge tools from the input dispatcher.
    void ConnectInputs();
    // A bearing line of an optical bearing device: to the calculator's next
    // free line while its bearing page shows, else to the bearing list.
    void TakeBearingLine(int device, double dayFraction, float trueBearing);
    void SendAutopilot(unsigned kind, float value);
    // The transit page's route section from the route monitor's texts.
    bridge::ui::ConningRoute ConningRouteNow() const;
    // The picture-in-picture program: started when its option is on; told
    // the chart area and the alarm state.
    void StartPip();
    void PostPipChartArea(bool always);
    bool AlarmWaiting() const;
    // The charts-in-use report: the screen sender looked up once a minute,
    // a report on each change of the cells in use and of operator activity.
    void StartVdr();
    void VdrTick1s();
    void VdrTick100ms();
    // The screen sender's messages on the VDR socket.
    void PumpVdr();
    // A click on the chart for the bridge tools: lines of position taken or
    // moved, an EP mark placed, a bearing re-anchored; true when taken.
    bool ChartClick(int x, int y);
    void Redraw();
    void ShowConning(bridge::ui::ConningWindow& w, bool anchorWatch);
    void FollowConningButtons(const bridge::ui::ConningWindow& w);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    WindowOpeners::Handle windowOpener_;  // its windows by name ("--window=calculator")
    mainwindow::MainWindow* window_ = nullptr;
    QPointer<QShortcut> screenshotKey_;
    std::filesystem::path folder_;

    bridge::LopTable lopTable_;
    bridge::LopPage lops_;
    bridge::NavCalculator calculator_;
    std::unique_ptr<bridge::DrLog> drLog_;
    std::unique_ptr<bridge::DrControl> dr_;
    ProgramDeadReckoning deadReckoning_;
    GeoPoint drOrigin_;  // the chosen point, until dead reckoning starts from it
    bridge::BearingList bearings_;
    bridge::AnchorWatch anchor_;
    bridge::ConningMotion conning_;
    std::optional<double> headingRot_;
    bridge::PilotValues pilot_;
    bridge::AutopilotPanel autopilot_;
    sensors::output::ComPortTableOutput autopilotPorts_;
    std::unique_ptr<sensors::output::RouteOutput> emptyRoute_;
    bridge::ACRManager acr_;
    std::unique_ptr<bridge::ZUderidSyncManager> gnss_;
    bridge::DezEzaManager dezeza_;
    bridge::LabelCache labels_;  // the bearing labels, laid out once
    // Inert until the inter-program messages and publication automation exist.
    pip::OrdPIPManager pip_;
    ipc::DatagramSocket pipSocket_;  // bound in the program folder: only this user reaches it
    bridge::ADPManager publications_;
    QRect pipChartArea_, publicationArea_;
    std::optional<QPoint> cursor_;  // the mouse over the chart, once it moved there
    int pipAlarm_ = -1;  // the alarm state last posted; -1 none yet
    bridge::VDRDataCollector vdr_;
    ipc::DatagramSocket vdrSocket_;  // this side's end towards the screen sender
    std::string vdrSender_;          // the screen sender's socket
    std::string cellsInUse_;         // what the last report named
    int vdrMinute_ = -1;
    int previousIdle_ = -1;
    class ActivityWatch;
    std::unique_ptr<ActivityWatch> activity_;
    int positionTicks_ = 0;
    bridge::ui::GnssPanel* gnssPanel_ = nullptr;
    bridge::ui::SymbolNameDialog* nameDialog_ = nullptr;  // a child of the main window
    int32_t lastEpId_ = 0;                                // the EP symbol stored last
    std::function<void(const char*, bool, int)> previousLineRecord_;
};

}  // namespace pelvo3
