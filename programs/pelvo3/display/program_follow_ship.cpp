#include "programs/pelvo3/display/program_follow_ship.h"

#include <QRect>

#include "chart/view/map_view.h"
#include "chart/view/view_window.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// The track bars run 1..10; an unset one takes the middle.
int TrackBar(int32_t value) { return value >= 1 && value <= 10 ? value : 5; }

}  // namespace

ProgramFollowShip::ProgramFollowShip(ProgramContext& context) : context_(context) {
    context_.services.shipFollowing = this;
    // Auto is the chart interaction's button.
    autoDown = [this] {
        const ChartButtons* buttons = context_.services.chartButtons;
        return buttons && buttons->ButtonDown("AutoBtn");
    };
    setAutoDown = [this](bool down) {
        if (ChartButtons* buttons = context_.services.chartButtons) buttons->SetButtonDown("AutoBtn", down);
    };
    steps_.Join(context_.steps.start, StartOrder::kFollowShip, "follow ship", [this] {
        ConnectMainWindow(*context_.mainWindow);
        // Auto is down before the window takes the mariner's clicks: a
        // release made as soon as the chart shows stays released.
        PressAuto();
    });
    steps_.Join(context_.steps.tick, TickOrder::kFollowShip, "follow ship", [this] { MainTick(); });
}

ProgramFollowShip::~ProgramFollowShip() {
    if (context_.services.shipFollowing == this) context_.services.shipFollowing = nullptr;
}

void ProgramFollowShip::ClampDialogs() {
    if (!window_) return;
    const QWidget& area = window_->ChartArea();
    const QPoint origin = area.mapToGlobal(QPoint(0, 0));
    const routemonitor::FormRect mapPanel{origin.x(), origin.y(), area.width(), area.height()};
    const QWidget* panel = shell::NamedChild<QWidget*>(*window_, "MainPanel");
    const bool panelShown = panel && panel->isVisible();
    const int panelLeft = panelShown ? panel->mapToGlobal(QPoint(0, 0)).x() : 0;
    for (const char* name : {"ArpaDlg", "PosDlg", "TDbObj"}) {
        // Dialogs of the main window, and the program's registered windows;
        // one not opened yet is not there.
        QList<QWidget*> dialogs = shell::OptionalNamedChildren<QWidget*>(*window_, name);
        if (context_.windows && context_.windows->IsRegistered(name))
            if (QWidget* registered = context_.windows->Find(name); registered && !dialogs.contains(registered))
                dialogs.push_back(registered);
        for (QWidget* dialog : dialogs) {
            if (!dialog->isVisible() || !dialog->isWindow()) continue;
            const QRect frame = dialog->frameGeometry();
            const routemonitor::FormRect kept = routemonitor::ClampFormToMapPanel(
                {frame.left(), frame.top(), frame.width(), frame.height()}, mapPanel, panelShown, panelLeft);
            if (kept.left != frame.left() || kept.top != frame.top()) dialog->move(kept.left, kept.top);
            if (kept.width != frame.width()) dialog->resize(dialog->width() - (frame.width() - kept.width), dialog->height());
        }
    }
}

void ProgramFollowShip::PressAuto() {
    if (autoPressed_) return;
    autoPressed_ = true;
    if (setAutoDown) setAutoDown(true);
}

bool ProgramFollowShip::MainTick(bool force) {
    if (!window_ || !context_.mainView || !context_.records.inputFlags.startupCompleted) return false;
    if (++cycles_ % 50 == 0) ClampDialogs();
    // The first cycle of the running program follows the ship at once (while Auto is down).
    PressAuto();
    if (!firstCycleDone_) {
        firstCycleDone_ = true;
        force = true;
    }
    const sensors::OwnShipState& own = context_.records.ownShip;
    if (!own.ownPositionValid) haveReference_ = false;
    if (!own.ownPositionValid || (own.ownPosition.lon == 0 && own.ownPosition.lat == 0)) return false;
    // The ship as drawn: its reference position once the own-ship update has one.
    const GeoPoint ship = haveReference_ ? reference_ : GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
    chart::view::MapView& view = *context_.mainView;
    const QSize size = window_->ChartArea().size();
    if (size.isEmpty()) return false;

    routemonitor::FollowInput in;
    in.zoomLevel = window_->State().zoomIndex;
    in.autoDown = autoDown ? autoDown() : false;
    int32_t x = 0, y = 0;
    if (!view.ToScreen(ship, &x, &y)) return false;
    in.shipX = x;
    in.shipY = y;
    // The ship is followed in the part of the chart the program's floating
    // windows leave uncovered, not under an AIS or alert list.
    const chart::view::ClientRect covered = view.GetUncoveredMargins();
    const QRect open = QRect(QPoint(0, 0), size).adjusted(covered.left, covered.top, -covered.right, -covered.bottom);
    const bool roomLeft = open.width() >= size.width() / 4 && open.height() >= size.height() / 4;
    const QRect followed = roomLeft ? open : QRect(QPoint(0, 0), size);
    in.width = followed.width();
    in.height = followed.height();
    in.centreX = followed.left() + in.width / 2;
    in.centreY = followed.top() + in.height / 2;
    const shell::SettingsRecord& settings = context_.records.settings;
    in.boatSens = TrackBar(settings.boatSens);
    in.boatOff = TrackBar(settings.boatOff);
    in.cog = own.cog;
    in.sog = own.sog;
    in.chartRotation = static_cast<float>(DrawnRotation(view));
    // North up places a ship under way ahead across the chart's width too.
    const mainwindow::Controls& controls = window_->WindowControls();
    in.dispModeFirstItem = !controls.Has("DispMode") || controls.Value("DispMode") == 0;
    const routemonitor::FollowDecision d = routemonitor::AutoFollowOwnShip(force, in, state_);
    if (!d.recentre) return false;
    // The view's centre is the chart's middle: the point chosen for the
    // uncovered part's middle is shifted by as much.
    return view.SetCentreAtScreen(d.x - (in.centreX - size.width() / 2), d.y - (in.centreY - size.height() / 2));
}

bool ProgramFollowShip::FollowFrom(const GeoPoint& reference, bool lookAhead) {
    reference_ = reference;
    haveReference_ = true;
    return MainTick(lookAhead);
}

}  // namespace pelvo3
