#include "programs/pelvo3/program_frame.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDial>
#include <QBoxLayout>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <span>

#include "alerts/alarm_manager.h"
#include "shell/startup/startup_values.h"
#include "bridge/gnss_monitor.h"
#include "bridge/publications.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "interaction/service_mode.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/display_commands.h"
#include "mainwindow/commands/ebl_vrm.h"
#include "mainwindow/frame_panels.h"
#include "mainwindow/main_window.h"
#include "mainwindow/readout_cycles.h"
#include "mainwindow/sensor_panel_stack.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/program_alerts.h"
#include "programs/pelvo3/program_bridge.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_interaction.h"
#include "programs/pelvo3/program_overlay.h"
#include "programs/pelvo3/program_route_monitor.h"
#include "sensors/own_ship.h"
#include "sensors/output/function_keyboard.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/sensor_slots.h"
#include "shell/text/shared_text.h"
#include "shell/text/text_formats.h"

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

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

void SetLabel(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w); label && label->text() != text) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text() != text) button->setText(text);
}

QString LabelText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

// The panels of the right-hand column, family by family in their order:
// one of each family shows.
constexpr const char* kColumnOrder[] = {"GpsPanel",   "GpsPanelX",  "CursorPanel", "CursPanelB", "CursPanelX",
                                        "CursPanelY", "BrgPanelX",  "BrgPanelY",   "RoutePanel", "DepthPanel",
                                        "DepthPanelX", "WindPanel", "WindPanelX",  "DriftPanel", "DriftPanelX"};

// The names the arrangement knows the program's panels by.
const char* ProgramPanelName(std::string_view name) {
    if (name == "CursPanel") return "CursorPanel";
    if (name == "BrgPanel") return "EblPanel";
    return nullptr;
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
}

ProgramFrame::~ProgramFrame() { Stop(); }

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
            if (auto* button = window_.findChild<QAbstractButton*>(name))
                connect(button, &QAbstractButton::clicked, this, [this, expand = expand] {
                    if (expand > 0) return ArrangeSensorPanels(expand);
                    const char* expanded[] = {"DepthPanelX", "WindPanelX", "DriftPanelX"};
                    window_.WindowControls().SetVisible(expanded[-expand - 1], false);
                    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
                });
        if (auto* stdX = window_.findChild<QAbstractButton*>("StdBtnX"))
            connect(stdX, &QAbstractButton::clicked, this, [this] {
                if (auto* std = window_.findChild<QAbstractButton*>(shell::toolbarSwitch ? "StdBtn2" : "StdBtn")) std->click();
            });
        for (const char* name : {"MainPanel", "SlavePanel", "EblPanel", "BrgPanelX", "BrgPanelY", "AlarmOffPanel",
                                 "pnStdBtnX", "GpsPanel", "GpsPanelX", "CursPanelB", "CursPanelX", "CursPanelY"})
            if (QWidget* w = window_.findChild<QWidget*>(name)) w->installEventFilter(this);
        window_.installEventFilter(this);
        if (auto* bearing = window_.findChild<QAbstractButton*>("BearingBtn"))
            connect(bearing, &QAbstractButton::toggled, this, [this](bool on) {
                if (on) return;
                window_.WindowControls().SetVisible("BrgPanelX", false);
                window_.WindowControls().SetVisible("BrgPanelY", false);
                ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
            });
        for (const char* name : {"PanelMessageButton1", "PanelMessageButton2"})
            if (auto* button = window_.findChild<QAbstractButton*>(name))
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
            if (auto* button = window_.findChild<QAbstractButton*>(name))
                connect(button, &QAbstractButton::clicked, this, [this, index = index] {
                    if (context_.bridge) context_.bridge->publications().ShowPublication(index, true);
                });
        if (auto* adp = window_.findChild<QAbstractButton*>("ckAdp"))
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
    if (secondCycle_) second_.Attach(*secondCycle_, "frame", [this] { SecondTick(); });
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
        if (QWidget* w = window_.findChild<QWidget*>(name)) w->installEventFilter(this);
    // The keyboards the console library reports (it was loaded as the sensors started).
    const BridgeKeyboards keyboards = DetectBridgeKeyboards(context_.sensors.panels);
    shell::functionKeyboardPresent = keyboards.functionKeyboard;
    shell::keypadPresent = keyboards.keypad;
    shell::keypad2Present = keyboards.keypad2;
    // Which tool bar the screen's shape asks for ([ShipData] menu_toolbar).
    const QRect screen = window_.screen() ? window_.screen()->geometry() : QRect(0, 0, 1280, 1024);
    shell::toolbarSwitch = startup::VerticalToolBar(context_.records.settings.menuToolbar, screen.width(), screen.height());
    if (shell::toolbarSwitch) {
        auto* top = window_.findChild<QToolBar*>("ToolBar1");
        auto* side = window_.findChild<QToolBar*>("ToolBar2");
        // The command groups have added their buttons by now; the fit
        // shares the bar among all of them.
        if (top && side) mainwindow::MirrorToolBarButtons(*top, *side);
    }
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
    auto* bar = window_.findChild<QToolBar*>(shell::toolbarSwitch ? "ToolBar2" : "ToolBar1");
    int count = 0;
    if (bar)
        for (QToolButton* b : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (!b->objectName().isEmpty() && controls.IsVisible(b->objectName().toStdString())) ++count;
    in.buttonCount = std::max(1, count);
    in.crowdingButtonsShown = true;
    for (std::string_view name : mainwindow::toolbarfit::kCrowdingButtons)
        in.crowdingButtonsShown = in.crowdingButtonsShown && controls.Has(name) && controls.IsVisible(name);
    QWidget* logo = window_.findChild<QWidget*>("pnLogo");
    in.logoHeight = logo ? logo->height() : 0;

    const mainwindow::toolbarfit::Fit fit = mainwindow::toolbarfit::FitToolbarsToScreen(in);
    if (fit.hideWorldPreset) controls.SetVisible("Abtn", false);
    for (std::string_view name : mainwindow::toolbarfit::kOptionalButtons) {
        if (fit.hideOptional) controls.SetVisible(name, false);
        if (fit.hideOptionalTwins) controls.SetVisible(std::string(name) + "2", false);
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
    QWidget* w = window_.findChild<QWidget*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    if (it != widgets_.end()) it->second = w;
    else widgets_.emplace(std::string(name), w);
    return w;
}

void ProgramFrame::ArrangeSensorPanels(int expand) {
    QWidget* panel = Widget("MainPanel");
    auto* column = panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
    if (!column) return;
    const auto find = [this](std::string_view name) -> QWidget* {
        const char* programName = ProgramPanelName(name);
        const std::string n(programName ? std::string_view(programName) : name);
        return Widget(n);
    };
    mainwindow::sensorpanels::Input in;
    in.timeouts = std::span<const int>(shell::sensorTimeouts, shell::kSensorTimeoutSlots);
    for (const char* name : {"GpsPanel", "GpsPanelX", "CursPanel", "CursPanelB", "CursPanelX", "CursPanelY",
                             "BrgPanel", "BrgPanelX", "BrgPanelY", "RoutePanel", "DepthPanel", "DepthPanelX",
                             "WindPanel", "WindPanelX", "DriftPanel", "DriftPanelX", "WpPanel", "ToolDlg"})
        if (const QWidget* w = find(name); w && !w->isHidden()) in.visible.insert(name);
    in.screenHeight = shell::screenHeight > 0 ? shell::screenHeight : (window_.screen() ? window_.screen()->geometry().height() : 0);
    const mainwindow::sensorpanels::Stack stack = mainwindow::sensorpanels::ArrangeSensorPanels(in, expand);
    for (const auto& [name, shown] : stack.shown)
        if (QWidget* w = find(name); w && w->isHidden() == shown) w->setVisible(shown);

    // The column's own order for the families, from where the first stands.
    std::vector<QWidget*> members;
    int first = column->count();
    for (const char* name : kColumnOrder) {
        QWidget* w = Widget(name);
        const int at = w && w->parentWidget() == panel ? column->indexOf(w) : -1;
        if (at < 0) continue;
        members.push_back(w);
        first = std::min(first, at);
    }
    bool inOrder = true;
    for (std::size_t i = 0; i < members.size(); ++i)
        inOrder = inOrder && column->indexOf(members[i]) == first + static_cast<int>(i);
    if (inOrder) return;
    for (QWidget* w : members) column->removeWidget(w);
    for (std::size_t i = 0; i < members.size(); ++i) column->insertWidget(first + static_cast<int>(i), members[i]);
}

void ProgramFrame::ShowPanelMessage(const mainwindow::messagepanel::Notice& notice, std::function<void()> taken) {
    QWidget* bar = Widget("PanelMessage");
    if (!bar) return;
    messageTaken_ = std::move(taken);
    message_.Show(notice, window_.ChartArea().width(), 0, bar->width());
    ApplyPanelMessage();
}

void ProgramFrame::HidePanelMessage() {
    message_.Hide();
    ApplyPanelMessage();
}

void ProgramFrame::ApplyPanelMessage() {
    QWidget* bar = Widget("PanelMessage");
    if (!bar) return;
    const mainwindow::messagepanel::Look& look = message_.look();
    if (!look.shown) {
        bar->hide();
        return;
    }
    const auto place = [this](const char* name, const std::string& text, bool shown, int left, int top, int width) {
        QWidget* w = Widget(name);
        if (!w) return;
        SetLabel(w, Latin1(text));
        w->setGeometry(left, top, width, w->height());
        w->setVisible(shown);
    };
    const int textWidth = look.buttonLeft - 16;
    place("PanelMessageLine1", look.line1, true, 8, look.line1Top, textWidth);
    place("PanelMessageLine2", look.line2, look.line2Shown, 8, look.line2Top, textWidth);
    place("PanelMessageButton1", look.button1, look.button1Shown, look.buttonLeft, look.button1Top, look.buttonWidth);
    place("PanelMessageButton2", look.button2, look.button2Shown, look.buttonLeft, look.button2Top, look.buttonWidth);
    for (const char* name : {"PanelMessageLine1", "PanelMessageLine2"})
        if (auto* label = qobject_cast<QLabel*>(Widget(name)))
            label->setAlignment((look.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // The notice colours of the scheme: UI pair 10 for a notice, 12 when it is urgent.
    QPalette palette = window_.palette();
    if (look.style > 0) {
        const mainwindow::ColourPair pair = mainwindow::MakeWindowColours(shell::colourScheme).ui[look.style == 1 ? 10 : 12];
        palette.setColor(QPalette::Window, chart::view::ColorRefColour(pair.background));
        palette.setColor(QPalette::WindowText, chart::view::ColorRefColour(pair.text));
    }
    bar->setPalette(palette);
    const QPoint chart = window_.ChartArea().mapTo(&window_, QPoint(0, 0));
    const int height = look.height;
    const bool resized = bar->height() != height;
    bar->setGeometry(chart.x() + look.left, bar->isVisible() ? bar->y() : chart.y() + 4, bar->width(), height);
    bar->show();
    bar->raise();
    if (resized) window_.Layout().Request();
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
    QWidget* pad = window_.findChild<QWidget*>("pnStdBtnX");
    const QWidget* std = window_.findChild<QWidget*>(shell::toolbarSwitch ? "StdBtn2" : "StdBtn");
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
        for (const char* name : {"AlarmOffPanel", "ServiceModePanel", "WpErrPanel"}) PaintNotice(Widget(name), notice);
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

// The stand-in panels show what the right-hand panel's read-outs show.
void ProgramFrame::MirrorReadouts() {
    const std::pair<const char*, const char*> copies[] = {
        {"txCursLat", "txCursLatS"}, {"txCursLon", "txCursLonS"}, {"txCursBrg", "txCursBrgS"},
        {"txDpt", "txDptX"},         {"txWndSpd", "txWndSpdX"},   {"txDriftSpd", "txDriftSpdX"},
        {"txDriftDir", "txDriftDirX"}, {"txEbl", "txEblX"},       {"txVrm", "txVrmX"},
        {"txEtaEta", "txEtaEtaB"},   {"txCpaCpa", "txCpaCpaB"},   {"txCpaTcpa", "txCpaTcpaB"},
        {"txGPS", "txGPSX"},         {"txLat", "txLatX"},         {"txLon", "txLonX"},
        {"txCOG", "txCOGX"},         {"txSOG", "txSOGX"},         {"txHDT", "txHDTX"},
        {"txCursBrg", "txCursBrgB"}, {"txCursDst", "txCursDstB"}, {"txCursLat", "txCursLatX"},
        {"txCursLon", "txCursLonX"}, {"txCursLat", "txCursLatY"}, {"txCursLon", "txCursLonY"},
        {"txCursBrg", "txCursBrgY"}, {"txCursDst", "txCursDstY"}};
    for (const auto& [from, to] : copies) {
        const QWidget* source = Widget(from);
        QWidget* target = Widget(to);
        if (source && target) SetLabel(target, LabelText(source));
    }
}

void ProgramFrame::RefreshKeyboardLines() {
    if (!console_ || !context_.overlay) return;
    const overlay::KeyboardLines& lines = context_.overlay->KeyboardLines();
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        const auto show = [&](const std::string& panelName, const overlay::KeyboardLine& line, const QString& text,
                              const std::string& ledName) {
            QWidget* panel = Widget(panelName);
            if (!panel) return;
            if (panel->isHidden() == line.panel) {
                panel->setVisible(line.panel);
                if (line.panel) panel->raise();
            }
            if (!line.panel) return;
            SetLabel(Widget("tx" + panelName.substr(2)), text);
            if (QWidget* led = Widget(ledName)) {
                const QColor lamp = line.led ? QColor(0, 200, 0) : QColor(90, 90, 90);
                if (led->palette().color(QPalette::Window) != lamp) {
                    QPalette p = led->palette();
                    p.setColor(QPalette::Window, lamp);
                    led->setPalette(p);
                }
            }
        };
        show("pnEBL" + n, lines.ebl[i], QString::asprintf("%.1f", console_->eblBearing[i]) + QChar(0xB0),
             "iLedEBL" + n);
        bool km = false;
        const bool metric = shell::text::FormatRange(console_->vrmMetresWindow[i], &km, console_->vrmRange[i]);
        show("pnVRM" + n, lines.vrm[i], QString::fromLatin1(shell::text::sharedTextBuffer), "iLedVRM" + n);
        if (QWidget* unit = Widget("btnVRM" + n))
            SetLabel(unit, metric ? (km ? QStringLiteral("km") : QStringLiteral("m")) : QStringLiteral("NM"));
    }
}

// A click on the GPS label opens or closes the GNSS security panel while
// that monitor runs; anywhere else on the panel (or without the monitor)
// the panel changes between its plain and its large form.
void ProgramFrame::GpsPanelClick(bool onGpsLabel) {
    bridge::ZUderidSyncManager* gnss = context_.bridge ? context_.bridge->gnss() : nullptr;
    if (onGpsLabel && gnss && gnss->enabled) {
        context_.bridge->ToggleGnssPanel();
        return;
    }
    mainwindow::readoutcycles::ToggleGpsPanel(window_.WindowControls());
    if (QWidget* large = Widget("GpsPanelX"); large && !large->isHidden()) large->raise();
    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
}

// The bearing read-out's three forms follow each other on a click: the
// read-out, the values at a glance, then the typed EBL and VRM; the typed
// form starts from 0.0 degrees and 1 NM, and a running event mark's bearing
// ends there (the mark stays on the chart).
void ProgramFrame::BrgPanelXClick() {
    const mainwindow::readoutcycles::BearingForm form = mainwindow::readoutcycles::NextBearingPanel(
        window_.WindowControls(), ProgramPanelName("BrgPanel"), typedBearing_);
    if (form == mainwindow::readoutcycles::BearingForm::kTyped)
        if (auto* interaction = dynamic_cast<ProgramInteraction*>(context_.interaction)) interaction->EndEventMarkBearing();
    ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
    window_.Overlay().update();
}

void ProgramFrame::WireBearingEntry() {
    auto* eblStep = window_.findChild<QSpinBox*>("udEBL");
    auto* eblEdit = window_.findChild<QLineEdit*>("edEBL");
    auto* vrmStep = window_.findChild<QSpinBox*>("udVRM");
    auto* vrmEdit = window_.findChild<QLineEdit*>("edVRM");
    if (!eblStep || !eblEdit || !vrmStep || !vrmEdit) return;
    const mainwindow::eblvrm::ReadoutUnits& units = window_.State().readoutUnits;
    auto* knob = window_.findChild<QDial*>("iKnobEBL");
    connect(eblStep, &QSpinBox::valueChanged, this, [this, eblEdit, knob](int tenths) {
        typedBearing_.ebl = mainwindow::eblvrm::EblFromUpDown(tenths);
        if (typedBearing_.lastPressed != mainwindow::eblvrm::EblControl::kKnob)
            typedBearing_.lastPressed = mainwindow::eblvrm::EblControl::kUpDown;
        if (!eblEdit->hasFocus()) eblEdit->setText(QString::asprintf("%.1f", typedBearing_.ebl) + QChar(0xB0));
        if (knob && typedBearing_.lastPressed != mainwindow::eblvrm::EblControl::kKnob) {
            const QSignalBlocker block(knob);
            knob->setValue(static_cast<int>(typedBearing_.ebl));
        }
        window_.Overlay().update();
    });
    // The knob turns the EBL only while it was the control pressed last.
    if (knob)
        connect(knob, &QDial::valueChanged, this, [this, eblStep](int degrees) {
            if (typedBearing_.lastPressed != mainwindow::eblvrm::EblControl::kKnob) return;
            eblStep->setValue(mainwindow::eblvrm::UpDownFromKnob(degrees));
        });
    connect(eblEdit, &QLineEdit::textEdited, this, [this, eblStep, knob](const QString& text) {
        const std::optional<double> ebl = mainwindow::eblvrm::ParseEblEdit(text.toLatin1().toStdString());
        typedBearing_.lastPressed = mainwindow::eblvrm::EblControl::kEdit;
        if (!ebl) return;
        typedBearing_.ebl = *ebl;
        const QSignalBlocker block(eblStep);
        eblStep->setValue(static_cast<int>(std::floor(*ebl * 10 + 0.5)));
        if (knob) {
            const QSignalBlocker blockKnob(knob);
            knob->setValue(static_cast<int>(*ebl));
        }
        window_.Overlay().update();
    });
    // The VRM's up-down only gives a direction; the step depends on the range and the unit.
    connect(vrmStep, &QSpinBox::valueChanged, this, [this, vrmStep, vrmEdit, &units](int value) {
        const int direction = value > 250 ? 1 : -1;
        typedBearing_.vrm = mainwindow::eblvrm::VrmStep(typedBearing_.vrm, direction, units.eblMetres);
        {
            const QSignalBlocker block(vrmStep);
            vrmStep->setValue(250);
        }
        if (!vrmEdit->hasFocus())
            vrmEdit->setText(QString::fromStdString(mainwindow::eblvrm::VrmEditText(typedBearing_.vrm, units.eblMetres)));
        window_.Overlay().update();
    });
    connect(vrmEdit, &QLineEdit::textEdited, this, [this, &units](const QString& text) {
        const bool kilometres = window_.WindowControls().Text("btnEblNmY") == "km";
        if (const std::optional<double> vrm =
                mainwindow::eblvrm::ParseVrmEdit(text.toLatin1().toStdString(), units.eblMetres, kilometres))
            typedBearing_.vrm = *vrm;
        window_.Overlay().update();
    });
    // Pressing a control makes it the EBL's control.
    for (QWidget* control : std::initializer_list<QWidget*>{knob, eblStep, eblEdit})
        if (control) control->installEventFilter(this);
}

void ProgramFrame::ShowTypedBearing() {
    const mainwindow::eblvrm::ReadoutUnits& units = window_.State().readoutUnits;
    if (auto* edit = window_.findChild<QLineEdit*>("edEBL"); edit && !edit->hasFocus())
        edit->setText(QString::asprintf("%.1f", typedBearing_.ebl) + QChar(0xB0));
    if (auto* edit = window_.findChild<QLineEdit*>("edVRM"); edit && !edit->hasFocus())
        edit->setText(QString::fromStdString(mainwindow::eblvrm::VrmEditText(typedBearing_.vrm, units.eblMetres)));
}

// Each button once; the cursor readout's buttons come with the chart, after
// the frame started, so the start-up and the ten-second look-up wire them too.
void ProgramFrame::WireUnitButtons() {
    const auto wire = [this](const char* name, auto click) {
        auto* button = name ? window_.findChild<QAbstractButton*>(name) : nullptr;
        if (!button || button->property("unitWired").toBool()) return;
        button->setProperty("unitWired", true);
        connect(button, &QAbstractButton::clicked, this, click);
    };
    for (const mainwindow::eblvrm::UnitToggleCommand& c : mainwindow::eblvrm::kUnitToggleCommands)
        for (const char* name : c.buttons) wire(name, [this, toggle = c.toggle] { UnitButtonClick(toggle); });
    wire("btnVRM1", [this] { VrmUnitClick(0); });
    wire("btnVRM2", [this] { VrmUnitClick(1); });
}

void ProgramFrame::UnitButtonClick(mainwindow::eblvrm::UnitToggle toggle) {
    const std::span<const int32_t> timeouts = context_.records.sensorTimeouts;
    const auto seconds = [&timeouts](int slot) { return slot < static_cast<int>(timeouts.size()) ? timeouts[slot] : 0; };
    const int heading = std::max(seconds(shell::kTimeoutHeading1), seconds(shell::kTimeoutHeading2));
    mainwindow::eblvrm::ToggleUnit(toggle, window_.State().readoutUnits, heading, window_.WindowControls(),
                                   [this](const char* button, int key) {
                                       const std::string hint = auxText ? auxText(key) : std::string();
                                       if (QWidget* w = hint.empty() ? nullptr : Widget(button))
                                           w->setToolTip(QString::fromLatin1(hint.c_str()));
                                   });
    ShowTypedBearing();
    window_.Overlay().update();
}

void ProgramFrame::VrmUnitClick(int vrm) {
    if (!console_ || vrm < 0 || vrm > 1) return;
    bool& metres = console_->vrmMetresWindow[vrm];
    metres = !metres;
    const std::string hint = auxText ? auxText(metres ? 1 : 2) : std::string();
    if (QWidget* button = Widget(vrm == 0 ? "btnVRM1" : "btnVRM2"); button && !hint.empty())
        button->setToolTip(QString::fromLatin1(hint.c_str()));
    RefreshKeyboardLines();
}

bool ProgramFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &window_) {
        if (type == QEvent::Resize) PlaceSlavePanel();
        return false;
    }
    const QString name = watched->objectName();
    // The right-hand panel goes and comes with its dock, so the chart takes its room.
    if (name == QLatin1String("MainPanel") && (type == QEvent::HideToParent || type == QEvent::ShowToParent)) {
        if (auto* dock = window_.findChild<QDockWidget*>("MainDock"))
            dock->setVisible(type == QEvent::ShowToParent);
        return false;
    }
    // The bearing and leg rows live in the plain cursor read-out: when one
    // comes up while another form shows, the plain form comes back with it.
    if ((name == QLatin1String("EblPanel") || name == QLatin1String("RoutePanel")) && type == QEvent::ShowToParent) {
        mainwindow::Controls& controls = window_.WindowControls();
        if (!controls.IsVisible("CursorPanel")) {
            for (const char* form : {"CursPanelB", "CursPanelX", "CursPanelY"}) controls.SetVisible(form, false);
            controls.SetVisible("CursorPanel", true);
            ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
        }
        return false;
    }
    if (name == QLatin1String("SlavePanel") && type == QEvent::Show) {
        PlaceSlavePanel();
        return false;
    }
    if (name == QLatin1String("pnStdBtnX") && type == QEvent::Show) {
        PlaceStdButton();
        return false;
    }
    if (type != QEvent::MouseButtonPress) return false;
    // The EBL's controls: the one pressed moves the EBL from now on.
    if (name == QLatin1String("iKnobEBL") || name == QLatin1String("udEBL") || name == QLatin1String("edEBL")) {
        typedBearing_.lastPressed = name == QLatin1String("iKnobEBL") ? mainwindow::eblvrm::EblControl::kKnob
                                    : name == QLatin1String("udEBL") ? mainwindow::eblvrm::EblControl::kUpDown
                                                                     : mainwindow::eblvrm::EblControl::kEdit;
        return false;
    }
    // Taken here, so that the cursor panel around the bearing row does not turn too.
    if (name == QLatin1String("EblPanel") || name == QLatin1String("BrgPanelX") || name == QLatin1String("BrgPanelY")) {
        BrgPanelXClick();
        return true;
    }
    if (name == QLatin1String("GpsPanel") || name == QLatin1String("GpsPanelX")) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QWidget* on = static_cast<QWidget*>(watched)->childAt(press->position().toPoint());
        const bool gpsLabel = on && on->objectName().startsWith(QLatin1String("txGPS"));
        GpsPanelClick(gpsLabel);
        return true;
    }
    if (name == QLatin1String("CursorPanel") || name.startsWith(QLatin1String("CursPanel"))) {
        mainwindow::readoutcycles::NextCursorPanel(window_.WindowControls(), "CursorPanel");
        ArrangeSensorPanels(mainwindow::sensorpanels::kExpandNone);
        return true;
    }
    if (name == QLatin1String("iOdometer1")) {
        OdometerClick();
        return true;
    }
    if (name == QLatin1String("AlarmOffPanel")) {
        if (auto* standby = window_.findChild<QAbstractButton*>("ckNoAlarm"); standby && standby->isChecked())
            standby->click();
        return true;
    }
    return false;
}

void ProgramFrame::OdometerClick() {
    bool zero = false;
    if (confirmZeroOdometer) {
        zero = confirmZeroOdometer();
    } else {
        QCursor::setPos(window_.Layout().MessageAnchor());
        QMessageBox box(QMessageBox::Question, "Distance total", "Zero", QMessageBox::Yes | QMessageBox::No, &window_);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        zero = box.exec() == QMessageBox::Yes;
    }
    if (!zero) return;
    context_.records.settingsFile.mainWindow.distance_odometer = 0.0;
    window_.WindowControls().SetText("iOdometer1", "0.0");
}

}  // namespace pelvo3
