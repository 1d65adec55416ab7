#include "programs/pelvo3/routes/program_route_planning.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "chart/view/map_view.h"
#include "interaction/ui/waypoint_list_window.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "overlay/chart_notices.h"
#include "overlay/marks.h"
#include "overlay/overlay_canvas.h"
#include "overlay/overlay_pass.h"
#include "platform/win/ole_date.h"
#include "interaction/interaction_state.h"
#include "programs/pelvo3/context/program_autopilot_command.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "programs/pelvo3/context/program_overlay_colours.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "routeplanning/ui/eta_list_window.h"
#include "routeplanning/ui/sar_window.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "targets/target_dialog_state.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr const char* kSarPatternLayer = "search pattern";
constexpr const char* kSarGridLayer = "search grids";
constexpr const char* kTimePositionLayer = "route time positions";
constexpr const char* kRendezvousLayer = "rendezvous";
constexpr int kRouteTimeSymbol = 51;

routeplanning::ToScreen CanvasScreen(overlay::OverlayCanvas& c) {
    return [&c](const GeoPoint& g, routeplanning::ScreenPt* s) {
        const QPoint p = c.ToScreen(g);
        *s = {p.x(), p.y()};
        return true;
    };
}

// The ETA list window with the rendezvous switch under its grid.
class EtaListWithRendezvous : public routeplanning::ui::EtaListWindow {
public:
    EtaListWithRendezvous(routeplanning::EtaList& list, QWidget* parent) : EtaListWindow(list, parent) {
        rendezvous = new QCheckBox("Rendezvous", this);
        rendezvous->setObjectName("ckRdv");
        rendezvous->setToolTip("Where the targets cross the route ahead, for the target selected");
        if (auto* box = qobject_cast<QVBoxLayout*>(layout())) box->addWidget(rendezvous);
    }
    QCheckBox* rendezvous;
};

}  // namespace

ProgramRoutePlanning::ProgramRoutePlanning(ProgramContext& context) : context_(context) {
    // The ship keeps UTC: the weather window's departures are UTC as well.
    now = [] { return win::NowUtcDateTime(); };
    repaint = [this] {
        if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
    };
    auxText = [this](int number) {
        const LanguageTexts* texts = context_.services.texts;
        return texts ? texts->AuxText(number) : std::string();
    };
    // The weather window's route page follows the route table.
    routeTableRefreshed = [this](int route, bool resample) {
        if (WeatherPresentation* weather = context_.services.weather) weather->RouteTableRefreshed(route, resample);
    };
    storeSarObject = [this](const std::vector<GeoPoint>& points, bool route, int colour) {
        SearchPatternStore* patterns = context_.services.searchPatterns;
        return patterns && patterns->StoreSarObject(points, route, colour);
    };
    ProgramSteps& steps = context_.steps;
    // Waypoint editor, ETA list, search patterns and rendezvous, before the chart's clicks use them.
    steps_.Join(steps.start, StartOrder::kRoutePlanning, "route planning", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.cycleSecond, CycleSecondOrder::kRoutePlanning, "route planning", [this] { SecondTick(); });
    steps_.Join(steps.stop, StopOrder::kRoutePlanning, "route planning", [this] { Stop(); });
}

ProgramRoutePlanning::~ProgramRoutePlanning() { Stop(); }

void ProgramRoutePlanning::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    context_.routePlanning = this;
    context_.services.waypointEditing = this;
    rdv_.SetTargets(context_.records.targets);
    if (context_.windows && !context_.windows->IsRegistered(kSarWindow)) {
        context_.windows->Register(kSarWindow, [this] {
            auto sar = std::make_unique<routeplanning::ui::SarWindow>(sar_, window_);
            sar->changed = [this] { Repaint(); };
            sar->gridToggled = [this](int set, bool on) {
                sar_.TakeGrid(set, SarStart(), on);
                Repaint();
            };
            const auto store = [this](bool route) {
                if (!storeSarObject) return;
                if (storeSarObject(sar_.BuildPattern(SarStart()), route, sar_.colour) && context_.windows)
                    context_.windows->Hide(kSarWindow);
                Repaint();
            };
            sar->makeRoute = [store] { store(true); };
            sar->makeLine = [store] { store(false); };
            sar->closed = [this] {
                if (window_) window_->WindowControls().SetChecked("btnSar", false);
                Repaint();
            };
            return sar;
        });
    }
    if (context_.windows && !context_.windows->IsRegistered(kEtaListWindow)) {
        context_.windows->Register(kEtaListWindow, [this] {
            auto list = std::make_unique<EtaListWithRendezvous>(eta_, window_);
            list->rowClicked = [this](int32_t point) {
                // As the chart's right clicks choose them, kept in order.
                if (auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction))
                    interaction->ChooseEtaCheckPoint(point);
                UpdateEtaList();
                Repaint();
            };
            list->timeModeChanged = [this] { UpdateEtaList(); };
            list->rendezvous->setChecked(rdv_.shown);
            connect(list->rendezvous, &QCheckBox::clicked, this, [this](bool on) { ShowRendezvous(on); });
            return list;
        });
    }
    if (context_.overlay) {
        overlay::OverlayPass& pass = context_.overlay->Pass();
        pass.SetLayer(overlay::kLayerSearchPattern, kSarPatternLayer,
                      [this](overlay::OverlayCanvas& c) { DrawSearchPattern(c); });
        pass.SetLayer(overlay::kLayerSearchPattern, kSarGridLayer,
                      [this](overlay::OverlayCanvas& c) { DrawSearchGrids(c); });
        pass.SetLayer(overlay::kLayerRouteTimePositions, kTimePositionLayer,
                      [this](overlay::OverlayCanvas& c) { DrawRouteTimePositions(c); });
        pass.SetLayer(kLayerRendezvous, kRendezvousLayer, [this](overlay::OverlayCanvas& c) { DrawRendezvous(c); });
    }
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) { return RendezvousMove(x, y); };
    pointer.click = [this](int x, int y) { return RendezvousClick(x, y); };
    window.Overlay().AddPointer(kRendezvousPointer, std::move(pointer));
}

void ProgramRoutePlanning::Stop() {
    if (context_.routePlanning == this) context_.routePlanning = nullptr;
    if (context_.services.waypointEditing == this) context_.services.waypointEditing = nullptr;
    if (context_.overlay) {
        for (const char* layer : {kSarPatternLayer, kSarGridLayer, kTimePositionLayer, kRendezvousLayer})
            context_.overlay->Pass().RemoveLayer(layer);
    }
    if (context_.windows) {
        context_.windows->Unregister(kSarWindow);
        context_.windows->Unregister(kEtaListWindow);
    }
    if (window_) window_->Overlay().Remove(kRendezvousPointer);
    window_ = nullptr;
}

void ProgramRoutePlanning::Repaint() {
    if (repaint) repaint();
    else if (window_) window_->Overlay().update();
}

bool ProgramRoutePlanning::Visible(const char* name) const {
    const QWidget* w = context_.windows ? context_.windows->Find(name) : nullptr;
    return w && w->isVisible();
}

int ProgramRoutePlanning::EditedRouteNumber() const {
    return context_.records.editedRoute == &context_.records.secondaryRoute ? 2 : 1;
}

// ---- The waypoint editor --------------------------------------------------

void ProgramRoutePlanning::WireWaypointEditor(interaction::ui::WaypointListWindow& list) {
    list.SetIndexMinimum(routeplanning::WaypointEditor::IndexMinimum(AutopilotFunction(context_)));
    list.lanes()->setChecked(editor_.showLanes);
    list.lanesChanged = [this](bool on) {
        editor_.showLanes = on;
        Repaint();
        if (context_.display) context_.display->UpdateHighlightNotices();
    };
    list.indexChanged = [this, &list](int waypoint, int lane) { SetLegIndex(waypoint, lane, &list); };
    list.ShowRequiredArrival(editor_.requiredArrivalWaypoint, editor_.requiredArrivalTime);
    list.arrivalChanged = [this](int index, int64_t when) {
        const shell::R_typ* route = context_.records.editedRoute;
        if (route) editor_.SetRequiredArrival(*route, index, when);
        else editor_.SetRequiredArrival(context_.records.primaryRoute, -1, 0);
    };
}

namespace {
// Drawn or being edited: the editor's values may change.
bool RouteInEdit(const shell::R_typ& route) { return route.mode == 2 || route.mode == 3; }
}  // namespace

bool ProgramRoutePlanning::RefreshRouteTable(shell::R_typ& route, interaction::ui::WaypointListWindow* list) {
    const bool some = editor_.RefreshRouteTable(route);
    if (list && list->isVisible()) {
        list->ShowRoute(route, editor_.Departure(EditedRouteNumber(), Now()));
        list->SetIndexEditable(RouteInEdit(route));
    }
    if (Visible(kEtaListWindow)) UpdateEtaList();
    if (routeTableRefreshed) {
        const bool routesShown = window_ && window_->WindowControls().Has("RouteBtn") &&
                                 window_->WindowControls().IsChecked("RouteBtn");
        routeTableRefreshed(&route == &context_.records.secondaryRoute ? 2 : 1, routesShown);
    }
    return some;
}

void ProgramRoutePlanning::RefreshRow(shell::R_typ& route, int index, interaction::ui::WaypointListWindow* list) {
    if (!routeplanning::RecomputeLeg(route, index)) return;
    if (list) list->RefreshRow(route, index, editor_.Departure(EditedRouteNumber(), Now()));
}

bool ProgramRoutePlanning::SetLegIndex(int waypoint, int lane, interaction::ui::WaypointListWindow* list) {
    shell::R_typ* route = context_.records.editedRoute;
    if (!route) return false;
    const int n = std::clamp(route->count, 0, shell::kRouteMaxWaypoints);
    const int minimum = routeplanning::WaypointEditor::IndexMinimum(AutopilotFunction(context_));
    if (!RouteInEdit(*route) || waypoint < 0 || waypoint + 1 >= n || lane < minimum || lane > 0xffff) {
        // Refused: the row shows the route's value again.
        if (list) RefreshRow(*route, waypoint, list);
        return false;
    }
    route->wp[waypoint].lane = static_cast<uint16_t>(lane);
    if (list) RefreshRow(*route, waypoint, list);
    Repaint();
    return true;
}

// ---- The ETA list ---------------------------------------------------------

void ProgramRoutePlanning::ToggleEtaList() {
    if (!context_.windows || !context_.windows->IsRegistered(kEtaListWindow)) return;
    if (Visible(kEtaListWindow)) {
        context_.windows->Hide(kEtaListWindow);
        return;
    }
    context_.windows->Show(kEtaListWindow);
    UpdateEtaList();
}

void ProgramRoutePlanning::UpdateEtaList() {
    auto* window = context_.windows ? context_.windows->Find<routeplanning::ui::EtaListWindow>(kEtaListWindow) : nullptr;
    routeplanning::EtaListInput in;
    in.route = &context_.records.primaryRoute;
    const sensors::OwnShipState& own = context_.records.ownShip;
    in.own = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
    in.ownValid = own.ownPositionValid;
    in.sog = own.sog;
    in.plannedSpeed = !context_.records.settings.wpEtaCurr;
    in.now = std::time(nullptr);
    in.timeZone = context_.records.settings.timeZone;
    if (const RouteMonitorControl* monitor = context_.routeMonitor; monitor && monitor->state().monitoring)
        in.toWaypoint = monitor->state().fromWaypoint;
    if (auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction)) {
        in.from = interaction->State().etaCheckFrom;
        in.to = interaction->State().etaCheckTo;
    }
    eta_.Update(in);
    if (!window) return;
    std::string caption = auxText ? auxText(eta_.CaptionText()) : std::string();
    if (caption.empty() || caption == "!") caption = eta_.CaptionText() == 32 ? "planned spd." : "actual spd.";
    window->ShowList(caption);
}

void ProgramRoutePlanning::SecondTick() {
    if (Visible(kEtaListWindow)) UpdateEtaList();
    if (sarScheme_ != context_.records.settings.colourScheme && Visible(kSarWindow)) ApplySarColours();
}

// ---- Search and rescue ----------------------------------------------------

bool ProgramRoutePlanning::ToggleSar() {
    if (!context_.windows || !context_.windows->IsRegistered(kSarWindow)) return false;
    const bool show = !Visible(kSarWindow);
    if (show) {
        context_.windows->Show(kSarWindow);
        if (auto* sar = context_.windows->Find<routeplanning::ui::SarWindow>(kSarWindow)) sar->ShowPlanner();
        ApplySarColours();
    } else {
        context_.windows->Hide(kSarWindow);
    }
    Repaint();
    return show;
}

// The colour panels take the drawing colours 1..6 of the scheme in use.
void ProgramRoutePlanning::ApplySarColours() {
    auto* sar = context_.windows ? context_.windows->Find<routeplanning::ui::SarWindow>(kSarWindow) : nullptr;
    if (!sar) return;
    sarScheme_ = context_.records.settings.colourScheme;
    const overlay::OverlayColours colours = OverlayColoursOf(sarScheme_);
    std::array<QColor, 6> panels;
    for (int i = 0; i < 6; ++i) panels[static_cast<size_t>(i)] = colours.User(i + 1);
    sar->SetColours(panels);
}

GeoPoint ProgramRoutePlanning::SarStart() const {
    const sensors::OwnShipState& own = context_.records.ownShip;
    const GeoPoint ship{own.ownPosition.lon, own.ownPosition.lat};
    const GeoPoint centre = context_.mainView ? context_.mainView->Centre() : ship;
    return sar_.StartPosition(ship, centre);
}

void ProgramRoutePlanning::DrawSearchPattern(overlay::OverlayCanvas& c) {
    if (!Visible(kSarWindow)) return;
    const std::vector<GeoPoint> points = sar_.BuildPattern(SarStart());
    if (points.size() < 2) return;
    c.p.save();
    c.p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));  // the system's grey text colour
    QPolygon line;
    for (const GeoPoint& g : points) line << c.ToScreen(g);
    c.p.drawPolyline(line);
    c.p.drawEllipse(line.first(), 5, 5);  // the start
    c.p.restore();
    const QRect box = line.boundingRect();
    c.dirty.Add(box.left() - 7, box.top() - 7, box.right() + 7, box.bottom() + 7);
}

void ProgramRoutePlanning::DrawSearchGrids(overlay::OverlayCanvas& c) {
    if (window_ && window_->WindowControls().Has("StdBtn") && window_->WindowControls().IsChecked("StdBtn")) return;
    for (const routeplanning::SearchGridSet& g : sar_.grids) {
        if (!g.shown) continue;
        overlay::DrawSearchGrid(c, overlay::SearchGridSet{g.origin, g.spacing, g.direction});
    }
}

// ---- Route time markers ---------------------------------------------------

void ProgramRoutePlanning::DrawRouteTimePositions(overlay::OverlayCanvas& c) {
    // The secondary route's first, then the primary's.
    const shell::R_typ* routes[2] = {&context_.records.secondaryRoute, &context_.records.primaryRoute};
    const int markerOf[2] = {1, 0};
    for (int k = 0; k < 2; ++k) {
        routeplanning::WaypointEditor::TimePosition& marker = editor_.routeTimePositions[static_cast<size_t>(markerOf[k])];
        if (!marker.shown) continue;
        if (routes[k]->routeId == 0) {
            marker.shown = false;
            continue;
        }
        const QPoint s = c.ToScreen(marker.position);
        overlay::DrawMarkSymbol(c, kRouteTimeSymbol, 6, s.x(), s.y(), 0);
        c.dirty.AddAround(s.x(), s.y(), 17);
    }
}

// ---- Rendezvous -----------------------------------------------------------

void ProgramRoutePlanning::ShowRendezvous(bool on) {
    rdv_.enabled = rdv_.shown = on;
    if (!on) {
        rdv_.held = false;
        rdv_.hovered = -1;
    }
    Repaint();
}

double ProgramRoutePlanning::RendezvousSpeed() const {
    const shell::R_typ& route = context_.records.primaryRoute;
    if (context_.records.settings.wpEtaCurr) return context_.records.ownShip.sog;
    const RouteMonitorControl* monitor = context_.routeMonitor;
    const int f = monitor && monitor->state().monitoring ? monitor->state().fromWaypoint : -1;
    if (f >= 1 && f < route.count && f <= shell::kRouteMaxWaypoints && route.wp[f - 1].speed != 0)
        return route.wp[f - 1].speed * 0.1;
    return route.defaultSpeed * 0.1;
}

void ProgramRoutePlanning::DrawRendezvous(overlay::OverlayCanvas& c) {
    if (!rdv_.enabled || !rdv_.shown) return;
    // The selected target is the target dialog's.
    if (context_.targets) {
        const int slot = context_.targets->dialog().selectedTarget;
        rdv_.selectedTarget = slot >= 0 && slot < static_cast<int>(context_.records.targets.size())
                                  ? context_.records.targets[static_cast<size_t>(slot)].slotInUse
                                  : -1;
    }
    if (c.cyclic || rdv_.redraw || rdv_.released || rdv_.Points().empty()) {
        const RouteMonitorControl* monitor = context_.routeMonitor;
        rdv_.SetRoute(&context_.records.primaryRoute,
                      monitor && monitor->state().monitoring ? monitor->state().fromWaypoint : 0);
        const sensors::OwnShipState& own = context_.records.ownShip;
        if (own.ownPositionValid) rdv_.Update(GeoPoint{own.ownPosition.lon, own.ownPosition.lat}, RendezvousSpeed());
        rdv_.redraw = rdv_.released = false;
    }
    rdv_.Project(CanvasScreen(c));
    const QColor colour = c.colours.Of(overlay::Token::ARPAT);
    const routeplanning::RendezvousPoint* held = rdv_.Held();
    c.p.save();
    c.p.setRenderHint(QPainter::Antialiasing, true);
    for (const routeplanning::RendezvousPoint& p : rdv_.Points()) {
        if (!p.visible) continue;
        const bool selected = p.target == rdv_.selectedTarget;
        const bool lit = held ? held->id == p.id : rdv_.hovered == p.id;
        const int r = selected ? 9 : 6;
        c.p.setPen(QPen(colour, selected ? 2 : 1));
        c.p.setBrush(lit ? QBrush(colour) : QBrush(Qt::NoBrush));
        // A diamond on the route where the target's track crosses it.
        c.p.drawPolygon(QPolygon({QPoint(p.screen.x, p.screen.y - r), QPoint(p.screen.x + r, p.screen.y),
                                  QPoint(p.screen.x, p.screen.y + r), QPoint(p.screen.x - r, p.screen.y)}));
        c.dirty.AddAround(p.screen.x, p.screen.y, r + 2);
        if (!lit) continue;
        // The held or hovered point: the target's way to it and the times.
        for (const shell::Arpa_typ& t : context_.records.targets) {
            if (t.slotInUse != p.target) continue;
            const QPoint from = c.ToScreen(GeoPoint{t.lon, t.lat});
            c.p.setPen(QPen(colour, 1, Qt::DashLine));
            c.p.drawLine(from, QPoint(p.screen.x, p.screen.y));
            c.dirty.Add(std::min(from.x(), p.screen.x) - 2, std::min(from.y(), p.screen.y) - 2,
                        std::max(from.x(), p.screen.x) + 2, std::max(from.y(), p.screen.y) + 2);
            break;
        }
        const QString text = QString::fromLatin1(routeplanning::RDVManager::Label(p).c_str());
        QFont font = c.p.font();
        font.setPointSize(std::max(8, c.measures.OverlayPointSize() * 2 / 3));
        c.p.setFont(font);
        const QRect box = c.p.fontMetrics().boundingRect(text).adjusted(-3, -2, 3, 2).translated(p.screen.x + 14,
                                                                                                   p.screen.y - 10);
        c.p.setPen(colour);
        c.p.setBrush(c.colours.Of(overlay::Token::UIBCK));
        c.p.drawRect(box);
        c.p.drawText(box, Qt::AlignCenter, text);
        c.dirty.Add(box.left() - 1, box.top() - 1, box.right() + 1, box.bottom() + 1);
    }
    c.p.restore();
}

bool ProgramRoutePlanning::RendezvousClick(int x, int y) {
    if (!rdv_.enabled || !rdv_.shown) return false;
    if (!rdv_.Click({x, y})) return false;
    Repaint();
    return true;
}

bool ProgramRoutePlanning::RendezvousMove(int x, int y) {
    if (!rdv_.enabled || !rdv_.shown) return false;
    if (rdv_.held) return false;
    // Close in only: from zoom step 14 the points are too dense to hover.
    if (context_.overlay && context_.overlay->LastMeasures().zoomLevel >= 14) {
        const bool had = rdv_.hovered >= 0;
        rdv_.hovered = -1;
        return had;
    }
    const int32_t was = rdv_.hovered;
    rdv_.Hover({x, y});
    return rdv_.hovered != was;
}

}  // namespace pelvo3
