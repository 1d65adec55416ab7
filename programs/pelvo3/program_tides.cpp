#include "programs/pelvo3/program_tides.h"

#include <QMetaObject>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/program_context.h"
#include "shell/settings_block.h"
#include "tides/tt_chart_markers.h"
#include "tides/windows/tt_marker_painter.h"
#include "tides/windows/tt_kernel_tide_win.h"
#include "tides/windows/tt_total_tide_win.h"

namespace {

// Over the chart, under the own ship and the targets.
constexpr int kTideMarkersLayer = 300;
constexpr const char* kTideLayerName = "tides";

void TideButtonCommand(ProgramContext& context, Controls& controls) {
    controls.SetChecked("btnTide", context.tides && context.tides->TideButton());
}

}  // namespace

ProgramTides::ProgramTides(ProgramContext& context) : context_(context) {}

ProgramTides::~ProgramTides() { Stop(); }

void ProgramTides::Start(tides::TTServerFactory servers) {
    if (manager_) return;
    manager_ = std::make_unique<tides::TTManager>(std::move(servers));
    manager_->Start(this);
    context_.tides = this;
    if (manager_->available()) manager_->SetTimeZone(context_.records.settings.timeZone);
    // The charts' product 81 is the tide server's display while it runs.
    if (chart::manager::MapManager* charts = context_.chartManager) {
        charts->tideServerDisplay.available = [this] { return manager_ && manager_->available(); };
        charts->tideServerDisplay.enabled = [this] { return manager_ && manager_->IsMapDataEnabled(); };
        charts->tideServerDisplay.setEnabled = [this](bool on) {
            if (manager_) manager_->SetMapDataEnabled(on);
        };
    }
    if (context_.windows) {
        context_.windows->Register(windowname::kTotalTide, [this]() -> std::unique_ptr<QWidget> {
            tides::TTWindowHooks hooks;
            hooks.redrawMainView = [this] {
                if (context_.mainView) context_.mainView->Invalidate();
            };
            hooks.isGeoPointVisible = [this](const GeoPoint& p) {
                return context_.mainView && context_.mainView->IsGeoPointVisible(p.lon, p.lat);
            };
            hooks.setCentre = [this](const GeoPoint& p) {
                if (context_.mainView) context_.mainView->SetCentre(p);
            };
            hooks.setTideButton = [this](bool down) { SetTideButton(down); };
            hooks.paintOverlay = [this] {
                if (window_) window_->Overlay().update();
            };
            auto window = std::make_unique<tides::TTotalTideWin>(
                *manager_, [this] { return ShipTimeNow(); }, hooks);
            window->InitGraphs();
            return window;
        });
    }
}

void ProgramTides::Stop() {
    if (window_) {
        window_->Overlay().Remove(kTideLayerName);
        window_ = nullptr;
    }
    if (context_.tides == this) context_.tides = nullptr;
    if (context_.windows) {
        context_.windows->Unregister(windowname::kTotalTide);
        context_.windows->Unregister(windowname::kTideInfo);
    }
    if (chart::manager::MapManager* charts = context_.chartManager) charts->tideServerDisplay = {};
    manager_.reset();
}

tides::TDateTime ProgramTides::ShipTimeNow() const {
    return win::NowLocalDateTime() + context_.records.settings.timeZone * 10.0 / 1440.0;
}

tides::TTotalTideWin* ProgramTides::Window(bool make) const {
    if (!context_.windows) return nullptr;
    return make ? context_.windows->Get<tides::TTotalTideWin>(windowname::kTotalTide)
                : context_.windows->Find<tides::TTotalTideWin>(windowname::kTotalTide);
}

void ProgramTides::PostMapData() {
    // From the worker: the data are applied on the main thread.
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            if (manager_ && context_.mainView) tides::ApplyMarkerData(*manager_, *context_.mainView);
        },
        Qt::QueuedConnection);
}

void ProgramTides::OnMainViewRedrawn() {
    if (manager_ && context_.mainView) tides::UpdateMarkersAfterRedraw(*manager_, *context_.mainView, ShipTimeNow());
}

void ProgramTides::PaintMarkers(QPainter& painter) const {
    if (manager_ && Window(false)) tides::PaintTideMarkers(painter, *manager_);
}

bool ProgramTides::MouseMove(int x, int y) { return manager_ && tides::HoverMarkers(*manager_, x, y); }

bool ProgramTides::Click(int x, int y, std::string* error) {
    if (!manager_) return false;
    const std::string number = tides::MarkerStationAt(*manager_, x, y);
    if (number.empty()) return false;
    tides::TTotalTideWin* window = Window(true);
    if (!window) return false;
    if (window->isVisible() && window->model().data.stationNumber == number) {
        window->hide();
        return true;
    }
    if (!window->SelectStation(number)) {
        if (error) *error = window->LastErrorText();
        return true;
    }
    window->show();
    return true;
}

tides::TTotalTideWin* ProgramTides::ShownWindow() const {
    tides::TTotalTideWin* w = Window(false);
    return w && manager_ && manager_->available() && w->isVisible() ? w : nullptr;
}

void ProgramTides::SecondTick() {
    if (tides::TTotalTideWin* w = ShownWindow()) w->SecondTick();
}

void ProgramTides::MinuteTick() {
    if (tides::TTotalTideWin* w = ShownWindow()) w->MinuteTick();
}

void ProgramTides::HourTick() {
    if (tides::TTotalTideWin* w = ShownWindow()) w->HourTick();
}

bool ProgramTides::ShowTideInfo(chartkernel::IGeoObject* object) {
    if (!context_.windows) return false;
    auto* window = context_.windows->Get<tides::TTideWin>(windowname::kTideInfo);
    return window && window->ShowTideInfo(object);
}

// The charts' tides layer (product 183) is on while the kernel window shows
// and goes back off only where the window switched it on.
void ProgramTides::TidesProduct(bool shown) {
    chart::manager::MapManager* charts = context_.chartManager;
    if (!charts || charts->TideDatabaseName().empty()) return;
    const std::string& database = charts->TideDatabaseName();
    constexpr int32_t kTidesLayer = chartkernel::kTidesProduct;
    if (shown) {
        std::vector<chart::manager::TMapSupplementaryData> products;
        charts->GetSupplementaryProducts(database, &products);
        tidesProductWasOn_ = true;
        for (const chart::manager::TMapSupplementaryData& p : products)
            if (p.code == kTidesLayer) tidesProductWasOn_ = p.enabled;
        if (!tidesProductWasOn_) {
            charts->SetSupplementaryProduct(database, kTidesLayer, true, true);
            if (context_.mainView) context_.mainView->Invalidate();
        }
    } else if (!tidesProductWasOn_) {
        charts->SetSupplementaryProduct(database, kTidesLayer, false, true);
        tidesProductWasOn_ = true;
        if (context_.mainView) context_.mainView->Invalidate();
    }
}

void ProgramTides::ConnectMainWindow(MainWindow& window) {
    window_ = &window;
    ChartOverlay& overlay = window.Overlay();
    overlay.AddLayer(kTideLayerName, kTideMarkersLayer, [this](QPainter& painter) { PaintMarkers(painter); });
    ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) { return MouseMove(x, y); };
    pointer.click = [this](int x, int y) {
        std::string error;
        const bool hit = Click(x, y, &error);
        if (!error.empty() && window_) window_->WindowControls().SetText("pnMessage", error);
        return hit;
    };
    overlay.AddPointer(kTideLayerName, std::move(pointer));
    window.Commands().Register("btnTideClick", TideButtonCommand);
    window.BindClick("btnTide", "btnTideClick");
    // The button serves while tides can be had at all.
    const bool tides = (manager_ && manager_->available()) ||
                       (context_.chartManager && !context_.chartManager->TideDatabaseName().empty());
    window.WindowControls().SetEnabled("btnTide", tides);
}

void ProgramTides::SetTideButton(bool down) {
    if (window_) window_->WindowControls().SetChecked("btnTide", down);
}

bool ProgramTides::TideButton() {
    MapView* view = context_.mainView;
    if (manager_ && manager_->available()) {
        tides::TTotalTideWin* window = Window(true);
        if (!window) return false;
        if (window->isVisible()) {
            window->hide();
            return false;
        }
        std::string number;
        if (!view || !manager_->GetNearestStation(view->Centre(), true, false, &number)) return false;
        window->SelectStation(number);
        window->show();
        return true;
    }
    // Without the tide server: the tides of the chart databases.
    auto* kernel = context_.windows ? context_.windows->Find<tides::TTideWin>(windowname::kTideInfo) : nullptr;
    if (kernel && kernel->isVisible()) {
        kernel->hide();
        return false;
    }
    chart::manager::MapManager* charts = context_.chartManager;
    if (charts && view) {
        const GeoPoint centre = view->Centre();
        chartkernel::GUID port{};
        std::string name;
        double result = 0;
        chartkernel::ComPtr<chartkernel::IGeoObject> object;
        if (charts->FindNearestTidePort(centre.lon, centre.lat, &port, &name, &result) == 1 &&
            charts->GetTidePortObject(port, object.Put()) == 1)
            ShowTideInfo(object.Get());
        view->Redraw();
    }
    // Down also when no port was found, as the chart-kernel window leaves it.
    return true;
}
