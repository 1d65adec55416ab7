// Drawing begun in the program's first second: the mariner presses the
// route bar's "Draw" (or the line bar's "New") as soon as the program runs,
// aims at the chart as it shows then, and clicks at once or a moment later,
// after the start-up timer's second run. Every point lands where it was
// aimed: the chart does not change its size under the clicks (before, the
// window was maximised only then, and clicks aimed at the smaller window's
// chart fell on the larger one's edge, where a click moves the chart).

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "interaction/interaction_state.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/running_program.h"
#include "programs/pelvo3/watched_program.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

using namespace pelvo3;
using runningprogram::Settle;
using runningprogram::Until;
using runningprogram::Wait;

namespace {

class EarlyDrawing : public runningprogram::WatchedProgramTest {
protected:
    // How long after pressing the mariner's first click comes.
    struct Moment {
        const char* what;
        int firstClickAfterMs;
    };
    static constexpr Moment kMoments[] = {
        {"clicked at once", 0},
        {"clicked after the start-up timer's second run", 1500},
    };

    static void Press(RunningProgram& p, const char* name) {
        auto* button = p.window.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(Until([button] { return button->isEnabled(); }, 10)) << name << " stays disabled";
        button->click();
        Settle();
    }
    // Three points across the chart's middle as it shows when the tool is
    // pressed, clear of the notices at its top; the positions under them.
    struct Aim {
        std::vector<QPoint> at;
        std::vector<GeoPoint> geo;
    };
    static Aim AimAcross(RunningProgram& p) {
        const QSize area = p.window.ChartArea().size();
        Aim aim;
        aim.at = {QPoint(area.width() / 3, area.height() / 2), QPoint(area.width() / 2, area.height() / 2 + 40),
                  QPoint(2 * area.width() / 3, area.height() / 2)};
        for (QPoint xy : aim.at) {
            GeoPoint g;
            EXPECT_TRUE(p.context.mainView->ToGeo(xy.x(), xy.y(), &g));
            aim.geo.push_back(g);
        }
        return aim;
    }
    // Right after the start the tool is pressed and the points aimed; the
    // clicks come as the moment says.
    static Aim PressAndAim(RunningProgram& p, const Moment& m, const std::function<void()>& press) {
        EXPECT_TRUE(Started(p));
        press();
        const Aim aim = AimAcross(p);
        Wait(m.firstClickAfterMs);
        for (QPoint at : aim.at) {
            Click(p, at);
            Settle();
        }
        return aim;
    }
    // Pixels between a stored point and the position aimed at, on the chart
    // as it is now: the stored positions' rounding at most.
    static constexpr int kAimPixels = 2;
    static int Off(RunningProgram& p, const GeoPoint& stored, const GeoPoint& aimed) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        p.context.mainView->ToScreen(stored, &x1, &y1);
        p.context.mainView->ToScreen(aimed, &x2, &y2);
        return std::abs(x1 - x2) + std::abs(y1 - y2);
    }
};

TEST_F(EarlyDrawing, ARouteDrawnInTheFirstSecondKeepsEveryWaypointWhereItWasAimed) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.what);
        Run(false, [&](RunningProgram& p) {
            const Aim aim = PressAndAim(p, m, [&] {
                Press(p, "RouteBtn");
                Press(p, "btnDrawRt");
            });
            const shell::R_typ& route = p.context.records.primaryRoute;
            ASSERT_EQ(route.count, 3);
            Click(p, aim.at.back() + QPoint(0, 60), Qt::RightButton);
            Settle();
            ASSERT_NE(route.routeId, 0) << "the route was dropped";
            ASSERT_EQ(route.count, 3) << "the drawing is finished with its waypoints";
            EXPECT_EQ(p.context.userObjects->store()->Points(route.routeId).size(), 3u);
            for (int i = 0; i < 3; ++i)
                EXPECT_LE(Off(p, GeoPoint{route.wp[i].lon, route.wp[i].lat}, aim.geo[i]), kAimPixels)
                    << "waypoint " << i + 1;
        });
        ForgetProcessState();
    }
}

TEST_F(EarlyDrawing, ALineDrawnInTheFirstSecondKeepsEveryPointWhereItWasAimed) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.what);
        Run(false, [&](RunningProgram& p) {
            const Aim aim = PressAndAim(p, m, [&] {
                Press(p, "SymbolBtn");
                QWidget* objects = p.context.windows->Find(mainwindow::windowname::kMarinerObjects);
                ASSERT_TRUE(objects && objects->isVisible());
                for (QPushButton* b : objects->findChildren<QPushButton*>())
                    if (b->text() == "Edit Line/Area") b->click();
                Settle();
                Press(p, "btnLiDraw");
            });
            const interaction::InteractionState& state = p.interaction.State();
            EXPECT_EQ(state.lineEditMode, 2) << "the drawing ended by itself";
            ASSERT_NE(state.editedObjectId, 0);
            const std::vector<userobjects::PointRecord> points =
                p.context.userObjects->store()->Points(state.editedObjectId);
            ASSERT_EQ(points.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const shell::ChartPoint stored = userobjects::StoreToChart(points[i].lat, points[i].lon);
                EXPECT_LE(Off(p, GeoPoint{stored.lon, stored.lat}, aim.geo[i]), kAimPixels) << "point " << i + 1;
            }
        });
        ForgetProcessState();
    }
}

}  // namespace
