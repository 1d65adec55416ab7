#include "programs/pelvo3/routes/program_edit_overlay.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "chart/view/colorref.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_colours.h"
#include "overlay/dirty_rect.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "programs/pelvo3/context/program_overlay_colours.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "shell/settings_block.h"
#include "userobjects/route_loader.h"
#include "shell/settingsfile/settings_file_values.h"

// The main window's classes by their short names.
namespace mainwindow {}
using namespace mainwindow;

namespace pelvo3 {

namespace {

constexpr const char* kPanelName = "WpErrPanel";

MainWindow& Main(QMainWindow& window) { return static_cast<MainWindow&>(window); }

// The notice colours (UI pair 10), as the other notice panels have them.
void PaintPanel(QWidget* panel, int colourScheme) {
    const ColourPair pair = MakeWindowColours(colourScheme).ui[10];
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, chart::view::ColorRefColour(pair.background));
    p.setColor(QPalette::WindowText, chart::view::ColorRefColour(pair.text));
    panel->setPalette(p);
}

// The panel OpenWaypointPanel made, a child of the window itself: found
// among the window's own children, as the overlay asks for it each cycle;
// until the panel is first opened it is not there.
QWidget* MadePanel(QMainWindow& window) {
    return shell::OptionalNamedChild<QWidget*>(window, kPanelName, Qt::FindDirectChildrenOnly);
}

void ApplyPanelChange(QMainWindow& window, std::optional<bool> change, int colourScheme) {
    if (!change) return;
    QWidget* panel = OpenWaypointPanel(window, colourScheme);
    // Showing or hiding a named panel lays the panels out again.
    panel->setVisible(*change);
    if (*change) {
        panel->raise();
        panel->update();
    }
}

}  // namespace

QWidget* OpenWaypointPanel(QMainWindow& window, int colourScheme) {
    if (auto* panel = MadePanel(window)) return panel;
    auto* panel = new QFrame(&window);
    panel->setObjectName(kPanelName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setToolTip(QStringLiteral("A turn of the route cannot be drawn: its radius does not fit between the legs"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* text = new QLabel(QStringLiteral("Open waypoint in route"), panel);
    text->setObjectName("txWpErr");
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    layout->addWidget(text);
    panel->adjustSize();
    panel->resize(200, panel->height());
    PaintPanel(panel, colourScheme);
    panel->hide();
    return panel;
}

void FillDrawnRouteDefaults(shell::R_typ* route, const shell::SettingsRecord& settings) {
    if (!route || route->mode != interaction::kRouteDrawing || route->count < 1) return;
    // What the route loader gives a stored route without any.
    const userobjects::RouteLoadSettings d = userobjects::WithStandards({}, WaypointStandardsOf(settings));
    const auto fill = [](int16_t& value, int16_t fallback) {
        if (value == 0) value = fallback;
    };
    fill(route->defaultSpeed, d.defaultSpeed);
    fill(route->defaultLane, d.defaultLane);
    fill(route->defaultTurnRadius, d.defaultTurnRadius);
}

void UpdateOpenWaypointPanel(QMainWindow& window, const shell::R_typ* activeRoute, int colourScheme) {
    const QWidget* panel = MadePanel(window);
    const bool shown = panel && panel->isVisible();
    ApplyPanelChange(window, interaction::OpenWaypointPanelChange(activeRoute, shown), colourScheme);
}

void PaintProgramEditOverlay(QPainter& painter, ProgramContext& context, QMainWindow& window,
                             interaction::InteractionState& state, interaction::EditOverlayInputs in) {
    chart::view::ChartViewport* view = context.mainView;
    if (!view) return;
    const int scheme = context.records.settings.colourScheme;
    overlay::DirtyRect dirty;
    overlay::OverlayCanvas canvas{painter, *view, {}, OverlayColoursOf(scheme), dirty};
    canvas.measures.mapRect = Main(window).ChartArea().rect();
    DrawnOverlay* chartOverlay = context.overlay;
    if (chartOverlay) {
        // The routes on the chart are drawn with these: the edited legs alike.
        const overlay::DisplayMeasures& m = chartOverlay->LastMeasures();
        if (m.pixelsPerNm > 0) canvas.measures = m;
        canvas.measures.mapRect = Main(window).ChartArea().rect();
        const bool routeButtonDown = in.legs.routeButtonDown;
        in.legs = chartOverlay->LegSettings();
        in.legs.routeButtonDown = routeButtonDown;
        in.symbolSheet = &chartOverlay->SymbolSheet(canvas.colours);
    }
    in.legs.primary = &context.records.primaryRoute;
    in.wheelOver.wheelOverDistance = in.legs.wheelOverDistance;
    in.wheelOver.primary = &context.records.primaryRoute;
    in.wheelOver.thickNightLines = context.records.settingsFile.program.thick_night_sightlines;
    if (const RouteMonitorControl* monitor = context.routeMonitor; monitor && monitor->state().monitoring) {
        in.targetWaypoint = monitor->state().fromWaypoint;
        in.inTurn = monitor->state().inTurn ? 1 : 0;
    }
    const QWidget* panel = MadePanel(window);
    in.openWaypointPanelShown = panel && panel->isVisible();

    // The pass's font from its layer 15 on: the labels of the edited legs as the chart's.
    painter.save();
    QFont font;
    font.setBold(true);
    painter.setFont(font);
    const interaction::EditOverlayResult result = interaction::PaintEditOverlays(canvas, state, in);
    painter.restore();
    if (result.clearCrossBearing) Main(window).WindowControls().SetText("edCross", "");
    ApplyPanelChange(window, result.openWaypointPanel, scheme);
}

}  // namespace pelvo3
