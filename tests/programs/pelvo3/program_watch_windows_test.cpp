// The whole program run in this process on the demo voyage and used as an
// officer of the watch uses its planning and report windows: the search
// pattern, route generation and report windows opened from their buttons,
// by day and by night, the route bar and Escape, and the floating windows
// over the chart while the chart follows the own ship.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/view_window.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/routes/program_route_generation.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/watched_program.h"
#include "platform/win/program_folder.h"
#include "reports/ui/report_window.h"
#include "sensors/own_ship.h"
#include "shell/route_types.h"
#include "support/real_enc.h"
#include "support/temp_dir.h"
#include "userobjects/object_store.h"
#include "userobjects/records.h"
#include "support/view_wait.h"

using namespace pelvo3;
using runningprogram::Until;
using runningprogram::Wait;

namespace {

class WatchWindows : public runningprogram::WatchedProgramTest {
protected:
    // The horizontal bar's own button, not a side-bar twin.
    static QAbstractButton* Button(RunningProgram& p, const char* name) {
        QAbstractButton* any = nullptr;
        for (QAbstractButton* b : p.window.findChildren<QAbstractButton*>(name)) {
            if (!b->parentWidget() || b->parentWidget()->objectName() != "ToolBar2") return b;
            any = b;
        }
        return any;
    }

    // The mouse over the chart, as a hand moves it.
    static void Mouse(RunningProgram& p, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        QWidget& area = p.window.ChartArea();
        const QPointF local(at);
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
        QMouseEvent e(type, local, area.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &e);
    }
    static void Click(RunningProgram& p, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(p, QEvent::MouseMove, at);
        Mouse(p, QEvent::MouseButtonPress, at, button);
        Mouse(p, QEvent::MouseButtonRelease, at, button);
    }
    static void Drag(RunningProgram& p, QPoint from, QPoint to) {
        Mouse(p, QEvent::MouseMove, from);
        Mouse(p, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) Mouse(p, QEvent::MouseMove, from + (to - from) * i / 10);
        Mouse(p, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }

    static void RightClick(QWidget& w) {
        const QPointF at(w.width() / 2.0, w.height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&w, &release);
    }

    static void Save(QWidget& w, const std::string& name) {
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(w.grab().save(QString::fromStdString(PELVO3_PNG_DIR "/" + name + ".png"))) << name;
    }

    // The colour scheme chosen from the tool bar's list (on a small screen
    // from the bar's overflow).
    static void Scheme(RunningProgram& p, int scheme) {
        QComboBox* daylight = Shown<QComboBox>(p, "Daylight");
        if (!daylight) daylight = p.window.findChild<QComboBox*>("Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setFocus(Qt::MouseFocusReason);
        daylight->setCurrentIndex(scheme);
        emit daylight->activated(scheme);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == scheme; }, 10));
    }

    static double MeanGrey(const QPixmap& pixmap) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_Grayscale8);
        if (image.isNull() || image.width() == 0) return -1;
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x) sum += line[x];
        }
        return sum / (static_cast<double>(image.width()) * image.height());
    }

    // Waits for the report's page, laid out by its generator, whose mean
    // grey `fits`; the last mean grey seen.
    static double PageGrey(reports::ui::ReportWindow& report, const std::function<bool(double)>& fits) {
        double grey = -1;
        Until([&] {
            if (!report.viewer().pageView() || report.pagePixmap().isNull()) return false;
            grey = MeanGrey(report.pagePixmap());
            return fits(grey);
        }, 60);
        if (grey < 0) ADD_FAILURE() << "no page: " << report.viewer().waitText();
        return grey;
    }

    static reports::ui::ReportWindow* Report(RunningProgram& p) {
        return p.window.Windows().Find<reports::ui::ReportWindow>(mainwindow::windowname::kReport);
    }

    // Escape as the keyboard gives it, with the chart in the focus.
    static void Escape(RunningProgram& p) {
        p.window.activateWindow();
        QWidget& chart = p.window.ChartArea();
        chart.setFocus(Qt::OtherFocusReason);
        // A notice of the start that shows late (under load) may hold the
        // focus: the key is the main window's all the same.
        QWidget* focus = QApplication::focusWidget();
        QWidget* to = focus && p.window.isAncestorOf(focus) ? focus : &chart;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
    }
};

// The route report and the ENC update status report on the screen follow
// the colour scheme as every other window does: a page open when night is
// chosen turns dark, and a report opened by night or dusk comes dark.
TEST_F(WatchWindows, ScriptedWatchTheReportPagesFollowTheScheme) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        DrawRoute(p);
        QAbstractButton* print = Button(p, "btnPrintRt");
        ASSERT_NE(print, nullptr);
        print->click();
        reports::ui::ReportWindow* report = Report(p);
        ASSERT_TRUE(report && Until([&] { return report->isVisible(); }, 5));
        EXPECT_GT(PageGrey(*report, [](double g) { return g > 180; }), 180) << "the route report by day";
        Save(*report, "watch_route_report_day");

        // Night and dusk chosen while the report is open.
        const struct {
            int scheme;
            double darkerThan;
            const char* name;
        } schemes[] = {{2, 60, "night"}, {1, 110, "dusk"}};
        for (const auto& s : schemes) {
            Scheme(p, s.scheme);
            EXPECT_LT(PageGrey(*report, [&](double g) { return g >= 0 && g < s.darkerThan; }), s.darkerThan)
                << "the open route report by " << s.name;
            Save(*report, std::string("watch_route_report_") + s.name);
        }

        // The ENC update status report, opened by night and turned to dusk.
        Scheme(p, 2);
        QAbstractButton* status = Button(p, "btnEncUpdateStatus");
        ASSERT_NE(status, nullptr);
        status->click();
        ASSERT_TRUE(Until([&] { return report->isVisible() && report->viewer().kind() == reports::kChartsReport; }, 5));
        for (const auto& s : {schemes[0], schemes[1]}) {
            Scheme(p, s.scheme);
            EXPECT_LT(PageGrey(*report, [&](double g) { return g >= 0 && g < s.darkerThan; }), s.darkerThan)
                << "the ENC update status report by " << s.name;
            Save(*report, std::string("watch_enc_update_status_") + s.name);
        }
        Scheme(p, 0);
    });
}

// A cell loaded through the chart loader (S-57 media: no product folder)
// is listed in the ENC update status report, with its edition, update and
// where the chart database keeps it, once the mariner picks its database.
TEST_F(WatchWindows, ScriptedWatchTheEncUpdateStatusListsTheLoadedCells) {
    if (testsupport::RealEncCell("US5MD1MC").empty()) GTEST_SKIP() << testsupport::RealEncMissing("US5MD1MC");
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        std::string told;
        ASSERT_NO_FATAL_FAILURE(LoadRealEncSets(p, {"US5MD1MC"}, told));
        ASSERT_TRUE(Until([&] { return p.context.chartManager && p.context.chartManager->HasBase("(S57)"); }));

        QAbstractButton* status = Button(p, "btnEncUpdateStatus");
        ASSERT_NE(status, nullptr);
        status->click();
        reports::ui::ReportWindow* report = Report(p);
        ASSERT_TRUE(report && Until([&] { return report->isVisible(); }, 5));
        // The loader's database, as the mariner picks it from the report's list.
        QComboBox* databases = report->databaseList();
        ASSERT_NE(databases, nullptr);
        const int loaded = databases->findText("(S57)");
        ASSERT_GE(loaded, 0) << "the loader's database is not offered";
        databases->setCurrentIndex(loaded);
        emit databases->activated(loaded);

        const QString page = QString::fromStdString((win::ProgramFolder() / "Temp" / "Charts" / "Screen").string()) +
                             "/page0001.svg";
        QString text;
        EXPECT_TRUE(Until([&] {
            QFile file(page);
            text = report->viewer().pageView() && file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                                                 : QString();
            return report->viewer().database() == "(S57)" && text.contains("US5MD1MC");
        }, 60)) << text.left(2000).toStdString();
        EXPECT_FALSE(text.contains("No ENC product folder"));
        EXPECT_TRUE(text.contains("Charts/(S57)/")) << "where the cell is kept";
        Save(*report, "watch_enc_update_status_loaded");
    });
}

// Escape closes the route bar and lets the Route button up with it; during
// an edit it ends the edit first, and bar and button stay together.
TEST_F(WatchWindows, ScriptedWatchEscapeClosesTheRouteBarWithItsButton) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        // A notice of the start (a small screen's) read and put away first:
        // Escape is the chart's here, not the notice's.
        Wait(500);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) box->close();
        auto* bar = p.window.findChild<QToolBar*>("RouteBar");
        ASSERT_NE(bar, nullptr);
        auto routeDown = [&p] {
            bool down = false;
            for (const char* name : {"RouteBtn", "RouteBtn2"})
                for (QAbstractButton* b : p.window.findChildren<QAbstractButton*>(name)) down = down || b->isChecked();
            return down;
        };
        QAbstractButton* route = Shown<QAbstractButton>(p, "RouteBtn");
        if (!route) route = Button(p, "RouteBtn");  // in the bar's overflow on a small screen
        ASSERT_NE(route, nullptr);
        for (bool editing : {false, true}) {
            SCOPED_TRACE(editing ? "while a route is drawn" : "the bar alone");
            route->click();
            ASSERT_TRUE(Until([&] { return bar->isVisible(); }, 5));
            EXPECT_TRUE(routeDown());
            if (editing) {
                ClickButton(p, "btnDrawRt");
                const QSize area = p.window.ChartArea().size();
                Click(p, QPoint(area.width() / 3, area.height() / 2));
                Click(p, QPoint(area.width() / 2, area.height() / 2));
                Escape(p);
                Wait(200);
                EXPECT_EQ(bar->isVisible(), routeDown()) << "the edit's end parted bar and button";
            }
            Escape(p);
            EXPECT_TRUE(Until([&] { return !bar->isVisible(); }, 5)) << "Escape left the route bar open";
            EXPECT_FALSE(routeDown()) << "the Route button stays down without its bar";
        }
        // One click opens it again.
        route->click();
        EXPECT_TRUE(Until([&] { return bar->isVisible(); }, 5));
        EXPECT_TRUE(routeDown());
    });
}

// The index lines of the legs beside a waypoint moved while the route is
// changed go with the move, however the waypoint is put down: by a click
// on the chart or by OK, which keeps it where it shows.
TEST_F(WatchWindows, ScriptedWatchAMovedWaypointTakesItsIndexLinesAway) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);  // the window has its size
        ASSERT_TRUE(testsupport::WaitForChartIdle(*p.context.mainView));
        userobjects::TDbObj* store = p.context.userObjects ? p.context.userObjects->store() : nullptr;
        ASSERT_NE(store, nullptr);
        const shell::R_typ& route = p.context.records.primaryRoute;
        const QSize area = p.window.ChartArea().size();
        const int w = area.width(), h = area.height();
        auto shownAt = [&route](int i) { return QPoint(route.wp[i].screenX, route.wp[i].screenY); };
        auto indexLines = [&] {
            std::vector<int> legs;
            store->ForEachObject(userobjects::kRouteLinked, [&](const userobjects::ObjectRecord& rec) {
                if (rec.time == route.routeId) legs.push_back(rec.style);
                return true;
            });
            std::sort(legs.begin(), legs.end());
            return legs;
        };
        Button(p, "RouteBtn")->click();
        enum class PutDown { kClick, kOk };
        for (const PutDown putDown : {PutDown::kClick, PutDown::kOk}) {
            SCOPED_TRACE(putDown == PutDown::kOk ? "put down by OK" : "put down by a click");
            // Four waypoints across the chart, an index line beside each of
            // the three legs; each pass's route clear of the last one's lines.
            const int y = putDown == PutDown::kClick ? h / 3 : 2 * h / 3;
            Button(p, "btnDrawRt")->click();
            for (const QPoint at : {QPoint(w / 5, y), QPoint(2 * w / 5, y - 60), QPoint(3 * w / 5, y),
                                    QPoint(4 * w / 5, y - 60)})
                Click(p, at);
            Click(p, QPoint(4 * w / 5, y - 60), Qt::RightButton);
            ASSERT_EQ(route.count, 4);
            ASSERT_EQ(route.mode, 1);
            Button(p, "btnRtIndex")->click();
            for (int leg = 0; leg < 3; ++leg) {
                const QPoint middle = (shownAt(leg) + shownAt(leg + 1)) / 2;
                Click(p, middle);
                Click(p, middle + QPoint(0, 30));
            }
            Button(p, "btnRtIndex")->click();
            ASSERT_EQ(indexLines(), (std::vector<int>{0, 1, 2}));

            // Change: the last waypoint picked up and carried 40 pixels down.
            Button(p, "btnChangeRt")->click();
            ASSERT_EQ(route.mode, 3);
            const QPoint to = shownAt(3) + QPoint(0, 40);
            Drag(p, shownAt(3), to);
            if (putDown == PutDown::kClick) Click(p, to);
            Button(p, "btnRtOk")->click();
            Wait(300);
            EXPECT_EQ(route.mode, 1);
            EXPECT_LE((shownAt(3) - to).manhattanLength(), 2);
            EXPECT_EQ(indexLines(), (std::vector<int>{0, 1})) << "the moved leg's index line stays";
        }
    });
}

// The chart follows the own ship into the part no floating window covers:
// with the AIS list opened by the right button on Ais, widened and laid
// along the chart's foot, Auto pressed puts the ship above the list, not
// under it where a ship under way is followed.
TEST_F(WatchWindows, ScriptedWatchTheOwnShipIsFollowedBesideTheAisList) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        const sensors::OwnShipState& own = p.context.records.ownShip;
        ASSERT_TRUE(Until([&] { return own.ownPositionValid && own.sog > 1.2f; }));
        Wait(1500);  // the window has its size
        QWidget& area = p.window.ChartArea();
        QAbstractButton* ais = Button(p, "AisBtn");
        ASSERT_NE(ais, nullptr);
        RightClick(*ais);
        QWidget* list = p.window.Windows().Find(mainwindow::windowname::kAisList);
        ASSERT_TRUE(Until([&] { return list && list->isVisible(); }, 5));
        // Widened to the chart's width and dropped along its foot, as by its
        // frame and title bar; it covers the lower third of the chart.
        const QRect chart(area.mapToGlobal(QPoint(0, 0)), area.size());
        const int frameWidth = list->frameGeometry().width() - list->width();
        list->resize(chart.width() - frameWidth, chart.height() / 3);
        list->move(chart.left(), chart.bottom() + 1 - list->frameGeometry().height());
        ASSERT_TRUE(Until([&] { return view.GetUncoveredMargins().bottom > 0; }, 5)) << "the list's cover is not seen";
        const QRect covering = list->frameGeometry();

        // Auto, pressed again as the mariner does to bring the ship back.
        QAbstractButton* autoButton = Button(p, "AutoBtn");
        ASSERT_NE(autoButton, nullptr);
        if (autoButton->isChecked()) autoButton->click();
        autoButton->click();
        ASSERT_TRUE(autoButton->isChecked());
        Wait(500);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        int32_t x = 0, y = 0;
        ASSERT_TRUE(view.ToScreen(GeoPoint{own.ownPosition.lon, own.ownPosition.lat}, &x, &y));
        const QPoint ship = area.mapToGlobal(QPoint(x, y));
        EXPECT_TRUE(chart.contains(ship)) << x << "," << y;
        EXPECT_LT(ship.y(), covering.top() - 20) << "the own ship at " << x << "," << y << " lies under the AIS list";
        // Ahead of a ship under way there is more chart than behind it.
        EXPECT_GT(ship.y() - chart.top(), (covering.top() - chart.top()) / 2);
        Save(p.window, "watch_ship_beside_ais_list");
    });
}

// The route generation window opened from the route bar tells which chart
// database it plans on; "Generating the route ..." stands only while a
// route is generated, not over an idle window.
TEST_F(WatchWindows, ScriptedWatchTheRouteGenerationWindowTellsItsDatabaseWhileIdle) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Button(p, "RouteBtn")->click();
        QAbstractButton* generation = Button(p, "btnCRoutes");
        ASSERT_NE(generation, nullptr);
        generation->click();
        auto* window = p.window.Windows().Find<RouteGenerationWindow>(mainwindow::windowname::kRouteGeneration);
        ASSERT_TRUE(Until([&] { return window && window->isVisible(); }, 5));
        const QLabel* status = window->status();
        ASSERT_NE(status, nullptr);
        EXPECT_FALSE(status->text().contains("Generating")) << status->text().toStdString();
        EXPECT_TRUE(status->text().startsWith("Chart database") || status->text().startsWith("No chart database"))
            << status->text().toStdString();
        Save(*window, "watch_route_generation_idle");
    });
}

// The search pattern's second start is named for where the pattern starts:
// the chart centre (the position dialog borrows the name for its button).
TEST_F(WatchWindows, ScriptedWatchTheSearchPatternStartsWhereItsChoiceSays) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        QTimer closer;  // a monitored route's question, answered No
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(100);
        Button(p, "RouteBtn")->click();
        Button(p, "btnSar")->click();
        QWidget* sar = p.window.Windows().Find(mainwindow::windowname::kSearchPattern);
        ASSERT_TRUE(Until([&] { return sar && sar->isVisible(); }, 5));
        auto* start = sar->findChild<QGroupBox*>("rgStart");
        ASSERT_NE(start, nullptr);
        const QList<QRadioButton*> choices = start->findChildren<QRadioButton*>();
        ASSERT_EQ(choices.size(), 2);
        EXPECT_EQ(choices[1]->text().toStdString(), "Chart centre");
        Save(*sar, "watch_search_pattern");
    });
}

// Once the mariner ended the demo route's monitoring (the Route button
// closing the route bar, answered Yes), Route report tells there is no
// route to report and stays up: it showed a report titled with the gone
// route's name and empty ("Total distance:  NM").
TEST_F(WatchWindows, ScriptedWatchTheRouteReportAfterMonitoringEndedTellsThereIsNone) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return p.routeMonitor.state().monitoring; }, 90));
        std::vector<std::string> told;
        QTimer answer;  // "Route monitoring ends": Yes; every other box read and closed
        QObject::connect(&answer, &QTimer::timeout, [&told] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible()) continue;
                if (box->text().contains("Route monitoring ends") && box->button(QMessageBox::Yes)) {
                    box->button(QMessageBox::Yes)->click();
                } else {
                    told.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
                    box->done(QMessageBox::Ok);
                }
            }
        });
        answer.start(50);
        ClickButton(p, "RouteBtn");
        Wait(300);
        ClickButton(p, "RouteBtn");
        ASSERT_TRUE(Until([&] { return p.context.records.primaryRoute.routeId == 0; }, 5)) << "monitoring did not end";
        told.clear();
        QAbstractButton* print = Button(p, "btnPrintRt");
        ASSERT_NE(print, nullptr);
        print->click();
        EXPECT_TRUE(Until([&] { return !told.empty(); }, 5)) << "nothing is told";
        if (!told.empty()) EXPECT_EQ(told.front(), "Route report: No route to report: select or draw a route first.");
        reports::ui::ReportWindow* report = Report(p);
        EXPECT_FALSE(report && report->isVisible()) << "an empty report shows";
        EXPECT_FALSE(print->isChecked());
    });
}

}  // namespace
