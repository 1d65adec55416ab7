#include "programs/pelvo3/charts/program_chart_catalogue.h"

#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <QPainter>
#include <vector>

#include "bridge/ui/dialog_frame.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "manualupdate/ui/chart_catalogue_window.h"
#include "manualupdate/ui/coverage_painter.h"
#include "manualupdate/ui/qt_text.h"
#include "programs/pelvo3/context/program_context.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/context/program_chart_import.h"
#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "programs/pelvo3/charts/program_manual_update.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "platform/win/program_folder.h"

namespace pelvo3 {

namespace {

// The chart manager lends its database without a reference; the pointer
// returned holds one of its own.
chartkernel::ComPtr<chartkernel::IGeoDatabase> BorrowBase(chart::manager::MapManager* charts, const std::string& name) {
    chartkernel::IGeoDatabase* lent = nullptr;
    if (!charts || !charts->IsInitialised() || chartkernel::FAILED(charts->GetBase(name, &lent, nullptr)))
        return {};
    return chartkernel::ComPtr<chartkernel::IGeoDatabase>(lent);
}

bool CatalogueChartRuns(const ProgramContext& context) {
    return context.chartManager && context.chartManager->IsInitialised() && context.windows;
}

// The set-up list's entry for the catalogue, and the auxiliary list's status export.
void ChartCatalogueCommand(ProgramContext& context, mainwindow::Controls&) {
    if (CatalogueChartRuns(context)) context.windows->Show(mainwindow::windowname::kChartCatalogue);
}
void StatusExportCommand(ProgramContext& context, mainwindow::Controls&) {
    if (!CatalogueChartRuns(context)) return;
    if (auto* window =
            context.windows->Get<manualupdate::ui::ChartCatalogueWindow>(mainwindow::windowname::kChartCatalogue))
        window->ExportStatus();
}

// Under the vertices of the manual update window, over the chart.
constexpr int kCoverageLayer = 850;
constexpr const char* kCoverageLayerName = "chartcatalogue";

}  // namespace

ProgramChartCatalogue::ProgramChartCatalogue(ProgramContext& context) : context_(context) {
    windowOpener_ = context_.services.windowOpeners.Add([this](const std::string& name) {
        return OpenWindow(QString::fromStdString(name));
    });
    // Made now and hidden until opened ("--window=catalogue").
    steps_.Join(context_.steps.start, StartOrder::kChartCatalogue, "chart catalogue", [this] {
        deleteCell = [this](const std::string& database, const std::string& cell, std::string* why) {
            ChartLoading* loading = context_.services.chartLoading;
            if (!loading) {
                if (why) *why = "the chart loader is not running";
                return false;
            }
            return loading->DeleteDatabaseCell(database, cell, why);
        };
        Start(win::ProgramFolder(), *context_.mainWindow);
    });
    steps_.Join(context_.steps.stop, StopOrder::kChartCatalogue, "chart catalogue", [this] { Stop(); });
}

ProgramChartCatalogue::~ProgramChartCatalogue() { Stop(); }

void ProgramChartCatalogue::Start(const std::filesystem::path& programFolder, mainwindow::MainWindow& window) {
    if (mainWindow_) return;
    mainWindow_ = &window;
    manualupdate::ui::ChartCatalogueHooks hooks;
    hooks.databaseNames = [this] {
        std::vector<std::string> names;
        chart::manager::MapManager* charts = context_.chartManager;
        if (!charts || !charts->IsInitialised()) return names;
        for (uint32_t i = 0;; ++i) {
            chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
            if (chartkernel::FAILED(charts->GetBaseByIndex(i, db.Put())) || !db) break;
            std::string name;
            if (chartkernel::SUCCEEDED(db->GetName(&name))) names.push_back(name);
        }
        return names;
    };
    hooks.openDatabase = [this](const std::string& name) { return BorrowBase(context_.chartManager, name); };
    hooks.showCoverage = [this](manualupdate::CoverageSnapshot snapshot) {
        {
            std::lock_guard lock(coverageLock_);
            coverage_ = std::move(snapshot);
        }
        if (mainWindow_) mainWindow_->Overlay().update();
    };
    hooks.showCell = [this](const std::string&, const manualupdate::CatalogueCell& cell) {
        if (chart::view::MapView* view = context_.mainView) {
            uint32_t width = static_cast<uint32_t>(cell.rect.east) - static_cast<uint32_t>(cell.rect.west);
            GeoPoint centre{static_cast<int32_t>(static_cast<uint32_t>(cell.rect.west) + width / 2),
                            static_cast<int32_t>((static_cast<int64_t>(cell.rect.south) + cell.rect.north) / 2)};
            view->SetCentre(centre);
        }
    };
    if (deleteCell) hooks.removeCell = deleteCell;
    hooks.isOutdated = [this](const std::string& database, const std::string& cell) {
        return context_.encImport && context_.encImport->Manager() &&
               context_.encImport->Manager()->IsCellOutdated(database, cell);
    };
    hooks.logFolder = [this](const std::string& name) {
        std::string folder;
        if (chartkernel::ComPtr<chartkernel::IGeoDatabase> db = BorrowBase(context_.chartManager, name)) db->GetFolder(&folder);
        return folder;
    };
    // The route in use and the chart shown, for the coverage along them.
    hooks.routePoints = [this] {
        std::vector<GeoPoint> points;
        const shell::R_typ& route = context_.records.primaryRoute;
        for (int32_t i = 0; i < std::min<int32_t>(route.count, shell::kRouteSlots); ++i)
            points.push_back({route.wp[i].lon, route.wp[i].lat});
        return points;
    };
    hooks.chartAreaPoints = [this] {
        std::vector<GeoPoint> ring;
        chart::view::MapView* view = context_.mainView;
        if (!view || !mainWindow_) return ring;
        const QSize size = mainWindow_->ChartArea().size();
        const QPoint corners[4] = {{0, 0}, {size.width(), 0}, {size.width(), size.height()}, {0, size.height()}};
        for (const QPoint& c : corners) {
            GeoPoint p;
            // A corner off the earth: no area to go by.
            if (!view->ToGeo(c.x(), c.y(), &p)) return std::vector<GeoPoint>{};
            ring.push_back(p);
        }
        ring.push_back(ring.front());
        return ring;
    };
    hooks.programLogFolder = programFolder.string();
    hooks.kernelProgram = [programFolder](const std::string& value) {
        const win::Registry registry(programFolder / win::Registry::kFileName);
        return registry.ReadString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3", value);
    };
    hooks.shown = [this](QWidget& shown) {
        if (mainWindow_) DockOverChartBottom(*mainWindow_, shown);
    };
    // The S-57 import page imports through the program's ENC import, on the
    // chart loader's loading thread; its lines and questions come back here.
    hooks.importPage.findCatalog = [this](std::string* folder) {
        s63loader::S57Importer* importer = context_.encImport ? context_.encImport->Importer() : nullptr;
        return importer && importer->FindCatalog(folder);
    };
    hooks.importPage.startImport = [this](const std::string& folder, const std::string& database, bool errorReport,
                                          std::string* why) {
        if (!context_.encImport || !window_) {
            if (why) *why = "The chart loader is not running";
            return false;
        }
        QPointer<manualupdate::ui::ChartCatalogueWindow> shown(window_);
        S57ImportCalls calls;
        calls.line = [shown](const std::string& text) {
            if (shown) shown->AddImportLine(text);
        };
        if (errorReport)
            calls.ask = [shown](const std::string& report) { return shown ? shown->AskImportError(report) : 2; };
        calls.finished = [shown](bool stopped) {
            if (shown) shown->ImportFinished(stopped);
        };
        return context_.encImport->StartS57Import(folder, database, std::move(calls), why);
    };
    hooks.exportPath = (programFolder / "Data" / "DBstatus.dix").string();
    std::error_code ec;
    std::filesystem::create_directories(programFolder / "Data", ec);
    hooks.ask = [this](const std::string& text) {
        return QMessageBox::question(window_, "Kestra", manualupdate::ui::FromCp(text),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    window.Windows().Register(mainwindow::windowname::kChartCatalogue, [this, hooks]() -> std::unique_ptr<QWidget> {
        auto made = std::make_unique<manualupdate::ui::ChartCatalogueWindow>(hooks, mainWindow_);
        made->setWindowFlag(Qt::Tool);
        bridge::ui::DialogFrame::Attach(made.get());
        return made;
    });
    // Made at start-up, shown when opened.
    window_ = window.Windows().Get<manualupdate::ui::ChartCatalogueWindow>(mainwindow::windowname::kChartCatalogue);
    window.Commands().Register("SetupChartCatalogue", ChartCatalogueCommand);
    window.Commands().Register("AuxDatabaseStatusExport", StatusExportCommand);
    window.Overlay().AddLayer(kCoverageLayerName, kCoverageLayer, [this](QPainter& painter) {
        chart::view::MapView* view = context_.mainView;
        manualupdate::CoverageSnapshot coverage = Coverage();
        if (!view || !coverage) return;
        const QRect pixels = painter.viewport();
        // The chart's rectangle on the earth from its corners taken round the
        // view, so that a view across 180 degrees keeps to its side of the
        // earth (the whole world when a corner lies off it).
        GeoRect area = kWholeWorldGeoRect;
        std::vector<GeoPoint> corners(4);
        const QPoint at[4] = {pixels.topLeft(), pixels.topRight(), pixels.bottomRight(), pixels.bottomLeft()};
        bool onEarth = true;
        for (int i = 0; i < 4 && onEarth; ++i) onEarth = view->ToGeo(at[i].x(), at[i].y(), &corners[i]);
        if (onEarth) area = manualupdate::ViewArea(corners);
        manualupdate::ui::PaintCoverage(
            painter, coverage,
            [view](const GeoPoint& p) {
                int32_t x = 0, y = 0;
                view->GeoToScreen(p.lat, p.lon, &x, &y);
                return manualupdate::ScreenPoint{x, y};
            },
            pixels, area);
    });
}

void ProgramChartCatalogue::Stop() {
    if (mainWindow_) {
        mainWindow_->Overlay().Remove(kCoverageLayerName);
        mainWindow_->Windows().Unregister(mainwindow::windowname::kChartCatalogue);
    }
    window_ = nullptr;
    mainWindow_ = nullptr;
    std::lock_guard lock(coverageLock_);
    coverage_.reset();
}

bool ProgramChartCatalogue::OpenWindow(const QString& name) {
    if (name != "catalogue" || !window_ || !mainWindow_) return false;
    // The way the set-up list opens it; the window places itself.
    return mainWindow_->Windows().Show(mainwindow::windowname::kChartCatalogue);
}

manualupdate::CoverageSnapshot ProgramChartCatalogue::Coverage() const {
    std::lock_guard lock(coverageLock_);
    return coverage_;
}

}  // namespace pelvo3
