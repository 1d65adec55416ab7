#include "programs/pelvo3/frame/program_layout.h"

#include <QApplication>
#include <QPushButton>

#include "bridge/ui/calculator_window.h"
#include "bridge/ui/conning_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "mainwindow/window_names.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/context/program_routing_results.h"
#include "weather/ui/weather_window.h"
#include "weatherrouting/ui/sw_routing_window.h"
#include "shell/globals.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

ProgramLayout::ProgramLayout(ProgramContext& context, mainwindow::MainWindow& window, ProgramCycles& cycles,
                             mainwindow::SplashWindow* splash)
    : context_(context), window_(window), cycles_(cycles), splash_(splash) {
    steps_.Join(context_.steps.shown, ShownOrder::kPanelLayout, "panel layout", [this] { Start(); });
    steps_.Join(context_.steps.stop, StopOrder::kPanelLayout, "panel layout", [this] { Stop(); });
}

ProgramLayout::~ProgramLayout() { Stop(); }

mainwindow::panellayout::LayoutInput ProgramLayout::Input() const {
    mainwindow::panellayout::LayoutInput in;
    in.running = cycles_.StartupCompleted();
    in.verticalToolBar = shell::toolbarSwitch;
    mainwindow::WindowRegistry& windows = window_.Windows();
    if (auto* conning = windows.Find<bridge::ui::ConningWindow>(bridgewindow::kConning))
        in.conningFloating = conning->userPlaced;
    if (auto* calculator = windows.Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator))
        in.calculatorCalculations = !calculator->LopPageActive();
    if (RoutingResults* routing = context_.weatherRouting)
        if (const auto* w = routing->window()) in.routingRequestPage = w->IsRequestPageShown();
    // A page button of the weather window widens it along the chart's foot.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (const auto* w = dynamic_cast<const weather::WeatherWindow*>(top)) {
            for (int page = 0; page < weather::WeatherWindow::kPageCount; ++page)
                if (const QPushButton* b = w->pageButton(static_cast<weather::WeatherWindow::Page>(page));
                    b && b->isChecked())
                    in.weatherFullWidth = in.weatherPagePressed = true;
            break;
        }
    in.alertWindowsExist =
        windows.Find(mainwindow::windowname::kAlertList) && windows.Find(mainwindow::windowname::kDangerResults);
    in.chartDrawn = cycles_.Events().ChartReady();
    in.splashVisible = splash_ && splash_->isVisible();
    return in;
}

void ProgramLayout::Start() {
    mainwindow::MainWindowLayout& layout = window_.Layout();
    layout.input = [this] { return Input(); };
    layout.laidOut = [this](const mainwindow::panellayout::LayoutResult& r) {
        shell::windowCentreX = r.centreX;
        shell::windowCentreY = r.centreY;
        if (r.miniLayoutPending) cycles_.Requests().miniLayout.Set();
    };
    // The start-up completes on a later tick of the start-up timer: the
    // first layout follows it.
    firstLayout_.setInterval(250);
    QObject::connect(&firstLayout_, &QTimer::timeout, &firstLayout_, [this] {
        if (window_.Layout().LayoutPanels()) firstLayout_.stop();
    });
    firstLayout_.start();
}

void ProgramLayout::Stop() {
    firstLayout_.stop();
    window_.Layout().input = nullptr;
    window_.Layout().laidOut = nullptr;
}

}  // namespace pelvo3
