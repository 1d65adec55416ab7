#include "programs/pelvo3/program_follow_ship.h"

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_orientation.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

// The track bars run 1..10; an unset one takes the middle.
int TrackBar(int32_t value) { return value >= 1 && value <= 10 ? value : 5; }

}  // namespace

void ProgramFollowShip::ClampDialogs() {
    if (!window_) return;
    const QWidget& area = window_->ChartArea();
    const QPoint origin = area.mapToGlobal(QPoint(0, 0));
    const routemonitor::FormRect mapPanel{origin.x(), origin.y(), area.width(), area.height()};
    const QWidget* panel = window_->findChild<QWidget*>("MainPanel");
    const bool panelShown = panel && panel->isVisible();
    const int panelLeft = panelShown ? panel->mapToGlobal(QPoint(0, 0)).x() : 0;
    for (const char* name : {"ArpaDlg", "PosDlg", "TDbObj"}) {
        // Dialogs of the main window, and the program's registered windows.
        QList<QWidget*> dialogs = window_->findChildren<QWidget*>(name);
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

bool ProgramFollowShip::MainTick(bool force) {
    if (!window_ || !context_.mainView || !context_.records.inputFlags.startupCompleted) return false;
    if (++cycles_ % 50 == 0) ClampDialogs();
    // The first cycle of the running program presses Auto.
    if (!autoPressed_) {
        autoPressed_ = true;
        if (setAutoDown) setAutoDown(true);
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
    in.width = size.width();
    in.height = size.height();
    in.centreX = in.width / 2;
    in.centreY = in.height / 2;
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
    return view.SetCentreAtScreen(d.x, d.y);
}

bool ProgramFollowShip::FollowFrom(const GeoPoint& reference, bool lookAhead) {
    reference_ = reference;
    haveReference_ = true;
    return MainTick(lookAhead);
}

}  // namespace pelvo3
