#include "programs/pelvo3/display/program_scale_indicator.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QToolBar>

#include <algorithm>

#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "display/zoom_control.h"
#include "display/zoom_steps.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_colours.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "display/legend_model.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr const char* kPointerName = "scale indicator";
constexpr const char* kHint = "Displayed scale";

// The panel beside the zoom buttons; without them on the side bar before its
// own "Hide" switch, which stays last.
QLabel* MakePanel(QToolBar* bar, const char* name, const char* after) {
    if (!bar) return nullptr;
    if (auto* made = shell::OptionalNamedChild<QLabel*>(*bar, name)) return made;  // made here the first time
    auto* panel = new QLabel(bar);
    panel->setObjectName(name);
    panel->setToolTip(QString::fromLatin1(kHint));
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(80);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setMouseTracking(true);
    QAction* before = nullptr;
    bool next = false;
    for (QAction* action : bar->actions()) {
        const QWidget* w = bar->widgetForAction(action);
        if (next) {
            before = action;
            break;
        }
        if (w && (w->objectName() == QLatin1String(after))) next = true;
    }
    if (!before)
        for (QAction* action : bar->actions())
            if (const QWidget* w = bar->widgetForAction(action); w && w->objectName() == QLatin1String("ckHide2"))
                before = action;
    bar->insertWidget(before, panel);
    return panel;
}

void ZoomPanelClickCommand(ProgramContext& context, mainwindow::Controls&) {
    if (!context.mainView) return;
    chart::view::MapView& view = *context.mainView;
    view.BeginUpdate();
    // The scale the panel's hint offers: that of the best chart at the
    // centre. The chart drawn there can be a far smaller one (at 1:20M the
    // first cell found), which would leave the mariner short of the offer.
    if (view.SetBestScaleAt(0, nullptr) == 0) view.SetCompilationScaleAt(nullptr);
    view.EndUpdate();
}

}  // namespace

ProgramScaleIndicator::ProgramScaleIndicator(ProgramContext& context) : context_(context) {
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kScaleIndicator, "scale indicator", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.mainViewDrawn, MainViewDrawnOrder::kScaleIndicator, "scale indicator", [this] { Update(false); });
    steps_.Join(steps.stop, StopOrder::kScaleIndicator, "scale indicator", [this] { Stop(); });
}

ProgramScaleIndicator::~ProgramScaleIndicator() { Stop(); }

void ProgramScaleIndicator::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (window_) return;
    window_ = &window;
    panel_ = MakePanel(shell::NamedChild<QToolBar*>(window, "ToolBar1"), "ZoomPanel", "ZoomOutBtn");
    panel2_ = MakePanel(shell::NamedChild<QToolBar*>(window, "ToolBar2"), "ZoomPanel2", "ZoomOutBtn2");
    for (QLabel* panel : {panel_.data(), panel2_.data()})
        if (panel) panel->installEventFilter(this);
    mainwindow::CommandRegistry& commands = window.Commands();
    if (!commands.Has("ZoomPanelClick")) commands.Register("ZoomPanelClick", ZoomPanelClickCommand);
    // The mouse back on the chart ends the highlight.
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int, int) {
        if (highlight_) {
            highlight_ = false;
            Update(false);
        }
        return false;
    };
    window.Overlay().AddPointer(kPointerName, std::move(pointer));
    // Following the own ship or not changes where the scale is judged.
    if (auto* follow = shell::NamedChild<QAbstractButton*>(window, "AutoBtn"))
        connect(follow, &QAbstractButton::toggled, this, [this] { Update(false); });
    Update(false);
}

void ProgramScaleIndicator::Stop() {
    if (!window_) return;
    window_->Overlay().Remove(kPointerName);
    for (QLabel* panel : {panel_.data(), panel2_.data()})
        if (panel) panel->removeEventFilter(this);
    window_ = nullptr;
}

bool ProgramScaleIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ || watched == panel2_) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) PanelMouseMove();
        if (event->type() == QEvent::MouseButtonRelease) PanelClick();
    }
    return QObject::eventFilter(watched, event);
}

void ProgramScaleIndicator::PanelMouseMove() {
    if (highlight_) return;
    highlight_ = true;
    Update(true);
}

void ProgramScaleIndicator::PanelClick() {
    if (window_) window_->RunCommand("ZoomPanelClick");
    Update(highlight_);
}

overlay::ScaleIndicatorInputs ProgramScaleIndicator::Inputs(bool highlight) const {
    overlay::ScaleIndicatorInputs in;
    chart::view::MapView& view = *context_.mainView;
    in.highlight = highlight;
    in.followOwnShip = window_ && window_->WindowControls().Has("AutoBtn") && window_->WindowControls().IsChecked("AutoBtn");
    const sensors::OwnShipState& own = context_.records.ownShip;
    const GeoPoint ship{own.ownPosition.lon, own.ownPosition.lat};
    const bool atShip = in.followOwnShip && own.ownPositionValid;
    const GeoPoint* reference = atShip ? &ship : nullptr;
    in.displayed = static_cast<uint32_t>(view.Scale());
    in.compilation = view.GetBestScaleAt(reference, 0);
    if (context_.display) {
        const display::ZoomControl& zoom = context_.display->Zoom();
        const int band = std::clamp<int32_t>(zoom.CurrentBand, 0, display::kUsageBands - 1);
        const int step = display::kUsageBandButtons[static_cast<std::size_t>(band)].presetStep;
        in.bandScale = static_cast<uint32_t>(display::ZoomStepScales[static_cast<std::size_t>(step)]);
        in.chartPresent = !context_.display->Legend().Rows().empty();
    }
    if (atShip) {
        int32_t previous = 0;
        in.scaleState = view.GetScaleStateAt(&ship, &previous);
    } else {
        in.scaleState = view.GetScaleStateOnScreen();
    }
    return in;
}

void ProgramScaleIndicator::Update(bool highlight) {
    if (!context_.mainView || !context_.mainView->IsReady()) return;
    const overlay::ScaleIndicatorView view = overlay::UpdateScaleIndicator(Inputs(highlight));
    Apply(view);
}

void ProgramScaleIndicator::Apply(const overlay::ScaleIndicatorView& view) {
    const std::string hint = view.hintChanged ? view.hint : shown_.hint;
    shown_ = view;
    shown_.hint = hint;
    const mainwindow::WindowColours colours = mainwindow::MakeWindowColours(shell::colourScheme);
    QColor back = chart::view::ColorRefColour(colours.buttonFace);
    QColor text = chart::view::ColorRefColour(colours.windowText);
    switch (view.colours) {
        case overlay::ScaleColours::Plain: break;
        case overlay::ScaleColours::Highlight: text = chart::view::ColorRefColour(colours.ui[7].text); break;
        case overlay::ScaleColours::Overscale:
            back = chart::view::ColorRefColour(colours.ui[4].background);
            text = chart::view::ColorRefColour(colours.ui[4].text);
            break;
        case overlay::ScaleColours::Compilation:
            back = chart::view::ColorRefColour(colours.indication[3].background);
            text = chart::view::ColorRefColour(colours.indication[3].text);
            break;
    }
    const QString label = QString::fromStdString(view.text);
    const QFrame::Shadow shadow = view.raised ? QFrame::Raised : QFrame::Sunken;
    // A style sheet: the window's own style would otherwise paint over the palette.
    const QString sheet = QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px %3 gray; }")
                              .arg(back.name(), text.name(), view.raised ? "outset" : "inset");
    const QString tip = QString::fromStdString(shown_.hint);
    // Each chart drawing updates the panels, mostly to the same: a style
    // sheet set again polishes the panel anew, so only what differs is set.
    for (QLabel* panel : {panel_.data(), panel2_.data()}) {
        if (!panel) continue;
        if (panel->text() != label) panel->setText(label);
        if (panel->frameShadow() != shadow) panel->setFrameShadow(shadow);
        if (panel->styleSheet() != sheet) panel->setStyleSheet(sheet);
        if (!tip.isEmpty() && panel->toolTip() != tip) panel->setToolTip(tip);
    }
}

}  // namespace pelvo3
