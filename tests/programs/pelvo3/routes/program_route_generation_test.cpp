// Route generation in the running main window over the demo chart: the
// route from the own ship south of the island to a position north of it
// goes round the island through water deep enough for the draught (checked
// against the chart's own land and depth areas), is stored and drawn; a
// restriction line drawn with the mouse closes one side and the route takes
// the other; a destination on land, an unbound generator and a way closed
// by restriction lines are told in the window and store nothing.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

#include "programs/pelvo3/demo_chart_window.h"
#include "chart/manager/map_manager.h"
#include "chart/view/widget/map_view_widget.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/geometry_tests.h"
#include "alerts/route_check_results.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/routes/program_route_check.h"
#include "programs/pelvo3/routes/program_route_generation.h"
#include "shell/route_types.h"
#include "support/event_wait.h"
#include "shell/settings_block.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace {

namespace ck = chartkernel;

constexpr double kIslandLat = 58.9, kIslandLon = 10.7;  // the demo island "Pelvo"

GeoPoint GenAt(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

class RouteGeneration : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(1000, 760);
        StartInteraction();
        context.records.settings.draught = 60;  // 6 m
        // Both route slots free, as on a fresh start: the slots are program-wide
        // and an earlier test's route stays in them.
        shell::ResetRoute(context.records.primaryRoute);
        shell::ResetRoute(context.records.secondaryRoute);
        generation = std::make_unique<ProgramRouteGeneration>(context);
        generation->setRestrictionStep = [this](int step) { interaction->State().restrictionLineStep = step; };
        generation->setDeleteMode = [this](int mode) { interaction->State().deleteMode = mode; };
        interaction->routeGeneration.specifiedPosition = [this](const GeoPoint& at) { generation->SetSpecifiedPosition(at); };
        interaction->routeGeneration.restrictionLine = [this](const GeoPoint& a, const GeoPoint& b) {
            generation->AddRestrictionLine(a, b);
        };
        interaction->routeGeneration.deleteRestriction = [this](int x, int y) {
            return generation->DeleteRestrictionAtCursor(x, y);
        };
        interaction->routeGeneration.updateStopButtons = [this] { generation->UpdateStopButtons(); };
        generation->ConnectChartManager(*context.chartManager);
        generation->ConnectMainWindow(window);
        // As the chart manager binds it when the configured database opens.
        for (const chart::manager::TMapGeoDatabase& db : context.chartManager->Databases())
            if (db.name == "Demo" && db.rawDatabase) generation->Manager().Initialize(db.name, db.rawDatabase.Get());
        // The own ship 3 NM south of the island.
        sensors::OwnShipState& own = context.records.ownShip;
        own.ownPositionValid = true;
        own.ownPosition.lat = deg2nrm(kIslandLat - 3.0 / 60);
        own.ownPosition.lon = deg2nrm(kIslandLon);
    }
    void TearDown() override {
        if (generation) generation->Stop();
        DemoChartWindow::TearDown();
    }
    // The land and the depth areas shallower than `minDepth` of the demo database.
    std::vector<ck::Feature> Hazards(double minDepth) {
        std::vector<ck::Feature> out;
        for (const chart::manager::TMapGeoDatabase& db : context.chartManager->Databases()) {
            if (db.name != "Demo" || !db.rawDatabase) continue;
            ck::ComPtr<ck::IGeoDatabaseQuery> query;
            if (ck::FAILED(db.rawDatabase->CreateQuery(query.Put())) || !query) continue;
            GeoCover cover;
            cover.rects.push_back(GeoRect{deg2nrm(kIslandLon - 1), deg2nrm(kIslandLat - 0.5), deg2nrm(kIslandLon + 1),
                                          deg2nrm(kIslandLat + 0.5)});
            std::vector<ck::CellDataPtr> cells;
            if (ck::SUCCEEDED(query->SetAreaBands(cover, 0, 0, 99)) && ck::SUCCEEDED(query->Execute()) &&
                ck::SUCCEEDED(query->GetSelectedCells(&cells)))
                for (const ck::CellDataPtr& cell : cells)
                    for (const ck::Feature& f : cell->features) {
                        double d = 0;
                        if (f.kind != ck::GeometryKind::Area) continue;
                        if (f.classCode == ck::objclass::LNDARE ||
                            (f.classCode == ck::objclass::DEPARE && (!f.Number(ck::attr::DRVAL1, &d) || d < minDepth)))
                            out.push_back(f);
                    }
            query->Close();
        }
        return out;
    }
    // Whether a leg passes over any of the features (sampled every 20 m).
    static bool Crosses(const GeoPoint& a, const GeoPoint& b, const std::vector<ck::Feature>& hazards) {
        double length = 0, bearing = 0;
        InvPosComputation(a, b, &length, &bearing);
        const int steps = std::max(1, static_cast<int>(length / 0.01));
        for (int k = 0; k <= steps; ++k) {
            GeoPoint p;
            DirPosComputation(a, &p, bearing, length * k / steps);
            for (const ck::Feature& f : hazards)
                if (ck::PointInRings(p, f.points, f.partSizes)) return true;
        }
        return false;
    }
    QPoint Screen(const GeoPoint& at) {
        int32_t x = 0, y = 0;
        context.mainView->ToScreen(at, &x, &y);
        return QPoint(x, y);
    }
    void ClickChart(const GeoPoint& at) {
        QWidget& area = window.ChartArea();
        const QPointF p(Screen(at));
        QMouseEvent press(QEvent::MouseButtonPress, p, area.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, area.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&area, &release);
    }
    void OpenWindow() {
        auto* button = window.findChild<QToolButton*>("btnCRoutes");
        ASSERT_TRUE(button);
        button->click();
        ASSERT_TRUE(generation->Window() && generation->Window()->isVisible());
    }
    // The whole island and the route round it on the chart (the clicks may have moved it).
    void ShowIsland() {
        context.mainView->BeginUpdate();
        context.mainView->SetScale(100000);
        context.mainView->SetCentre(GenAt(kIslandLat, kIslandLon));
        context.mainView->EndUpdate(false);
        ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
        window.Overlay().update();
        QCoreApplication::processEvents();
    }
    int StoredRoutes() {
        int n = 0;
        userobjects::ObjectRecord r;
        for (int32_t id = 1; id < 200; ++id)
            if (context.userObjects->store()->ReadObject(userobjects::kRoute, id, &r) == 0) ++n;
        return n;
    }

    std::unique_ptr<ProgramRouteGeneration> generation;
};

TEST_F(RouteGeneration, ARouteRoundTheIslandKeepsToDeepWaterAndIsStoredAndDrawn) {
    ASSERT_EQ(generation->Manager().DatabaseName(), "Demo");
    context.mainView->SetScale(80000);
    context.mainView->SetCentre(GenAt(kIslandLat, kIslandLon));
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    // The route check as the program runs it: the view's check reports its end.
    ChartAlertCheck chartCheck(context);
    std::string why;
    ASSERT_TRUE(chartCheck.Attach(*context.mainView, &why)) << why;
    std::vector<std::string> notices;
    ProgramRouteCheck routeCheck(context, [&](const std::string& text) { notices.push_back(text); });
    std::vector<int> checked;
    generation->checkRoute = [&](int slot) {
        checked.push_back(slot);
        routeCheck.RequestCheck(slot);
    };
    OpenWindow();
    const GeoPoint destination = GenAt(kIslandLat + 3.0 / 60, kIslandLon);
    ClickChart(destination);  // the click while the window shows is the destination
    ASSERT_TRUE(generation->Manager().HasSpecifiedPosition());
    generation->Window()->routeName()->setText("Round Pelvo");
    generation->Window()->generate()->click();
    ASSERT_TRUE(generation->Manager().result) << generation->Manager().Error();
    const std::vector<GeoPoint> points = generation->Manager().RoutePoints();
    ASSERT_GE(points.size(), 3u);  // the straight line crosses the island
    EXPECT_EQ(points.front().lat, context.records.ownShip.ownPosition.lat);
    // Every leg clear of land and of water shallower than draught and keel clearance
    // (and of the safety contour, which the route check holds it to).
    const shell::SettingsRecord& settings = context.records.settings;
    const std::vector<ck::Feature> hazards =
        Hazards(std::max({7.0, static_cast<double>(settings.safety), static_cast<double>(settings.safetyDepth)}));
    ASSERT_FALSE(hazards.empty());
    EXPECT_TRUE(Crosses(points.front(), points.back(), hazards));
    for (size_t i = 0; i + 1 < points.size(); ++i) EXPECT_FALSE(Crosses(points[i], points[i + 1], hazards)) << "leg " << i;
    // Stored under its name with every point.
    ASSERT_GT(generation->StoredRoute(), 0);
    userobjects::ObjectRecord stored;
    ASSERT_EQ(context.userObjects->store()->ReadObject(userobjects::kRoute, generation->StoredRoute(), &stored), 0);
    EXPECT_EQ(stored.Name(), "Round Pelvo");
    std::vector<userobjects::PointRecord> read;
    context.userObjects->store()->ReadPoints(stored.id, 0, 1000, &read);
    ASSERT_EQ(read.size(), points.size());
    // In the store's units, as every stored object (packed fields: read by value).
    EXPECT_EQ(int32_t{read.back().lat}, userobjects::ToStoreUnits(points.back().lat));
    EXPECT_EQ(int32_t{read.back().lon}, userobjects::ToStoreUnits(points.back().lon));
    EXPECT_TRUE(generation->Window()->status()->text().startsWith("Route stored"));
    // In the free primary slot and through the route check, which finds no danger on it.
    const shell::R_typ& primary = context.records.primaryRoute;
    EXPECT_EQ(primary.routeId, generation->StoredRoute());
    ASSERT_EQ(primary.count, static_cast<int32_t>(points.size()));
    EXPECT_NEAR(primary.wp[1].lat, points[1].lat, 1000) << "loaded where it was generated";
    EXPECT_NEAR(primary.wp[1].lon, points[1].lon, 1000);
    ASSERT_EQ(checked, std::vector<int>{1});
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), "Checking route 1");
    ASSERT_TRUE(testsupport::RunEventsUntil([&] { return chartCheck.TakeRouteCheckEnded(); }));
    routeCheck.CheckEnded();
    routeCheck.Tick1s();
    EXPECT_EQ(routeCheck.runs().Counter(1), 0) << "the check is done";
    EXPECT_EQ(notices.back(), "");
    for (int i = 0; i < primary.count; ++i)
        EXPECT_EQ(primary.wp[i].legFlags & (alerts::kLegDanger | alerts::kTurnDanger), 0) << "waypoint " << i;
    chartCheck.Detach();
    ShowIsland();
    window.grab().save(PELVO3_PNG_DIR "/route_generation.png");
    generation->Window()->grab().save(PELVO3_PNG_DIR "/route_generation_window.png");
}

TEST_F(RouteGeneration, ARestrictionLineDrawnOnTheChartTurnsTheRouteToTheOtherSide) {
    context.mainView->SetScale(80000);
    context.mainView->SetCentre(GenAt(kIslandLat, kIslandLon));
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    OpenWindow();
    ClickChart(GenAt(kIslandLat + 3.0 / 60, kIslandLon));
    generation->Window()->generate()->click();
    ASSERT_TRUE(generation->Manager().result);
    // Which side the free route takes.
    double east = 0;
    for (const GeoPoint& p : generation->Manager().RoutePoints()) east += nrm2deg(p.lon) - kIslandLon;
    // A line from the island out to 6 NM on that side closes it.
    generation->Window()->newRestriction()->click();
    ASSERT_EQ(interaction->State().restrictionLineStep, 1);
    const double side = east > 0 ? 1 : -1;
    const double lonPerNm = 1.0 / (60 * std::cos(kIslandLat * 3.14159265358979 / 180));
    ClickChart(GenAt(kIslandLat, kIslandLon));
    ClickChart(GenAt(kIslandLat, kIslandLon + side * 6 * lonPerNm));
    ASSERT_EQ(generation->Manager().Restrictions().size(), 1u);
    generation->Window()->newRestriction()->click();  // released: clicks are destinations again
    ClickChart(GenAt(kIslandLat + 3.0 / 60, kIslandLon));
    generation->Window()->generate()->click();
    ASSERT_TRUE(generation->Manager().result) << generation->Manager().Error();
    double eastAfter = 0;
    for (const GeoPoint& p : generation->Manager().RoutePoints()) eastAfter += nrm2deg(p.lon) - kIslandLon;
    EXPECT_LT(eastAfter * side, 0);  // the other side now
    ShowIsland();
    window.grab().save(PELVO3_PNG_DIR "/route_generation_restriction.png");

    // Deleted with the delete button and a click near it.
    generation->Window()->deleteRestriction()->click();
    ASSERT_EQ(interaction->State().deleteMode, 7);
    ClickChart(GenAt(kIslandLat, kIslandLon + side * 4 * lonPerNm));
    EXPECT_TRUE(generation->Manager().Restrictions().empty());
}

TEST_F(RouteGeneration, AWayThatCannotBeFoundIsToldAndNothingIsStored) {
    const int before = StoredRoutes();
    OpenWindow();
    struct Case {
        const char* what;
        GeoPoint destination;
        std::vector<std::pair<GeoPoint, GeoPoint>> lines;
        const char* starts;
    };
    const double lonPerNm = 1.0 / (60 * std::cos(kIslandLat * 3.14159265358979 / 180));
    const std::vector<Case> cases = {
        {"destination on the island", GenAt(kIslandLat, kIslandLon), {}, "The destination is not in navigable water"},
        {"a line right across the water",
         GenAt(kIslandLat + 3.0 / 60, kIslandLon),
         {{GenAt(kIslandLat - 1.0 / 60, kIslandLon - 40 * lonPerNm), GenAt(kIslandLat - 1.0 / 60, kIslandLon + 40 * lonPerNm)}},
         "No route could be found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        generation->Manager().SetSpecifiedPosition(c.destination);
        for (const auto& [a, b] : c.lines) generation->Manager().AddRestriction(a, b);
        EXPECT_FALSE(generation->Generate());
        EXPECT_FALSE(generation->Manager().result);
        EXPECT_TRUE(generation->Window()->status()->text().startsWith(c.starts))
            << generation->Window()->status()->text().toStdString();
    }
    // Unbound (no C-Routes database open): told as well.
    generation->Manager().Release();
    generation->Manager().SetSpecifiedPosition(GenAt(kIslandLat + 3.0 / 60, kIslandLon));
    EXPECT_FALSE(generation->Generate());
    EXPECT_TRUE(generation->Window()->status()->text().startsWith("No chart database is bound"));
    EXPECT_EQ(StoredRoutes(), before);
}

}  // namespace
