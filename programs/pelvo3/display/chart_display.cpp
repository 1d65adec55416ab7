#include "programs/pelvo3/display/chart_display.h"

#include <QStatusBar>

#include <cstdlib>
#include <system_error>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_console.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/charts/program_enc_import.h"
#include "programs/pelvo3/context/program_notice.h"
#include "platform/win/program_folder.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr const char* kDatabaseName = kDemoDatabaseName;
constexpr double kStartLatDeg = 58.0 + 54.0 / 60.0;
constexpr double kStartLonDeg = 10.0 + 40.0 / 60.0;
constexpr double kStartScale = 30000.0;

}  // namespace

std::filesystem::path BundledDemoEncRoot() {
    if (const char* root = std::getenv("PELVO3_DEMO_ENC_ROOT"); root && *root) return root;
    return PELVO_DEMO_ENC_ROOT;
}

ChartDisplay::ChartDisplay(ProgramContext& context) : context_(context) {
    // The calibrated palettes are the display settings' to write.
    writeCalibratedPalettes = [this](chart::manager::MapManager& manager) {
        if (context_.display) context_.display->WritePalettes(manager);
    };
    steps_.Join(context_.steps.start, StartOrder::kChart, "chart", [this] { StartInProgram(); });
    steps_.Join(context_.steps.stop, StopOrder::kChart, "chart", [this] { Stop(); });
}

void ChartDisplay::StartInProgram() {
    // Without the main window there is no chart area to draw in.
    if (!context_.mainWindow) return;
    ChartImport* encImport = context_.encImport;
    // The ENC import is the chart loader's, made when the chart side starts.
    if (encImport)
        encImport->SetLoader([this]() -> chartinstall::ChartLoader* {
            ChartLoading* loading = context_.services.chartLoading;
            return loading ? loading->StartedLoader() : nullptr;
        });
    // With the chart-set list, the databases the mariner chose open with the
    // manager (the route generator bound to it first); without it the demo's.
    if (context_.services.chartSets)
        openChartSets = [this](chart::manager::MapManager& charts) {
            if (RouteGenerator* generator = context_.services.routeGenerator) generator->ConnectChartManager(charts);
            if (ChartSetList* sets = context_.services.chartSets) sets->OpenSelectedChartSets(charts, win::ProgramFolder());
        };
    // What the manager and the main view report goes to the cycles.
    if (ChartViewEvents* events = context_.services.chartViewEvents) {
        viewNotify = events->MainViewNotify();
        managerEvents = events->ManagerEvents();
    }
    mainwindow::MainWindow& window = *context_.mainWindow;
    std::string problem;
    const bool shown = Start(win::ProgramFolder(), BundledDemoEncRoot(), window.ChartArea(), &problem);
    if (encImport && !encImport->Problems().empty())
        window.statusBar()->showMessage(QString::fromStdString(encImport->Problems()));
    if (!shown || !problem.empty()) {
        window.statusBar()->showMessage(QString::fromStdString(problem));
        ShowNotice("Charts", problem);
    }
}

ChartDisplay::~ChartDisplay() { Stop(); }

bool ChartDisplay::Start(const std::filesystem::path& programFolder, const std::filesystem::path& demoEncRoot,
                         chart::view::MapViewWidget& widget, std::string* why) {
    std::string reason;
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        Stop();
        return false;
    };
    Stop();

    // Which kernel and SDK are installed, before anything reads the values.
    const std::filesystem::path registry = programFolder / win::Registry::kFileName;
    {
        chartsdk::LoadSdkConfiguration(programFolder, win::ExecutableFile().parent_path());
        chartsdk::DetectEnvironment environment;
        chartsdk::RegistryProductSource products(registry);
        environment.programFileFolder = programFolder;
        environment.products = &products;
        chartsdk::DetectKernelVersions(environment);
    }

    const auto chartArea = programFolder / "Charts";
    std::error_code ec;
    std::filesystem::create_directories(chartArea, ec);
    chartkernel::SetChartArea(chartArea.string());
    // The ENC import starts once the chart area is known.
    ProgramEncImport ownImport;
    ChartImport* encImport = context_.encImport ? context_.encImport : &ownImport;
    encImport->Start(programFolder, nullptr);
    // First start: the demo cells are imported once, through the ENC import
    // as the chart loader imports S-57 media.
    if (!encImport->PrepareDatabase(demoEncRoot, kDatabaseName, &reason)) return fail(reason);
    if (why) *why = reason;  // cells refused for room: the rest is shown

    chartkernel::RegisterRenderClasses();
    manager_ = std::make_unique<chart::manager::MapManager>();
    manager_->SetRegistryFile(registry.string());
    manager_->callback = managerEvents;
    if (writeCalibratedPalettes)
        manager_->writeCalibratedPalettes = [this](const std::vector<chart::manager::TMapSymbolization>&) {
            writeCalibratedPalettes(*manager_);
        };
    if (manager_->Init(openChartSets ? "" : kDatabaseName) != 1)
        return fail("The chart manager could not open the chart database");
    if (openChartSets) openChartSets(*manager_);

    // Nothing is drawn while the view is set up: the update opened here is
    // closed once the manager has attached it.
    view_ = std::make_unique<chart::view::MapView>();
    if (viewNotify) view_->SetNotify(viewNotify);
    view_->BeginUpdate();
    widget_ = &widget;
    widget.SetView(view_.get());
    if (view_->Init(&widget, chart::view::kMapViewMain) != 1) return fail("The chart view could not be initialised");

    chart::manager::TMapViewInitialValues values;
    values.centreLat = deg2nrm(kStartLatDeg);
    values.centreLon = deg2nrm(kStartLonDeg);
    values.scale = kStartScale;
    values.displayFlagC = 1;     // north arrow
    values.displayCategory = 1;  // standard display
    values.presentationName = "S52";
    if (manager_->AddView(view_.get(), &values) != 1) return fail("The chart view could not be attached");
    view_->EndUpdate(false);
    context_.chartManager = manager_.get();
    context_.mainView = view_.get();
    return true;
}

void ChartDisplay::Stop() {
    // A view the chart manager draws for must not outlive it: the mini view
    // stops here too when its owner has not stopped it yet.
    if (context_.display) context_.display->StopMiniView();
    if (context_.mainView == view_.get()) context_.mainView = nullptr;
    if (context_.chartManager == manager_.get()) context_.chartManager = nullptr;
    if (view_) {
        if (manager_) manager_->RemoveView(chart::view::kMapViewMain);
        view_->Renderer().StopBackgroundDraw();
        if (widget_) widget_->SetView(nullptr);
        view_->UnInit();
        view_.reset();
    }
    widget_ = nullptr;
    if (manager_) {
        manager_->UnInit();
        manager_.reset();
    }
}

}  // namespace pelvo3
