#include "programs/pelvo3/display/program_display_reset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <utility>
#include <vector>

#include "bridge/publications.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "interaction/command_sink.h"
#include "interaction/ui/position_dialog.h"
#include "interaction/ui/target_dialog.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/targets/program_ais_list.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "programs/pelvo3/context/program_chart_orientation.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "tides/windows/tt_total_tide_win.h"

namespace pelvo3 {

namespace {

constexpr int kNorthUp = 0;

// The windows over the chart that the reset closes, by their registered
// names. The registry holds every window the program makes; the reset
// leaves the others (the route list, the chart catalogue and updates, the
// reports, ...) as they are.
constexpr const char* kClosedWindows[] = {
    mainwindow::windowname::kDangerResults,  mainwindow::windowname::kAlertList,
    bridgewindow::kAutopilot,                mainwindow::windowname::kObjectInspector,
    bridgewindow::kConning,                  mainwindow::windowname::kTextViewer,
    kWaypointListWindow,                     bridgewindow::kCalculator,
    mainwindow::windowname::kObjectInfo,     mainwindow::windowname::kRadarSelection,
    mainwindow::windowname::kReplay,         mainwindow::windowname::kSensorStatus,
    mainwindow::windowname::kTideInfo,       mainwindow::windowname::kTotalTide,
    bridgewindow::kBearingList,              mainwindow::windowname::kZonesOfConfidence,
    bridgewindow::kScreenshots,              mainwindow::windowname::kPiracy,
    mainwindow::windowname::kViewGroups,     mainwindow::windowname::kSupplementary,
    mainwindow::windowname::kLegend,
};

// Panels of the main window that the reset hides.
constexpr const char* kClosedPanels[] = {"pnScroll", "pnChkWp", "CEBLPanel", "F1Panel"};

// Buttons released with their twins: the windows they show have closed, the
// targets, the radar overlay and the curved EBL are off.
constexpr const char* kReleasedButtons[] = {"btnLegend", "ConningBtn", "RadarBtn", "AisBtn",    "Arpa1Btn",
                                            "Arpa2Btn",  "ckCEBL",     "btnSupData", "btnPosition"};

// The edit tool bars with the command that finishes their edit: a run ends
// an edit in progress, the next one closes the bar.
constexpr std::pair<const char*, const char*> kEditBars[] = {
    {"RouteBar", "RtOkExecute"}, {"SymbBar", "SyOkExecute"}, {"LineBar", "LiOkExecute"}};

// The windows whose own "Hide" button also takes their objects off the chart.
constexpr const char* kHiddenObjectWindows[] = {mainwindow::windowname::kMarinerObjects,
                                                mainwindow::windowname::kPastTracks};

// The main view draws once, at the end, whatever happened in between.
class UpdateBracket {
public:
    explicit UpdateBracket(chart::view::MapView* view) : view_(view) {
        if (view_) view_->BeginUpdate();
    }
    ~UpdateBracket() {
        if (view_) view_->EndUpdate();
    }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    chart::view::MapView* view_;
};

void CloseWindows(ProgramContext& context, mainwindow::Controls& controls) {
    for (const char* panel : kClosedPanels) controls.SetVisible(panel, false);
    if (mainwindow::WindowRegistry* windows = context.windows) {
        // The tide window forgets its chosen safe tide window as it goes.
        if (auto* tide = windows->Find<tides::TTotalTideWin>(mainwindow::windowname::kTotalTide))
            tide->ResetTideWindow();
        for (const char* name : kClosedWindows) windows->Hide(name);
    }
    if (context.targets) {
        if (context.targets->Dialog()) context.targets->Dialog()->hide();
        if (context.targets->AisList()) context.targets->AisList()->hide();
    }
    if (context.bridge) context.bridge->publications().HideAll();
    if (auto* interaction = dynamic_cast<ChartInteraction*>(context.interaction)) {
        if (interaction->PositionDialog()) interaction->PositionDialog()->hide();
        interaction->State().etaCheckFrom = -1;
        interaction->State().etaCheckTo = -1;
    }
    // The weather and NAVTEX windows belong to their own part.
    if (WeatherPresentation* weather = context.services.weather) weather->CloseWindows();
}

// The hidden tool bar and right-hand panel come back.
void ShowBarAndPanel(mainwindow::Controls& controls) {
    if (controls.IsChecked("ckHideX")) {
        controls.SetChecked("ckHideX", false);
        controls.SetVisible("MainPanel", true);
        controls.SetVisible("SlavePanel", false);
    }
    if (controls.IsChecked("ckHide")) {
        controls.SetChecked("ckHide", false);
        controls.SetVisible("ToolBar1", true);
        controls.SetVisible("pnStdBtnX", false);
    }
}

void ReleaseButtons(ProgramContext& context, mainwindow::Controls& controls) {
    // The target buttons that were down run their commands, so the targets,
    // the target window, the vessel watch and the kept button states follow.
    std::vector<std::string> targetCommands;
    for (const mainwindow::ToolButton& button : kTargetButtons)
        if (controls.IsChecked(button.name)) targetCommands.emplace_back(button.command);
    for (const char* button : kReleasedButtons) {
        controls.SetChecked(button, false);
        // A tool-bar button's twin on the side bar; the curved-EBL switch has none.
        if (const std::string twin = std::string(button) + "2"; controls.Has(twin)) controls.SetChecked(twin, false);
    }
    for (const std::string& command : targetCommands) TargetButtonCommand(context, controls, command);
}

void FinishEdits(ProgramContext& context, mainwindow::Controls& controls) {
    if (!context.interaction) return;
    for (const auto& [bar, ok] : kEditBars) {
        if (!controls.IsVisible(bar)) continue;
        // Twice at most: the edit ends, then the bar closes.
        for (int run = 0; run < 2 && controls.IsVisible(bar); ++run) context.interaction->RunInteractionCommand(ok);
        return;
    }
}

void HideUserObjects(ProgramContext& context) {
    if (!context.windows) return;
    for (const char* name : kHiddenObjectWindows) {
        QWidget* window = context.windows->Get(name);
        auto* hide = window ? shell::NamedChild<QAbstractButton*>(*window, QStringLiteral("btnHide")) : nullptr;
        if (hide) hide->click();
        if (window) window->hide();
    }
}

void SupplementaryOff(ProgramContext& context) {
    chart::manager::MapManager* charts = context.chartManager;
    if (!charts) return;
    std::vector<std::string> names;
    for (const auto& database : charts->Databases()) names.push_back(database.name);
    for (const std::string& name : names) charts->SwitchOffSupplementaryProducts(name, true);
}

void NorthUp(ProgramContext& context) {
    if (context.orientation && context.orientation->Item() != kNorthUp) context.orientation->Change(kNorthUp);
}

// A right button on a Std button resets the display. Watched on the
// application: the side bar's twin comes later.
class StdRightClick : public QObject {
public:
    explicit StdRightClick(mainwindow::MainWindow& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
        const QString name = watched->objectName();
        if (name != QLatin1String("StdBtn") && name != QLatin1String("StdBtn2") && name != QLatin1String("StdBtnX"))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !window_.isAncestorOf(widget)) return false;
        window_.RunCommand("ResetDisplay");
        return true;
    }

private:
    mainwindow::MainWindow& window_;
};

}  // namespace

void ResetDisplay(ProgramContext& context, mainwindow::Controls& controls) {
    UpdateBracket bracket(context.mainView);
    CloseWindows(context, controls);
    ShowBarAndPanel(controls);
    ReleaseButtons(context, controls);
    FinishEdits(context, controls);
    HideUserObjects(context);
    SupplementaryOff(context);
    NorthUp(context);
}

void StandardDisplay(ProgramContext& context, mainwindow::Controls& controls, bool sender) {
    if (sender) {
        if (context.display) context.display->SelectStandardDisplay();
        return;
    }
    UpdateBracket bracket(context.mainView);
    if (context.display) context.display->SelectStandardDisplay();
    ResetDisplay(context, controls);
}

void ConnectDisplayReset(mainwindow::MainWindow& window) {
    mainwindow::CommandRegistry& commands = window.Commands();
    if (commands.Has("ResetDisplay")) return;
    commands.Register("ResetDisplay", ResetDisplay);
    qApp->installEventFilter(new StdRightClick(window));
}

}  // namespace pelvo3
