#include "programs/pelvo3/program_radar.h"

#include <QFormLayout>
#include <QPainter>
#include <QPointF>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/radar/synthetic_radar.h"
#include "display/zoom_control.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_display.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/target_types.h"

namespace pelvo3 {

namespace {

namespace ck = chartkernel;

constexpr char kRadarLayerName[] = "radar";
constexpr int kRadarLayerOrder = 40;  // under the chart markers and the overlay
constexpr double kRadarRangeNm = 6;
constexpr char kRadarLostText[] = "Radar overlay lost connection to radar";
constexpr int32_t kRadarStatusLost = 99;
constexpr int32_t kRadarStatusOwnText = 98;
constexpr int32_t kRadarStatusCouldNotConnect = 97;
constexpr int32_t kRadarStatusConnecting = 96;
constexpr int32_t kRadarStatusStandby = 95;
constexpr int kMinHeadTenths = -1800, kMaxHeadTenths = 1800;
constexpr int kMinRangeOffset = -500, kMaxRangeOffset = 500;  // metres

GeoRect RadarRectAround(const GeoPoint& centre, double radiusNm) {
    const double lat = nrm2deg(centre.lat);
    const double dLat = radiusNm / 60.0;
    const double dLon = radiusNm / (60.0 * std::max(0.01, std::cos(deg2rad(lat))));
    return GeoRect{deg2nrm(nrm2deg(centre.lon) - dLon), deg2nrm(lat - dLat), deg2nrm(nrm2deg(centre.lon) + dLon),
                   deg2nrm(lat + dLat)};
}

bool InRadarRect(const GeoPoint& p, const GeoRect& r) {
    if (p.lat < r.south || p.lat > r.north) return false;
    if (r.west <= r.east) return p.lon >= r.west && p.lon <= r.east;
    return p.lon >= r.west || p.lon <= r.east;  // across 180 degrees
}

}  // namespace

// ---- the chart's land ------------------------------------------------------------------------

void ChartLand::Around(const GeoPoint& centre, double radiusNm) {
    if (loadedRadius_ >= radiusNm) {
        double moved = 0, bearing = 0;
        InvPosComputation(loadedAt_, centre, &moved, &bearing);
        if (moved + radiusNm <= loadedRadius_) return;
    }
    areas_.clear();
    loadedAt_ = centre;
    loadedRadius_ = radiusNm * 2;  // a margin, so that a moving ship does not load every second
    if (!context_.chartManager) return;
    const GeoRect rect = RadarRectAround(centre, loadedRadius_);
    GeoCover cover;
    cover.rects.push_back(rect);
    for (const chart::manager::TMapGeoDatabase& db : context_.chartManager->Databases()) {
        if (!db.database) continue;
        ck::ComPtr<ck::IGeoDatabaseQuery> query;
        if (ck::FAILED(db.database->CreateQuery(query.Put())) || !query) continue;
        std::vector<ck::CellDataPtr> cells;
        if (ck::SUCCEEDED(query->SetAreaBands(cover, 0, 0, 99)) && ck::SUCCEEDED(query->Execute()) &&
            ck::SUCCEEDED(query->GetSelectedCells(&cells))) {
            for (const ck::CellDataPtr& cell : cells) {
                if (!cell) continue;
                for (size_t i = 0; i < cell->features.size(); ++i) {
                    const ck::Feature& f = cell->features[i];
                    if (f.classCode == ck::objclass::LNDARE && f.kind == ck::GeometryKind::Area &&
                        ck::RectsMeet(f.bounds, rect))
                        areas_.push_back({cell, i});
                }
            }
        }
        query->Close();
    }
}

bool ChartLand::At(const GeoPoint& at) const {
    for (const Area& a : areas_) {
        const ck::Feature& f = a.cell->features[a.feature];
        if (InRadarRect(at, f.bounds) && ck::PointInRings(at, f.points, f.partSizes)) return true;
    }
    return false;
}

// ---- the selection window --------------------------------------------------------------------

RadarSelectionWindow::RadarSelectionWindow(int headTenths, int rangeOffset, int source, QWidget* parent)
    : QDialog(parent) {
    setObjectName(mainwindow::windowname::kRadarSelection);
    setWindowTitle("Radar selection");
    auto* form = new QFormLayout(this);
    head_ = new QSlider(Qt::Horizontal, this);
    head_->setObjectName("tbHead");
    head_->setRange(kMinHeadTenths, kMaxHeadTenths);
    head_->setValue(std::clamp(headTenths, kMinHeadTenths, kMaxHeadTenths));
    range_ = new QSlider(Qt::Horizontal, this);
    range_->setObjectName("tbRange");
    range_->setRange(kMinRangeOffset, kMaxRangeOffset);
    range_->setValue(std::clamp(rangeOffset, kMinRangeOffset, kMaxRangeOffset));
    source_ = new QSpinBox(this);
    source_->setObjectName("csSelect");
    source_->setRange(radar::kFirstSource, radar::kLastSource);
    source_->setValue(std::clamp(source, radar::kFirstSource, radar::kLastSource));
    form->addRow("Heading alignment", head_);
    form->addRow("Range offset", range_);
    form->addRow("Radar", source_);
    connect(head_, &QSlider::valueChanged, this, [this] { Changed(); });
    connect(range_, &QSlider::valueChanged, this, [this] { Changed(); });
    connect(source_, &QSpinBox::valueChanged, this, [this] { Changed(); });
}

void RadarSelectionWindow::Changed() {
    if (changed) changed(head_->value(), range_->value(), source_->value());
}

// ---- the program's radar ---------------------------------------------------------------------

ProgramRadar::ProgramRadar(ProgramContext& context, mainwindow::MainWindow& window)
    : context_(context), window_(window) {}

ProgramRadar::~ProgramRadar() { Stop(); }

bool ProgramRadar::OwnShip(GeoPoint* at, double* headingDeg) const {
    const sensors::OwnShipState& own = context_.records.ownShip;
    if (!own.ownPositionValid) return false;
    *at = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
    *headingDeg = std::isfinite(own.heading) ? own.heading : 0.0;
    return true;
}

std::vector<GeoPoint> ProgramRadar::Targets() const {
    std::vector<GeoPoint> out;
    for (const shell::Arpa_typ& t : context_.records.targets)
        if (t.slotInUse >= 0 && t.removal != 3 && t.kind != 6) out.push_back(GeoPoint{t.lon, t.lat});
    return out;
}

void ProgramRadar::Start() {
    if (manager_) return;
    manager_ = std::make_unique<targets::RadarManager3>([this](int, int number) -> std::unique_ptr<radar::RadarSource> {
        radar::Scene scene;
        scene.ownShip = [this](GeoPoint* at, double* heading) { return OwnShip(at, heading); };
        scene.land = [this](const GeoPoint& at) { return land_.At(at); };
        scene.targets = [this] { return Targets(); };
        return std::make_unique<radar::SyntheticRadar>(number, std::move(scene));
    });
    manager_->eventCallback = [this](int event, long v1, long v2, int, const std::string& text) {
        return Event(event, v1, v2, text);
    };
    const shell::SettingsRecord& s = context_.records.settings;
    manager_->SetAdjustment(0, s.radarHead * 0.1, s.radarRange);
    manager_->SetAdjustment(1, s.radarHead2 * 0.1, s.radarRange2);
    manager_->SetSource(0, s.radarSelect);
    manager_->SetSource(1, s.radarSelect2);
    manager_->SetRange(kRadarRangeNm);
    manager_->UpdateColours(QColor(0, 200, 0), QColor(255, 255, 0));

    window_.Overlay().AddLayer(kRadarLayerName, kRadarLayerOrder, [this](QPainter& painter) {
        chart::view::MapView* view = context_.mainView;
        if (!manager_ || !manager_->Shown() || !view) return;
        manager_->RenderEcho(painter, [view](const GeoPoint& at, QPointF* out) {
            int32_t x = 0, y = 0;
            if (!view->ToScreen(at, &x, &y)) return false;
            *out = QPointF(x, y);
            return true;
        });
    });
    if (context_.windows) {
        context_.windows->Register(mainwindow::windowname::kRadarSelection, [this]() -> std::unique_ptr<QWidget> {
            const shell::SettingsRecord& s = context_.records.settings;
            auto w = std::make_unique<RadarSelectionWindow>(s.radarHead, s.radarRange, manager_->Source(0), &window_);
            w->setWindowFlag(Qt::Window);
            w->changed = [this](int head, int range, int source) { ApplySelection(head, range, source); };
            return w;
        });
    }
}

void ProgramRadar::Stop() {
    if (!manager_) return;
    manager_->Stop();
    window_.Overlay().Remove(kRadarLayerName);
}

void ProgramRadar::ApplySelection(int headTenths, int rangeOffset, int source) {
    if (!manager_) return;
    shell::SettingsRecord& s = context_.records.settings;
    s.radarHead = std::clamp(headTenths, kMinHeadTenths, kMaxHeadTenths);
    s.radarRange = std::clamp(rangeOffset, kMinRangeOffset, kMaxRangeOffset);
    manager_->SetAdjustment(0, s.radarHead * 0.1, s.radarRange);
    if (manager_->SetSource(0, source)) s.radarSelect = static_cast<uint8_t>(source);
    Repaint();
}

// The radar's events as the status line shows them; a lost radar also
// switches the overlay off (through the main cycle, not from inside the
// radar's own call).
int ProgramRadar::Event(int event, long value1, long value2, const std::string& /*text*/) {
    if (!manager_) return 0;
    const auto status = [this](int32_t s) {
        if (setStatus) setStatus(s);
    };
    switch (event) {
        case targets::radarevent::kConnected: status(0); break;
        case targets::radarevent::kLost:
            status(kRadarStatusLost);
            if (requestOff) requestOff();
            break;
        case targets::radarevent::kError: {
            char text[96];
            std::snprintf(text, sizeof text, "Radar overlay error: stage %ld error %ld", value1, value2);
            mainwindow::Controls& controls = window_.WindowControls();
            controls.SetText("pnRadarMsg", text);
            controls.SetVisible("pnRadarMsg", true);
            status(kRadarStatusOwnText);
            break;
        }
        case targets::radarevent::kCouldNotConnect: status(kRadarStatusCouldNotConnect); break;
        case targets::radarevent::kConnecting: status(kRadarStatusConnecting); break;
        case targets::radarevent::kStandby: status(kRadarStatusStandby); break;
        default: break;
    }
    return 0;
}

void ProgramRadar::SetButtons(bool down) {
    mainwindow::Controls& controls = window_.WindowControls();
    for (const char* name : {"RadarBtn", "RadarBtn2"})
        if (controls.Has(name)) controls.SetChecked(name, down);
}

void ProgramRadar::RadarButton(bool down) {
    if (!manager_) return;
    SetButtons(down);
    mainwindow::Controls& controls = window_.WindowControls();
    if (!down) {
        manager_->Stop();
        if (context_.mainView) context_.mainView->SetRadarOverlay(0);
        controls.SetText("pnRadarMsg", kRadarLostText);
        controls.SetVisible("pnRadarMsg", false);
        Repaint();
        return;
    }
    GeoPoint at;
    double heading = 0;
    if (OwnShip(&at, &heading)) land_.Around(at, manager_->RangeNm() > 0 ? manager_->RangeNm() : kRadarRangeNm);
    if (context_.mainView) {
        context_.mainView->Dangers().SetDangerOverlays(0, 0);
        context_.mainView->SetRadarOverlay(1);
    }
    manager_->StartOverlay(shell::radar1Selected ? 0 : 1, "main");
    manager_->SetReferenceAngle(deg2rad(heading));
    manager_->SetHeading(deg2rad(heading));
    manager_->Turn();  // the first picture at once
    Repaint();
}

void ProgramRadar::RadarOff() { RadarButton(false); }

void ProgramRadar::Second() {
    if (!manager_ || !manager_->Shown()) return;
    GeoPoint at;
    double heading = 0;
    const bool fix = OwnShip(&at, &heading);
    if (fix && window_.WindowControls().IsChecked("RadarBtn")) manager_->SetHeading(deg2rad(heading));
    if (fix) land_.Around(at, kRadarRangeNm);
    manager_->Turn();
    Repaint();
}

// The radar reports the range it works on: the radar orientations zoom to it.
void ProgramRadar::Repaint() {
    if (context_.display && manager_ && manager_->RangeNm() > 0)
        context_.display->Zoom().RadarRangeScale = static_cast<float>(manager_->RangeNm());
    window_.Overlay().update();
}

}  // namespace pelvo3
