#include "programs/pelvo3/display/program_chart_cursor.h"

#include <QEvent>
#include <QMouseEvent>

#include "chart/view/widget/map_view_widget.h"
#include "interaction/interaction_state.h"
#include "mainwindow/main_window.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/notice_manager.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "shell/globals.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// The toolkit's own cursors the selection names by negative numbers.
Qt::CursorShape ToolkitShape(int number) {
    switch (number) {
        case cycles::kCursorDrag: return Qt::DragMoveCursor;
        case cycles::kCursorHelp: return Qt::WhatsThisCursor;
        default: return Qt::ArrowCursor;
    }
}

// The chart's colour table of the scheme: day, dusk and night are its schemes 0, 3 and 4.
uint32_t ChartCursorColour(int scheme) {
    const int chartScheme = scheme == 1 ? 3 : scheme == 2 ? 4 : 0;
    return chartkernel::ToColorRef(chartkernel::SchemeColour(chartScheme, chartkernel::Colour::CURSR));
}

}  // namespace

ProgramChartCursor::ProgramChartCursor(ProgramContext& context, ChartInteraction& interaction)
    : context_(context), interaction_(interaction) {
    context_.chartCursor = this;
    steps_.Join(context_.steps.start, StartOrder::kChartCursor, "chart cursor", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(context_.steps.stop, StopOrder::kChartCursor, "chart cursor", [this] { Stop(); });
}

ProgramChartCursor::~ProgramChartCursor() {
    Stop();
    if (context_.chartCursor == this) context_.chartCursor = nullptr;
}

void ProgramChartCursor::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    window.ChartArea().setMouseTracking(true);
    window.ChartArea().installEventFilter(this);
}

void ProgramChartCursor::Stop() {
    if (window_) window_->ChartArea().removeEventFilter(this);
    window_ = nullptr;
}

bool ProgramChartCursor::eventFilter(QObject* watched, QEvent* event) {
    if (window_ && watched == &window_->ChartArea() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        pointer_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        pointerSeen_ = true;
    }
    return QObject::eventFilter(watched, event);
}

cycles::ChartCursorInput ProgramChartCursor::Input() const {
    cycles::ChartCursorInput in;
    const QWidget& area = window_->ChartArea();
    in.width = area.width();
    in.height = area.height();
    // Until the pointer has been over the chart it counts as in the middle.
    in.x = pointerSeen_ ? pointer_.x() : in.width / 2;
    in.y = pointerSeen_ ? pointer_.y() : in.height / 2;
    mainwindow::Controls& controls = window_->WindowControls();
    const auto shown = [&controls](const char* name) { return controls.Has(name) && controls.IsVisible(name); };
    const auto down = [&controls](const char* name) { return controls.Has(name) && controls.IsChecked(name); };
    in.routeBar = shown("RouteBar");
    in.symbolBar = shown("SymbBar");
    in.lineBar = shown("LineBar");
    in.onNotice = context_.display && context_.display->Notices().HitTest(in.x, in.y);
    in.query = down("QueryBtn");
    in.routeIndex = down("btnRtIndex");
    const interaction::InteractionState& s = interaction_.State();
    in.drawingMode = s.deleteMode;
    in.trackCut = s.trackCutMode;
    in.trackColour = s.trackColourMode;
    in.symbolEditing = s.symbolPlaceMode;
    in.symbolMoving = s.symbolMoveMode;
    in.symbolPicked = s.heldSymbolId != 0;
    in.lineEditMode = s.lineEditMode;
    in.routeMode = context_.records.editedRoute ? context_.records.editedRoute->mode : 0;
    in.nothingPicked = s.movingPoint == -1 && s.insertLeg == -1;
    return in;
}

void ProgramChartCursor::Step() {
    if (!window_) return;
    current_ = cycles::SelectChartCursor(Input());
    // The chart cross in the scheme's cursor colour, once it is made.
    int number = current_;
    const int scheme = shell::colourScheme;
    if (number == cycles::kCursorEcdis && cursors_.SchemeBuilt(scheme)) number = 11 + scheme;
    if (number == cycles::kCursorEcs && cursors_.Get(14 + scheme)) number = 14 + scheme;
    if (number == shown_) return;
    shown_ = number;
    QWidget& area = window_->ChartArea();
    if (const QCursor* own = cursors_.Get(number))
        area.setCursor(*own);
    else
        area.setCursor(ToolkitShape(number));
}

bool ProgramChartCursor::MoveCursorShown() const {
    if (!window_) return false;
    const int cursor = cycles::SelectChartCursor(Input());
    return cursor >= cycles::kCursorMoveN && cursor <= cycles::kCursorMoveNW;
}

void ProgramChartCursor::BuildSchemeCursors() {
    const int scheme = shell::colourScheme;
    // A new cross shows at the next step.
    if (cursors_.BuildScheme(scheme, ChartCursorColour(scheme))) shown_ = 0;
}

}  // namespace pelvo3
