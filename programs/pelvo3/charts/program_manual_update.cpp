#include "programs/pelvo3/charts/program_manual_update.h"

#include <QMessageBox>
#include <QPainter>
#include <algorithm>

#include "bridge/ui/dialog_frame.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/map_legend_data.h"
#include "chart/view/map_view_search.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "manualupdate/containers/kernel_registry.h"
#include "manualupdate/manual_update_manager.h"
#include "manualupdate/respondent_list.h"
#include "manualupdate/ui/manual_update_window.h"
#include "manualupdate/ui/qt_text.h"
#include "manualupdate/ui/kernel_updates_window.h"
#include "manualupdate/ui/respondent_dialog.h"
#include "manualupdate/metrics_vertices.h"
#include "overlay/overlay_canvas.h"
#include "overlay/overlay_pass.h"
#include "overlay/small_drawers.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "platform/win/program_folder.h"

namespace pelvo3 {

namespace {

// The metrics page's clicks and its outline on the overlay.
constexpr const char* kLayerName = "manualupdate";
constexpr int32_t kMainViewId = 27;

bool ChartRuns(const ProgramContext& context) {
    return context.chartManager && context.chartManager->IsInitialised() && context.windows;
}

// The set-up list's entries: each only while the chart kernel runs.
void ManualUpdateCommand(ProgramContext& context, mainwindow::Controls&) {
    if (ChartRuns(context)) context.windows->Show(mainwindow::windowname::kManualUpdate);
}
void KernelUpdatesCommand(ProgramContext& context, mainwindow::Controls&) {
    if (ChartRuns(context)) context.windows->Show(mainwindow::windowname::kKernelUpdates);
}

}  // namespace

ProgramManualUpdate::ProgramManualUpdate(ProgramContext& context) : context_(context) {
    // Its window's buttons follow service mode as the chart's interaction checks it.
    context_.services.serviceMode = this;
    // "Updated and reloaded" once the update's report has returned.
    numberedMessage = [this](std::string_view section, int number, int flags) {
        if (PostedMessages* messages = context_.services.messages) messages->Post(std::string(section), number, flags);
    };
    holdChartSets = [this](bool held) {
        if (ChartSetList* list = context_.services.chartSets) list->HoldList(held);
    };
    windowOpener_ = context_.services.windowOpeners.Add([this](const std::string& name) {
        return OpenWindow(QString::fromStdString(name));
    });
    // Made now and hidden until opened ("--window=manualupdate").
    steps_.Join(context_.steps.start, StartOrder::kManualUpdate, "manual update",
                [this] { Start(win::ProgramFolder(), *context_.mainWindow); });
    steps_.Join(context_.steps.stop, StopOrder::kManualUpdate, "manual update", [this] { Stop(); });
}

ProgramManualUpdate::~ProgramManualUpdate() {
    Stop();
    if (context_.services.serviceMode == this) context_.services.serviceMode = nullptr;
}

void ProgramManualUpdate::Start(const std::filesystem::path& programFolder, mainwindow::MainWindow& window) {
    if (manager_) return;
    mainWindow_ = &window;
    registry_ = std::make_unique<win::Registry>(programFolder / win::Registry::kFileName);
    respondents_ = std::make_unique<manualupdate::RespondentList>(registry_.get());
    manager_ = std::make_unique<manualupdate::ManualUpdateManager>(this);
    // The chart kernel's folder, below the kernel's own key.
    const std::string kernelFolder =
        manualupdate::containers::KernelRegistry(registry_.get(), win::Registry::Root::LocalMachine)
            .GetString("CM93v3\\Enum", "KeyPath");
    mainwindow::WindowRegistry& windows = window.Windows();
    windows.Register(mainwindow::windowname::kManualUpdate,
                     [this, programFolder, kernelFolder]() -> std::unique_ptr<QWidget> {
                         auto made = std::make_unique<manualupdate::ui::ManualUpdateWindow>(*manager_, mainWindow_);
                         made->setWindowFlag(Qt::Tool);
                         bridge::ui::DialogFrame::Attach(made.get());
                         made->SetCatalogueFolders(programFolder.string(), kernelFolder);
                         made->shown = [this](QWidget& shown) {
                             if (mainWindow_) {
                                 DockOverChartBottom(*mainWindow_, shown);
                                 StackAboveInspector(*mainWindow_, shown);
                             }
                             if (holdChartSets) holdChartSets(true);
                         };
                         made->hidden = [this] {
                             if (holdChartSets) holdChartSets(false);
                         };
                         made->SetOverlayRepaint([this] {
                             if (mainWindow_) mainWindow_->Overlay().update();
                         });
                         // Vertices are reached within pixels of the main chart view.
                         made->SetScreenMapping(
                             {[this](const GeoPoint& p, int* x, int* y) {
                                  chart::view::MapView* view = context_.mainView;
                                  int32_t sx = 0, sy = 0;
                                  if (!view || view->GeoToScreen(p.lat, p.lon, &sx, &sy) != 0) return false;
                                  *x = sx;
                                  *y = sy;
                                  return true;
                              },
                              [this](int x, int y, GeoPoint* out) {
                                  chart::view::MapView* view = context_.mainView;
                                  return view && view->ToGeo(x, y, out);
                              }});
                         respondentDialog_ = new manualupdate::ui::RespondentDialog(respondents_.get(), made.get());
                         return made;
                     });
    // Made at start-up, shown when opened.
    window_ = windows.Get<manualupdate::ui::ManualUpdateWindow>(mainwindow::windowname::kManualUpdate);
    if (window_) window_->SetServiceMode(serviceMode_);
    // The chart kernel's updates window, made once too.
    manualupdate::ui::KernelUpdatesHooks updates;
    updates.databaseNames = [this] { return DatabaseNames(); };
    updates.openDatabase = [this](const std::string& name) {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        chartkernel::ComPtr<chartkernel::IManualUpdate> mu;
        if (chartkernel::SUCCEEDED(GetManualUpdate(name, &mu)) && mu) mu->GetDatabase(db.Put());
        return db;
    };
    updates.reloadDatabase = [this](const std::string& name) {
        if (ChartReady()) context_.chartManager->ReloadBase(name);
    };
    // Text 107 of "Z-Ivi": the database was updated and reloaded.
    updates.reloaded = [this] {
        if (numberedMessage) numberedMessage("Z-Ivi", 107, 48);
    };
    // The remark on an update's result, captioned "ZIvi Update".
    updates.showRemark = [this](const std::string& text) {
        if (showWarning)
            showWarning("ZIvi Update", text);
        else
            QMessageBox::information(mainWindow_, QStringLiteral("ZIvi Update"), manualupdate::ui::FromCp(text));
    };
    // The updates' go-to: the changed object highlighted on the main chart,
    // which the next drawing's scale brings the zoom step in line with.
    updates.goToFrame = [this](const std::string& id) {
        chart::view::MapView* view = context_.mainView;
        if (!view || !ChartReady()) return false;
        const std::u16string text(id.begin(), id.end());
        return view->SelectObject(text.c_str(), 1, nullptr, 0) != 0;
    };
    updates.orderAddress = registry_->ReadString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "UpdatesEMAIL");
    windows.Register(mainwindow::windowname::kKernelUpdates, [this, updates]() -> std::unique_ptr<QWidget> {
        auto made = std::make_unique<manualupdate::ui::KernelUpdatesWindow>(updates, mainWindow_);
        made->setWindowFlag(Qt::Tool);
        bridge::ui::DialogFrame::Attach(made.get());
        return made;
    });
    windows.Get(mainwindow::windowname::kKernelUpdates);
    window.Commands().Register("SetupManualUpdate", ManualUpdateCommand);
    window.Commands().Register("SetupKernelUpdates", KernelUpdatesCommand);

    // Picks on the main chart go to the manager.
    if (chart::view::MapView* view = context_.mainView)
        view->Search().SetSelectionListener([this](const std::string& database, const chartkernel::GUID& key) {
            if (window_ && window_->isVisible()) window_->ObjectPicked(database, key);
            else if (manager_) manager_->OnObjectSelected(database, key);
        });
    // The vertices being edited (the overlay's metrics painter), and the chart clicks that edit them.
    if (OverlayLayers* layers = context_.services.overlayLayers)
        layers->Pass().SetLayer(overlay::kLayerManualUpdate, kLayerName,
                                [this](overlay::OverlayCanvas& c) { PaintMetrics(c); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.click = [this](int x, int y) {
        chart::view::MapView* view = context_.mainView;
        if (!window_ || !view || !window_->IsMetricsPageActive()) return false;
        GeoPoint at;
        if (!view->ToGeo(x, y, &at)) return false;
        return window_->MetricsMapClick(0, at, x, y);
    };
    window.Overlay().AddPointer(kLayerName, pointer);
}

void ProgramManualUpdate::PaintMetrics(overlay::OverlayCanvas& c) const {
    if (!window_ || !window_->IsMetricsPageActive()) return;
    // The vertex still to be placed is not drawn; the selected one counts among those drawn.
    overlay::ManualUpdateGeometry geometry;
    const std::vector<GeoPoint>& vertices = window_->Vertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (manualupdate::MetricsVertices::IsUnset(vertices[i])) continue;
        if (static_cast<int>(i) == window_->SelectedVertex()) geometry.selected = static_cast<int>(geometry.points.size());
        geometry.points.push_back(vertices[i]);
    }
    geometry.kind = static_cast<int>(window_->GeometryKind());
    overlay::DrawManualUpdateMetrics(c, geometry);
}

void ProgramManualUpdate::Stop() {
    if (mainWindow_) {
        mainWindow_->Overlay().Remove(kLayerName);
        if (OverlayLayers* layers = context_.services.overlayLayers) layers->Pass().RemoveLayer(kLayerName);
        mainWindow_->Windows().Unregister(mainwindow::windowname::kManualUpdate);
        mainWindow_->Windows().Unregister(mainwindow::windowname::kKernelUpdates);
    }
    if (chart::view::MapView* view = context_.mainView; view && manager_) view->Search().SetSelectionListener(nullptr);
    window_ = nullptr;
    respondentDialog_ = nullptr;
    mainWindow_ = nullptr;
    manager_.reset();
}

void ProgramManualUpdate::SetServiceMode(bool on) {
    const bool changed = on != serviceMode_;
    serviceMode_ = on;
    if (!window_) return;
    window_->SetServiceMode(on);
    // An open window's buttons follow at once.
    if (changed && window_->isVisible()) window_->RebuildHistory();
}

bool ProgramManualUpdate::OpenWindow(const QString& name) {
    if (!mainWindow_) return false;
    // The way the set-up list opens them; the window places itself.
    if (name == "kernelupdates") return mainWindow_->Windows().Show(mainwindow::windowname::kKernelUpdates);
    if (name == "manualupdate" && window_) return mainWindow_->Windows().Show(mainwindow::windowname::kManualUpdate);
    return false;
}

void DockOverChartBottom(mainwindow::MainWindow& window, QWidget& dialog) {
    QWidget& chart = window.ChartArea();
    const QPoint bottomLeft = chart.mapToGlobal(QPoint(0, chart.height()));
    const int height = std::min(dialog.height(), std::max(200, chart.height() / 2));
    dialog.setGeometry(bottomLeft.x(), bottomLeft.y() - height, chart.width(), height);
}

void StackAboveInspector(mainwindow::MainWindow& window, QWidget& dialog) {
    // The chart object inspector keeps the bottom edge; this window sits directly above it.
    QWidget* inspector = window.Windows().Find(mainwindow::windowname::kObjectInspector);
    if (!inspector || !inspector->isVisible()) return;
    dialog.move(dialog.x(), dialog.y() - inspector->frameGeometry().height());
}

bool ProgramManualUpdate::ChartReady() const { return context_.chartManager && context_.chartManager->IsInitialised(); }

std::vector<std::string> ProgramManualUpdate::DatabaseNames() const {
    std::vector<std::string> names;
    if (!ChartReady()) return names;
    for (uint32_t i = 0;; ++i) {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        if (chartkernel::FAILED(context_.chartManager->GetBaseByIndex(i, db.Put())) || !db) break;
        std::string name;
        if (chartkernel::SUCCEEDED(db->GetName(&name))) names.push_back(name);
    }
    return names;
}

chartkernel::HRESULT ProgramManualUpdate::GetManualUpdate(const std::string& database,
                                                          chartkernel::ComPtr<chartkernel::IManualUpdate>* out) {
    if (!ChartReady()) return chartkernel::E_POINTER;
    if (!out) return chartkernel::E_INVALIDARG;
    // The chart manager lends its database without a reference.
    chartkernel::IGeoDatabase* lent = nullptr;
    if (chartkernel::FAILED(context_.chartManager->GetBase(database, &lent, nullptr)) || !lent)
        return chartkernel::E_NOINTERFACE;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db(lent);
    chartkernel::ComPtr<chartkernel::IManualUpdate> mu;
    chartkernel::HRESULT hr = chartkernel::CreateInstance(chartkernel::CLSID_ManualUpdate, &mu);
    if (chartkernel::FAILED(hr)) return hr;
    if (chartkernel::FAILED(hr = mu->Attach(db.Get(), 0))) return hr;
    *out = mu;
    return chartkernel::S_OK;
}

void ProgramManualUpdate::RedrawCharts() {
    if (context_.chartManager) context_.chartManager->RedrawViews();
}

void ProgramManualUpdate::HighlightObject(const chartkernel::GUID* key) {
    if (!ChartReady()) return;
    if (!key || key->IsNull()) {
        context_.chartManager->SelectObjectInViews(kMainViewId, nullptr, 0);
        return;
    }
    std::string text = chartkernel::GuidToString(*key);
    std::u16string wide(text.begin(), text.end());
    context_.chartManager->SelectObjectInViews(kMainViewId, wide.c_str(), 1);
}

void ProgramManualUpdate::ShowMessage(const std::string& text) {
    if (window_) window_->ShowMessage(text);
}

bool ProgramManualUpdate::Ask(const std::string& text) { return window_ && window_->Ask(text); }

bool ProgramManualUpdate::AskRespondent(std::string* respondent, std::string* information) {
    return respondentDialog_ && respondentDialog_->Ask(respondent, information);
}

bool ProgramManualUpdate::ShowChart(const std::string& database, const chartkernel::GUID& cell) {
    if (!ChartReady()) return false;
    return context_.chartManager->CentreViewsOnDataset(kMainViewId, database, chartkernel::GuidToString(cell)) == 0;
}

bool ProgramManualUpdate::CurrentChart(std::string* database, int32_t* agency, std::string* cell) const {
    ChartQueries* queries = context_.services.chartQueries;
    if (!queries || !database || !agency || !cell) return false;
    // Read afresh: the legend window need not be open to have its rows current.
    const auto& rows = queries->CurrentLegendRows();
    const auto marked =
        std::find_if(rows.rbegin(), rows.rend(), [](const chart::view::TMapLegendData& r) { return r.atPoint != 0; });
    if (marked == rows.rend()) return false;
    *database = marked->databaseName;
    *agency = marked->agency;
    // The chart lists name cells without their file extension.
    *cell = marked->cellName.substr(0, marked->cellName.find('.'));
    return true;
}

}  // namespace pelvo3
