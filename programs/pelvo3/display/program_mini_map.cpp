#include "programs/pelvo3/display/program_mini_map.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include <cstdlib>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/commands/side_panels.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/alerts/program_acknowledge.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "programs/pelvo3/context/program_overlay_colours.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// Below this height the panel is collapsed and the mini map does nothing.
constexpr int kMinPanelHeight = 11;

}  // namespace

// Laid over the box, following its size: the box paints the chart picture,
// this the mini map over it after every paint of the box. The box keeps the
// mouse.
class ProgramMiniMap::Canvas : public QWidget {
public:
    Canvas(QWidget& box, ProgramMiniMap& owner) : QWidget(&box), owner_(owner) {
        setObjectName("MiniMapCanvas");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(box.rect());
    }

protected:
    void paintEvent(QPaintEvent*) override { owner_.Paint(*this); }

private:
    ProgramMiniMap& owner_;
};

ProgramMiniMap::ProgramMiniMap(ProgramContext& context) : context_(context) {
    weatherWindow = [this]() -> weather::WeatherWindow* {
        WeatherPresentation* weather = context_.services.weather;
        return weather ? weather->Window() : nullptr;
    };
    // A move of the main chart from the mini map starts the redraw watch.
    mainMoved = [this] {
        if (CycleControl* cycles = context_.services.cycles) cycles->RestartRedrawWatch();
    };
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kMiniMap, "mini map", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.mainViewDrawn, MainViewDrawnOrder::kMiniMap, "mini map", [this] { MainChartRedrawn(); });
    steps_.Join(steps.miniViewDrawn, MiniViewDrawnOrder::kMiniMap, "mini map", [this] { MiniViewDrawn(); });
    steps_.Join(steps.stop, StopOrder::kMiniMap, "mini map", [this] { Stop(); });
}

ProgramMiniMap::~ProgramMiniMap() { Stop(); }

bool ProgramMiniMap::ConnectMainWindow(mainwindow::MainWindow& window) {
    auto* box = shell::NamedChild<chart::view::MapViewWidget*>(window, "MiniBox");
    if (!box) return false;
    panel_ = shell::NamedChild<QWidget*>(window, "MiniPanel");
    box_ = box;
    canvas_ = new Canvas(*box, *this);
    canvas_->show();
    box->installEventFilter(this);
    // The mini view's speed setting, kept in the block's command work value
    // (12776) and restored at start; its up-down is hidden.
    if (!shell::OptionalNamedChild<QSpinBox*>(window, "udMiniSpeed")) {  // made here, once
        auto* speed = new QSpinBox(panel_ ? panel_.data() : box->parentWidget());
        speed->setObjectName("udMiniSpeed");
        speed->setRange(1, 6);
        speed->hide();
        speed->setValue(mainwindow::sidepanels::MiniSpeed(context_.records.settings.commandWork));
        QObject::connect(speed, &QSpinBox::valueChanged, this, [this](int value) {
            context_.records.settings.commandWork = static_cast<int16_t>(mainwindow::sidepanels::MiniSpeed(value));
        });
    }
    map_.zoom = [this](int step) { ZoomClick(step < 0); };
    map_.moveMain = [this](const GeoPoint& centre) { MoveMain(centre); };
    // The own ship moves without the mini chart being drawn again.
    second_.Attach(context_.steps.cycleSecond, CycleSecondOrder::kMiniMap, "mini map", [this] { SecondTick(); });
    return true;
}

void ProgramMiniMap::Stop() {
    second_.Detach();
    if (box_) box_->removeEventFilter(this);
    delete canvas_.data();
    map_.zoom = nullptr;
    map_.moveMain = nullptr;
}

bool ProgramMiniMap::Active() const {
    const QWidget* panel = panel_ ? panel_.data() : box_.data();
    return panel && panel->isVisible() && panel->height() >= kMinPanelHeight;
}

bool ProgramMiniMap::Overview() const { return context_.display && context_.display->Zoom().MiniMapFollowsZoom; }

chart::view::MapView* ProgramMiniMap::Mini() const {
    if (!context_.display || !context_.mainView || !context_.mainView->IsReady()) return nullptr;
    return context_.display->MiniView();
}

void ProgramMiniMap::MainChartRedrawn() {
    // The overview shows the surroundings of the main chart wherever it is
    // taken, not the sea where the mini view was last left.
    chart::view::MapView* mini = Mini();
    if (mini && Overview() && !map_.Dragging()) {
        const GeoPoint centre = context_.mainView->Centre();
        if (mini->Centre() != centre) {
            mini->BeginUpdate();
            mini->SetCentre(centre);
            mini->EndUpdate();
        }
    }
    if (map_.Dragging() || map_.Offset().isNull()) return;
    map_.ResetDrag();
    if (canvas_) canvas_->update();
}

void ProgramMiniMap::MiniViewDrawn() {
    if (!map_.Dragging() && canvas_) canvas_->update();
}

void ProgramMiniMap::SecondTick() {
    chart::view::MapView* mini = Mini();
    if (mini && Active() && !map_.Dragging()) {
        if (Overview()) {
            // The overview stays north up.
            if (mini->Rotation() != 0) mini->SetRotation(0);
        } else {
            FollowShip(*mini);
        }
    }
    // Drawn again every second: the ship moves (dead reckoning too) without
    // the mini chart being drawn again.
    if (canvas_) canvas_->update();
}

void ProgramMiniMap::FollowShip(chart::view::MapView& mini) {
    // Screen points are those of the picture on screen: while a new one is
    // being drawn (a zoom click) they do not match the view's new scale, and
    // the next second places the ship.
    if (!mini.Renderer().IsIdle()) return;
    GeoPoint ship, end;
    if (!OwnShip(&ship, &end)) return;
    const sensors::OwnShipState& own = context_.records.ownShip;
    const chart::view::ClientRect area = mini.ScreenArea();
    overlay::MiniFollowInput in;
    in.cog = own.cog;
    in.sog = own.sog;
    in.heading = own.heading;
    // The picture's rotation: the ship's screen point is taken from it.
    in.rotation = DrawnRotation(mini);
    int32_t x = 0, y = 0;
    if (!mini.ToScreen(ship, &x, &y)) return;
    in.shipX = x - area.left;
    in.shipY = y - area.top;
    in.width = area.right - area.left;
    in.height = area.bottom - area.top;
    const std::optional<overlay::MiniFollowTurn> turn = overlay::MiniViewFollow(in);
    if (!turn) return;
    // One drawing for the new centre and the new rotation.
    mini.BeginUpdate();
    mini.SetCentreAtScreen(turn->centreX + area.left, turn->centreY + area.top);
    mini.SetRotation(turn->rotation);
    mini.EndUpdate();
}

bool ProgramMiniMap::OwnShip(GeoPoint* at, GeoPoint* vectorEnd) const {
    const sensors::OwnShipState& own = context_.records.ownShip;
    if (context_.overlay) {
        if (!context_.overlay->OwnShipAt(at)) return false;
    } else {
        if (!own.ownPositionValid) return false;
        *at = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
    }
    const int minutes = context_.records.settings.boatVectorMinutes > 0 ? context_.records.settings.boatVectorMinutes : 6;
    RL_DirPosComputation(*at, vectorEnd, deg2rad(own.cog), own.sog * minutes / 60.0);
    return true;
}

void ProgramMiniMap::Paint(QWidget& canvas) {
    chart::view::MapView* mini = Mini();
    if (!mini || !Active()) return;
    overlay::MiniMapInputs in;
    in.overview = Overview();
    in.ownShipKnown = OwnShip(&in.ownShip, &in.vectorEnd);
    in.zoneValid = context_.chartAlerts && context_.chartAlerts->Zone().Shown();
    if (in.zoneValid) in.zone = context_.chartAlerts->Zone().points;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    map_.Draw(painter, *mini, context_.mainView, in, OverlayColoursOf(context_.records.settings.colourScheme));
}

void ProgramMiniMap::ZoomClick(bool left) {
    chart::view::MapView* mini = Mini();
    if (!mini || !Active()) return;
    // A click while an alarm is unacknowledged acknowledges it and does no more.
    AcknowledgeRequest acknowledge;
    acknowledge.leaveTargets = true;
    if (context_.alerts && AcknowledgeProgramAlarms(context_, context_.alerts->manager(), acknowledge)) return;
    display::ZoomControl& zoom = context_.display->Zoom();
    const bool overview = Overview();
    const int level = zoom.MiniZoomStep;
    const int next = map_.Click(left, level, overview);
    if (!overview) {
        if (next == level) return;
        GeoPoint ship, end;
        if (OwnShip(&ship, &end)) mini->SetCentre(ship);
    }
    zoom.MiniZoomStep = next;
    context_.display->ApplyMiniMapZoom();
    if (canvas_) canvas_->update();
}

void ProgramMiniMap::MoveMain(const GeoPoint& centre) {
    chart::view::MapView* main = context_.mainView;
    if (!main || !box_) return;
    // The mariner moved the chart: it no longer follows the own ship.
    for (const char* name : {"AutoBtn", "AutoBtn2"})
        if (auto* button = shell::NamedChild<QAbstractButton*>(*box_->window(), name)) button->setChecked(false);
    if (main->SetCentre(centre) && mainMoved) mainMoved();
    // The keys go to the zoom buttons again, not to the mini map's box.
    QWidget* window = box_->window();
    const auto shown = [window](const char* name) {
        const QWidget* w = shell::NamedChild<QWidget*>(*window, name);
        return w && w->isVisible();
    };
    const char* zoomPanel = shown("ToolBar1") ? "ZoomPanel" : shown("ToolBar2") ? "ZoomPanel2" : nullptr;
    if (QWidget* panel = zoomPanel ? shell::NamedChild<QWidget*>(*window, zoomPanel) : nullptr) panel->setFocus();
    // A weather graph pinned to the chart's centre moves with it.
    if (context_.weatherDisplay && context_.weatherDisplay->IsShown() && weatherWindow)
        if (weather::WeatherWindow* graph = weatherWindow();
            graph && graph->isVisible() && graph->GraphShown() &&
            graph->GraphTypeShown() == weather::WeatherWindow::kMapCentre)
            graph->ShowGraphAtPosition(nrm2deg(centre.lat), nrm2deg(centre.lon));
}

bool ProgramMiniMap::Ignored(int x) const {
    // Beyond the screen: a captured pointer outside the box.
    const QScreen* screen = box_ ? box_->screen() : QGuiApplication::primaryScreen();
    return screen && x > screen->geometry().width();
}

bool ProgramMiniMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_.data()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            if (canvas_) canvas_->setGeometry(box_->rect());
            break;
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton) break;
            const QPoint at = mouse->position().toPoint();
            map_.MouseDown(mouse->button() == Qt::LeftButton, at.x(), at.y(), Overview());
            return true;
        }
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (Ignored(at.x()) || !Mini()) break;
            if (map_.MouseMove(at.x(), at.y(), Overview()) && canvas_) canvas_->update();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const QPoint at = mouse->position().toPoint();
            chart::view::MapView* mini = Mini();
            chart::view::ChartViewport* any = mini ? mini : context_.mainView;
            if (!any) break;
            // Without the mini view or beyond the screen the release only ends the drag.
            const bool taken = mini && !Ignored(at.x());
            map_.MouseUp(true, at.x(), at.y(), taken && Overview(), *any, taken ? context_.mainView : nullptr);
            if (!taken) break;
            if (canvas_) canvas_->update();
            return true;
        }
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pelvo3
