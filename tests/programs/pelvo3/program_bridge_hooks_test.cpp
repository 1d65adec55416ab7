// The bridge tools and the sensor status window of the running program,
// driven from outside: sentences on a serial port, clicks on the main
// window's buttons and on the chart. A direction-finder bearing is drawn;
// a LOP slot's first point starts the bearing tool, its second point or the
// slot's release ends it, as a bearing line from the input does; "Mark EP"
// lets the date filter show the symbol it is about to place, "Auto DR" puts
// the symbol buttons down too; closing the sensor status window lets its
// button up.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "bridge/ui/calculator_window.h"
#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "sensors/own_ship.h"
#include "tests/sensors/test_pty.h"
#include "support/view_wait.h"
#include "userobjects/object_painter.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class ProgramBridgeHooks : public RunningProgramTest {
protected:
    static void Click(RunningProgram& p, QPoint at) {
        QWidget& area = p.window.ChartArea();
        const QPointF local(at), global = area.mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &move);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &release);
        Settle();
    }
    static QAbstractButton* Button(QWidget& in, const char* name) {
        for (QAbstractButton* b : in.findChildren<QAbstractButton*>())
            if (b->objectName() == QLatin1String(name) || b->text() == QLatin1String(name)) return b;
        return nullptr;
    }

    sensortest::PtyPair gps_;
};

TEST_F(ProgramBridgeHooks, BearingsLopsMarkedEpsAndTheSensorWindowReachWhatTheMarinerSees) {
    ASSERT_FALSE(gps_.slavePath().empty());
    SeedGpsOnCom2(gps_.slavePath());
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        const QWidget& area = p.window.ChartArea();
        const QPoint middle(area.width() / 2, area.height() / 2);
        GeoPoint centre{};
        ASSERT_TRUE(view.ToGeo(middle.x(), middle.y(), &centre));
        // The chart stays where it is; the ship at its middle, standing still.
        p.interaction.SetButtonDown("AutoBtn", false);
        ASSERT_TRUE(gps_.Send(GpsFix(centre, 0.0, 0.0)));
        GeoPoint ship{};
        ASSERT_TRUE(Until([&] { return p.context.overlay && p.context.overlay->OwnShipAt(&ship); }, 20));
        ASSERT_TRUE(testsupport::WaitForChartIdle(view, [] { QApplication::processEvents(); }));
        Settle();
        int32_t shipX = 0, shipY = 0;
        ASSERT_TRUE(view.ToScreen(ship, &shipX, &shipY));
        ASSERT_TRUE(area.rect().adjusted(0, 2, -250, -2).contains(shipX, shipY)) << shipX << "," << shipY;
        // The side panels take their place after the start, so the clicks go
        // by where the ship is drawn now, not by the first middle of the chart.
        const QPoint shipAt(shipX, shipY);

        // A direction-finder bearing of 90 degrees: its line runs east of the ship.
        {
            const QImage before = p.window.ChartArea().grab().toImage();
            ASSERT_TRUE(gps_.Send(Sentence("$POBLN,E,A,1.0,T,90.0,T,0.0")));
            ASSERT_TRUE(Until([&] { return p.context.records.ownShip.dfBearingAge > 0 &&
                                           p.context.records.ownShip.dfBearingAge != 255; }, 5));
            const auto changedEast = [&] {
                const QImage now = p.window.ChartArea().grab().toImage();
                int changed = 0;
                for (int x = shipX + 40; x < shipX + 240; ++x)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (now.pixel(x, shipY + dy) != before.pixel(x, shipY + dy)) ++changed;
                return changed;
            };
            EXPECT_TRUE(Until([&] { return changedEast() > 40; }, 5)) << changedEast();
        }

        // The calculator's LOP page.
        QAbstractButton* calcButton = Button(p.window, "CalcBtn");
        ASSERT_NE(calcButton, nullptr);
        calcButton->click();
        auto* calc = p.window.Windows().Find<bridge::ui::CalculatorWindow>(bridgewindow::kCalculator);
        ASSERT_TRUE(calc && calc->isVisible());
        calc->Pages()->setCurrentIndex(1);
        ASSERT_TRUE(calc->LopPageActive());
        QAbstractButton* bearing = Button(p.window, "BearingBtn");
        ASSERT_NE(bearing, nullptr);

        // A LOP slot armed: its first point on the chart starts the bearing
        // tool there, its second point ends it.
        ASSERT_FALSE(bearing->isChecked());
        QAbstractButton* slot = Button(*calc, "btnLop1");
        ASSERT_NE(slot, nullptr);
        slot->click();
        ASSERT_TRUE(slot->isChecked());
        Click(p, shipAt + QPoint(-60, -60));
        EXPECT_TRUE(bearing->isChecked());
        Click(p, shipAt + QPoint(60, -90));
        EXPECT_FALSE(bearing->isChecked());
        EXPECT_TRUE(bearing->isEnabled());

        // Armed again and released after its first point: the slot no longer
        // takes the chart's clicks, so it lets go of the bearing tool.
        QAbstractButton* slot2 = Button(*calc, "btnLop2");
        ASSERT_NE(slot2, nullptr);
        slot2->click();
        Click(p, shipAt + QPoint(-60, 60));
        ASSERT_TRUE(bearing->isChecked());
        slot2->click();
        EXPECT_FALSE(bearing->isChecked());
        EXPECT_TRUE(bearing->isEnabled());

        // A bearing line from the input lands on the LOP page and does the same.
        if (!bearing->isChecked()) bearing->click();
        ASSERT_TRUE(bearing->isChecked());
        ASSERT_TRUE(gps_.Send(Sentence("$POLOP,4,x,A,LIGHTHOUSE,0,0,0,x,30.0,T,0,101500.0,L")));
        EXPECT_TRUE(Until([&] { return !bearing->isChecked(); }, 5));

        // "Mark EP" with the symbols off and a date filter that leaves out a
        // symbol made now: the filter gives way, the symbol buttons stay up
        // (only dead reckoning from the running fix puts them down).
        QAbstractButton* symbols = Button(p.window, "SymbolBtn");
        ASSERT_NE(symbols, nullptr);
        // (Its click keeps it down and opens the mariner objects window: it is released from there.)
        const auto symbolsUp = [&] {
            if (symbols->isChecked()) p.interaction.SetButtonDown("SymbolBtn", false);
            return !symbols->isChecked();
        };
        ASSERT_TRUE(symbolsUp());
        userobjects::ObjectFilter& filter = p.context.userObjects->painter()->env.objects;
        const int64_t now = std::time(nullptr);
        filter.after = now + 86400;
        QAbstractButton* markEp = Button(*calc, "Mark EP");
        ASSERT_NE(markEp, nullptr);
        markEp->click();
        EXPECT_FALSE(symbols->isChecked());
        EXPECT_FALSE(p.window.WindowControls().IsVisible("pnDR"));
        EXPECT_LE(filter.after, std::time(nullptr));
        EXPECT_GE(filter.after, now);
        markEp->click();
        ASSERT_FALSE(markEp->isChecked());

        // "Auto DR" on two crossing LOPs: dead reckoning from their crossing,
        // with the date filter eased and the symbol buttons down, so the EP
        // stored there shows.
        QAbstractButton* clearLops = calc->findChild<QAbstractButton*>("btnClearLop");
        QAbstractButton* autoDr = calc->findChild<QAbstractButton*>("btnAutoDR");
        ASSERT_TRUE(clearLops && autoDr);
        clearLops->click();
        slot->click();
        Click(p, shipAt + QPoint(-100, -40));
        Click(p, shipAt + QPoint(100, -40));
        slot2->click();
        Click(p, shipAt + QPoint(0, -140));
        Click(p, shipAt + QPoint(0, 60));
        ASSERT_FALSE(bearing->isChecked());
        ASSERT_TRUE(symbolsUp());
        filter.after = now + 86400;
        autoDr->click();
        EXPECT_TRUE(symbols->isChecked());
        EXPECT_TRUE(p.window.WindowControls().IsVisible("pnDR"));
        EXPECT_LE(filter.after, std::time(nullptr));

        calc->hide();

        // "Nmea input status" on the Setup page opens the sensor window;
        // closed, the window lets the button up, so the next press opens it again.
        QAbstractButton* tools = Button(p.window, "ToolBtn");
        ASSERT_NE(tools, nullptr);
        tools->click();
        ASSERT_TRUE(Until([&] {
            QWidget* pages = p.window.Windows().Find("ToolDlg");
            return pages && pages->isVisible();
        }, 5));
        QAbstractButton* nmea = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("btnNmeaData")) nmea = qobject_cast<QAbstractButton*>(w);
        ASSERT_NE(nmea, nullptr);
        nmea->click();
        QWidget* sensorWindow = p.window.Windows().Find(mainwindow::windowname::kSensorStatus);
        ASSERT_TRUE(sensorWindow && sensorWindow->isVisible());
        ASSERT_TRUE(nmea->isChecked());
        sensorWindow->close();
        EXPECT_FALSE(nmea->isChecked());
        nmea->click();
        EXPECT_TRUE(sensorWindow->isVisible());
    });
}

}  // namespace
