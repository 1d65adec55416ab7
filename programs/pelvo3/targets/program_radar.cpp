#include "programs/pelvo3/targets/program_radar.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointF>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_renderer.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/track_control.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/radar/radar_feed.h"
#include "platform/radar/synthetic_radar.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "sensors/output/function_keyboard.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/target_types.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

namespace ck = chartkernel;

constexpr int kRadarHooksOrder = 20;  // over the weather layer
constexpr int kStrengthPositions = 6;  // "4" .. "10"
constexpr int kHighlightRed = 0, kHighlightLow = 1, kHighlightHigh = 2;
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

// ---- the chart view's radar hooks ----------------------------------------------------------

// Registered with the main view only while the overlay is on: a draw-stage
// hook costs the chart kernel its cached chart layer, so every pass would
// be a full repaint.
class RadarViewHooks final : public chart::view::MapViewOverlayHooks, public chart::view::MapViewRadar {
public:
    RadarViewHooks(targets::RadarManager3& manager, chart::view::MapView& view) : manager_(manager), view_(view) {}

    // Drawing thread: the underlay once a pass, at its first stage.
    void OnDrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) override {
        const uint64_t pass = view.Renderer().PassCount();
        if (pass == lastPass_) return;
        lastPass_ = pass;
        view.DrawRadarUnderlay(dc, stage);
    }
    // Drawing thread, the scene swap lock held: the new scene is the clean
    // background, and the echo is laid on it before the window can show it
    // (laid later on the main thread, a paint in between showed the chart
    // without the radar, the longer the busier the machine).
    void OnSceneSwapped(chart::view::MapView& view, const QImage& front) override {
        manager_.GrabChartBackground(front);
        view.PaintRadarOnScene();
    }
    bool RadarShowing() const override { return manager_.Shown(); }

    void PrepareOverlay(QPainter& dc) override { manager_.PrepareOverlay(dc, ToScreen()); }
    void PaintOnScene(QImage& scene) override { manager_.PaintOnScene(scene, ToScreen()); }

private:
    targets::RadarManager3::ToScreen ToScreen() {
        chart::view::MapView* view = &view_;
        return [view](const GeoPoint& at, QPointF* out) {
            int32_t x = 0, y = 0;
            if (!view->ToScreen(at, &x, &y)) return false;
            *out = QPointF(x, y);
            return true;
        };
    }

    targets::RadarManager3& manager_;
    chart::view::MapView& view_;
    uint64_t lastPass_ = 0;
};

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
    : context_(context), window_(window) {
    // The radar and the weather overlays take turns.
    weatherOff = [this] {
        if (WeatherPresentation* weather = context_.services.weather) weather->OverlayOff();
    };
    context_.radar = this;
    context_.services.radar = this;
    // Its events on the status line; a lost radar switched off by the main cycle.
    setStatus = [this](int32_t status) {
        if (CycleControl* cycles = context_.services.cycles) cycles->SetRadarOverlayStatus(status);
    };
    requestOff = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->RequestRadarOff();
    };
    steps_.Join(context_.steps.start, StartOrder::kRadar, "radar", [this] { Start(); });
    steps_.Join(context_.steps.cycleSecond, CycleSecondOrder::kRadar, "radar", [this] { Second(); });
}

ProgramRadar::~ProgramRadar() {
    Stop();
    if (context_.services.radar == this) context_.services.radar = nullptr;
    if (context_.radar == this) context_.radar = nullptr;
}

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
        if (std::unique_ptr<radar::RadarSource> outside = ConfiguredSource(number)) return outside;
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

    if (context_.mainView) {
        hooks_ = std::make_shared<RadarViewHooks>(*manager_, *context_.mainView);
        context_.mainView->SetRadarManager(hooks_.get());
    }
    BuildPanel();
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

// Radar.ini in the program folder, a section per source name ("RADAR",
// "RADAR1".."RADAR7"): source=udp (address, port, peer: only the peer's
// datagrams count) or source=file (a recording, relative to the program
// folder); anything else, or no file, is the built-in radar.
std::unique_ptr<radar::RadarSource> ProgramRadar::ConfiguredSource(int number) const {
    const std::filesystem::path iniPath = win::ProgramPath("\\Radar.ini");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(iniPath, ec)) return nullptr;
    const win::IniFile ini(iniPath);
    const std::string section = radar::SourceName(number);
    const std::string kind = ini.ReadString(section, "source", "");
    if (kind == "udp") {
        const int port = ini.ReadInteger(section, "port", 0);
        if (port <= 0 || port > 65535) return nullptr;
        return std::make_unique<radar::UdpRadarSource>(number, ini.ReadString(section, "address", "127.0.0.1"),
                                                       static_cast<uint16_t>(port), ini.ReadString(section, "peer", ""));
    }
    if (kind == "file") {
        std::filesystem::path file = ini.ReadString(section, "file", "");
        if (file.empty()) return nullptr;
        if (file.is_relative()) file = iniPath.parent_path() / file;
        return std::make_unique<radar::FileRadarSource>(number, file);
    }
    return nullptr;
}

void ProgramRadar::Stop() {
    if (!manager_) return;
    RegisterHooks(false);
    if (context_.mainView) context_.mainView->SetRadarManager(nullptr);
    manager_->Stop();
}

bool ProgramRadar::On() const { return manager_ && manager_->Shown(); }

void ProgramRadar::RegisterHooks(bool on) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !hooks_ || on == hooksRegistered_) return;
    if (on)
        view->Renderer().AddOverlayHooks(hooks_, kRadarHooksOrder);
    else
        view->Renderer().RemoveOverlayHooks(hooks_.get());
    hooksRegistered_ = on;
}

// ---- the radar panel ------------------------------------------------------------------------

void ProgramRadar::BuildPanel() {
    if (panel_) return;
    panel_ = new QFrame(&window_);
    panel_->setObjectName("pnRadar");
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Raised);
    panel_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(4, 2, 4, 2);
    colour_ = new QFrame(panel_);
    colour_->setObjectName("pnRadarCol");
    colour_->setFixedSize(14, 28);
    colour_->setAutoFillBackground(true);
    row->addWidget(colour_);
    const auto labelled = [this, row](const char* name, int maximum, const QStringList& marks) {
        auto* box = new QWidget(panel_);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(name);
        slider->setRange(0, maximum);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        slider->setFixedWidth(24 * (maximum + 1));
        column->addWidget(slider);
        auto* labels = new QHBoxLayout;
        for (const QString& mark : marks) {
            auto* l = new QLabel(mark, box);
            l->setAlignment(Qt::AlignCenter);
            QFont f = l->font();
            f.setPointSize(7);
            l->setFont(f);
            labels->addWidget(l);
        }
        column->addLayout(labels);
        row->addWidget(box);
        return slider;
    };
    highlight_ = labelled("slRadarHiLi", kHighlightHigh, {"Rd", "Lo", "Hi"});
    strength_ = labelled("slRadarTrans", kStrengthPositions, {"4", "5", "6", "7", "8", "9", "10"});
    panel_->adjustSize();
    panel_->hide();

    // The stored choices: strength 4..10 (out of range: 10), colours by the multi-colour and highlight settings.
    shell::SettingsRecord& s = context_.records.settings;
    if (s.radarTransp < 4 || s.radarTransp > 10) s.radarTransp = 10;
    strength_->setValue(s.radarTransp - 4);
    highlight_->setValue(s.radarMulticol ? kHighlightRed : s.radarHicol ? kHighlightHigh : kHighlightLow);
    QObject::connect(highlight_, &QSlider::valueChanged, panel_, [this](int position) { HighlightChanged(position); });
    QObject::connect(strength_, &QSlider::valueChanged, panel_, [this](int position) { StrengthChanged(position); });
    SyncConsole();
}

void ProgramRadar::ShowPanel(bool shown) {
    if (!panel_) return;
    if (shown) {
        // Its colour mark: green with the S-52 symbols, magenta with INT 1.
        QPalette palette = colour_->palette();
        palette.setColor(QPalette::Window,
                         context_.records.settings.presMode != 0 ? QColor(255, 0, 255) : QColor(0, 128, 0));
        colour_->setPalette(palette);
        HighlightChanged(highlight_->value());
        // At the chart's lower left until the panel layout places it.
        const QWidget& chart = window_.ChartArea();
        const QPoint corner = chart.mapTo(&window_, QPoint(0, chart.height()));
        panel_->move(corner.x() + 4, corner.y() - panel_->height() - 4);
        panel_->raise();
    }
    panel_->setVisible(shown);
    SyncConsole();
}

void ProgramRadar::SyncConsole() {
    if (!Console() || !panel_) return;
    Console()->radarPanelVisible = panel_->isVisible();
    Console()->radarTransparency = strength_->value();
    Console()->radarHighlight = highlight_->value();
}

void ProgramRadar::SetConsole(sensors::output::ConsoleControls* console) {
    console_ = console;
    SyncConsole();
}

// Red echoes only with the INT 1 symbols; "Hi" the highlight colours.
void ProgramRadar::HighlightChanged(int position) {
    shell::SettingsRecord& s = context_.records.settings;
    s.radarMulticol = position == kHighlightRed ? 1 : 0;
    s.radarHicol = position == kHighlightHigh ? 1 : 0;
    if (manager_) {
        const int strength = strength_ ? strength_->value() : kStrengthPositions;
        const auto echo = mainwindow::trackcontrol::panelgroup::RadarEchoFromSliders(position, strength, s.presMode);
        manager_->SetHighlightColours(echo.highlight);
        manager_->SetRedEchoes(echo.redEchoes);
    }
    StrengthChanged(strength_ ? strength_->value() : kStrengthPositions);
}

// "4".."10": with "Hi" a tenth a step (0.4..1.0), otherwise a twentieth
// from 6 on (0.3..0.6). The position itself is kept, so that a restart
// shows the slider where the mariner left it.
void ProgramRadar::StrengthChanged(int position) {
    position = std::clamp(position, 0, kStrengthPositions);
    const int colours = highlight_ ? highlight_->value() : kHighlightLow;
    const auto echo = mainwindow::trackcontrol::panelgroup::RadarEchoFromSliders(colours, position,
                                                                               context_.records.settings.presMode);
    context_.records.settings.radarTransp = position + 4;
    if (manager_) manager_->SetEchoLevel(static_cast<float>(echo.strength));
    SyncConsole();
    Repaint();
}

void ProgramRadar::KnobEchoLevel(double level) {
    if (Console() && strength_) {
        const QSignalBlocker quiet(strength_);
        strength_->setValue(std::clamp(Console()->radarTransparency, 0, kStrengthPositions));
        context_.records.settings.radarTransp = strength_->value() + 4;
    }
    if (manager_) manager_->SetEchoLevel(static_cast<float>(level));
    Repaint();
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
        const bool wasOn = manager_->Shown();
        manager_->Stop();
        RegisterHooks(false);
        ShowPanel(false);
        if (context_.mainView) {
            context_.mainView->SetRadarOverlay(0);
            // The front scene carries the last echo.
            if (wasOn) context_.mainView->Redraw();
        }
        controls.SetText("pnRadarMsg", kRadarLostText);
        controls.SetVisible("pnRadarMsg", false);
        Repaint();
        return;
    }
    if (weatherOff) weatherOff();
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
    ShowPanel(true);
    manager_->Turn();  // the first picture at once
    if (manager_->Shown() && context_.mainView) {
        RegisterHooks(true);
        context_.mainView->Redraw();  // a scene to lay the echo on
    }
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
    if (RadarRangeZoom* zoom = context_.services.radarRange; zoom && manager_ && manager_->RangeNm() > 0)
        zoom->SetRadarRange(manager_->RangeNm());
    if (context_.mainView && manager_ && manager_->Shown()) {
        context_.mainView->PaintRadarOnScene();
        context_.mainView->Repaint();
    }
    window_.Overlay().update();
}

sensors::output::ConsoleControls* ProgramRadar::Console() const {
    FunctionKeyboard* keyboard = context_.services.functionKeyboard;
    return console_ ? console_ : keyboard ? &keyboard->Controls() : nullptr;
}

}  // namespace pelvo3
