// Drawing begun in the program's first second: the mariner presses the
// route bar's "Draw" (or the line bar's "New") as soon as the program runs,
// aims at the chart as it shows then, and clicks at once or a moment later,
// after the start-up timer's second run. Every click places its point: the
// chart does not change its size under the clicks (before, the window was
// maximised only then, and clicks aimed at the smaller window's chart fell
// on the larger one's edge, where a click moves the chart instead).

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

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

using namespace pelvo3;
using runningprogram::Settle;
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

    // `draw` in a fresh program at each moment.
    void AtEachMoment(const std::function<void(RunningProgram&, const Moment&)>& draw) {
        for (const Moment& m : kMoments) {
            SCOPED_TRACE(m.what);
            Run(false, [&](RunningProgram& p) { draw(p, m); });
            ForgetProcessState();
        }
    }
    // Right after the start the tool is pressed and three points aimed
    // across the chart's middle as it shows then, clear of the notices at its
    // top; the clicks come as the moment says. The points aimed.
    static std::vector<QPoint> PressAndAim(RunningProgram& p, const Moment& m, const std::function<void()>& press) {
        EXPECT_TRUE(Started(p));
        press();
        const QSize area = p.window.ChartArea().size();
        const std::vector<QPoint> aim = {QPoint(area.width() / 3, area.height() / 2),
                                         QPoint(area.width() / 2, area.height() / 2 + 40),
                                         QPoint(2 * area.width() / 3, area.height() / 2)};
        Wait(m.firstClickAfterMs);
        for (QPoint at : aim) {
            Click(p, at);
            Settle();
        }
        return aim;
    }
};

TEST_F(EarlyDrawing, ARouteDrawnInTheFirstSecondKeepsEveryWaypoint) {
    AtEachMoment([](RunningProgram& p, const Moment& m) {
        const std::vector<QPoint> aim = PressAndAim(p, m, [&] {
            PressWhenEnabled(p, "RouteBtn");
            PressWhenEnabled(p, "btnDrawRt");
        });
        const shell::R_typ& route = p.context.records.primaryRoute;
        ASSERT_EQ(route.count, 3);
        Click(p, aim.back() + QPoint(0, 60), Qt::RightButton);
        Settle();
        ASSERT_NE(route.routeId, 0) << "the route was dropped";
        ASSERT_EQ(route.count, 3) << "the drawing is finished with its waypoints";
        EXPECT_EQ(p.context.userObjects->store()->Points(route.routeId).size(), 3u);
    });
}

TEST_F(EarlyDrawing, ALineDrawnInTheFirstSecondKeepsEveryPoint) {
    AtEachMoment([](RunningProgram& p, const Moment& m) {
        PressAndAim(p, m, [&] {
            PressWhenEnabled(p, "SymbolBtn");
            QWidget* objects = p.context.windows->Find(mainwindow::windowname::kMarinerObjects);
            ASSERT_TRUE(objects && objects->isVisible());
            for (QPushButton* b : objects->findChildren<QPushButton*>())
                if (b->text() == "Edit Line/Area") b->click();
            Settle();
            PressWhenEnabled(p, "btnLiDraw");
        });
        const interaction::InteractionState& state = p.interaction.State();
        EXPECT_EQ(state.lineEditMode, 2) << "the drawing ended by itself";
        ASSERT_NE(state.editedObjectId, 0);
        EXPECT_EQ(p.context.userObjects->store()->Points(state.editedObjectId).size(), 3u);
    });
}

}  // namespace
