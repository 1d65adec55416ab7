// The bridge tools in the main window: their windows, tool-bar commands and chart layer, and the conning display.
#include "programs/pelvo3/bridge/program_bridge.h"

#include <QAbstractButton>
#include <QBoxLayout>

#include "overlay/chart_layer_drawings.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>

#include <syslog.h>

#include "bridge/bearing_files.h"
#include "bridge/skin_pack.h"
#include "bridge/ui/autopilot_window.h"
#include "bridge/ui/bearing_list_window.h"
#include "bridge/ui/calculator_window.h"
#include "bridge/ui/conning_window.h"
#include "bridge/ui/dialog_frame.h"
#include "bridge/ui/dr_panel.h"
#include "bridge/ui/gnss_log_window.h"
#include "bridge/ui/gnss_panel.h"
#include "bridge/ui/screenshot_window.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/tool_bar_buttons.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/text_viewer_window.h"
#include <QToolBar>
#include "chart/view/map_view.h"
#include "shell/settingsfile/settings_file_values.h"
#include "chart/view/widget/map_view_widget.h"

namespace pelvo3 {

namespace {

// The bridge tools are the only part that enters itself there.
ProgramBridge* BridgeOf(ProgramContext& context) { return dynamic_cast<ProgramBridge*>(context.bridge); }

void CalcCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleCalculator();
}
void BearingCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleBearingList();
}
void ConningCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleConning(false);
}
void AnchorWatchCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleConning(true);
}
// Any mouse button but the left on the conning buttons (their twins follow the first).
void ConningMouseDownCommand(ProgramContext& c, mainwindow::Controls& controls) {
    if (auto* b = BridgeOf(c)) b->ConningButtonPress(controls.Has("ConningBtn") && controls.IsChecked("ConningBtn"));
}
void PipVideoCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->TogglePipVideo();
}
void ScreenshotsCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleScreenshots();
}
void GnssPanelCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleGnssPanel();
}
void GnssLogCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleGnssLog();
}
// The keyboard's dead-reckoning key ('S').
void DeadReckoningKeyCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->ToggleDeadReckoningFromKeyboard();
}

// The publication buttons, by index.
constexpr const char* kPublicationCommands[bridge::kPublications] = {
    "btnADPShowTTClick", "btnADPShowLLClick", "btnADPShowRS2Click", "btnADPShowRS6Click", "btnADPShowRS1345Click"};
template <int Index>
void PublicationCommand(ProgramContext& c, mainwindow::Controls&) {
    if (auto* b = BridgeOf(c)) b->publications().ShowPublication(Index, true);
}

}  // namespace

void ProgramBridge::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    // The screenshot key works over every window of the program.
    screenshotKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Print), &window);
    screenshotKey_->setObjectName("ScreenshotKey");
    screenshotKey_->setContext(Qt::ApplicationShortcut);
    QObject::connect(screenshotKey_, &QShortcut::activated, [this] { TakeScreenshot(); });
    mainwindow::WindowRegistry& windows = window.Windows();
    const std::filesystem::path pack = folder_ / bridge::kSkinPackName;
    windows.Register(bridgewindow::kCalculator, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::CalculatorWindow>(calculator_, lops_, *dr_, window_);
        w->ownShip = [this] { return OwnPosition(); };
        w->speedOverGround = [this] { return context_.records.ownShip.sog; };
        w->drShip = [this] { return DrShipNow(); };
        w->centreChart = [this](const GeoPoint& p) { return context_.mainView && context_.mainView->SetCentre(p); };
        w->chartCentre = [this] { return context_.mainView ? context_.mainView->Centre() : OwnPosition(); };
        // Hidden, it drops its lines of position and EP marks from the chart.
        w->hidden = [this] { Redraw(); };
        w->chartPanel = [this] { return ChartAreaOnScreen(); };
        w->rightPanel = [this] {
            QWidget* panel = shell::NamedChild<QWidget*>(*window_, "MainPanel");
            if (!panel || !panel->isVisible()) return QRect();
            return QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        };
        return w;
    });
    windows.Register(bridgewindow::kBearingList, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::BearingListWindow>(bearings_, window_);
        w->redraw = [this] { Redraw(); };
        w->saveEp = [this, raw = w.get()] {
            auto toScreen = [this](const GeoPoint& g) {
                int32_t x = 0, y = 0;
                if (context_.mainView) context_.mainView->ToScreen(g, &x, &y);
                return bridge::ScreenPoint{x, y};
            };
            auto toGeo = [this](bridge::ScreenPoint s) {
                GeoPoint g;
                if (context_.mainView) context_.mainView->ToGeo(s.x, s.y, &g);
                return g;
            };
            // The EP is stored at the time of its latest bearing and shown.
            const auto saveMark = [this](const GeoPoint& at, double when) {
                SaveEpSymbol(at, when);
                ShowNewSymbols();
                SymbolButtonsDown();
            };
            bearings_.SaveEp(toScreen, toGeo, drLog_.get(), context_.records.ownShip.cog, context_.records.ownShip.sog,
                             saveMark);
            raw->FillGrid();
        };
        w->exportOrImport = [this, raw = w.get()] {
            const QString dir = QString::fromStdString((folder_ / "Log").string());
            if (bearings_.entries.empty()) {
                const QString file = QFileDialog::getOpenFileName(raw, QString(), dir, "Excel CSV file (*.csv)");
                if (!file.isEmpty() &&
                    bridge::LoadBearingCsv(file.toStdString(), true, bearings_) == bridge::BearingLoad::kWrongHeader)
                    QMessageBox::warning(raw, "Kestra", bridge::kBearingFormatError);
            } else {
                const QString file = QFileDialog::getSaveFileName(raw, QString(), dir, "Excel CSV file (*.csv)");
                if (!file.isEmpty()) bridge::SaveBearingCsv(file.toStdString(), bearings_, false);
            }
        };
        w->print = [this] {
            // The print text beside the other logs (the folder is "Log" on a
            // case-sensitive file system too), shown in the text viewer to print from.
            const QDateTime now = QDateTime::currentDateTime();
            const QString when = QLocale::system().toString(now.date(), QLocale::LongFormat) + "  " +
                                 QLocale::system().toString(now.time(), QLocale::ShortFormat);
            const std::filesystem::path file = folder_ / "Log" / "bearings.txt";
            bridge::WriteBearingPrintText(file, bearings_, when.toLatin1().toStdString());
            if (auto* viewer = window_ ? window_->Windows().Get<userobjects::ui::TextViewerWindow>(
                                             mainwindow::windowname::kTextViewer)
                                       : nullptr) {
                viewer->resize(755, 400);
                viewer->ShowFile(QString::fromStdString(file.string()), 4);
            }
        };
        return w;
    });
    windows.Register(bridgewindow::kConning, [this, pack]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::ConningWindow>(anchor_, pack, window_);
        w->shipAnchorPoint = [this] { return ShipAnchorPoint(); };
        w->etaShowsStgChanged = [this](bool on) {
            if (RouteMonitorReadouts* monitor = context_.services.routeReadouts) monitor->ShowSpeedToGo(on);
        };
        w->anchorChanged = [this] {
            Redraw();
            Save();
        };
        return w;
    });
    windows.Register(bridgewindow::kAutopilot, [this, pack]() -> std::unique_ptr<QWidget> {
        return std::make_unique<bridge::ui::AutopilotWindow>(autopilot_, pack, window_);
    });
    windows.Register(bridgewindow::kScreenshots, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::ScreenshotWindow>(folder_ / "Screens", window_);
        // The program's one screenshot writer: a second shot in the same second is kept beside the first.
        w->takeScreenshot = [this] { return TakeScreenshot(); };
        w->askTarget = [raw = w.get()](const std::string& suggested) {
            return QFileDialog::getSaveFileName(raw, QString(), QString::fromStdString(suggested),
                                                "Jpg Image (*.jpg)")
                .toStdString();
        };
        w->message = [raw = w.get()](const std::string& caption, const std::string& text) {
            QMessageBox::information(raw, QString::fromStdString(caption), QString::fromStdString(text));
        };
        // The chosen screenshot in the picture window, which follows the list while it shows.
        w->showPicture = [this, raw = w.get()](const std::string& file) {
            std::string error;
            PictureWindow* pictures = context_.services.pictures;
            if (pictures && !pictures->ShowScreenshot(file, &error) && !error.empty() && raw->message)
                raw->message("Screenshots", error);
        };
        w->pictureShown = [this] {
            const PictureWindow* pictures = context_.services.pictures;
            return pictures && pictures->PictureShown();
        };
        return w;
    });
    windows.Register(bridgewindow::kGnssLog, [this]() -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<bridge::ui::GnssLogWindow>(*gnss_, window_);
        gnss_->logChanged = [raw = w.get()] {
            if (raw->isVisible()) raw->Refresh();
        };
        return w;
    });

    mainwindow::CommandRegistry& commands = window.Commands();
    commands.Register("CalcBtnClick", CalcCommand);
    commands.Register("BearingBtnClick", BearingCommand);
    commands.Register("ConningBtnClick", ConningCommand);
    commands.Register("AnchorWatchClick", AnchorWatchCommand);
    commands.Register("ConningBtnMouseDown", ConningMouseDownCommand);
    commands.Register("TogglePipVideo", PipVideoCommand);
    commands.Register("btnScreenshotsClick", ScreenshotsCommand);
    commands.Register("txGPSClick", GnssPanelCommand);
    commands.Register("btnSecSyncLogClick", GnssLogCommand);
    commands.Register("ToggleDeadReckoning", DeadReckoningKeyCommand);
    commands.Register(kPublicationCommands[0], PublicationCommand<0>);
    commands.Register(kPublicationCommands[1], PublicationCommand<1>);
    commands.Register(kPublicationCommands[2], PublicationCommand<2>);
    commands.Register(kPublicationCommands[3], PublicationCommand<3>);
    commands.Register(kPublicationCommands[4], PublicationCommand<4>);
    // A click on the GPS label reaches the GNSS panel through the frame,
    // which takes the clicks on the GPS panel (ProgramFrame::GpsPanelClick).

    // "Calc" on the main tool bar (the frame gives the side bar its twin),
    // down while the calculator shows. The Log page's "Screenshots" runs
    // "btnScreenshotsClick". The anchor watch opens from the conning
    // buttons (any mouse button but the left).
    constexpr mainwindow::ToolButton kCalcButton[] = {{"CalcBtn", "Calc", "Maritime calculations", "CalcBtnClick"}};
    // Added once: a main window that has the button already keeps it.
    if (!shell::OptionalNamedChild<QAbstractButton*>(window, kCalcButton[0].name))
        mainwindow::AddToolBarButtons(window, kCalcButton, false);
    // The picture-in-picture program's picture: a right press on either
    // radar overlay button toggles it; without those buttons a tool bar's "Video" does.
    if (context_.records.settingsFile.program.ordpip_enabled &&
        !shell::OptionalNamedChild<QWidget*>(window, "RadarBtn")) {
        auto* bar = window.addToolBar("Video");
        bar->setObjectName("VideoToolBar");
        bar->addAction("Video", [this] { window_->RunCommand("TogglePipVideo"); })->setObjectName("actPipVideo");
    }

    window.Overlay().AddLayer(kBridgeLayerName, kBridgeLayer, [this](QPainter& p) { PaintChart(p); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.click = [this](int x, int y) { return ChartClick(x, y); };
    // A picked line of position, bearing or anchor follows the cursor until placed.
    pointer.move = [this](int x, int y) {
        cursor_ = QPoint(x, y);
        return lops_.pickedLop >= 0 || bearings_.picked >= 0 || anchor_.anchorPicked;
    };
    window.Overlay().AddPointer(kBridgeLayerName, std::move(pointer));
    // The GNSS security panel, at the chart area's top right corner.
    gnssPanel_ = new bridge::ui::GnssPanel(*gnss_, &window.ChartArea());
    gnssPanel_->showLog = [this] { ToggleGnssLog(); };
    gnss_->panel.exists = true;
    gnss_->layoutPanels = [this] {
        if (gnssPanel_) gnssPanel_->Refresh();
        LayoutPanels();
    };
    // Every dialog draws the window look's frame while the look is on.
    bridge::ui::WatchDialogs(&window);
    // The DR panel below the own-ship sensor values.
    auto* drPanel = new bridge::ui::DrPanel;
    QWidget* mainPanel = shell::NamedChild<QWidget*>(window, "MainPanel");
    QWidget* gpsPanel = shell::NamedChild<QWidget*>(window, "GpsPanel");
    auto* column = mainPanel ? qobject_cast<QBoxLayout*>(mainPanel->layout()) : nullptr;
    if (column) {
        const int at = gpsPanel ? column->indexOf(gpsPanel) : -1;
        column->insertWidget(at + 1, drPanel);
    } else {
        drPanel->setParent(&window.ChartArea());
        drPanel->move(8, 8);
    }
    drPanel->hide();
    deadReckoning_.SetPanel(drPanel);
    ConnectInputs();
}

bool ProgramBridge::OpenWindow(const std::string& name) {
    if (name == "calculator") ToggleCalculator();
    else if (name == "bearings") ToggleBearingList();
    else if (name == "conning") ToggleConning(false);
    else if (name == "anchorwatch") ToggleConning(true);
    else if (name == "autopilot") window_ && window_->Windows().Show(bridgewindow::kAutopilot);
    else if (name == "screenshots") ToggleScreenshots();
    else if (name == "gnsslog") ToggleGnssLog();
    else return false;
    return true;
}

static void Toggle(mainwindow::MainWindow* window, const char* name) {
    if (!window) return;
    QWidget* w = window->Windows().Find(name);
    if (w && w->isVisible())
        window->Windows().Hide(name);
    else
        window->Windows().Show(name);
}

void ProgramBridge::ToggleCalculator() { Toggle(window_, bridgewindow::kCalculator); }
void ProgramBridge::ToggleBearingList() {
    Toggle(window_, bridgewindow::kBearingList);
    Redraw();
}
void ProgramBridge::ToggleScreenshots() { Toggle(window_, bridgewindow::kScreenshots); }
void ProgramBridge::ToggleGnssLog() { Toggle(window_, bridgewindow::kGnssLog); }

void ProgramBridge::ToggleDeadReckoningFromKeyboard() {
    // Without a chart there is no centre to start from; stopping needs none.
    if (!deadReckoning_.Running() && !context_.mainView) return;
    const GeoPoint centre = context_.mainView ? context_.mainView->Centre() : GeoPoint{};
    if (deadReckoning_.ToggleFromKeyboard(centre) != ProgramDeadReckoning::KeyResult::kRefused) Redraw();
}
void ProgramBridge::ToggleGnssPanel() {
    if (gnss_ && gnss_->enabled) gnss_->ShowPanel(!gnss_->panel.visible);
}

bool ProgramBridge::AnchorWatchWindowShown() const {
    return anchor_.mode == 2 && window_ && window_->Windows().Find(bridgewindow::kConning) != nullptr;
}

void ProgramBridge::ToggleConning(bool anchorWatch) {
    auto* w = window_ ? window_->Windows().Get<bridge::ui::ConningWindow>(bridgewindow::kConning) : nullptr;
    if (!w) return;
    if (w->isVisible() && w->conningMode == !anchorWatch)
        w->hide();
    else
        ShowConning(*w, anchorWatch);
    FollowConningButtons(*w);
    Redraw();
}

void ProgramBridge::ConningButtonPress(bool buttonsDown) {
    auto* w = window_ ? window_->Windows().Get<bridge::ui::ConningWindow>(bridgewindow::kConning) : nullptr;
    if (!w) return;
    if (!buttonsDown) {
        ShowConning(*w, true);
    } else if (w->conningMode) {
        w->SetAnchorMode(true);  // laid out again where it is
    } else {
        w->SetAnchorMode(false);
        w->hide();
    }
    FollowConningButtons(*w);
    Redraw();
}

void ProgramBridge::ShowConning(bridge::ui::ConningWindow& w, bool anchorWatch) {
    w.SetAnchorMode(anchorWatch);
    if (!w.isVisible()) {
        // Shown afresh: at the main window's bottom, placed by the layout.
        w.userPlaced = false;
        const QRect main = window_->frameGeometry();
        w.move(w.x(), main.top() + main.height() - w.height());
    }
    w.show();
    w.raise();
    LayoutPanels();
}

void ProgramBridge::FollowConningButtons(const bridge::ui::ConningWindow& w) {
    // Down while the display shows, in either mode; the twin follows.
    if (window_->WindowControls().Has("ConningBtn")) window_->WindowControls().SetChecked("ConningBtn", w.isVisible());
}

void ProgramBridge::LayoutPanels() {
    // The main window's layout places the conning display (docked beside the
    // tool bar unless the mariner dragged it) and the GNSS panel.
    if (window_) window_->Layout().LayoutPanels();
}

QRect ProgramBridge::ChartAreaOnScreen() const {
    if (window_->Layout().Last().ran) return window_->Layout().ChartAreaOnScreen();
    QWidget& chart = window_->ChartArea();
    return QRect(chart.mapToGlobal(QPoint(0, 0)), chart.size());
}

}  // namespace pelvo3
