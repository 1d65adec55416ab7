// The notices over the chart and what they are worked out from.
#include "programs/pelvo3/display/program_display.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <map>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "alerts/alarm_manager.h"
#include "display/chart_status.h"
#include "display/legend_status.h"
#include "alerts/ui/route_check_window.h"
#include "platform/win/ole_date.h"
#include "shell/globals.h"
#include "display/highlight_notices.h"
#include "interaction/ui/waypoint_list_window.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_window_names.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include <QCheckBox>
#include "programs/pelvo3/context/program_chart_import.h"
#include "S63Loader/s63_manager.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_output_control.h"
#include "sensors/output/monitor_frame.h"
#include "mainwindow/chart_overlay.h"

namespace pelvo3 {

namespace {

// The date-dependent display's last two periods: the routes' and a custom range.
constexpr int32_t kRouteDateRangeItem = 9;

}  // namespace

// The monitor's backlight against its calibrated level for the scheme, once
// a level has been commanded or reported.
void ProgramDisplay::UpdateBrightnessNotice() {
    const int level = context_.output ? context_.output->monitorState().brightness : 0;
    if (level == 0 || level == lastBacklight_) return;
    lastBacklight_ = level;
    const shell::SettingsRecord& b = context_.records.settings;
    if (display::ApplyBrightness(level, {b.monBackDay, b.monBackDusk, b.monBackNight}, shell::colourScheme, noticeStates_) &&
        window_)
        window_->Overlay().update();
}

// What the mariner is told about the drawn charts: the band hints, a more
// detailed ENC, a paper chart or the paper-chart symbols in use (with their
// alerts), no ENC at own ship, a display date other than today.
void ProgramDisplay::UpdateChartNotices() {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    display::ChartStatusInput in;
    std::vector<chart::view::TMapViewScaleLevel> bands;
    if (view->GetChartBandsAt(&bands, 0, nullptr))
        for (const chart::view::TMapViewScaleLevel& b : bands) {
            if (!b.hasData || b.band < 0 || b.band >= display::kStatusBands) continue;
            display::BandChart& band = in.bands[static_cast<std::size_t>(b.band)];
            // The band's best chart: an ENC over a paper chart, then the most detailed.
            const bool better = !band.present || (b.enc && !band.enc) || (b.enc == band.enc && b.scale < band.scale);
            if (better) band = {true, b.enc != 0, b.scale};
        }
    in.displayedBand = zoom_.CurrentBand;
    in.nonEncDisplayed = zoom_.NonEncShown;
    in.encDisplayed = zoom_.EncShown;
    const shell::SettingsRecord& settings = context_.records.settings;
    in.presentationMode = settings.presMode == 1;
    in.auxValue = view->QueryAuxValue() == 1;
    in.replay = context_.records.inputFlags.replayMode;
    in.ecs = context_.records.settingsFile.program.ecs_mode;
    if (window_)
        if (auto* follow = shell::NamedChild<QAbstractButton*>(*window_, "AutoBtn"))
            in.followOwnShip = follow->isChecked();
    const sensors::OwnShipState& ship = context_.records.ownShip;
    if (ship.ownPositionValid && (ship.ownPosition.lat != 0 || ship.ownPosition.lon != 0)) {
        const GeoPoint at{ship.ownPosition.lon, ship.ownPosition.lat};
        in.noEncAtOwnShip = !view->EncAvailableAt(&at);
    }
    const display::TMapConfig& config = configs_.Current();
    in.dateRangeMode = config.GetInt(display::cfg::kDateDepIndex) >= kRouteDateRangeItem;
    in.firstDate = config.GetDouble(display::cfg::kDateDepDateStart);
    in.lastDate = config.GetDouble(display::cfg::kDateDepDateStop);
    in.now = win::NowLocalDateTime();
    display::ChartStatusCounts counts;
    display::CountChartStatus(legend_.Rows(), StatusSources(), &counts);
    in.outdatedCount = counts.notUpToDate;
    in.outdatedCells = counts.names;
    in.chartInfoCount = counts.chartInfo;

    const display::ChartStatus status = display::EvaluateChartStatus(in);
    if (window_)
        for (int b = 0; b < display::kStatusBands; ++b)
            if (auto* button = shell::NamedChild<QAbstractButton*>(
                    *window_, display::kUsageBandButtons[static_cast<std::size_t>(b)].button))
                button->setToolTip(QString::fromLatin1(status.bandHints[static_cast<std::size_t>(b)].c_str()));
    bool changed = display::ApplyChartStatus(in, status, noticeStates_);
    if (status.code != chartStatusCode_) {
        chartStatusCode_ = status.code;
        changed = true;
    }
    if (alerts::AlarmManager* manager = context_.alerts ? context_.alerts->manager() : nullptr)
        for (const display::StatusAlert& alert : display::StatusAlerts(status.code)) {
            if (alert.raised)
                manager->RaiseAlert(alert.key, alert.code);
            else
                manager->ClearAlert(alert.key, alert.code);
        }
    if (changed && window_) window_->Overlay().update();
}

// What the chart-status check reads of the ENC import, the chart manager,
// the main view and the danger results.
display::ChartStatusSources ProgramDisplay::StatusSources() {
    display::ChartStatusSources s;
    s63loader::S63Manager* import = context_.encImport ? context_.encImport->Manager() : nullptr;
    if (!import) return s;
    s.s63Manager = true;
    s.s63Cells = S63CellEditions(*import);
    s.isCellOutdated = [import](const std::string& database, const std::string& cell) {
        return import->IsCellOutdated(database, cell);
    };
    s.nonS63DatabaseOpen = context_.chartManager && context_.chartManager->ScanBaseNames();
    chart::view::MapView* view = context_.mainView;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    const GeoPoint own{ship.ownPosition.lon, ship.ownPosition.lat};
    s.ownShipOffScreen =
        view && ship.ownPositionValid && (own.lat != 0 || own.lon != 0) && !view->IsGeoPointVisible(own.lon, own.lat);
    if (view) {
        s.bestCellFlaggedAtOwnShip = [view, own] { return view->IsBestCellFlaggedAt(own); };
        s.cellsAtOwnShip = [view, own](std::vector<std::string>* databases, std::vector<std::string>* cells) {
            view->GetCellsAt(own, databases, cells, true, false, true);
        };
    }
    s.checkResultsInvolveOutdated = [this] {
        auto* results =
            context_.windows
                ? context_.windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                : nullptr;
        if (!results) return false;
        const alerts::RouteCheckResults& r = results->results();
        for (const auto* list : {&r.routeDangers1, &r.routeAreas1, &r.routeDangers2, &r.routeAreas2, &r.ownShipDangers1,
                                 &r.ownShipDangers2})
            for (const alerts::RouteCheckRecord& record : *list)
                if (record.notUpToDate) return true;
        return false;
    };
    return s;
}

// The editions the S-63 databases' contents lists name, by data server code
// and cell; read again at most once a minute (reading opens the databases).
const std::map<std::string, display::CellEdition>& ProgramDisplay::S63CellEditions(s63loader::S63Manager& import) {
    const auto now = std::chrono::steady_clock::now();
    if (s63CellsRead_ && now - *s63CellsRead_ < std::chrono::minutes(1)) return s63Cells_;
    s63CellsRead_ = now;
    s63Cells_.clear();
    if (!context_.chartManager) return s63Cells_;
    for (const chart::manager::TMapGeoDatabase& database : context_.chartManager->Databases()) {
        const std::string& name = database.name;
        if (name.size() < 8 || name.rfind("(S63-", 0) != 0) continue;
        s63loader::CellEntryMap cells;
        if (import.ReadContentsList(name, &cells) != 0) continue;
        for (const auto& [cell, entry] : cells)
            s63Cells_[name.substr(5, 2) + display::CellBaseName(cell)] = {entry.edition, entry.update};
    }
    return s63Cells_;
}

void ProgramDisplay::UpdateHighlightNotices() {
    const settingsfile::SettingsFileValues& f = context_.records.settingsFile;
    display::HighlightNoticeInputs in;
    in.groundingMask = f.mainWindow.agnd_highlight;
    in.routeMask = f.mainWindow.route_highlight;
    in.routeHighlightAlways = routeHighlightAlways_;
    // The monitored route shows itself on the deviation panel, so do the
    // listed check results and the lanes.
    in.deviationPanelShown = DeviationPanelShown();
    in.routeCheckResultsListed = RouteCheckResultsListed();
    if (mainwindow::WindowRegistry* windows = context_.windows)
        if (auto* list = windows->Find<interaction::ui::WaypointListWindow>(kWaypointListWindow))
            in.laneShown = list->isVisible() && list->lanes()->isChecked();
    if (display::UpdateHighlightNotices(noticeStates_, in) && window_) window_->Overlay().update();
}

void ProgramDisplay::PaintNotices(QPainter& painter) {
    // A replay shows its own notice only.
    noticeStates_.replayMode = context_.records.inputFlags.replayMode;
    display::NoticeShowContext c;
    c.int1Symbols = context_.records.settings.presMode == 1;
    c.viewingStart = configs_.Current().GetDouble(display::cfg::kDateDepDateStart);
    c.viewingEnd = configs_.Current().GetDouble(display::cfg::kDateDepDateStop);
    display::ShowDueNotices(notices_, noticeStates_, c);
    chart::view::MapView* view = context_.mainView;
    // 3.1 mm high letters on the monitor in use.
    const int size = view ? std::max(8, static_cast<int>(3.1 * view->PixelsPerMetre() / 1000.0)) : 12;
    const bool day = !view || view->State().KernelPalette() <= 2;
    notices_.SetFont("Arial Narrow", size, day ? 0x000000 : 0x9090B0, day ? 0xFFFFFF : 0x101010);
    notices_.Paint(&painter, painter.viewport());
}

}  // namespace pelvo3
