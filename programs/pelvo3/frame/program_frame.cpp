#include "programs/pelvo3/frame/program_frame.h"

#include <QAbstractButton>
#include <QLayout>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

#include "alerts/alarm_manager.h"
#include "shell/startup/startup_values.h"
#include "bridge/publications.h"
#include "chart/view/colorref.h"
#include "mainwindow/commands/display_commands.h"
#include "mainwindow/frame_panels.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/sensor_panel_stack.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "programs/pelvo3/context/program_bridge_tools.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

bool AlertIndicated(ProgramContext& context) {
    const alerts::AlarmManager* alerts = context.alerts ? context.alerts->manager() : nullptr;
    int32_t key = 0, code = 0;
    return alerts && alerts->GetTopUnacknowledged(&key, &code);
}

bool RouteMonitoring(ProgramContext& context) {
    return context.routeMonitor && context.routeMonitor->state().monitoring;
}

// A tool bar's "Hide" switch: untick it and the bar is back at once; ticked,
// the bar hides while the mouse works on the chart.
// The small Std button stands over the bar's own while the bar may hide.
void HideToolbarCommand(ProgramContext&, mainwindow::Controls& controls) {
    if (shell::toolbarSwitch) {
        if (!controls.IsChecked("ckHide2")) controls.SetVisible("ToolBar2", true);
        controls.SetVisible("pnStdBtnX", controls.IsChecked("ckHide2"));
    } else {
        if (!controls.IsChecked("ckHide")) controls.SetVisible("ToolBar1", true);
        controls.SetVisible("pnStdBtnX", controls.IsChecked("ckHide"));
    }
}

// The right-hand panel's switch: the compact cursor panel stands in for it
// only while no alert waits to be acknowledged and no route is monitored.
void HidePanelCommand(ProgramContext& context, mainwindow::Controls& controls) {
    const bool compact = mainwindow::displaycommands::CompactPanelShown(
        controls.IsChecked("ckHideX"), AlertIndicated(context), RouteMonitoring(context));
    controls.SetVisible("MainPanel", !compact);
    controls.SetVisible("SlavePanel", compact);
}

void HideSideToolbarCommand(ProgramContext& context, mainwindow::Controls& controls) {
    HideToolbarCommand(context, controls);
    HidePanelCommand(context, controls);
}

// The scroll pad: the chart centred on a point of the view's edges or
// corners (half a view's width and height are the steps); every arrow
// hides the pad.
template <int column, int row>
void ScrollCommand(ProgramContext& context, mainwindow::Controls& controls) {
    controls.SetVisible("pnScroll", false);
    if (!context.mainView) return;
    const chart::view::ClientRect area = context.mainView->ScreenArea();
    const int sx = area.Width() / 2, sy = area.Height() / 2;
    context.mainView->SetCentreAtScreen(area.left + column * sx, area.top + row * sy);
}

// "AUTO": the chart follows the own ship again once a position is known.
void ScrollOffCommand(ProgramContext& context, mainwindow::Controls& controls) {
    controls.SetVisible("pnScroll", false);
    if (!context.records.ownShip.ownPositionValid) return;
    controls.SetChecked("AutoBtn", true);
    controls.SetChecked("AutoBtn2", true);
}

constexpr std::pair<const char*, mainwindow::CommandHandler> kScrollCommands[] = {
    {"btnScrollNW", ScrollCommand<0, 0>}, {"btnScrollN", ScrollCommand<1, 0>},  {"btnScrollNE", ScrollCommand<2, 0>},
    {"btnScrollW", ScrollCommand<0, 1>},  {"btnScrollE", ScrollCommand<2, 1>},  {"btnScrollSW", ScrollCommand<0, 2>},
    {"btnScrollS", ScrollCommand<1, 2>},  {"btnScrollSE", ScrollCommand<2, 2>}, {"btnScrollOff", ScrollOffCommand}};

// The notice colours (UI pair 10) on a panel and its labels.
void PaintNotice(QWidget* panel, const mainwindow::ColourPair& pair) {
    if (!panel) return;
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, chart::view::ColorRefColour(pair.background));
    p.setColor(QPalette::WindowText, chart::view::ColorRefColour(pair.text));
    panel->setPalette(p);
}

}  // namespace

BridgeKeyboards DetectBridgeKeyboards(const panels::PanelLibraries& libraries) {
    constexpr int kFunctionKeyboardPresent = 2;
    constexpr int kKeypadPresent = 4;
    BridgeKeyboards k;
    k.functionKeyboard =
        libraries.hasFunctionKeyboard() && libraries.FunctionKeyboardStatus() == kFunctionKeyboardPresent;
    k.keypad = libraries.hasKeypad(1) && (libraries.KeypadStatus(1) & 0xFF) == kKeypadPresent;
    k.keypad2 = libraries.hasKeypad(2) && (libraries.KeypadStatus(2) & 0xFF) == kKeypadPresent;
    return k;
}

ProgramFrame::ProgramFrame(ProgramContext& context, mainwindow::MainWindow& window) : context_(context), window_(window) {
    mainwindow::CommandRegistry& commands = window.Commands();
    commands.Register("ckHideClick", HideToolbarCommand);
    commands.Register("ckHideXClick", HidePanelCommand);
    commands.Register("ckHide2Click", HideSideToolbarCommand);
    for (const auto& [button, handler] : kScrollCommands) commands.Register(std::string(button) + "Click", handler);
    context_.services.panelMessages = this;
    // The day's logs and the chart update monitor are the reports' and the installer's.
    logDayChanged = [this] {
        if (ReportLogs* logs = context_.services.reportLogs) logs->RefreshLogButtons();
    };
    tenSecondTick = [this] {
        if (ChartUpdateWatch* updates = context_.services.chartUpdates) updates->TenSecondTick();
    };
    startupCompleted = [this] {
        const CycleControl* cycles = context_.services.cycles;
        return cycles && cycles->StartupCompleted();
    };
    auxText = [this](int key) {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(key) : std::string();
    };
    steps_.Join(context_.steps.shown, ShownOrder::kFrame, "frame", [this] { Start(); });
    steps_.Join(context_.steps.stop, StopOrder::kFrame, "frame", [this] { Stop(); });
}

ProgramFrame::~ProgramFrame() {
    Stop();
    if (context_.services.panelMessages == this) context_.services.panelMessages = nullptr;
}

void ProgramFrame::Start() {
    if (!wired_) {
        wired_ = true;
        window_.BindClick("ckHide", "ckHideClick");
        window_.BindClick("ckHide2", "ckHide2Click");
        window_.BindClick("ckHideX", "ckHideXClick");
        for (const auto& [button, handler] : kScrollCommands) window_.BindClick(button, std::string(button) + "Click");
        // The expanded read-outs open and close on their buttons.
        const std::pair<const char*, int> expanders[] = {{"btnDepthDn", mainwindow::sensorpanels::kExpandDepth},
                                                         {"btnWindDn", mainwindow::sensorpanels::kExpandWind},
                                                         {"btnDriftDn", mainwindow::sensorpanels::kExpandDrift},
                                                         {"btnDepthUp", -1},
                                                         {"btnWindUp", -2},
                                                         {"btnDriftUp", -3}};
        for (const auto& [name, expand] : expanders)
            if (auto* button = shell::NamedChild<QAbstractButton*>(window_, name))
                connect(button, &QAbstractButton::clicked, this, [this, expand = expand] {
                    if (expand > 0) return ArrangeSensorPanels(expand);
                    const char* expanded[] = {"DepthPanelX", "WindPanelX", "DriftPanelX"};
                    window_.WindowControls().SetVisible(expanded[-expand - 1], false);
                    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
                });
        if (auto* stdX = shell::NamedChild<QAbstractButton*>(window_, "StdBtnX"))
            connect(stdX, &QAbstractButton::clicked, this, [this] {
                if (auto* std =
                        shell::NamedChild<QAbstractButton*>(window_, shell::toolbarSwitch ? "StdBtn2" : "StdBtn"))
                    std->click();
            });
        // The bearing row (EblPanel) comes with the cursor read-out, below.
        for (const char* name : {"MainPanel", "SlavePanel", "BrgPanelX", "BrgPanelY", "AlarmOffPanel",
                                 "pnStdBtnX", "GpsPanel", "GpsPanelX", "CursPanelB", "CursPanelX", "CursPanelY"})
            if (QWidget* w = shell::NamedChild<QWidget*>(window_, name)) w->installEventFilter(this);
        window_.installEventFilter(this);
        if (auto* bearing = shell::NamedChild<QAbstractButton*>(window_, "BearingBtn"))
            connect(bearing, &QAbstractButton::toggled, this, [this](bool on) {
                if (on) return;
                window_.WindowControls().SetVisible("BrgPanelX", false);
                window_.WindowControls().SetVisible("BrgPanelY", false);
                ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
            });
        for (const char* name : {"PanelMessageButton1", "PanelMessageButton2"})
            if (auto* button = shell::NamedChild<QAbstractButton*>(window_, name))
                connect(button, &QAbstractButton::clicked, this, [this, first = name[18] == '1'] {
                    const mainwindow::messagepanel::Action action = first ? message_.Button1() : message_.Button2();
                    ApplyPanelMessage();
                    std::function<void()> taken = std::move(messageTaken_);
                    messageTaken_ = nullptr;
                    if (action != mainwindow::messagepanel::Action::kNone && taken) taken();
                });
        WireBearingEntry();
        WireUnitButtons();
        // The publications: TotalTide, the list of lights and the radio signals volumes.
        const std::pair<const char*, int> publications[] = {{"btnADPShowTT", 0},
                                                             {"btnADPShowLL", 1},
                                                             {"btnADPShowRS1345", 4},
                                                             {"btnADPShowRS2", 2},
                                                             {"btnADPShowRS6", 3}};
        for (const auto& [name, index] : publications)
            if (auto* button = shell::NamedChild<QAbstractButton*>(window_, name))
                connect(button, &QAbstractButton::clicked, this, [this, index = index] {
                    if (context_.bridge) context_.bridge->publications().ShowPublication(index, true);
                });
        if (auto* adp = shell::NamedChild<QAbstractButton*>(window_, "ckAdp"))
            connect(adp, &QAbstractButton::clicked, this, [this, adp] {
                // The panel follows the switch only while a publication shows.
                bridge::ADPManager* publications = context_.bridge ? &context_.bridge->publications() : nullptr;
                bool shown = false;
                for (int i = 0; publications && i < bridge::kPublications; ++i)
                    shown = shown || publications->Shown(i);
                mainwindow::Controls& controls = window_.WindowControls();
                if (!shown) {
                    adp->setChecked(false);
                    controls.SetVisible("AdpPanel", false);
                    return;
                }
                controls.SetVisible("AdpPanel", adp->isChecked());
                if (!adp->isChecked()) publications->HideAll();
            });
        connect(&startTimer_, &QTimer::timeout, this, [this] {
            if (startupCompleted && startupCompleted()) ApplyAtStart();
        });
        connect(&fastTimer_, &QTimer::timeout, this, [this] { RefreshKeyboardLines(); });
    }
    startTimer_.start(250);
    second_.Attach(context_.steps.cycleSecond, CycleSecondOrder::kFrame, "frame", [this] { SecondTick(); });
    fastTimer_.start(200);
}

void ProgramFrame::Stop() {
    startTimer_.stop();
    second_.Detach();
    fastTimer_.stop();
}

void ProgramFrame::ApplyAtStart() {
    startTimer_.stop();
    if (applied_) return;
    applied_ = true;
    WireUnitButtons();
    // The cursor read-out is made during the start.
    for (const char* name : {"EblPanel", "CursorPanel", "RoutePanel", "iOdometer1"})
        if (QWidget* w = shell::NamedChild<QWidget*>(window_, name)) w->installEventFilter(this);
    // The keyboards the console library reports (it was loaded as the sensors started).
    const BridgeKeyboards keyboards = DetectBridgeKeyboards(context_.sensors.panels);
    shell::functionKeyboardPresent = keyboards.functionKeyboard;
    shell::keypadPresent = keyboards.keypad;
    shell::keypad2Present = keyboards.keypad2;
    // Which tool bar the screen's shape asks for ([ShipData] menu_toolbar).
    const QRect screen = window_.screen() ? window_.screen()->geometry() : QRect(0, 0, 1280, 1024);
    shell::toolbarSwitch = startup::VerticalToolBar(context_.records.settings.menuToolbar, screen.width(), screen.height());
    // The command groups have added their buttons by now: the side bar
    // gets the twins of every one, shown or not, so that a command that
    // sets a button and its twin finds both; the fit shares the bar among
    // all of them.
    auto* top = shell::NamedChild<QToolBar*>(window_, "ToolBar1");
    auto* side = shell::NamedChild<QToolBar*>(window_, "ToolBar2");
    if (top && side) mainwindow::MirrorToolBarButtons(*top, *side);
    FitToolbarsToScreen();
    mainwindow::Controls& controls = window_.WindowControls();
    if (shell::toolbarSwitch) {
        controls.SetVisible("ToolBar1", false);
        controls.SetVisible("ToolBar2", true);
    }
    // With track control the right-hand panel, which carries the autopilot
    // panel, stays.
    if (context_.records.settings.tcApType != 3 && !context_.records.settingsFile.trackControl.trackControlOff) {
        controls.SetChecked("ckHideX", false);
        controls.SetEnabled("ckHideX", false);
    }
    window_.RunCommand("ckHideClick");
    window_.RunCommand("ckHideXClick");
    if (logDayChanged) logDayChanged();
    controls.SetVisible("AdpPanel", context_.records.settingsFile.mainWindow.adp_panel);
    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
}

mainwindow::toolbarfit::Fit ProgramFrame::FitToolbarsToScreen() {
    mainwindow::Controls& controls = window_.WindowControls();
    mainwindow::toolbarfit::Input in;
    const QRect screen = window_.screen() ? window_.screen()->geometry() : QRect(0, 0, 1280, 1024);
    in.screenWidth = shell::screenWidth > 0 ? shell::screenWidth : screen.width();
    in.screenHeight = shell::screenHeight > 0 ? shell::screenHeight : screen.height();
    in.verticalToolbar = shell::toolbarSwitch;
    auto* bar = shell::NamedChild<QToolBar*>(window_, shell::toolbarSwitch ? "ToolBar2" : "ToolBar1");
    int count = 0;
    if (bar)
        for (QToolButton* b : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (!b->objectName().isEmpty() && controls.IsVisible(b->objectName().toStdString())) ++count;
    in.buttonCount = std::max(1, count);
    in.crowdingButtonsShown = true;
    for (std::string_view name : mainwindow::toolbarfit::kCrowdingButtons)
        in.crowdingButtonsShown = in.crowdingButtonsShown && controls.Has(name) && controls.IsVisible(name);
    QWidget* logo = shell::NamedChild<QWidget*>(window_, "pnLogo");
    in.logoHeight = logo ? logo->height() : 0;

    const mainwindow::toolbarfit::Fit fit = mainwindow::toolbarfit::FitToolbarsToScreen(in);
    if (fit.hideWorldPreset) controls.SetVisible("Abtn", false);
    for (std::string_view name : mainwindow::toolbarfit::kOptionalButtons) {
        if (fit.hideOptional) controls.SetVisible(name, false);
        if (const std::string twin = std::string(name) + "2"; fit.hideOptionalTwins && controls.Has(twin))
            controls.SetVisible(twin, false);
    }
    if (fit.forceHide) {
        controls.SetChecked("ckHide", true);
        controls.SetVisible("ckHide", false);
    }
    // The vertical bar's buttons share its height; the horizontal bar's
    // buttons keep the width their captions need (the bar folds what does
    // not fit behind its extension button).
    if (bar && in.verticalToolbar) {
        // No room between them: the share is the whole button.
        if (bar->layout()) bar->layout()->setSpacing(0);
        bar->setContentsMargins(0, 0, 0, 0);
        for (QWidget* b : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!b->objectName().startsWith("qt_")) b->setMaximumHeight(std::max(16, fit.buttonHeight));
    }
    if (logo && fit.showLogo) {
        logo->move(window_.mapFromGlobal(screen.topLeft() + QPoint(fit.logoLeft, fit.logoTop)));
        logo->show();
        logo->raise();
    }
    return fit;
}

QWidget* ProgramFrame::Widget(std::string_view name) {
    const auto it = widgets_.find(name);
    if (it != widgets_.end() && (it->second || !lookUpMissing_)) return it->second;
    QWidget* w = shell::NamedChild<QWidget*>(
        window_, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    if (it != widgets_.end()) it->second = w;
    else widgets_.emplace(std::string(name), w);
    return w;
}

void ProgramFrame::PlaceBesideMainPanel(QWidget* panel) {
    if (panel) mainwindow::PlaceBesideMainPanel(window_, *panel);
}

void ProgramFrame::PlaceSlavePanel() {
    QWidget* slave = Widget("SlavePanel");
    if (!slave) return;
    const QPoint chart = window_.ChartArea().mapTo(&window_, QPoint(0, 0));
    slave->move(window_.width() - slave->width(), chart.y());
    slave->raise();
}

// Over the bar's Std button, two pixels in; at the window's corner while
// the bar is folded away.
void ProgramFrame::PlaceStdButton() {
    QWidget* pad = shell::NamedChild<QWidget*>(window_, "pnStdBtnX");
    const QWidget* std = shell::NamedChild<QWidget*>(window_, shell::toolbarSwitch ? "StdBtn2" : "StdBtn");
    if (!pad) return;
    QPoint at(2, 2);
    if (std && std->isVisible()) {
        at = std->mapTo(&window_, QPoint(2, 2));
        pad->setFixedWidth(std->width());
    }
    pad->move(at);
    pad->raise();
}

void ProgramFrame::SecondTick() {
    // Every ten seconds a control not found yet is searched for again.
    lookUpMissing_ = ++seconds_ % 10 == 0;
    if (lookUpMissing_) WireUnitButtons();
    message_.Second(countdownCaption);
    ApplyPanelMessage();

    // Standby shows its panel, which is also the switch that ends it.
    QWidget* standby = Widget("AlarmOffPanel");
    const auto* harbour = qobject_cast<QAbstractButton*>(Widget("ckNoAlarm"));
    const bool harbourMode = harbour && harbour->isChecked();
    if (standby && standby->isHidden() == harbourMode) {
        PlaceBesideMainPanel(standby);
        standby->setVisible(harbourMode);
        if (!standby->isHidden()) standby->raise();
    }
    auto* interaction = dynamic_cast<ProgramInteraction*>(context_.interaction);
    const bool service = interaction && interaction->Service() && interaction->Service()->serviceMode;
    if (QWidget* panel = Widget("ServiceModePanel"); panel && panel->isHidden() == service) {
        PlaceBesideMainPanel(panel);
        panel->setVisible(service);
        if (service) panel->raise();
    }
    // An alert or a monitored route brings the right-hand panel back.
    if (const QWidget* slave = Widget("SlavePanel");
        slave && !slave->isHidden() && (AlertIndicated(context_) || RouteMonitoring(context_)))
        window_.RunCommand("ckHideXClick");
    if (shell::colourScheme != paintedScheme_) {
        paintedScheme_ = shell::colourScheme;
        const mainwindow::ColourPair notice = mainwindow::MakeWindowColours(shell::colourScheme).ui[10];
        for (const char* name : {"AlarmOffPanel", "ServiceModePanel"}) PaintNotice(Widget(name), notice);
        // The waypoint warning panel is made at its first opening, in the scheme of then.
        PaintNotice(shell::OptionalNamedChild<QWidget*>(window_, "WpErrPanel"), notice);
    }
    MirrorReadouts();
    // The tool bars are fitted again when the replay dialog comes up (its
    // start shows the radar target buttons).
    const QWidget* replay = window_.Windows().Find(mainwindow::windowname::kReplay);
    const bool replayShown = replay && replay->isVisible();
    if (replayShown && !replayShown_) FitToolbarsToScreen();
    replayShown_ = replayShown;
    if (lookUpMissing_) {
        ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
        if (tenSecondTick) tenSecondTick();
    }
    lookUpMissing_ = false;
}

}  // namespace pelvo3
