#include "programs/pelvo3/routes/program_route_generation.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "interaction/object_editor.h"
#include "interaction/route_loading.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_registry.h"
#include "overlay/chart_layer_drawings.h"
#include "overlay/overlay_canvas.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "overlay/overlay_pass.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "userobjects/store_geo.h"
#include "userobjects/track_simplify.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

ProgramRouteGeneration* runningGeneration = nullptr;  // the command's way to the generator

void RouteGenerationCommand(ProgramContext&, mainwindow::Controls& controls) {
    const bool shown = runningGeneration && runningGeneration->Toggle();
    if (controls.Has("btnCRoutes")) controls.SetChecked("btnCRoutes", shown);
}

QString PositionText(const GeoPoint& at) {
    const auto part = [](double deg, char plus, char minus) {
        const char hemisphere = deg >= 0 ? plus : minus;
        deg = std::abs(deg);
        const int whole = static_cast<int>(deg);
        char text[32];
        std::snprintf(text, sizeof text, "%d°%06.3f'%c", whole, (deg - whole) * 60.0, hemisphere);
        return QString::fromUtf8(text);
    };
    return part(nrm2deg(at.lat), 'N', 'S') + QStringLiteral("  ") + part(nrm2deg(at.lon), 'E', 'W');
}

}  // namespace

// ---- the window ----------------------------------------------------------------------------

RouteGenerationWindow::RouteGenerationWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("CRoutesDlg");
    setWindowTitle("Route generation");
    auto* form = new QFormLayout(this);
    auto* to = new QCheckBox("To the current position", this);
    to->setObjectName("RadioButtonToCurrent");
    to->setChecked(true);
    to->setEnabled(false);  // the route starts at the own ship
    form->addRow(to);
    destination_ = new QLabel("Click the destination on the chart", this);
    destination_->setObjectName("LabelDestination");
    form->addRow(destination_);
    auto* nameLabel = new QLabel("Route name", this);
    nameLabel->setObjectName("LabelRouteName");
    name_ = new QLineEdit(this);
    name_->setObjectName("EditRouteName");
    name_->setMaxLength(29);
    form->addRow(nameLabel, name_);
    inshore_ = new QCheckBox("Inshore", this);
    inshore_->setObjectName("CheckBoxInshore");
    deepWater_ = new QCheckBox("Deep water", this);
    deepWater_->setObjectName("CheckBoxDeepwater");
    ignoreDraught_ = new QCheckBox("Ignore draught", this);
    ignoreDraught_->setObjectName("CheckBoxIgnoreDraft");
    form->addRow(inshore_);
    form->addRow(deepWater_);
    form->addRow(ignoreDraught_);
    auto* restrictions = new QHBoxLayout;
    auto* add = new QToolButton(this);
    add->setObjectName("SpdBtnNewRestrict");
    add->setText("New restriction");
    add->setCheckable(true);
    auto* del = new QToolButton(this);
    del->setObjectName("SpdBtnDelRestrict");
    del->setText("Delete restriction");
    del->setCheckable(true);
    restrictions->addWidget(add);
    restrictions->addWidget(del);
    form->addRow(restrictions);
    newRestriction_ = add;
    deleteRestriction_ = del;
    auto* buttons = new QHBoxLayout;
    auto* generate = new QPushButton("Generate", this);
    generate->setObjectName("ButtonGenerate");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("ButtonCancel");
    buttons->addWidget(generate);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    generate_ = generate;
    cancel_ = cancel;
    status_ = new QLabel(this);
    status_->setObjectName("LabelGenStatus");
    status_->setWordWrap(true);
    form->addRow(status_);
    // The wait text the language gives, shown in the status line only while
    // a route is generated: idle, the line tells the chart database.
    wait_ = new QLabel("Generating the route ...", this);
    wait_->setObjectName("PanelGenWait");
    wait_->hide();
}

QString RouteGenerationWindow::waitText() const { return wait_->text(); }

// ---- the program's side --------------------------------------------------------------------

ProgramRouteGeneration::ProgramRouteGeneration(ProgramContext& context) : context_(context) {
    repaint = [this] {
        if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
    };
    checkRoute = [this](int slot) {
        if (RouteChecks* checks = context_.services.routeChecks) checks->RequestCheck(slot);
    };
    // The window's restriction buttons arm the chart's tools.
    setRestrictionStep = [this](int step) {
        if (ChartDrawingTools* tools = context_.services.drawingTools) tools->SetRestrictionLineStep(step);
    };
    setDeleteMode = [this](int mode) {
        if (ChartDrawingTools* tools = context_.services.drawingTools) tools->SetDeleteMode(mode);
    };
    context_.services.routeGenerator = this;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kRouteGeneration, "route generation", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.stop, StopOrder::kRouteGeneration, "route generation", [this] { Stop(); });
}

ProgramRouteGeneration::~ProgramRouteGeneration() {
    Stop();
    if (context_.services.routeGenerator == this) context_.services.routeGenerator = nullptr;
}

void ProgramRouteGeneration::ConnectChartManager(chart::manager::MapManager& charts) {
    charts.bindRouteGenerator = [this](const std::string& name, chartkernel::IGeoDatabase* database) {
        manager_.Initialize(name, database);
    };
    charts.releaseRouteGenerator = [this](const std::string& name) {
        if (!manager_.DatabaseName().empty() && manager_.DatabaseName() == name) manager_.Release();
    };
}

void ProgramRouteGeneration::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (window_) return;
    window_ = &window;
    runningGeneration = this;
    if (context_.windows) context_.windows->Register(kWindowName, [this] { return MakeWindow(); });
    // The route bar's push button, added once.
    if (auto* bar = shell::NamedChild<QToolBar*>(window, "RouteBar");
        bar && !shell::OptionalNamedChild<QToolButton*>(window, "btnCRoutes")) {
        auto* button = new QToolButton(bar);
        button->setObjectName("btnCRoutes");
        button->setText("Gen");
        button->setToolTip("Route generation");
        button->setCheckable(true);
        bar->addWidget(button);
    }
    window.Commands().Register("btnCRoutesClick", RouteGenerationCommand);
    window.BindClick("btnCRoutes", "btnCRoutesClick");
    if (context_.overlay)
        context_.overlay->Pass().SetLayer(overlay::kLayerRouteTimePositions, "route generation",
                                          [this](overlay::OverlayCanvas& c) { DrawLayer(c); });
}

void ProgramRouteGeneration::Stop() {
    if (runningGeneration == this) runningGeneration = nullptr;
    if (context_.overlay) context_.overlay->Pass().RemoveLayer("route generation");
    if (context_.chartManager) {
        context_.chartManager->bindRouteGenerator = nullptr;
        context_.chartManager->releaseRouteGenerator = nullptr;
    }
    manager_.Release();
    window_ = nullptr;
}

RouteGenerationWindow* ProgramRouteGeneration::Window() const {
    return context_.windows ? context_.windows->Find<RouteGenerationWindow>(kWindowName) : nullptr;
}

std::unique_ptr<QWidget> ProgramRouteGeneration::MakeWindow() {
    auto w = std::make_unique<RouteGenerationWindow>(window_);
    w->setWindowFlag(Qt::Window);
    RouteGenerationWindow* dlg = w.get();
    QObject::connect(dlg->generate(), &QAbstractButton::clicked, &lifetime_, [this] { Generate(); });
    // Cancel, and Escape as the dialog takes it, close it with its button.
    const auto cancel = [this, dlg] {
        manager_.ClearResult();
        dlg->hide();
        if (window_ && window_->WindowControls().Has("btnCRoutes")) window_->WindowControls().SetChecked("btnCRoutes", false);
        Repaint();
    };
    QObject::connect(dlg->cancel(), &QAbstractButton::clicked, &lifetime_, cancel);
    QObject::connect(dlg, &QDialog::rejected, &lifetime_, cancel);
    // New restriction: the next two clicks on the chart are its ends; delete: the next click near one.
    QObject::connect(dlg->newRestriction(), &QAbstractButton::toggled, &lifetime_, [this, dlg](bool on) {
        if (on) dlg->deleteRestriction()->setChecked(false);
        if (setRestrictionStep) setRestrictionStep(on ? 1 : -1);
    });
    QObject::connect(dlg->deleteRestriction(), &QAbstractButton::toggled, &lifetime_, [this, dlg](bool on) {
        if (on) dlg->newRestriction()->setChecked(false);
        if (setDeleteMode) setDeleteMode(on ? 7 : 0);
    });
    if (manager_.DatabaseName().empty())
        dlg->status()->setText(
            "No chart database is bound to the route generation: CRoutes.ini ([Config] use_database) names none that is "
            "open");
    else
        dlg->status()->setText(QString::fromStdString("Chart database: " + manager_.DatabaseName()));
    return w;
}

bool ProgramRouteGeneration::Toggle() {
    if (!context_.windows) return false;
    if (RouteGenerationWindow* w = Window(); w && w->isVisible()) {
        context_.windows->Hide(kWindowName);
        Repaint();
        return false;
    }
    context_.windows->Show(kWindowName);
    // Opened from the route bar, it takes the keys at once: Escape closes it.
    if (RouteGenerationWindow* w = Window()) {
        w->activateWindow();
        w->setFocus(Qt::ActiveWindowFocusReason);
    }
    UpdateStopButtons();
    return true;
}

void ProgramRouteGeneration::SetSpecifiedPosition(const GeoPoint& at) {
    manager_.SetSpecifiedPosition(at);
    if (RouteGenerationWindow* w = Window()) w->destination()->setText("Destination " + PositionText(at));
}

void ProgramRouteGeneration::AddRestrictionLine(const GeoPoint& a, const GeoPoint& b) {
    manager_.AddRestriction(a, b);
    Repaint();
}

bool ProgramRouteGeneration::DeleteRestrictionAtCursor(int x, int y) {
    chart::view::MapView* view = context_.mainView;
    if (!view) return false;
    const bool deleted = manager_.DeleteRestrictionAt(x, y, [view](const GeoPoint& at, int* sx, int* sy) {
        int32_t px = 0, py = 0;
        if (!view->ToScreen(at, &px, &py)) return false;
        *sx = px;
        *sy = py;
        return true;
    });
    if (deleted) Repaint();
    return deleted;
}

// The restriction buttons stay usable only while the window shows.
void ProgramRouteGeneration::UpdateStopButtons() {
    RouteGenerationWindow* w = Window();
    if (!w) return;
    const bool shown = w->isVisible();
    w->newRestriction()->setEnabled(shown);
    w->deleteRestriction()->setEnabled(shown && !manager_.Restrictions().empty());
    if (manager_.Restrictions().empty() && w->deleteRestriction()->isChecked()) w->deleteRestriction()->setChecked(false);
}

bool ProgramRouteGeneration::Generate() {
    const sensors::OwnShipState& own = context_.records.ownShip;
    if (!own.ownPositionValid) {
        ShowStatus("The own ship's position is not known: no route can start there", true);
        return false;
    }
    // The draught of the ship's settings (decimetres).
    manager_.SetDraught(context_.records.settings.draught * 0.1);
    routeplanning::GenerationOptions options;
    // The route check holds a route to the safety contour: so does the generator.
    options.safetyDepthM = std::max<double>(context_.records.settings.safety, context_.records.settings.safetyDepth);
    // The lane the stored route gets from the waypoint standards.
    options.laneNm = WaypointStandardsOf(context_.records.settings).lane * 0.01;
    if (RouteGenerationWindow* w = Window()) {
        options.inshore = w->inshore()->isChecked();
        options.deepWater = w->deepWater()->isChecked();
        options.ignoreDraught = w->ignoreDraught()->isChecked();
    }
    const GeoPoint from{own.ownPosition.lon, own.ownPosition.lat};
    if (RouteGenerationWindow* w = Window()) {
        ShowStatus(w->waitText().toStdString(), false);
        w->status()->repaint();
    }
    if (!manager_.Generate(from, options)) {
        ShowStatus(manager_.Error(), true);
        Repaint();
        return false;
    }
    const std::vector<GeoPoint> points = manager_.RoutePoints();
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    const std::string name = Window() ? Window()->routeName()->text().toStdString() : std::string();
    // The store keeps positions in its own units, as the chart's drawing does.
    std::vector<GeoPoint> stored;
    stored.reserve(points.size());
    for (const GeoPoint& p : points)
        stored.push_back(GeoPoint{userobjects::ToStoreUnits(p.lon), userobjects::ToStoreUnits(p.lat)});
    storedRoute_ = store ? userobjects::StoreNewRoute(*store, stored, name) : 0;
    double distance = 0;
    for (const routeplanning::RouteLeg& leg : manager_.previewLegs) {
        double d = 0, b = 0;
        InvPosComputation(leg.from, leg.to, &d, &b);
        distance += d;
    }
    const int slot = storedRoute_ > 0 ? UseStoredRoute(*store, storedRoute_) : 0;
    char text[200];
    if (slot > 0)
        std::snprintf(text, sizeof text, "Route stored (id %d): %zu waypoints, %.1f NM; route %d, being checked",
                      storedRoute_, points.size(), distance, slot);
    else if (storedRoute_ > 0)
        std::snprintf(text, sizeof text, "Route stored (id %d): %zu waypoints, %.1f NM; both route slots are in use",
                      storedRoute_, points.size(), distance);
    else
        std::snprintf(text, sizeof text, "Route generated (%zu waypoints, %.1f NM) but it could not be stored",
                      points.size(), distance);
    ShowStatus(text, storedRoute_ <= 0);
    Repaint();
    return storedRoute_ > 0;
}

int ProgramRouteGeneration::UseStoredRoute(userobjects::TDbObj& store, int32_t id) {
    shell::R_typ& primary = context_.records.primaryRoute;
    shell::R_typ& secondary = context_.records.secondaryRoute;
    // A slot in use (monitored or being edited) is never taken over.
    const int slot = primary.routeId == 0 ? 1 : secondary.routeId == 0 ? 2 : 0;
    if (slot == 0) return 0;
    shell::R_typ& route = slot == 1 ? primary : secondary;
    if (!interaction::LoadStoredRoute(store, route, id, true, context_.mainView)) return 0;
    // The check builds its areas on the legs' courses.
    interaction::RecomputeLegs(route);
    route.mode = 1;
    route.modified = 1;
    if (checkRoute) checkRoute(slot);
    return slot;
}

void ProgramRouteGeneration::ShowStatus(const std::string& text, bool error) {
    RouteGenerationWindow* w = Window();
    if (!w) return;
    w->status()->setText(QString::fromStdString(text));
    w->status()->setStyleSheet(error ? "color: #b00000" : "");
}

void ProgramRouteGeneration::Repaint() {
    if (repaint) repaint();
}

void ProgramRouteGeneration::DrawLayer(overlay::OverlayCanvas& c) const {
    overlay::RouteGenerationGeometry g;
    g.result = manager_.result;
    g.areaOn = manager_.areaOn;
    g.area = manager_.area;
    RouteGenerationWindow* w = Window();
    g.dialogVisible = w && w->isVisible();
    for (const routeplanning::RouteLeg& leg : manager_.previewLegs) g.previewLegs.emplace_back(leg.from, leg.to);
    for (const routeplanning::Passage& p : manager_.passages) g.passages.push_back({p.selected, p.points});
    for (const routeplanning::RouteLeg& r : manager_.Restrictions()) g.restrictions.emplace_back(r.from, r.to);
    overlay::DrawRouteGeneration(c, g);
}

}  // namespace pelvo3
