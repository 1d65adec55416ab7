// What the running program does with the hooks of the route loader: a
// primary route selected in the library is the one the next start selects
// again, in its direction, and the ETA check's speeds start at its default
// speed.
#include <QApplication>
#include <QComboBox>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "mainwindow/controls.h"
#include "mainwindow/eta_check_panel.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/route_list_window.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;
namespace uo = userobjects;

namespace {

class ProgramHookBindings : public RunningProgramTest {};

TEST_F(ProgramHookBindings, APrimaryRouteSelectedReversedIsRememberedAndGivesTheEtaCheckItsSpeed) {
    int32_t id = 0;
    int32_t remembered = -1;
    bool reversed = false;
    int speed = -1, stgSpeed = -1;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.userObjects, nullptr);
        uo::TDbObj& store = *p.context.userObjects->store();
        uo::ObjectRecord r;
        r.type = uo::kRoute;
        r.id = id = store.NewObjectId(uo::kRoute);
        r.SetName("Remembered passage");
        r.style = 2;
        r.time = static_cast<int32_t>(std::time(nullptr));
        GeoPoint start;  // where the view is; the loading does not mind
        start.lon = p.context.records.ownShip.ownPosition.lon;
        start.lat = p.context.records.ownShip.ownPosition.lat;
        r.lat1 = uo::ToStoreUnits(start.lat);
        r.lon1 = uo::ToStoreUnits(start.lon);
        ASSERT_EQ(store.AddObject(&r), 0);
        for (int i = 0; i < 3; ++i) {
            uo::PointRecord pt;
            pt.objectId = r.id;
            pt.number = static_cast<int16_t>(i + 1);
            pt.lat = uo::ToStoreUnits(start.lat + 20000 * i);
            pt.lon = uo::ToStoreUnits(start.lon);
            pt.time = r.time;
            pt.extra = i == 0 ? 123 : 0;  // the route's default speed, 12.3 kn
            store.SavePoint(pt);
        }
        p.context.records.settingsFile.mainWindow.last_sel_r1_route = 0;
        p.context.records.settingsFile.mainWindow.last_sel_r1_wptour = false;

        ASSERT_TRUE(p.context.userObjects->OpenWindow("routes"));
        auto* library = p.context.windows->Find<uo::ui::RouteListWindow>(mainwindow::windowname::kRouteList);
        ASSERT_NE(library, nullptr);
        const int row = library->list()->findText("Remembered passage", Qt::MatchStartsWith);
        ASSERT_GE(row, 0);
        library->list()->setCurrentIndex(row);
        library->ItemChosen(row);
        library->SelectClicked(true);  // "Retour"
        library->hide();
        Until([&] { return p.context.records.primaryRoute.routeId == id && p.context.records.primaryRoute.count == 3; },
              10);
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

}  // namespace
