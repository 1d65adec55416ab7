// The route check in the running program, driven from the mariner's own
// controls: a route drawn where no ENC is loaded is never "clear", each of
// its legs is a "No ENC available" row, and the legs' flags are kept in the
// stored route through a restart. Across the demo chart: a class hidden in
// "Danger Highlights" leaves the results list and comes back; with the
// routes not always highlighted, route 2 selected shows route 2's dangers,
// and a swap moves each route's dangers with it; a right click on a result
// centres the chart on the part of its object in the checked corridor; the
// results window lists the results of the route in the slot it shows, never
// those of the route that was there before a swap.

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QStatusBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alerts/route_check_results.h"
#include "alerts/ui/route_check_window.h"
#include "chart/dangers/danger_highlight.h"
#include "chart/manager/packed_geometry.h"
#include "chart/manager/polygon_tests.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "chart/view/widget/map_view_widget.h"
#include "display/danger_highlight_selection.h"
#include "display/notice_manager.h"
#include "display/ui/danger_highlight_dlg.h"
#include "platform/geodesy/geodesy.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/alerts/program_alerts_windows.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/routes/program_route_check.h"
#include "programs/pelvo3/running_program.h"
#include "programs/pelvo3/watched_program.h"
#include "support/view_wait.h"
#include "userobjects/checked_route.h"
#include "userobjects/object_store.h"

using namespace pelvo3;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class ProgramRouteCheckRun : public runningprogram::WatchedProgramTest {
protected:
    // A click on the chart, and what it raised run.
    static void Click(RunningProgram& p, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        WatchedProgramTest::Click(p, at, button);
        Settle();
    }
    // The results window once it lists the finished check's rows.
    static alerts::ui::RouteCheckWindow* Results(RunningProgram& p, int seconds) {
        alerts::ui::RouteCheckWindow* results = nullptr;
        Until(
            [&] {
                results = p.window.Windows().Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults);
                return results && results->isVisible() && !results->results().rows.empty();
            },
            seconds);
        return results && results->isVisible() ? results : nullptr;
    }
    static std::vector<std::string> FirstColumn(const alerts::RouteCheckResults& r) {
        std::vector<std::string> texts;
        for (int row = 1; row <= static_cast<int>(r.rows.size()); ++row) texts.push_back(r.Cell(row, 0));
        return texts;
    }
    // The route's clicks moved together, as a hand would, off the notices
    // the cycles show over the chart ("No ENC available" at its middle): a
    // press on a notice that has an action is the notice's. The notices
    // shown when the route is aimed are the ones avoided.
    static std::vector<QPoint> ClearOfNotices(RunningProgram& p, std::vector<QPoint> points) {
        const display::NoticeManager& notices = p.context.display->Notices();
        const auto hit = [&] {
            return std::any_of(points.begin(), points.end(),
                               [&](QPoint at) { return notices.HitTest(at.x(), at.y()); });
        };
        for (int i = 0; i < 10 && hit(); ++i)
            for (QPoint& at : points) at.ry() += 30;
        return points;
    }
    // Three waypoints drawn with "Draw" (the route bar open) far from the
    // demo chart, where no ENC is, ended with the right button.
    static void DrawWhereNoChartIs(RunningProgram& p) {
        chart::view::MapView& view = *p.context.mainView;
        view.SetCentre(GeoPoint{deg2nrm(-100.0), deg2nrm(-10.0)});
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        ASSERT_FALSE(view.EncAvailableAt(nullptr));
        PressWhenEnabled(p, "btnDrawRt");
        const QPoint centre = p.window.ChartArea().rect().center();
        const std::vector<QPoint> at = ClearOfNotices(
            p, {centre + QPoint(-60, 0), centre + QPoint(0, 30), centre + QPoint(60, 0), centre + QPoint(20, 80)});
        for (int i = 0; i < 3; ++i) Click(p, at[i]);
        Click(p, at[3], Qt::RightButton);
    }
    // A route drawn with the route bar's "Draw" across the demo chart's island
    // "Pelvo" (58.9 N 10.7 E), west to east; its check finds the land.
    static void DrawAcrossTheIsland(RunningProgram& p) {
        chart::view::MapView& view = *p.context.mainView;
        view.SetCentre(GeoPoint{deg2nrm(10.7), deg2nrm(58.9)});
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        PressWhenEnabled(p, "RouteBtn");
        PressWhenEnabled(p, "btnDrawRt");
        int32_t x = 0, y = 0;
        view.GeoToScreenDeg(58.9, 10.7, &x, &y);
        const QPoint island(x, y);
        ASSERT_TRUE(p.window.ChartArea().rect().contains(island));
        const std::vector<QPoint> at =
            ClearOfNotices(p, {island + QPoint(-60, 0), island, island + QPoint(60, 0), island + QPoint(20, 80)});
        for (int i = 0; i < 3; ++i) Click(p, at[i]);
        Click(p, at[3], Qt::RightButton);
        ASSERT_EQ(p.context.records.primaryRoute.count, 3);
    }
    // Whether the row's object has a point in the piece or, for an area, a
    // ring that overlaps it (taken flat in chart units: the pieces are small).
    static bool MeetsPiece(chart::view::MapViewDangerChecks& checks, const alerts::RouteCheckRecord& rec,
                           const std::vector<shell::ChartPoint>& zone) {
        const chartkernel::GUID guid = pelvo3::GuidFromBytes(rec.objectId);
        chartkernel::ComPtr<chartkernel::IGeoObject> object;
        for (const chart::dangers::DangerDatabase& d : checks.DangerDatabases())
            if (d.database && d.database->GetObject(guid, object.Put()) == chartkernel::S_OK && object) break;
        if (!object) return false;
        const auto flat = [&zone](const std::vector<shell::ChartPoint>& points) {
            QPolygonF polygon;
            for (const shell::ChartPoint& q : points)
                polygon << QPointF(static_cast<double>(zone[0].lon) + lonDelta(zone[0].lon, q.lon), q.lat);
            return polygon;
        };
        const QPolygonF piece = flat(zone);
        // A piece of no width (the turn at a waypoint the route passes
        // straight) has nothing inside it to centre on.
        if (piece.boundingRect().width() <= 0 || piece.boundingRect().height() <= 0) return false;
        std::vector<std::vector<std::vector<shell::ChartPoint>>> faces;
        if (chart::manager::GetAreaRings(object.Get(), &faces)) {
            for (const auto& face : faces)
                for (const auto& ring : face)
                    if (ring.size() >= 3 && flat(ring).intersects(piece)) return true;
            return false;
        }
        shell::ChartPoint point;
        return chart::manager::GetPointGeometry(object.Get(), &point) &&
               piece.containsPoint(flat({point}).first(), Qt::OddEvenFill);
    }
    // The island route drawn and its check listed.
    static alerts::ui::RouteCheckWindow* CheckedAcrossTheIsland(RunningProgram& p) {
        DrawAcrossTheIsland(p);
        alerts::ui::RouteCheckWindow* results = Results(p, 120);
        EXPECT_NE(results, nullptr) << p.window.statusBar()->currentMessage().toStdString();
        return results;
    }
    static chart::view::MapViewDangerChecks* Checks(RunningProgram& p) {
        return dynamic_cast<chart::view::MapViewDangerChecks*>(p.context.mainView->Dangers().DangerPlugin());
    }
};

// Three waypoints drawn where no chart is loaded: the check lists each leg
// as "No ENC available" (before, it answered "Route clear, no results."),
// marks both legs as not checked, and writes the flags and the check's stamp
// into the stored route; read back for a change it is not marked for another
// check; after a restart the route comes back with its flags.
TEST_F(ProgramRouteCheckRun, ARouteOverNoEncIsNeverClearAndItsCheckedLegsOutliveARestart) {
    int32_t id = 0;
    int32_t stamp = 0;
    SeedSettings({{"ShipData", "mmsi=211234560\n"}});  // the settings, and so the route's id, are saved
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        // Far from the demo chart of a fresh folder.
        PressWhenEnabled(p, "RouteBtn");
        DrawWhereNoChartIs(p);
        const shell::R_typ& route = p.context.records.primaryRoute;
        ASSERT_NE(route.routeId, 0);
        ASSERT_EQ(route.count, 3);
        id = route.routeId;

        alerts::ui::RouteCheckWindow* results = Results(p, 90);
        ASSERT_NE(results, nullptr) << p.window.statusBar()->currentMessage().toStdString();
        EXPECT_EQ(FirstColumn(results->results()),
                  (std::vector<std::string>{"1 =  No ENC available", "2 =  No ENC available"}));
        EXPECT_TRUE(results->results().IsDangerRow(1));
        for (int i = 0; i < 2; ++i) EXPECT_EQ(route.wp[i].legFlags, alerts::kLegCheckFailure) << "leg " << i + 1;

        // The stored waypoint records carry the flags, the first one the stamp.
        const shell::SettingsRecord& settings = p.context.records.settings;
        stamp = userobjects::RouteCheckStamp(settings.safetyDepth, settings.agWorld != 0);
        std::vector<std::pair<int, int>> stored;
        for (const userobjects::PointRecord& pt : p.context.userObjects->store()->Points(id))
            stored.emplace_back(pt.depthScale, pt.course);
        EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{
                              {alerts::kLegCheckFailure, stamp}, {alerts::kLegCheckFailure, 0}, {0, 0}}));

        // "Change route" reads the route back from the store: checked with
        // the settings in force, it is not marked for another check (before,
        // the stamp was held against 0 and every checked route was).
        PressWhenEnabled(p, "btnChangeRt");
        ASSERT_EQ(route.count, 3);
        EXPECT_EQ(route.modified, 0);
        PressWhenEnabled(p, "btnChangeRt");
    });
    ASSERT_NE(id, 0);
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const shell::R_typ& route = p.context.records.primaryRoute;
        // Taken as the route is restored, before any new check could set them.
        std::vector<int> flags;
        ASSERT_TRUE(Until(
            [&] {
                if (route.routeId != id || route.count != 3) return false;
                for (int i = 0; i < 3; ++i) flags.push_back(route.wp[i].legFlags);
                return true;
            },
            30));
        EXPECT_EQ(flags, (std::vector<int>{alerts::kLegCheckFailure, alerts::kLegCheckFailure, 0}));
        userobjects::PointRecord first;
        ASSERT_EQ(p.context.userObjects->store()->ReadPoint(id, 1, &first), 0);
        EXPECT_EQ(+first.course, stamp);
    });
}

// A route across the demo chart's island: the check's rows of one class
// leave the list when that class is unticked on the route page of "Danger
// Highlights" and come back when it is ticked again; other rows stay.
TEST_F(ProgramRouteCheckRun, AClassHiddenInDangerHighlightsLeavesTheResults) {
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        alerts::ui::RouteCheckWindow* results = CheckedAcrossTheIsland(p);
        ASSERT_NE(results, nullptr);
        const alerts::RouteCheckResults& r = results->results();
        // The class with the most rows, and the box that highlights it.
        std::map<int32_t, int> perClass;
        for (const alerts::RouteCheckRecord& row : r.rows)
            if (row.objectClass > 0 && row.objectClass < 27000 && row.objectClass != 112) ++perClass[row.objectClass];
        ASSERT_FALSE(perClass.empty()) << "the demo route's check lists no chart object: " << FirstColumn(r).front();
        int32_t cls = perClass.begin()->first;
        for (const auto& [c, n] : perClass)
            if (n > perClass[cls]) cls = c;
        int box = -1;
        for (int i = 0; i < static_cast<int>(display::kHighlightBoxes.size()); ++i)
            if (chart::dangers::DangerHighlightBit(nullptr, 1 << display::kHighlightBoxes[i].bit, cls)) box = i;
        ASSERT_GE(box, 0);
        const auto countOf = [&r](int32_t c) {
            return std::count_if(r.rows.begin(), r.rows.end(),
                                 [c](const alerts::RouteCheckRecord& row) { return row.objectClass == c; });
        };
        // One box may highlight several classes (depth areas and contours
        // under the safety contour's): all their rows leave together.
        const int32_t boxBit = 1 << display::kHighlightBoxes[box].bit;
        const auto underTheBox = [&r, boxBit] {
            return std::count_if(r.rows.begin(), r.rows.end(), [boxBit](const alerts::RouteCheckRecord& row) {
                return row.objectClass > 0 && row.objectClass < 27000 && row.objectClass != 112 &&
                       chart::dangers::DangerHighlightBit(nullptr, boxBit, row.objectClass);
            });
        };
        const std::size_t all = r.rows.size();
        const auto hidden = static_cast<std::size_t>(underTheBox());

        PressWhenEnabled(p, "btnDangerHighlight");
        auto* dialog =
            p.window.Windows().Find<display::ui::TDngHighlightDlg>(mainwindow::windowname::kDangerHighlights);
        ASSERT_TRUE(dialog && dialog->isVisible());
        dialog->SetPage(display::HighlightPage::RouteCheck);
        ASSERT_TRUE(dialog->Box(box)->isChecked());
        dialog->Box(box)->click();
        Settle();
        EXPECT_EQ(countOf(cls), 0) << "class " << cls << " still listed";
        EXPECT_EQ(underTheBox(), 0);
        EXPECT_EQ(r.rows.size(), all - hidden);
        EXPECT_TRUE(results->isVisible());
        dialog->Box(box)->click();
        Settle();
        EXPECT_EQ(static_cast<std::size_t>(underTheBox()), hidden);
        EXPECT_EQ(r.rows.size(), all);
    });
}

// With "route_highlight_always" off (a user settings file): route 1, drawn
// across the island, has dangers on the chart, route 2 none. Route 2
// selected, the chart shows route 2's (empty) set; the routes swapped, route
// 1's dangers went to route 2 with the route, and route 1 shows its own.
TEST_F(ProgramRouteCheckRun, TheChartShowsTheActiveRoutesDangersAndASwapMovesThem) {
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        DrawAcrossTheIsland(p);
        ASSERT_NE(Results(p, 120), nullptr) << p.window.statusBar()->currentMessage().toStdString();
        chart::view::MapViewDangerChecks* checks = Checks(p);
        ASSERT_NE(checks, nullptr);
        chart::dangers::RouteCheck& check = checks->Route();
        ASSERT_FALSE(check.CopyDangerSet(1).empty()) << "route 1's check left no dangers to show";
        ASSERT_TRUE(check.CopyDangerSet(2).empty());

        const std::filesystem::path file = home.path() / "highlights.ordcfg";
        std::string error;
        ASSERT_TRUE(p.context.display->SaveUserSettings(file, &error)) << error;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string saved = text.str();
        const std::string on = "route_highlight_always=1";
        const auto at = saved.find(on);
        ASSERT_NE(at, std::string::npos);
        saved.replace(at, on.size(), "route_highlight_always=0");
        std::ofstream(file) << saved;
        ASSERT_TRUE(p.context.display->LoadUserSettings(file, &error)) << error;
        ASSERT_TRUE(Until([&] { return !check.AlwaysHighlightRoutes(); }, 10));
        EXPECT_EQ(check.ActiveDangerSet(), 1);

        PressWhenEnabled(p, "btnR2");
        EXPECT_EQ(check.ActiveDangerSet(), 2) << "route 1's dangers shown while route 2 is active";
        PressWhenEnabled(p, "btnR1");
        EXPECT_EQ(check.ActiveDangerSet(), 1);
        PressWhenEnabled(p, "btnR2");

        // The swap makes route 1 active (were a route monitored, the mariner would say yes).
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        PressWhenEnabled(p, "btnRx");
        p.interaction.askYesNo = nullptr;
        EXPECT_EQ(p.context.records.primaryRoute.count, 0);
        EXPECT_GT(p.context.records.secondaryRoute.count, 0);
        EXPECT_EQ(check.ActiveDangerSet(), 1);
        EXPECT_TRUE(check.CopyDangerSet(1).empty()) << "the empty route 1 shows the swapped route's dangers";
        EXPECT_FALSE(check.CopyDangerSet(2).empty()) << "the dangers did not go with their route";
    });
}

// The rows of an open results window follow a scheme chosen while it shows,
// the chosen row with them: dangers in the scheme's danger pair, the other
// objects in its caution pair, the chosen row on its selection colour, and
// by night and dusk no row keeps a day colour. Every row's text reads on its
// background, as drawn (before, by night the dangers were a dim red on dark
// red, and by day the chosen caution row orange on light blue).
TEST_F(ProgramRouteCheckRun, TheResultRowsFollowASchemeChosenWhileTheyShow) {
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        DrawAcrossTheIsland(p);
        alerts::ui::RouteCheckWindow* results = Results(p, 120);
        ASSERT_NE(results, nullptr) << p.window.statusBar()->currentMessage().toStdString();
        QTableWidget* grid = results->grid();
        // The second row chosen by a click, as the mariner highlights it.
        ASSERT_GE(grid->rowCount(), 3);
        {
            QWidget* rows = grid->viewport();
            const QPointF at(grid->columnWidth(0) / 2.0, grid->rowViewportPosition(1) + grid->rowHeight(1) / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(rows, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(rows, &release);
            Settle();
        }
        ASSERT_EQ(grid->currentRow(), 1);
        auto* daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        QDir().mkpath(PELVO3_PNG_DIR);
        const struct {
            int scheme;
            const char* name;
        } schemes[] = {{2, "night"}, {1, "dusk"}, {0, "day"}};
        for (const auto& s : schemes) {
            SCOPED_TRACE(s.name);
            daylight->setCurrentIndex(s.scheme);
            emit daylight->activated(s.scheme);
            ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == s.scheme; }, 10));
            Settle();
            // The colour code of the scheme, as the program gives it.
            const alerts::ui::RouteCheckColours code = pelvo3::RouteCheckColoursOfScheme(s.scheme);
            // The rows at the top (the chosen one among them) and the first
            // row that is no danger, scrolled to where the dangers fill the top.
            std::vector<int> sampled;
            for (int r = 0; r < std::min(grid->rowCount(), 4); ++r) sampled.push_back(r);
            for (int r = 0; r < grid->rowCount(); ++r)
                if (!results->results().IsDangerRow(r + 1)) {
                    if (r >= 4) {
                        grid->scrollToItem(grid->item(r, 0), QAbstractItemView::PositionAtBottom);
                        sampled.push_back(r);
                    }
                    break;
                }
            Settle();
            const QImage shown = grid->viewport()->grab().toImage();
            bool danger = false;
            for (const int r : sampled) {
                // Beside the text, at the right end of the first column.
                const QPoint at(grid->columnViewportPosition(0) + grid->columnWidth(0) - 4,
                                grid->rowViewportPosition(r) + grid->rowHeight(r) / 2);
                const QColor painted = shown.pixelColor(at);
                const alerts::ui::RowColours want =
                    alerts::ui::RouteCheckRowColours(results->results(), r + 1, r == 1, code);
                EXPECT_EQ(painted.rgb(), want.background.rgb())
                    << "row " << r + 1 << ": " << painted.name().toStdString() << " instead of "
                    << want.background.name().toStdString();
                if (s.scheme != 0) {
                    EXPECT_LT(painted.lightness(), 120) << "row " << r + 1 << " stays bright";
                }
                // The text reads on its row: the drawn pixel of the first
                // cell farthest from the row's background, and the pair itself.
                const QRect cell(grid->columnViewportPosition(0), grid->rowViewportPosition(r), grid->columnWidth(0),
                                 grid->rowHeight(r));
                int drawn = 0;
                for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
                    for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
                        drawn = std::max(drawn, alerts::ui::LumaDifference(shown.pixelColor(x, y), painted));
                EXPECT_GE(alerts::ui::LumaDifference(want.text, want.background), alerts::ui::kReadableLuma)
                    << "row " << r + 1 << ": " << want.text.name().toStdString() << " on "
                    << want.background.name().toStdString();
                EXPECT_GE(drawn, alerts::ui::kReadableLuma) << "row " << r + 1 << " as drawn";
                danger = danger || results->results().IsDangerRow(r + 1);
            }
            EXPECT_TRUE(danger) << "the island's check shows no danger row";
            grid->scrollToTop();
            Settle();
            EXPECT_TRUE(results->grab().save(QString(PELVO3_PNG_DIR "/route_check_rows_") + s.name + ".png"));
        }
    });
}

// A right click on a result row centres the chart on the part of its object
// that lies in the checked corridor piece, and leaves the chart where it is
// when no part of it does (before: on the object's vertex nearest to the
// piece's middle, which for the island's land area lay 0.65 NM outside).
TEST_F(ProgramRouteCheckRun, ARightClickOnAResultCentresOnThePartOfTheObjectInTheCorridor) {
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        DrawAcrossTheIsland(p);
        alerts::ui::RouteCheckWindow* results = Results(p, 120);
        ASSERT_NE(results, nullptr) << p.window.statusBar()->currentMessage().toStdString();
        chart::view::MapViewDangerChecks* checks = Checks(p);
        ASSERT_NE(checks, nullptr);
        const chart::dangers::RouteDangerSet set = checks->Route().CopyDangerSet(1);
        auto* grid = results->findChild<QTableWidget*>("Grid");
        ASSERT_NE(grid, nullptr);
        const alerts::RouteCheckResults& r = results->results();
        int centred = 0, areas = 0;
        for (int row = 1; row <= static_cast<int>(r.rows.size()); ++row) {
            const alerts::RouteCheckRecord rec = r.rows[static_cast<std::size_t>(row - 1)];
            if (rec.objectClass <= 0 || rec.objectClass >= 27000) continue;
            const auto leg = set.find(rec.leg);
            ASSERT_NE(leg, set.end()) << "row " << row;
            const auto piece = leg->second.find(rec.part);
            ASSERT_NE(piece, leg->second.end()) << "row " << row;
            std::vector<shell::ChartPoint> zone;
            for (const GeoPoint& g : piece->second->polygon.points) zone.push_back({g.lon, g.lat});
            ASSERT_GE(zone.size(), 3u);

            grid->scrollToItem(grid->item(row - 1, 0));
            const QPoint at = grid->visualItemRect(grid->item(row - 1, 0)).center();
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)),
                              Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &press);
            Settle();
            const GeoPoint c = p.context.mainView->Centre();
            // Only an object that meets the piece is centred on; the others
            // are brought into view by the highlight.
            if (!MeetsPiece(*checks, rec, zone)) continue;
            const shell::ChartPoint centre{c.lon, c.lat};
            // Inside the piece, or on its edge within the view's rounding.
            double nearest = 1e9;
            for (std::size_t i = 0; i + 1 < zone.size(); ++i) {
                const double ax = zone[i].lon, ay = zone[i].lat, bx = zone[i + 1].lon, by = zone[i + 1].lat;
                const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
                const double t = len > 0 ? std::clamp(((centre.lon - ax) * dx + (centre.lat - ay) * dy) / len, 0.0, 1.0) : 0;
                nearest = std::min(nearest, std::hypot(centre.lon - (ax + t * dx), centre.lat - (ay + t * dy)));
            }
            const bool inside = chart::manager::IsPointInRing(centre, zone.data(), static_cast<int32_t>(zone.size()));
            const double nm = nearest / deg2nrm(1.0) * 60.0;
            EXPECT_TRUE(inside || nm < 0.02) << "row " << row << " (" << FirstColumn(r)[static_cast<std::size_t>(row - 1)]
                                             << ") centred " << nm << " NM outside its corridor piece";
            ++centred;
            areas += rec.isArea;
        }
        EXPECT_GT(centred, 0);
        EXPECT_GT(areas, 0) << "the demo route's check found no area to centre on";
    });
}

// Route 1 across the island (its check finds the land), route 2 where no
// chart is (its check lists "No ENC available"). The swap closes the results
// window; opened again from the route bar it lists the new route 1's own
// rows, none of the island's; route 2 chosen closes it, and opened again it
// lists the island's, which went with their route. Before, the window stayed
// open through both and kept the island's rows for the route over no ENC
// until a new check.
TEST_F(ProgramRouteCheckRun, TheResultsWindowListsTheResultsOfTheRouteInItsSlotAfterASwap) {
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        alerts::ui::RouteCheckWindow* results = CheckedAcrossTheIsland(p);
        ASSERT_NE(results, nullptr);
        const auto chartObjectRows = [results] {
            const std::vector<alerts::RouteCheckRecord>& rows = results->results().rows;
            return std::count_if(rows.begin(), rows.end(), [](const alerts::RouteCheckRecord& r) {
                return r.objectClass > 0 && r.objectClass < 27000;
            });
        };
        ASSERT_GT(chartObjectRows(), 0) << "the island's check lists no chart object";
        const int32_t islandRoute = p.context.records.primaryRoute.routeId;

        // Route 2, drawn far from any chart.
        PressWhenEnabled(p, "btnR2");
        DrawWhereNoChartIs(p);
        ASSERT_EQ(p.context.records.secondaryRoute.count, 3);
        const int32_t openSeaRoute = p.context.records.secondaryRoute.routeId;
        // Its own check, if one runs, is let finish.
        runningprogram::Wait(3000);

        // The swap (agreed to): the open-sea route is route 1 now.
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        PressWhenEnabled(p, "btnRx");
        p.interaction.askYesNo = nullptr;
        ASSERT_EQ(p.context.records.primaryRoute.routeId, openSeaRoute);
        ASSERT_EQ(p.context.records.secondaryRoute.routeId, islandRoute);
        Settle();
        EXPECT_FALSE(results->isVisible()) << "the swap left the results window open";
        if (results->isVisible()) PressWhenEnabled(p, "btnRtDng");
        PressWhenEnabled(p, "btnRtDng");
        ASSERT_TRUE(Until([&] { return results->isVisible(); }, 5));
        EXPECT_EQ(chartObjectRows(), 0) << "route 1, over no ENC, lists the island route's dangers: "
                                         << (results->results().rows.empty() ? std::string("none")
                                                                              : FirstColumn(results->results()).front());
        EXPECT_EQ(results->results().mode, 1);
        QDir().mkpath(PELVO3_PNG_DIR);
        results->grab().save(QStringLiteral(PELVO3_PNG_DIR "/route_check_after_swap.png"));
        p.window.grab().save(QStringLiteral(PELVO3_PNG_DIR "/route_check_after_swap_window.png"));

        // Route 2 selected and the window opened again: the island's rows, with their route.
        PressWhenEnabled(p, "btnR2");
        EXPECT_FALSE(results->isVisible()) << "choosing route 2 left the results window open";
        if (results->isVisible()) PressWhenEnabled(p, "btnRtDng");
        PressWhenEnabled(p, "btnRtDng");
        ASSERT_TRUE(Until([&] { return results->isVisible(); }, 5));
        EXPECT_EQ(results->results().mode, 2);
        EXPECT_GT(chartObjectRows(), 0) << "the island route's dangers did not go with it to route 2";
        // Route 1 deleted, as the other tests leave it: the next program in
        // this process starts with no route 1.
        PressWhenEnabled(p, "btnR1");
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        PressWhenEnabled(p, "btnDelRt");
        p.interaction.askYesNo = nullptr;
        EXPECT_EQ(p.context.records.primaryRoute.routeId, 0);
    });
}


// After a restart neither route has been checked: the route bar's "Check"
// checks the route shown, as Activate does, and lists its results; pressed
// again it closes and opens them without a new check. Through a swap and for
// both slots: route 1 over no ENC ("No ENC available"), route 2 across the
// island. Before, "Check" opened an empty window and started nothing.
TEST_F(ProgramRouteCheckRun, CheckOnTheRouteBarChecksARouteThatHasNoResults) {
    int32_t islandRoute = 0, openSeaRoute = 0;
    SeedSettings({{"ShipData", "mmsi=211234560\n"}});  // the routes' ids are saved with the settings
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(CheckedAcrossTheIsland(p), nullptr);
        islandRoute = p.context.records.primaryRoute.routeId;
        PressWhenEnabled(p, "btnR2");
        DrawWhereNoChartIs(p);
        ASSERT_EQ(p.context.records.secondaryRoute.count, 3);
        openSeaRoute = p.context.records.secondaryRoute.routeId;
        ASSERT_NE(Results(p, 90), nullptr);
    });
    ASSERT_NE(islandRoute, 0);
    ASSERT_NE(openSeaRoute, 0);
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        shell::R_typ& primary = p.context.records.primaryRoute;
        shell::R_typ& secondary = p.context.records.secondaryRoute;
        ASSERT_TRUE(Until([&] { return primary.routeId == islandRoute && secondary.routeId == openSeaRoute; }, 30));
        runningprogram::Wait(2000);
        auto* results = p.window.Windows().Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults);
        ASSERT_TRUE(!results || !results->isVisible()) << "a check ran by itself at the start";

        // R1<>R2 (agreed to): the route over no ENC is route 1.
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        PressWhenEnabled(p, "btnRx");
        p.interaction.askYesNo = nullptr;
        ASSERT_EQ(primary.routeId, openSeaRoute);
        Settle();

        const auto* checks = p.context.services.routeChecks
                                 ? dynamic_cast<ProgramRouteCheck*>(p.context.services.routeChecks)
                                 : nullptr;
        ASSERT_NE(checks, nullptr);
        const struct {
            const char* slotButton;
            int slot;
            bool chartObjects;  // the island's dangers, else a "No ENC available" row per leg
        } cases[] = {{"btnR1", 1, false}, {"btnR2", 2, true}};
        // The button's hint tells what a press will do, a second after the state changes.
        auto* check = p.window.findChild<QAbstractButton*>("btnRtDng");
        ASSERT_NE(check, nullptr);
        const auto hintBecomes = [&](const char* text) {
            return Until([&] { return check->toolTip() == QLatin1String(text); }, 3);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.slotButton);
            PressWhenEnabled(p, c.slotButton);
            EXPECT_TRUE(hintBecomes("Check the route")) << check->toolTip().toStdString();
            PressWhenEnabled(p, "btnRtDng");
            results = Results(p, 120);
            ASSERT_NE(results, nullptr) << "no check ran: " << p.window.statusBar()->currentMessage().toStdString();
            EXPECT_TRUE(hintBecomes("Route check results")) << check->toolTip().toStdString();
            EXPECT_EQ(results->results().mode, c.slot);
            const std::vector<std::string> rows = FirstColumn(results->results());
            const bool noEnc = std::all_of(rows.begin(), rows.end(), [](const std::string& row) {
                return row.find("No ENC available") != std::string::npos;
            });
            EXPECT_EQ(noEnc, !c.chartObjects) << rows.front();
            // Results there: "Check" closes and opens them, checking nothing again.
            PressWhenEnabled(p, "btnRtDng");
            EXPECT_FALSE(results->isVisible());
            PressWhenEnabled(p, "btnRtDng");
            EXPECT_TRUE(results->isVisible());
            EXPECT_EQ(checks->runs().Counter(c.slot), 0) << "a second check started";
            EXPECT_EQ(FirstColumn(results->results()), rows);
        }
        QDir().mkpath(PELVO3_PNG_DIR);
        results->grab().save(QStringLiteral(PELVO3_PNG_DIR "/route_check_from_the_check_button.png"));

        // Both routes deleted, as the other tests leave them.
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        for (const char* slot : {"btnR2", "btnR1"}) {
            PressWhenEnabled(p, slot);
            PressWhenEnabled(p, "btnDelRt");
        }
        p.interaction.askYesNo = nullptr;
        EXPECT_EQ(primary.routeId, 0);
        EXPECT_EQ(secondary.routeId, 0);
    });
}

}  // namespace
