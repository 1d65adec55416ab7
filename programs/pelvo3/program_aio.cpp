// The AIO overlay of the running program.

#include "programs/pelvo3/program_aio.h"

#include <QTimer>

#include "aio/aio_view_layer.h"
#include "aio/ui/aio_notice_window.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "platform/chartsdk/chart_versions.h"
#include "platform/chartsdk/sdk_handlers.h"
#include "programs/pelvo3/program_context.h"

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

ProgramAio::ProgramAio(ProgramContext& context) : context_(context) {}

ProgramAio::~ProgramAio() { Stop(); }

razava::AioInspectorWindow* ProgramAio::Inspector() const { return inspector_.data(); }

void ProgramAio::Start(const std::filesystem::path& programFolder, MainWindow& window) {
    MapView* view = context_.mainView;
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
        if (layer_ && layer_->QueryAioLayer(flags) && context_.mainView) context_.mainView->Redraw();
    };
    hooks.moveChart = [this](double lon, double lat, const std::vector<std::string>&) {
        if (!context_.mainView) return false;
        context_.mainView->SetCentre(GeoPoint{deg2nrm(lon), deg2nrm(lat)});
        return true;
    };
    hooks.shipCells = [this] {
        std::vector<std::string> cells;
        if (!layer_) return cells;
        for (const auto& [name, entry] : layer_->Cells()) (void)entry, cells.push_back(name);
        return cells;
    };
    inspector_ = new razava::AioInspectorWindow(chart_.get(), hooks, &window);
    inspector_->setObjectName(QStringLiteral("TRazavaAIOInspector"));

    ChartOverlay::Pointer pointer;
    pointer.click = [this](int x, int y) { return ChartClick(x, y); };
    window.Overlay().AddPointer(kAioLayerName, pointer);

    // The picture follows the colour scheme while the inspector shows one.
    timer_ = new QTimer(&window);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (inspector_ && inspector_->isVisible()) inspector_->OnTimer();
    });
    timer_->start(100);
}

bool ProgramAio::ChartClick(int x, int y) {
    MapView* view = context_.mainView;
    if (!layer_ || !layer_->On() || !view || !inspector_) return false;
    razava::FeatureList features;
    sdk::gdb::ObjectID first;
    if (!layer_->GetAioFeaturesAt(x, y, &features, &first) || first == sdk::gdb::kNoObject) return false;
    int32_t lat = 0, lon = 0;
    view->ScreenToGeo(x, y, &lat, &lon);
    inspector_->ShowFeatures(GeoPoint{lon, lat}, features, first);
    inspector_->show();
    inspector_->raise();
    return true;
}

bool ProgramAio::ReleaseDatabase() {
    MapView* view = context_.mainView;
    if (!layer_ || !view) return false;
    layer_->DisableAioLayer();
    view->Renderer().SetOverlayHooks(nullptr);
    // The open database is the old copy: the next open reads the new one.
    auto manager = razava::RazavaAIOManager::Instance();
    sdk::SDKRefPtr<razava::RazavaAIOWorkspaceProvider> provider;
    if (!manager.IsNull() && manager->GetWorkspaceProvider(provider) == 0 && !provider.IsNull()) provider->Reset();
    return true;
}

void ProgramAio::ReopenDatabase() {
    MapView* view = context_.mainView;
    if (!layer_ || !view) return;
    layer_->InitAioLayer(true);
    if (layer_->On()) view->Renderer().SetOverlayHooks(layer_);
    view->Redraw();
}

void ProgramAio::Stop() {
    if (mainWindow_) mainWindow_->Overlay().Remove(kAioLayerName);
    if (MapView* view = context_.mainView; view && layer_) view->Renderer().RemoveOverlayHooks(layer_.get());
    delete timer_.data();
    delete inspector_.data();
    chart_.reset();
    layer_.reset();
    razava::SetAioChartHost(nullptr);
    mainWindow_ = nullptr;
}
