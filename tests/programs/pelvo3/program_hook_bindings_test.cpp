// What the running program does with the hooks of the route loader and the
// information window and the autopilot's commands: a primary route selected in the library is the one
// the next start selects again, in its direction, and the ETA check's
// speeds start at its default speed; a critical point stored from the
// information window is in the route shown at once; an autopilot that takes
// no commands has the mariner told which of its buttons to press.
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/controls.h"
#include "mainwindow/eta_check_panel.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "shell/globals.h"
#include "shell/settingsfile/settings_file_values.h"
#include "tests/sensors/test_pty.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/object_info.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/ui/route_list_window.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;
namespace uo = userobjects;

namespace {

class ProgramHookBindings : public RunningProgramTest {
protected:
    // A route of three waypoints north of the own ship; its first point
    // gives the route's default speed, 12.3 kn.
    static int32_t StoreRoute(RunningProgram& p, const char* name) {
        uo::TDbObj& store = *p.context.userObjects->store();
        uo::ObjectRecord r;
        r.type = uo::kRoute;
        r.id = store.NewObjectId(uo::kRoute);
        r.SetName(name);
        r.style = 2;
        r.time = static_cast<int32_t>(std::time(nullptr));
        GeoPoint start;  // where the view is; the loading does not mind
        start.lon = p.context.records.ownShip.ownPosition.lon;
        start.lat = p.context.records.ownShip.ownPosition.lat;
        r.lat1 = uo::ToStoreUnits(start.lat);
        r.lon1 = uo::ToStoreUnits(start.lon);
        EXPECT_EQ(store.AddObject(&r), 0);
        for (int i = 0; i < 3; ++i) {
            uo::PointRecord pt;
            pt.objectId = r.id;
            pt.number = static_cast<int16_t>(i + 1);
            pt.lat = uo::ToStoreUnits(start.lat + 20000 * i);
            pt.lon = uo::ToStoreUnits(start.lon);
            pt.time = r.time;
            pt.extra = i == 0 ? 123 : 0;
            store.SavePoint(pt);
        }
        return r.id;
    }

    // The route chosen in the route library and selected, as the mariner does.
    static bool SelectInLibrary(RunningProgram& p, const char* name, int32_t id, bool retour) {
        if (!p.context.userObjects->OpenWindow("routes")) return false;
        auto* library = p.context.windows->Find<uo::ui::RouteListWindow>(mainwindow::windowname::kRouteList);
        if (!library) return false;
        const int row = library->list()->findText(name, Qt::MatchStartsWith);
        if (row < 0) return false;
        library->list()->setCurrentIndex(row);
        library->ItemChosen(row);
        library->SelectClicked(retour);
        library->hide();
        return Until([&] { return p.context.records.primaryRoute.routeId == id && p.context.records.primaryRoute.count == 3; },
                     10);
    }
};

TEST_F(ProgramHookBindings, APrimaryRouteSelectedReversedIsRememberedAndGivesTheEtaCheckItsSpeed) {
    int32_t id = 0;
    int32_t remembered = -1;
    bool reversed = false;
    int speed = -1, stgSpeed = -1;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.userObjects, nullptr);
        id = StoreRoute(p, "Remembered passage");
        p.context.records.settingsFile.mainWindow.last_sel_r1_route = 0;
        p.context.records.settingsFile.mainWindow.last_sel_r1_wptour = false;
        ASSERT_TRUE(SelectInLibrary(p, "Remembered passage", id, true));  // "Retour"
        Settle();
        remembered = p.context.records.settingsFile.mainWindow.last_sel_r1_route;
        reversed = p.context.records.settingsFile.mainWindow.last_sel_r1_wptour;
        mainwindow::Controls& controls = p.window.WindowControls();
        speed = controls.Value(mainwindow::etapanel::kSpeed);
        stgSpeed = controls.Value(mainwindow::etapanel::kStg);
    });
    EXPECT_EQ(remembered, id);
    EXPECT_TRUE(reversed) << "selected with Retour: the next start loads it reversed";
    EXPECT_EQ(speed, 123);
    EXPECT_EQ(stgSpeed, 123);
}

// A warning set on a leg in the information window stores a critical point
// of the route: the route shown is read again, and the point is in it.
TEST_F(ProgramHookBindings, AWarningSetOnALegInTheInformationWindowReloadsTheRouteWithItsCriticalPoint) {
    int before = -1, after = -1, count = -1;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.userObjects, nullptr);
        const int32_t id = StoreRoute(p, "Warned passage");
        ASSERT_TRUE(SelectInLibrary(p, "Warned passage", id, false));
        shell::R_typ& route = p.context.records.primaryRoute;
        before = route.criticalPointCount;

        uo::PickedItem leg;
        ASSERT_EQ(p.context.userObjects->store()->ReadObject(uo::kRoute, id, &leg.object), 0);
        leg.isWaypoint = false;
        leg.waypointIndex = 1;  // the leg to the second waypoint
        leg.waypointNumber = 2;
        // As a pick on the route's leg opens it.
        auto* info = p.context.windows->Get<uo::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo);
        ASSERT_NE(info, nullptr);
        info->ShowItem(leg, &route);
        Settle();
        QCheckBox* warning = nullptr;
        for (QCheckBox* box : info->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Warning before wp.")) warning = box;
        ASSERT_NE(warning, nullptr);
        warning->setChecked(true);
        QPushButton* ok = nullptr;
        for (QPushButton* button : info->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) ok = button;
        ASSERT_NE(ok, nullptr);
        ok->click();
        Until([&] { return route.criticalPointCount > before; }, 5);
        after = route.criticalPointCount;
        count = route.count;
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1) << "the route was not read again with the stored critical point";
    EXPECT_EQ(count, 3);
}

// An autopilot that takes no commands (type 1): a heading request tells the
// mariner which of its own buttons to press.
TEST_F(ProgramHookBindings, AManualAutopilotsHeadingRequestTellsTheMarinerWhichButtonToPress) {
    sensortest::PtyPair autopilot;
    ASSERT_FALSE(autopilot.slavePath().empty());
    SeedSettings({{"NmeaPort", "sensor_port_29=3\nport_active_3=1\n"},
                  {"SerialDevices", "COM3=" + autopilot.slavePath() + "\n"}});
    {
        // The bundled file's own autopilot type, made type 1.
        std::ifstream in(home.file("DIDidazo.ini"));
        std::stringstream text;
        text << in.rdbuf();
        std::string ini = text.str();
        const auto at = ini.find("tc_ap_type=0");
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, 12, "tc_ap_type=1");
        in.close();
        std::ofstream(home.file("DIDidazo.ini")) << ini;
    }
    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([] { return shell::initialsLoaded; }));
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&boxes] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible() || !box->isModal()) continue;
                boxes.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->close();
            }
        });
        answer.start(20);
        runningprogram::Wait(500);
        boxes.clear();  // the screen's notice at start is not the autopilot's
        ASSERT_TRUE(p.window.Commands().Run("btnApHdgClick", p.context, p.window.WindowControls()));
        Until([&boxes] { return !boxes.empty(); }, 5);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Track Control");
    EXPECT_EQ(boxes[0].second, "Press 'HEADING CONTROL'!");
}

}  // namespace
