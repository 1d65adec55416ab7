// Route planning in the running program over the demo chart: the search
// pattern dialog from the route bar with its preview, a search grid and the
// pattern stored as a route; the waypoint editor's times, lane switch,
// required arrival, index and keyboard; the ETA list with its rows and
// check points; the rendezvous points of a target on the route, hovered and
// held with the mouse; the route's time marker. Grabbed to PNG.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QImage>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "chart/view/map_view.h"
#include "interaction/ui/onscreen_keyboard.h"
#include "interaction/ui/waypoint_list_window.h"
#include "interaction/waypoint_list.h"
#include "mainwindow/main_window.h"
#include "overlay/overlay_colours.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/demo_chart_window.h"
#include "programs/pelvo3/context/program_autopilot_command.h"
#include "programs/pelvo3/frame/program_initial_state.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/routes/program_route_planning.h"
#include "routeplanning/ui/eta_list_window.h"
#include "routeplanning/ui/sar_window.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "support/picture_colours.h"
#include "userobjects/object_store.h"

namespace {

using testsupport::ColourNear;
using userobjects::ObjectRecord;
using userobjects::PointRecord;

GeoPoint Offset(const GeoPoint& from, double bearingDeg, double d) {
    GeoPoint g;
    RL_DirPosComputation(from, &g, deg2rad(bearingDeg), d);
    return g;
}

// An OLE date-time (days since 30 December 1899) of a UTC time.
double Ole(const QDateTime& utc) { return utc.toMSecsSinceEpoch() / 86400000.0 + 25569.0; }

class RoutePlanningRun : public DemoChartWindow {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartChart(1200, 800));
        ASSERT_NO_FATAL_FAILURE(StartInteraction());
        planning = std::make_unique<ProgramRoutePlanning>(context);
        planning->ConnectMainWindow(window);
        planning->storeSarObject = [this](const std::vector<GeoPoint>& points, bool route, int colour) {
            return interaction->StoreSarObject(points, route, colour);
        };
        chart::view::MapView& view = *context.mainView;
        view.SetView(40000, deg2nrm(10.62), deg2nrm(58.88), 0, 0);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        own = view.Centre();
        sensors::OwnShipState& ship = context.records.ownShip;
        ship.ownPosition = sensors::ChartPosition{own.lon, own.lat};
        ship.ownPositionValid = true;
        ship.cog = ship.heading = 0;
        ship.sog = 10;
        context.records.inputFlags.positionValid = true;
    }
    void TearDown() override {
        if (planning) planning->Stop();
        DemoChartWindow::TearDown();
    }
    QPoint OnWindow(QPoint chart) { return window.ChartArea().mapTo(&window, chart); }
    userobjects::TDbObj* store() { return context.userObjects->store(); }
    QPoint Screen(const GeoPoint& g) {
        int32_t x = 0, y = 0;
        context.mainView->ToScreen(g, &x, &y);
        return QPoint(x, y);
    }
    void Mouse(QEvent::Type type, QPoint at) {
        QWidget& area = window.ChartArea();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), area.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &e);
    }
    // A route north from the own ship: 1.5 NM then 1 NM, at 10 kn.
    shell::R_typ& NorthRoute() {
        shell::R_typ& r = context.records.primaryRoute;
        shell::ResetRoute(r);
        r.routeId = 4711;
        r.mode = 1;
        r.defaultSpeed = 100;
        r.defaultLane = 20;
        const GeoPoint points[3] = {own, Offset(own, 0, 1.5), Offset(own, 0, 2.5)};
        for (int i = 0; i < 3; ++i) {
            r.wp[i].lon = points[i].lon;
            r.wp[i].lat = points[i].lat;
        }
        r.wp[1].name = "Fairway";
        r.count = 3;
        context.records.editedRoute = &r;
        return r;
    }

    std::unique_ptr<ProgramRoutePlanning> planning;
    GeoPoint own;
};

TEST_F(RoutePlanningRun, SearchPatternPreviewGridAndStoredRoute) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start());
    // The route bar's SAR button shows the dialog.
    ASSERT_TRUE(interaction->RunCommand("RtSarExecute"));
    auto* sar = window.Windows().Find<routeplanning::ui::SarWindow>("TSarDlg");
    ASSERT_NE(sar, nullptr);
    EXPECT_TRUE(sar->isVisible());
    EXPECT_TRUE(interaction->ButtonDown("btnSar"));
    EXPECT_TRUE(interaction->State().editActive) << "the pattern is an edit in progress";
    // The colour panels in the scheme's drawing colours, red first and down.
    const overlay::OverlayColours schemeColours = OverlayColoursOf(context.records.settings.colourScheme);
    for (int code = 1; code <= 6; ++code) {
        QAbstractButton* panel = sar->colourPanel(code);
        ASSERT_NE(panel, nullptr);
        const QImage face = panel->grab().toImage();
        EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2).rgb(), schemeColours.User(code).rgb()) << code;
    }
    EXPECT_EQ(sar->colourPanel(1)->objectName(), "pRed");
    EXPECT_TRUE(sar->colourPanel(1)->isChecked());
    // A sector search of 1 NM radius, first leg north-east, from the own ship.
    auto* sector = sar->typeGroup()->findChildren<QRadioButton*>().value(1);
    ASSERT_NE(sector, nullptr);
    sector->click();
    sar->findChild<QDoubleSpinBox*>("edDistance")->setValue(1.0);
    sar->findChild<QDoubleSpinBox*>("edCourse")->setValue(45);
    routeplanning::SarPlanner& planner = planning->Sar();
    EXPECT_EQ(planner.type, routeplanning::SarPatternType::kSectorSearch);
    EXPECT_EQ(planner.iterations, 3);  // eight legs asked, three sectors at most
    const std::vector<GeoPoint> pattern = planner.BuildPattern(planning->SarStart());
    ASSERT_EQ(pattern.size(), 10u);
    EXPECT_EQ(pattern.front(), own);

    // The preview over the chart: grey along the first leg.
    overlay->MainTick();
    QImage image = window.grab().toImage();
    const QPoint a = Screen(pattern[0]), b = Screen(pattern[1]);
    EXPECT_GT(ColourNear(image, OnWindow((a + b) / 2), 2, QColor(0x80, 0x80, 0x80)), 0) << "the pattern's first leg";
    image.save(PELVO3_PNG_DIR "/sar_preview.png");
    EXPECT_TRUE(sar->grab().save(PELVO3_PNG_DIR "/sar_dialog.png"));

    // Grid 1 from the start, course and spacing: its lines in NINFO.
    sar->findChild<QDoubleSpinBox*>("edWidth")->setValue(0.2);
    sar->grid(1)->click();
    ASSERT_TRUE(planner.grids[0].shown);
    EXPECT_EQ(planner.grids[0].spacing, 2);
    EXPECT_DOUBLE_EQ(planner.grids[0].direction, 45);
    overlay->MainTick();
    image = window.grab().toImage();
    const QColor ninfo = overlay::OverlayColours(0).Of(overlay::Token::NINFO);
    EXPECT_GT(ColourNear(image, OnWindow(Screen(Offset(own, 45, 1.0))), 6, ninfo), 0) << "a long line of the grid";
    image.save(PELVO3_PNG_DIR "/sar_grid.png");

    // "Route": the pattern stored as an "S.A.R." route, the dialog gone, the preview with it.
    int routesBefore = 0;
    store()->ForEachObject(2, [&](const ObjectRecord&) { return ++routesBefore, true; });
    sar->findChild<QAbstractButton*>("btnRoute")->click();
    EXPECT_FALSE(sar->isVisible());
    int32_t storedId = 0;
    int routesAfter = 0;
    store()->ForEachObject(2, [&](const ObjectRecord& rec) {
        ++routesAfter;
        if (rec.Name() == "S.A.R.") storedId = rec.id;
        return true;
    });
    EXPECT_EQ(routesAfter, routesBefore + 1);
    ASSERT_NE(storedId, 0);
    int points = 0;
    store()->ForEachPoint(storedId, [&](const PointRecord&) { return ++points, true; });
    EXPECT_EQ(points, 10);
    // The routes in use are untouched.
    EXPECT_EQ(context.records.primaryRoute.count, 0);

    // "Line" in the third colour: stored as an "S.A.R." line of that colour.
    ASSERT_TRUE(interaction->RunCommand("RtSarExecute"));
    ASSERT_TRUE(sar->isVisible());
    sar->colourPanel(3)->click();
    EXPECT_EQ(planner.colour, 3);
    const int lineColour = interaction->State().lineColour;
    sar->findChild<QAbstractButton*>("btnLine")->click();
    int16_t style = 0;
    store()->ForEachObject(3, [&](const ObjectRecord& rec) {
        if (rec.Name() == "S.A.R.") style = rec.style;
        return true;
    });
    EXPECT_EQ(style, 3);
    EXPECT_EQ(interaction->State().lineColour, lineColour) << "the line tool's own colour stays";
}

TEST_F(RoutePlanningRun, WaypointEditorEtaListRendezvousAndTimeMarker) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start());
    shell::R_typ& route = NorthRoute();

    // The waypoint editor: legs, speeds and ETAs from now.
    ASSERT_TRUE(interaction->RunCommand("RtCalcExecute"));
    auto* list = window.Windows().Find<interaction::ui::WaypointListWindow>("TWpDlg");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 3);
    EXPECT_NEAR(route.wp[0].legDistance, 1.5, 0.01);
    EXPECT_EQ(route.wp[1].etaSeconds, 540);   // 1.5 NM at 10 kn
    EXPECT_EQ(route.wp[2].etaSeconds, 900);
    EXPECT_EQ(list->grid()->item(0, interaction::kWpSpeed)->text(), "(10.0)");
    EXPECT_FALSE(list->grid()->item(2, interaction::kWpEta)->text().isEmpty()) << "the last waypoint's ETA";
    EXPECT_EQ(list->index()->minimum(), routeplanning::WaypointEditor::IndexMinimum(AutopilotFunction(context)));
    // The index: the selected leg's cross-track limit, the route's default
    // shown; taken only while the route is edited, and its row follows.
    list->grid()->setCurrentCell(0, 0);
    EXPECT_EQ(list->index()->value(), 20);
    EXPECT_FALSE(list->index()->isEnabled()) << "a stored route is not being edited";
    route.mode = 3;
    interaction->RefreshWaypointList();
    ASSERT_TRUE(list->index()->isEnabled());
    list->index()->setValue(35);
    EXPECT_EQ(route.wp[0].lane, 35);
    EXPECT_EQ(list->grid()->item(0, interaction::kWpLane)->text(), "0.35");
    list->grid()->setCurrentCell(2, 0);
    EXPECT_FALSE(list->index()->isEnabled()) << "the last waypoint has no leg";
    // A waypoint moved on the chart: its row and the leg before it follow.
    const GeoPoint further = Offset(own, 0, 2.0);
    route.wp[1].lon = further.lon;
    route.wp[1].lat = further.lat;
    interaction->RefreshWaypointRow(0);
    EXPECT_NEAR(route.wp[0].legDistance, 2.0, 0.01);
    EXPECT_EQ(list->grid()->item(0, interaction::kWpDistance)->text(), "2.00");
    route.mode = 1;
    route.wp[0].lane = 0;
    route.wp[1].lon = Offset(own, 0, 1.5).lon;
    route.wp[1].lat = Offset(own, 0, 1.5).lat;
    interaction->RefreshWaypointList();

    // "Lane" off: the chart's lanes go.
    overlay->MainTick();
    window.grab();  // the pass takes the settings
    EXPECT_TRUE(overlay->LegSettings().showLanes);
    list->lanes()->click();
    overlay->MainTick();
    window.grab();
    EXPECT_FALSE(overlay->LegSettings().showLanes);
    list->lanes()->click();

    // The required arrival at waypoint 3, typed on the on-screen keyboard.
    list->arrival()->click();
    list->arrivalWaypoint()->setFocus();
    list->arrivalWaypoint()->selectAll();
    list->ToggleKeyboard();
    EXPECT_TRUE(list->keyboard()->isVisible());
    list->keyboard()->Press("3");
    EXPECT_EQ(list->arrivalWaypoint()->value(), 3);
    EXPECT_EQ(planning->Editor().requiredArrivalWaypoint, 2);
    EXPECT_GT(planning->Editor().requiredArrivalTime, 0);
    EXPECT_TRUE(list->grab().save(PELVO3_PNG_DIR "/waypoint_editor.png"));
    list->arrival()->click();
    EXPECT_EQ(planning->Editor().requiredArrivalWaypoint, -1);

    // The ETA list from the own ship; a row marks an ETA-check point.
    planning->ToggleEtaList();
    auto* eta = window.Windows().Find<routeplanning::ui::EtaListWindow>("TEtaList");
    ASSERT_NE(eta, nullptr);
    ASSERT_TRUE(eta->isVisible());
    ASSERT_EQ(eta->grid()->rowCount(), 4);  // the own ship and three waypoints
    EXPECT_EQ(eta->grid()->item(3, routeplanning::kEtaDistance)->text(), "2.50");
    EXPECT_EQ(eta->typePanel()->text(), context.records.settings.wpEtaCurr ? "actual spd." : "planned spd.");
    // As a right click on waypoint 2 with no monitoring: from the first waypoint to it.
    emit eta->grid()->cellClicked(2, 0);
    EXPECT_EQ(interaction->State().etaCheckFrom, 0);
    EXPECT_EQ(interaction->State().etaCheckTo, 1);
    EXPECT_TRUE(planning->Eta().Rows()[1].marked);
    EXPECT_TRUE(planning->Eta().Rows()[2].marked);
    EXPECT_FALSE(planning->Eta().Rows()[3].marked);
    eta->timeModeButton()->click();
    EXPECT_EQ(planning->Eta().timeMode, 1);
    EXPECT_EQ(eta->timeModeButton()->text(), "Zone time");
    EXPECT_TRUE(eta->grab().save(PELVO3_PNG_DIR "/eta_list.png"));

    // A target 1 NM west of the route's first leg heading east crosses it:
    // its rendezvous point is drawn, hovered and held with the mouse.
    shell::Arpa_typ& target = context.records.targets[5];
    target.slotInUse = 257123000;
    const GeoPoint west = Offset(Offset(own, 0, 1.0), 270, 1.0);
    target.lon = west.lon;
    target.lat = west.lat;
    target.course = 90;
    target.speed = 12;
    target.kind = 4;
    eta->findChild<QCheckBox*>("ckRdv")->click();
    planning->Rendezvous().selectedTarget = target.slotInUse;
    overlay->MainTick();
    window.grab();
    ASSERT_EQ(planning->Rendezvous().Points().size(), 1u);
    const routeplanning::RendezvousPoint p = planning->Rendezvous().Points()[0];
    EXPECT_NEAR(p.ownHours, 0.1, 0.005);      // 1 NM at 10 kn
    EXPECT_NEAR(p.targetHours, 1.0 / 12, 0.005);
    const QPoint at(p.screen.x, p.screen.y);
    Mouse(QEvent::MouseMove, at + QPoint(8, 8));
    EXPECT_EQ(planning->Rendezvous().hovered, p.id);
    Mouse(QEvent::MouseButtonPress, at + QPoint(8, 8));
    Mouse(QEvent::MouseButtonRelease, at + QPoint(8, 8));
    EXPECT_TRUE(planning->Rendezvous().held);

    // The route's time marker half-way along the second leg.
    bool redraw = false;
    const double now = planning->now();
    EXPECT_EQ(planning->Editor().RoutePositionAtTime(1, now + 720.0 / 86400, context.records.primaryRoute,
                                                     context.records.secondaryRoute, now, &redraw),
              2);
    EXPECT_TRUE(redraw);
    overlay->MainTick();
    const QImage image = window.grab().toImage();
    const QColor arpat = overlay::OverlayColours(0).Of(overlay::Token::ARPAT);
    EXPECT_GT(ColourNear(image, OnWindow(at), 4, arpat), 0) << "the held rendezvous point";
    image.save(PELVO3_PNG_DIR "/rendezvous.png");
    Mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    EXPECT_FALSE(planning->Rendezvous().held);
}

// The editor's times count from the ship's time, UTC, as the weather
// window's departures do: on a computer ten hours east of Greenwich the
// ETAs still read UTC, and the editor's clock is the one the weather
// window's time markers and the chart's route date range ask.
TEST_F(RoutePlanningRun, TheWaypointEditorCountsFromUtcAsTheWeatherWindowDoes) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start());
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    setenv("TZ", "XYZ-10", 1);
    tzset();
    ASSERT_GT(std::abs(win::NowLocalDateTime() - win::NowUtcDateTime()), 9.0 / 24) << "the zone took";
    NorthRoute();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    interaction->RefreshWaypointList();
    ASSERT_TRUE(interaction->RunCommand("RtCalcExecute"));
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const double clock = planning->Now();
    if (zone) setenv("TZ", savedZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    auto* list = window.Windows().Find<interaction::ui::WaypointListWindow>("TWpDlg");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 3);
    // 2.5 NM at 10 kn: 15 minutes after now, rounded to the minute.
    const QString eta = list->grid()->item(2, interaction::kWpEta)->text();
    EXPECT_TRUE(eta == before.addSecs(930).toString("dd/MM hh:mm") || eta == after.addSecs(930).toString("dd/MM hh:mm"))
        << eta.toStdString();
    EXPECT_GE(clock, Ole(before) - 1e-6);
    EXPECT_LE(clock, Ole(after) + 1.0 / 86400);
    // Without weather departures the editor's departure is that clock.
    EXPECT_DOUBLE_EQ(planning->EditorState().Departure(1, clock), clock);
}

}  // namespace
