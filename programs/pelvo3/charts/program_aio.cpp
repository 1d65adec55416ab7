// The AIO overlay of the running program.

#include "programs/pelvo3/charts/program_aio.h"

#include <QTimer>

#include "aio/aio_view_layer.h"
#include "aio/ui/aio_notice_window.h"
#include "bridge/ui/dialog_frame.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/chartsdk/sdk_handlers.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_chart_import.h"
#include "S63Loader/s63_manager.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "platform/win/program_folder.h"

namespace pelvo3 {

namespace {

constexpr char kAioLayerName[] = "aio";

// Configuration defaults of the overlay: portrayal files and the
// geodatabase root below the program folder, unless the SDK names others.
void SetSdkDefaults(const std::filesystem::path& programFolder) {
    if (GetSDKConfigString(nullptr, "global/program_files/root_path", {}).empty()) {
        std::filesystem::path root = programFolder;
        if (!std::filesystem::is_directory(root / "portrayal") && std::filesystem::is_directory(PELVO_SOURCE_DEFAULTS "/portrayal"))
            root = PELVO_SOURCE_DEFAULTS;
        sdk::SetSDKConfigText("global/program_files/root_path", root.string());
    }
    if (GetSDKConfigString(nullptr, "geodatabase/root_path", {}).empty())
        sdk::SetSDKConfigText("geodatabase/root_path", (programFolder / "Geodatabase").string());
}

// The S-63 manager's register of the ship's cells of producer "GB": the
// cells of its "(S63-GB)" database, from the contents list or, without one,
// as the chart kernel holds them.
std::vector<std::string> GbShipCells(const s63loader::S63Manager* manager) {
    std::vector<std::string> cells;
    if (!manager) return cells;
    const std::string database = "(S63-GB)";
    s63loader::CellEntryMap entries;
    if (manager->ReadContentsList(database, &entries) != 0 || entries.empty())
        if (manager->ReadInstalledCells(database, &entries) < 0) entries.clear();
    for (const auto& [name, entry] : entries) (void)entry, cells.push_back(name);
    return cells;
}

class InspectorChart : public razava::AioInspectorChart {
public:
    InspectorChart(ProgramContext& context, razava::AioViewLayer& layer) : context_(context), layer_(layer) {}
    bool HasMainView() const override { return context_.mainView != nullptr; }
    void SelectAioFeature(const sdk::gdb::ObjectID& id) override { layer_.ConfigureAioLayer(&id); }
    void ClearAioFeatureSelection() override { layer_.RefreshAioLayer(); }
    bool ColourScheme(int32_t* scheme) const override {
        if (!context_.chartManager) return false;
        *scheme = context_.chartManager->ColourScheme();
        return true;
    }

private:
    ProgramContext& context_;
    razava::AioViewLayer& layer_;
};

}  // namespace

ProgramAio::ProgramAio(ProgramContext& context) : context_(context) {
    // The AIO overlay comes on when an AIO database is installed; from now
    // on the chart installer hands it the database "AIO".
    steps_.Join(context_.steps.start, StartOrder::kAio, "AIO", [this] {
        Start(win::ProgramFolder(), *context_.mainWindow);
        context_.services.aio = this;
    });
    steps_.Join(context_.steps.stop, StopOrder::kAio, "AIO", [this] { Stop(); });
}

ProgramAio::~ProgramAio() {
    Stop();
    if (context_.services.aio == this) context_.services.aio = nullptr;
}

razava::AioInspectorWindow* ProgramAio::Inspector() const { return inspector_.data(); }

void ProgramAio::Start(const std::filesystem::path& programFolder, mainwindow::MainWindow& window) {
    chart::view::MapView* view = context_.mainView;
    if (ChartSdkLevel <= 0 || !view) return;
    mainWindow_ = &window;
    SetSdkDefaults(programFolder);
    ProgramContext* context = &context_;
    razava::SetAioChartHost(std::make_shared<razava::AioMapViewHost>(view, [context]() -> int32_t {
        return context->chartManager ? context->chartManager->ColourScheme() : 0;
    }));
    layer_ = std::make_shared<razava::AioViewLayer>(*view);
    layer_->InitAioLayer(true);
    // Draw-stage events cost the kernel its cached chart layer: only while
    // the overlay is on.
    if (layer_->On()) {
        view->Renderer().AddOverlayHooks(layer_);
        view->Redraw();
    }

    chart_ = std::make_unique<InspectorChart>(context_, *layer_);
    razava::AioInspectorHooks hooks;
    hooks.setDisplayFilter = [this](const std::array<bool, 7>& f) {
        bool flags[7];
        for (size_t i = 0; i < 7; ++i) flags[i] = f[i];
        if (layer_ && layer_->SetAioDisplayFilter(flags) && context_.mainView) context_.mainView->Redraw();
    };
    // A found notice: the chart at the compilation scale of an affected
    // AVCS cell at its centre, or not moved when none is charted there.
    hooks.moveChart = [this](double lon, double lat, const std::vector<std::string>& affected) {
        chart::view::MapView* view = context_.mainView;
        if (!view) return false;
        const GeoPoint centre{deg2nrm(lon), deg2nrm(lat)};
        auto manager = razava::RazavaAIOManager::Instance();
        const uint32_t scale = view->GetScaleOfNamedCellAt(centre, affected, [&manager](const std::string& name) {
            return !manager.IsNull() && manager->IsAvcsDatabase(name);
        });
        if (scale < 1) return false;
        view->BeginUpdate();
        view->SetScale(static_cast<double>(scale));
        view->SetCentre(centre);
        view->EndUpdate(false);
        return true;
    };
    hooks.shipCells = [this] {
        return GbShipCells(context_.encImport ? context_.encImport->Manager() : nullptr);
    };
    // "Query Chart": the chart objects at the position of the last listing.
    hooks.queryChart = [this](const GeoPoint& position) {
        if (ChartQueries* queries = context_.services.chartQueries) queries->PickAtPosition(position);
    };
    inspector_ = new razava::AioInspectorWindow(chart_.get(), hooks, &window);
    inspector_->setObjectName(QStringLiteral("TRazavaAIOInspector"));
    bridge::ui::DialogFrame::Attach(inspector_);

    mainwindow::ChartOverlay::Pointer pointer;
    pointer.click = [this](int x, int y) { return ChartClick(x, y); };
    window.Overlay().AddPointer(kAioLayerName, pointer);

    // The picture follows the colour scheme while the inspector shows one.
    timer_ = new QTimer(&window);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (inspector_) inspector_->OnTimer();
    });
    timer_->start(100);
}

bool ProgramAio::ChartClick(int x, int y) {
    chart::view::MapView* view = context_.mainView;
    if (!layer_ || !layer_->On() || !view || !inspector_) return false;
    razava::FeatureList features;
    sdk::gdb::ObjectID first;
    if (!layer_->GetAioFeaturesAt(x, y, &features, &first) || first == sdk::gdb::kNoObject) return false;
    int32_t lat = 0, lon = 0;
    view->ScreenToGeo(x, y, &lat, &lon);
    inspector_->ShowFeatures(GeoPoint{lon, lat}, features, first);
    ShowInspector();
    return true;
}

void ProgramAio::ShowInspector() {
    if (!inspector_) return;
    inspector_->show();
    // At the bottom of the main window, 252 pixels from its left edge (the
    // frame is known once shown).
    if (mainWindow_) {
        const QPoint corner = mainWindow_->mapToGlobal(QPoint(0, 0));
        inspector_->move(corner.x() + 252, corner.y() + mainWindow_->height() - inspector_->frameGeometry().height());
    }
    inspector_->raise();
}

bool ProgramAio::ReleaseDatabase() {
    chart::view::MapView* view = context_.mainView;
    if (!layer_ || !view) return false;
    layer_->DisableAioLayer();
    // Only its own hooks: the radar's and the weather's stay.
    view->Renderer().RemoveOverlayHooks(layer_.get());
    // The open database is the old copy: the next open reads the new one.
    auto manager = razava::RazavaAIOManager::Instance();
    sdk::SDKRefPtr<razava::RazavaAIOWorkspaceProvider> provider;
    if (!manager.IsNull() && manager->GetWorkspaceProvider(provider) == 0 && !provider.IsNull()) provider->Reset();
    return true;
}

bool ProgramAio::OverlayOn() const { return layer_ && layer_->On(); }

void ProgramAio::HideInspector() {
    if (inspector_) inspector_->hide();
}

void ProgramAio::ReopenDatabase() {
    chart::view::MapView* view = context_.mainView;
    if (!layer_ || !view) return;
    layer_->InitAioLayer(true);
    view->Renderer().RemoveOverlayHooks(layer_.get());
    if (layer_->On()) view->Renderer().AddOverlayHooks(layer_);
    view->Redraw();
}

void ProgramAio::Stop() {
    if (mainWindow_) mainWindow_->Overlay().Remove(kAioLayerName);
    if (chart::view::MapView* view = context_.mainView; view && layer_)
        view->Renderer().RemoveOverlayHooks(layer_.get());
    delete timer_.data();
    delete inspector_.data();
    chart_.reset();
    layer_.reset();
    razava::SetAioChartHost(nullptr);
    mainWindow_ = nullptr;
}

}  // namespace pelvo3
