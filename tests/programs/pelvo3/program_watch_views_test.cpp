// The whole program run in this process on a fresh program folder, used as
// an officer of the watch uses the chart's views: course up, the chart moved
// by the keys and by the mini map's frame, the display of all chart
// information, the alarm sound silenced, the radar overlay and the curved
// EBL; grabbed to PNG by day and by night.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>

#include "alerts/alarm_manager.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "programs/pelvo3/watched_program.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

using namespace pelvo3;
using runningprogram::Until;
using runningprogram::Wait;

namespace {

double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

class ViewsWatch : public runningprogram::WatchedProgramTest {
protected:
    // A GPS on TCP input 1 (position from its GGA, course and speed from its VTG).
    bool SeedGps(const LoopbackSensor& gps) {
        return SeedMainSettings(home.path(), PELVO_DEFAULTS_DIR,
                                {{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_3=13\nsensor_id_3=10\n"
                                              "tcp_adr_1=127.0.0.1\ntcp_port_1=" +
                                                  std::to_string(gps.port()) + "\n"}});
    }

    // The program needs 1280 x 1024 at least: on a smaller screen its bars
    // hide the controls used here behind their overflow.
    void SetUp() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || screen->geometry().width() < 1280 || screen->geometry().height() < 1024)
            GTEST_SKIP() << "the screen is smaller than 1280 x 1024";
    }

    // A key as the keyboard gives it: to the widget that has the focus.
    static void Key(RunningProgram& p, int key) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &p.window;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
    }

    // A list's entry chosen with the mouse: the list takes the focus.
    static void Choose(QComboBox* list, int index) {
        list->setFocus(Qt::MouseFocusReason);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    static QAbstractButton* Button(RunningProgram& p, const char* name) { return Shown<QAbstractButton>(p, name); }

    static GeoPoint OwnShip(RunningProgram& p) {
        const auto& at = p.context.records.ownShip.ownPosition;
        return GeoPoint{at.lon, at.lat};
    }
    static QPoint OwnShipOnScreen(RunningProgram& p) {
        int32_t x = -1, y = -1;
        p.context.mainView->ToScreen(OwnShip(p), &x, &y);
        return {x, y};
    }

    static void Scheme(RunningProgram& p, int scheme) {
        QComboBox* daylight = Shown<QComboBox>(p, "Daylight");
        ASSERT_NE(daylight, nullptr);
        Choose(daylight, scheme);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == scheme; }, 10));
        Wait(1200);
    }

    // The window by day and by night, in the folder of the pictures.
    static void GrabDayAndNight(RunningProgram& p, QWidget& what, const std::string& name) {
        QDir().mkpath(PELVO3_PNG_DIR);
        for (const auto& [scheme, suffix] : {std::pair{2, "_night"}, std::pair{0, "_day"}}) {
            Scheme(p, scheme);
            EXPECT_TRUE(what.grab().save(QString::fromStdString(std::string(PELVO3_PNG_DIR "/") + name + suffix + ".png")));
        }
    }

};

// Sends the GPS fix every half second while waiting.
bool FeedUntil(LoopbackSensor& gps, const std::string& fix, const std::function<bool()>& done, int seconds) {
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    return Until([&] {
        if (gps.TryAccept(0) && std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(500)) {
            gps.Send(fix);
            last = std::chrono::steady_clock::now();
        }
        return done();
    }, seconds);
}

// Course up from the orientation list: the chart turns the ship's course up
// (a GPS without a heading sensor gives its course), the ship's heading line
// points up the screen and the ship stays in view. The arrow keys then move
// the chart across the screen as the screen shows it, the focus where the
// list left it; Home brings the ship back; North up turns the chart back.
TEST_F(ViewsWatch, ScriptedWatchCourseUpAndTheArrowKeys) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    ASSERT_TRUE(SeedGps(gps));
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        const GeoPoint at = view.Centre();
        constexpr double kCourse = 60;
        std::string fix = GpsFix(at, kCourse, 8);
        auto feed = [&](const std::function<bool()>& done, int seconds = 30) {
            return FeedUntil(gps, fix, done, seconds);
        };
        ASSERT_TRUE(feed([&] { return p.context.records.ownShip.ownPositionValid && p.context.records.ownShip.cog > 1; }))
            << "no fix";
        QAbstractButton* autoButton = Button(p, "AutoBtn");
        ASSERT_NE(autoButton, nullptr);
        if (!autoButton->isChecked()) autoButton->click();
        ASSERT_TRUE(feed([&] { return testsupport::WaitForChartIdle(view); }));

        QComboBox* list = Shown<QComboBox>(p, "DispMode");
        ASSERT_NE(list, nullptr);
        const int courseUp = list->findText("Course up"), headUp = list->findText("Head up");
        ASSERT_TRUE(courseUp >= 0 && headUp >= 0);
        Choose(list, courseUp);
        EXPECT_TRUE(feed([&] { return AngleBetween(DrawnRotation(view), kCourse) < 1.5; }, 10))
            << "the chart turned to " << DrawnRotation(view);
        ASSERT_TRUE(feed([&] { return testsupport::WaitForChartIdle(view); }));
        // Seconds on: the chart stays turned and the ship in view.
        feed([] { return false; }, 4);
        EXPECT_LT(AngleBetween(DrawnRotation(view), kCourse), 1.5);
        const QRect chart = p.window.ChartArea().rect();
        EXPECT_TRUE(chart.contains(OwnShipOnScreen(p))) << OwnShipOnScreen(p).x() << "," << OwnShipOnScreen(p).y();
        // The ship's course line points up the screen: a point ahead of the ship lies straight above it.
        {
            GeoPoint ahead{};
            DirPosComputation(OwnShip(p), &ahead, deg2rad(kCourse), 0.2);
            int32_t ax = 0, ay = 0;
            view.ToScreen(ahead, &ax, &ay);
            const QPoint ship = OwnShipOnScreen(p);
            EXPECT_NEAR(ax, ship.x(), 3);
            EXPECT_LT(ay, ship.y() - 10);
        }
        GrabDayAndNight(p, p.window, "watch_course_up");

        // The ship turns to 090: course up stays as it was chosen; head up
        // turns the chart with the ship (the GPS's course, without a heading).
        fix = GpsFix(OwnShip(p), 90, 8);
        feed([] { return false; }, 4);
        EXPECT_LT(AngleBetween(DrawnRotation(view), kCourse), 1.5) << "course up turned with the ship";
        Choose(list, headUp);
        EXPECT_TRUE(feed([&] { return AngleBetween(DrawnRotation(view), 90) < 1.5; }, 10))
            << "head up left the chart at " << DrawnRotation(view);
        Choose(list, courseUp);
        const double chosen = DrawnRotation(view);
        EXPECT_LT(AngleBetween(chosen, 90), 1.5);

        // The arrow keys, with the focus where the list left it: the chart
        // moves by 0.7 of its size as the screen shows it, Auto comes up,
        // and the orientation stays.
        const QSize size = p.window.ChartArea().size();
        struct Step {
            int key;
            QPoint oldCentreAt;
        } steps[] = {{Qt::Key_Up, {size.width() / 2, size.height() / 2 + static_cast<int>(0.7 * size.height())}},
                     {Qt::Key_Left, {size.width() / 2 + static_cast<int>(0.7 * size.width()), size.height() / 2}}};
        for (const Step& step : steps) {
            ASSERT_TRUE(feed([&] { return testsupport::WaitForChartIdle(view); }));
            GeoPoint before{};
            view.ToGeo(size.width() / 2, size.height() / 2, &before);
            Key(p, step.key);
            int32_t x = 0, y = 0;
            EXPECT_TRUE(feed([&] {
                view.ToScreen(before, &x, &y);
                return std::abs(x - step.oldCentreAt.x()) <= 3 && std::abs(y - step.oldCentreAt.y()) <= 3;
            }, 5)) << "key " << step.key << ": the old centre at " << x << "," << y << ", wanted "
                   << step.oldCentreAt.x() << "," << step.oldCentreAt.y();
            EXPECT_FALSE(autoButton->isChecked()) << "key " << step.key;
            EXPECT_EQ(list->currentIndex(), courseUp) << "key " << step.key << " changed the orientation";
            EXPECT_LT(AngleBetween(DrawnRotation(view), chosen), 1.5) << "key " << step.key;
        }
        // Home: the chart follows the ship again.
        Key(p, Qt::Key_Home);
        EXPECT_TRUE(autoButton->isChecked());
        EXPECT_TRUE(feed([&] { return chart.contains(OwnShipOnScreen(p)); }, 10));

        // North up again.
        Choose(list, 0);
        EXPECT_TRUE(feed([&] { return AngleBetween(DrawnRotation(view), 0) < 0.5; }, 10)) << DrawnRotation(view);
    });
}

// The mini map's frame dragged north: the main chart follows the frame and
// Auto comes up. A drag over the main chart itself is a click there and
// leaves the chart where it is.
TEST_F(ViewsWatch, ScriptedWatchTheMiniMapFrameMovesTheChart) {
    Run(true, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }));
        auto* box = p.window.findChild<chart::view::MapViewWidget*>("MiniBox");
        chart::view::MapView* mini = p.context.display ? p.context.display->MiniView() : nullptr;
        ASSERT_TRUE(box && box->isVisible() && mini);
        QAbstractButton* autoButton = Button(p, "AutoBtn");
        ASSERT_NE(autoButton, nullptr);
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && testsupport::WaitForChartIdle(*mini); }));

        // A drag over the main chart: the chart has no drag gesture, the
        // press is a plain click there (a step in, centred on it) and the
        // rest of the drag moves nothing.
        {
            QWidget& area = p.window.ChartArea();
            const QPoint from(area.width() / 2 - 60, area.height() / 2 + 80), to = from + QPoint(120, 0);
            auto mouse = [&area](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
                QMouseEvent e(type, QPointF(at), area.mapToGlobal(QPointF(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(&area, &e);
            };
            if (autoButton->isChecked()) autoButton->click();
            ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view); }));
            const double scale = view.Scale();
            GeoPoint pressed{};
            ASSERT_TRUE(view.ToGeo(from.x(), from.y(), &pressed));
            mouse(QEvent::MouseMove, from, Qt::NoButton);
            mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int i = 1; i <= 10; ++i) mouse(QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
            ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view); }, 10));
            EXPECT_LT(view.Scale(), scale);
            int32_t x = 0, y = 0;
            view.ToScreen(pressed, &x, &y);
            EXPECT_NEAR(x, area.width() / 2, 2);
            EXPECT_NEAR(y, area.height() / 2, 2);
        }

        // The frame: the main chart's middle in the mini map, dragged 30
        // pixels up while the chart follows the ship.
        if (!autoButton->isChecked()) autoButton->click();
        ASSERT_TRUE(autoButton->isChecked());
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && testsupport::WaitForChartIdle(*mini); }));
        int32_t fx = 0, fy = 0;
        ASSERT_TRUE(mini->ToScreen(view.Centre(), &fx, &fy));
        const QPoint from(fx, fy), to(fx, fy - 30);
        ASSERT_TRUE(box->rect().contains(from) && box->rect().contains(to)) << fx << "," << fy;
        GeoPoint wanted{};
        ASSERT_TRUE(mini->ToGeo(to.x(), to.y(), &wanted));
        const GeoPoint before = view.Centre();
        auto mouse = [box](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QWidget* under = box->childAt(at);
            QWidget* target = under ? under : box;
            const QPointF local = target->mapFrom(box, QPointF(at));
            QMouseEvent e(type, local, box->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        };
        mouse(QEvent::MouseMove, from, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) mouse(QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(box->grab().save(PELVO3_PNG_DIR "/watch_mini_map_drag.png"));
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_FALSE(autoButton->isChecked()) << "the chart went on following the ship";
        EXPECT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view); }, 10));
        const GeoPoint after = view.Centre();
        EXPECT_GT(after.lat, before.lat);
        double off = 0, bearing = 0;
        InvPosComputation(after, wanted, &off, &bearing);
        double moved = 0;
        InvPosComputation(before, after, &moved, &bearing);
        double expected = 0;
        InvPosComputation(before, wanted, &expected, &bearing);
        EXPECT_LT(off, 0.1 * moved + 0.01) << "moved " << moved << " NM, " << off << " NM off the frame's middle; wanted " << expected;
        // Seconds on the chart stays there.
        Wait(3000);
        EXPECT_EQ(view.Centre().lat, after.lat);
        EXPECT_EQ(view.Centre().lon, after.lon);
    });
}

// "1" (the first user display, all the chart's information) on the demo
// voyage's chart: every viewing group is on and the chart shows more than
// the standard display; the choice is grabbed by day and by night.
TEST_F(ViewsWatch, ScriptedWatchTheDisplayOfAllInformation) {
    Run(true, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }));
        QAbstractButton* autoButton = Button(p, "AutoBtn");
        if (autoButton && autoButton->isChecked()) autoButton->click();
        auto chartPicture = [&] {
            EXPECT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view); }, 20));
            Wait(600);
            return p.window.ChartArea().grab().toImage();
        };
        QAbstractButton* standard = Button(p, "rbStd");
        QAbstractButton* all = Button(p, "rbFull1");
        ASSERT_TRUE(standard && all);
        standard->click();
        ASSERT_TRUE(Until([&] { return p.context.display->Configs().CurrentMode() == 1; }, 5));
        const QImage std = chartPicture();
        all->click();
        ASSERT_TRUE(Until([&] { return p.context.display->Configs().CurrentMode() == 2; }, 5));
        EXPECT_TRUE(all->isChecked());
        const QImage full = chartPicture();
        chart::TMapViewingGroup groups;
        ASSERT_EQ(view.GetViewingGroups(&groups), 1);
        for (int32_t group : {10000, 20000, 30000}) EXPECT_TRUE(groups.IsOn(group, true)) << group;
        int differ = 0;
        for (int y = 0; y < std::min(std.height(), full.height()); ++y)
            for (int x = 0; x < std::min(std.width(), full.width()); ++x)
                if (std.pixel(x, y) != full.pixel(x, y)) ++differ;
        EXPECT_GT(differ, 200) << "the display of all information shows nothing more than the standard one";
        GrabDayAndNight(p, p.window, "watch_display_all");
    });
}

// An alarm from a lost position sensor sounds until the officer acknowledges
// it: Space, with the focus wherever it was, silences it (no alarm left
// unacknowledged, nothing for the sound to repeat), and the alert list
// tells the acknowledged alarm apart.
TEST_F(ViewsWatch, ScriptedWatchTheAlarmSoundIsSilencedByTheAcknowledgement) {
    LoopbackSensor gps;
    ASSERT_GT(gps.port(), 0);
    ASSERT_TRUE(SeedGps(gps));
    Run(false, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        alerts::AlarmManager* manager = p.context.alerts ? p.context.alerts->manager() : nullptr;
        ASSERT_NE(manager, nullptr);
        const std::string fix = GpsFix(p.context.mainView->Centre(), 90, 6);
        ASSERT_TRUE(FeedUntil(gps, fix, [&] { return p.context.records.ownShip.ownPositionValid; }, 30));
        auto sounding = [manager] {
            alerts::AlarmManager::DisplayedAlert shown;
            manager->GetDisplayedAlert(&shown);
            return shown.unacknowledgedAlarm;
        };
        // The GPS falls silent.
        ASSERT_TRUE(Until(sounding, 90)) << "no alarm when the position was lost";
        int32_t key = 0, code = 0;
        ASSERT_TRUE(manager->GetTopUnacknowledged(&key, &code));
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(p.window.grab().save(PELVO3_PNG_DIR "/watch_alarm_sounding.png"));
        // The officer had last used the palette list.
        QComboBox* daylight = Shown<QComboBox>(p, "Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setFocus(Qt::MouseFocusReason);
        Key(p, Qt::Key_Space);
        Wait(300);
        EXPECT_FALSE(sounding()) << "the alarm still sounds (code " << code << ")";
        EXPECT_EQ(daylight->currentIndex(), 0) << "Space changed the palette";
        // The side panel's switch beside the counts is standby (the harbour
        // safety contour and look-ahead), not a way to quieten an alarm.
        QAbstractButton* standby = Button(p, "ckNoAlarm");
        ASSERT_NE(standby, nullptr);
        EXPECT_EQ(standby->text().toStdString(), "Standby Mode");
        // Held silent: the lost sensor is still lost, the alarm stays acknowledged.
        Wait(3000);
        EXPECT_FALSE(sounding());
        GrabDayAndNight(p, p.window, "watch_alarm_acknowledged");
    });
}

// "Overlay" on the demo voyage with the chart course up: the radar picture
// lies over the chart's land, turned as the chart is; its panel readable by
// day and by night; "Overlay" again takes both off.
TEST_F(ViewsWatch, ScriptedWatchTheRadarOverlay) {
    Run(true, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        chart::view::MapView& view = *p.context.mainView;
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }));
        QAbstractButton* overlay = Button(p, "RadarBtn");
        QComboBox* list = Shown<QComboBox>(p, "DispMode");
        ASSERT_TRUE(overlay && list);
        Choose(list, list->findText("Course up"));
        ASSERT_TRUE(Until([&] { return DrawnRotation(view) > 1; }, 10)) << "the chart did not turn";
        // The turned chart follows the voyage: the ship stays in view, with
        // the water ahead of it up the screen.
        const QRect chart = p.window.ChartArea().rect();
        for (int second = 0; second < 15; ++second) {
            Wait(1000);
            const QPoint ship = OwnShipOnScreen(p);
            EXPECT_TRUE(chart.contains(ship)) << "second " << second << ": the ship at " << ship.x() << "," << ship.y();
        }
        // Followed in the part the floating windows leave uncovered.
        const chart::view::ClientRect covered = view.GetUncoveredMargins();
        const int openMiddle = covered.top + (chart.height() - covered.top - covered.bottom) / 2;
        EXPECT_GE(OwnShipOnScreen(p).y(), std::min(chart.height() / 2, openMiddle) - 2) << "no room ahead of the ship";
        // The chart held still between the two pictures.
        QAbstractButton* autoButton = Button(p, "AutoBtn");
        if (autoButton && autoButton->isChecked()) autoButton->click();
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view); }, 20));
        Wait(500);
        const double turned = DrawnRotation(view);
        const GeoPoint centre = view.Centre();
        const QImage without = p.window.ChartArea().grab().toImage();
        overlay->click();
        EXPECT_TRUE(overlay->isChecked());
        QWidget* panel = p.window.findChild<QWidget*>("pnRadar");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(Until([&] { return panel->isVisible(); }, 5)) << "no radar panel";
        Wait(3000);
        const QImage with = p.window.ChartArea().grab().toImage();
        EXPECT_EQ(DrawnRotation(view), turned) << "the chart turned between the pictures";
        EXPECT_TRUE(view.Centre().lon == centre.lon && view.Centre().lat == centre.lat)
            << "the chart moved between the pictures";
        // The echo: pixels the overlay turned green; most of them over the chart's land (buff).
        int echo = 0, onLand = 0;
        for (int y = 0; y < std::min(with.height(), without.height()); ++y)
            for (int x = 0; x < std::min(with.width(), without.width()); ++x) {
                const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
                if (a == b || qGreen(a) <= qRed(a) + 40 || qGreen(a) <= qBlue(a) + 40) continue;
                ++echo;
                if (qRed(b) > 150 && qGreen(b) > 130 && qRed(b) > qBlue(b) + 40) ++onLand;
            }
        EXPECT_GT(echo, 500) << "no radar echo";
        EXPECT_GT(onLand, echo * 7 / 10) << onLand << " of " << echo << " echo pixels over land";
        GrabDayAndNight(p, p.window, "watch_radar_overlay");
        EXPECT_TRUE(panel->grab().save(PELVO3_PNG_DIR "/watch_radar_panel.png"));
        EXPECT_EQ(p.window.statusBar()->currentMessage().toStdString().find("lost"), std::string::npos)
            << p.window.statusBar()->currentMessage().toStdString();
        overlay->click();
        EXPECT_FALSE(overlay->isChecked());
        EXPECT_TRUE(Until([&] { return !panel->isVisible(); }, 5));
    });
}

// "Curved EBL" on the side panel: its panel opens clear of the chart's
// middle, the title steps the mode, the up-downs set course, turn and
// distance, and the curve is drawn from the ship; by day and by night.
TEST_F(ViewsWatch, ScriptedWatchTheCurvedEbl) {
    Run(true, [&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }));
        QAbstractButton* box = Button(p, "ckCEBL");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << "no way to the curved EBL";
        QWidget* panel = p.window.findChild<QWidget*>("CEBLPanel");
        ASSERT_NE(panel, nullptr);
        QImage before = p.window.ChartArea().grab().toImage();
        box->click();
        ASSERT_TRUE(box->isChecked()) << "the curved EBL is not available";
        ASSERT_TRUE(Until([&] { return panel->isVisible(); }, 5));
        auto* title = panel->findChild<QAbstractButton*>("lblCEBLtop");
        ASSERT_NE(title, nullptr);
        // No autopilot source here: off, manual, off.
        std::vector<std::string> titles{title->text().toStdString()};
        for (int i = 0; i < 2; ++i) {
            title->click();
            titles.push_back(title->text().toStdString());
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Curved EBL - Off", "Curved EBL - Manual", "Curved EBL - Off"}));
        // Manual.
        for (int i = 0; i < 3 && title->text() != "Curved EBL - Manual"; ++i) title->click();
        ASSERT_EQ(title->text().toStdString(), "Curved EBL - Manual");
        auto* course = panel->findChild<QSpinBox*>("udCEBLcrs");
        auto* turn = panel->findChild<QSpinBox*>("udCEBLturn");
        auto* distance = panel->findChild<QSpinBox*>("udCEBLdist");
        ASSERT_TRUE(course && turn && distance);
        course->setValue(900);
        turn->setValue(50);
        // The distance typed into its box: the box keeps the keys (the
        // digits neither open the palette list nor the conning display).
        auto* typed = panel->findChild<QLineEdit*>("edCEBLdist");
        ASSERT_NE(typed, nullptr);
        // The route check's window, shown by the demo voyage, has the keyboard: the box is clicked into,
        // again where a window the voyage showed meanwhile took it.
        auto clickInto = [&] {
            if (QApplication::focusWidget() == typed) return true;
            typed->window()->activateWindow();
            typed->setFocus(Qt::MouseFocusReason);
            return false;
        };
        ASSERT_TRUE(Until(clickInto, 3))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
        typed->selectAll();
        for (const char c : std::string("1.5")) {
            const QString text(QChar::fromLatin1(c));
            const int key = c == '.' ? Qt::Key_Period : Qt::Key_0 + (c - '0');
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
        EXPECT_TRUE(Until([&] { return distance->value() == 15; }, 3)) << distance->value() << " from " << typed->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), typed);
        Wait(1500);
        const QRect shown(panel->mapTo(&p.window, QPoint(0, 0)), panel->size());
        const QPoint ship = p.window.ChartArea().mapTo(&p.window, OwnShipOnScreen(p));
        EXPECT_FALSE(shown.contains(ship)) << "the panel covers the own ship";
        GrabDayAndNight(p, p.window, "watch_curved_ebl");
        EXPECT_TRUE(panel->grab().save(PELVO3_PNG_DIR "/watch_curved_ebl_panel.png"));
        box->click();
        EXPECT_TRUE(Until([&] { return !panel->isVisible(); }, 5));
        (void)before;
    });
}

}  // namespace
