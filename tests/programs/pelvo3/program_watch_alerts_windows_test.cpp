// The whole program run in this process and used as an officer of the
// watch uses it: the right button on Ais, the alert box and the alert list
// through each state of an alert, and the windows opened from the tool bars
// (where they open, and how each closes: its own control, its button and
// Escape). Grabbed by night to PNG.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alerts/alarm_manager.h"
#include "alerts/ui/alert_list_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/program_main.h"
#include "programs/pelvo3/watched_program.h"
#include "weather/ui/weather_window.h"

using namespace pelvo3;
using runningprogram::Until;
using runningprogram::Wait;

namespace {

class AlertsWindowsWatch : public runningprogram::WatchedProgramTest {
protected:
    // The bars hide the controls used here behind their overflow on a
    // smaller screen: ctest runs these on a 1920 x 1080 one.
    void SetUp() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || screen->geometry().width() < 1280 || screen->geometry().height() < 1024)
            GTEST_SKIP() << "the screen is smaller than 1280 x 1024";
    }

    static QAbstractButton* Button(RunningProgram& p, const char* name) { return Shown<QAbstractButton>(p, name); }

    static void Scheme(RunningProgram& p, int scheme) {
        QComboBox* daylight = Shown<QComboBox>(p, "Daylight");
        ASSERT_NE(daylight, nullptr);
        daylight->setFocus(Qt::MouseFocusReason);
        daylight->setCurrentIndex(scheme);
        emit daylight->activated(scheme);
        ASSERT_TRUE(Until([&] { return p.context.records.settings.colourScheme == scheme; }, 10));
        Wait(800);
    }

    static void Save(QWidget& w, const std::string& name) {
        QDir().mkpath(PELVO3_PNG_DIR);
        EXPECT_TRUE(w.grab().save(QString::fromStdString(PELVO3_PNG_DIR "/" + name + ".png"))) << name;
    }

    // The right button as the window system gives it: press, release, then
    // the context-menu request. Returns whether a menu popped up (closed
    // again at once, so nothing waits on it).
    static bool RightClick(QWidget& w, QPoint at) {
        const QPointF local(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, w.mapToGlobal(local), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, w.mapToGlobal(local), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&w, &release);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w.mapToGlobal(at));
        QApplication::sendEvent(&w, &menu);
        Wait(200);
        QWidget* popup = QApplication::activePopupWidget();
        if (popup) popup->close();
        return popup != nullptr;
    }

    static std::vector<QToolBar*> VisibleBars(RunningProgram& p) {
        std::vector<QToolBar*> bars;
        for (QToolBar* bar : p.window.findChildren<QToolBar*>())
            if (bar->isVisible()) bars.push_back(bar);
        return bars;
    }

    // The window's frame lies on the screen and over no tool bar (a window
    // manager's one-pixel border aside; its title bar counts).
    static void ExpectClearOfTheBars(RunningProgram& p, QWidget& window, const char* what) {
        const QRect screen = p.window.screen()->availableGeometry();
        // The frame as the program keeps windows in the chart area by.
        auto frameOf = [&window] { return mainwindow::WindowFrame(window).adjusted(2, 2, -2, -2); };
        auto clear = [&] {
            const QRect frame = frameOf();
            if (!frame.isValid() || !screen.contains(frame)) return false;
            for (QToolBar* bar : VisibleBars(p))
                if (QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).intersects(frame)) return false;
            return true;
        };
        // A window manager still taking the window in may move it once more;
        // on a loaded machine it took over five seconds to give it a frame.
        Until(clear, 20);
        const QRect frame = frameOf();
        auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        // What the window itself holds, should the manager never give it a frame.
        EXPECT_TRUE(frame.isValid()) << what << " has no size: frame " << text(window.frameGeometry()) << ", window "
                                     << text(window.geometry()) << ", visible " << window.isVisible() << ", state "
                                     << static_cast<int>(window.windowState()) << ", size hint "
                                     << window.sizeHint().width() << "x" << window.sizeHint().height();
        EXPECT_TRUE(screen.contains(frame)) << what << " at " << text(frame) << " reaches off the screen " << text(screen);
        for (QToolBar* bar : VisibleBars(p)) {
            const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_FALSE(onScreen.intersects(frame))
                << what << " at " << text(frame) << " covers the tool bar " << bar->objectName().toStdString() << " at "
                << text(onScreen);
        }
    }

    // Escape as the keyboard gives it, to what has the focus in the window.
    static void Escape(QWidget& window) {
        window.activateWindow();
        QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
    }

    static std::string StatusOf(alerts::ui::AlertListWindow& list, int code) {
        list.FillGrid();
        for (int r = 1; r < list.model().RowCount(); ++r)
            if (const alerts::TAlarm* a = list.model().AlertAt(r); a && a->code == code)
                return list.model().Cell(r, 2);
        return "(no row)";
    }

    static double Luminance(const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }
    static double Contrast(const QColor& a, const QColor& b) {
        const double x = Luminance(a), y = Luminance(b);
        return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    }
};

// The right button on Ais opens the AIS list and nothing else, by day and
// by night: no menu of the bars comes up, on Ais or on a bar itself, and
// every bar stays (Exit and the zoom with them).
TEST_F(AlertsWindowsWatch, ScriptedWatchTheRightButtonOnAisHidesNoBar) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);  // the bars are laid out
        for (const int scheme : {0, 2}) {
            SCOPED_TRACE(scheme == 0 ? "by day" : "by night");
            Scheme(p, scheme);
            const std::vector<QToolBar*> bars = VisibleBars(p);
            ASSERT_FALSE(bars.empty());
            QAbstractButton* ais = Button(p, "AisBtn");
            ASSERT_NE(ais, nullptr);
            const bool wasDown = ais->isChecked();
            EXPECT_FALSE(RightClick(*ais, ais->rect().center())) << "a menu came up over the AIS button";
            QWidget* list = p.window.Windows().Find(mainwindow::windowname::kAisList);
            ASSERT_TRUE(Until([&] { return list = p.window.Windows().Find(mainwindow::windowname::kAisList),
                                       list && list->isVisible(); }, 5));
            EXPECT_EQ(ais->isChecked(), wasDown) << "the right button pressed Ais";
            for (QToolBar* bar : bars) {
                EXPECT_FALSE(RightClick(*bar, QPoint(bar->width() - 2, bar->height() - 2)))
                    << "a menu came up over " << bar->objectName().toStdString();
                EXPECT_TRUE(bar->isVisible()) << bar->objectName().toStdString() << " was hidden";
            }
            EXPECT_NE(Button(p, "ExitBtn"), nullptr);
            if (scheme == 2) Save(*list, "watch_ais_list_night");
            RightClick(*ais, ais->rect().center());
            EXPECT_TRUE(Until([&] { return !list->isVisible(); }, 5)) << "the right button again keeps the list";
        }
    });
}

// The alert box and the alert list through each state of an alert: its
// acknowledge button says so; an acknowledged alarm that stands, a warning
// rectified before its acknowledgement and a caution each read as what
// they are; the caution stays in the box while it stands and is readable at
// dusk; "Alerts" opens the list and closes it again.
TEST_F(AlertsWindowsWatch, ScriptedWatchTheAlertBoxAndListTellEachState) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);
        alerts::AlarmManager* manager = p.context.alerts ? p.context.alerts->manager() : nullptr;
        ASSERT_NE(manager, nullptr);
        QAbstractButton* acknowledge = p.window.findChild<QAbstractButton*>("btnAlert");
        QLabel* notice = p.window.findChild<QLabel*>("Notice");
        QLabel* cautions = p.window.findChild<QLabel*>("txMessages");
        ASSERT_TRUE(acknowledge && notice && cautions);
        EXPECT_EQ(acknowledge->text().toStdString(), "Ack");

        manager->RaiseAlert(1259, 259);  // an alarm
        ASSERT_TRUE(Until([&] { return !notice->text().isEmpty(); }, 10));
        // "Alerts" opens the list, and closes it again.
        QAbstractButton* alertsButton = Button(p, "btnAlarmList");
        ASSERT_NE(alertsButton, nullptr);
        alertsButton->click();
        auto* list = p.window.Windows().Find<alerts::ui::AlertListWindow>(mainwindow::windowname::kAlertList);
        ASSERT_TRUE(Until([&] {
            list = p.window.Windows().Find<alerts::ui::AlertListWindow>(mainwindow::windowname::kAlertList);
            return list && list->isVisible();
        }, 5));
        alertsButton->click();
        EXPECT_TRUE(Until([&] { return !list->isVisible(); }, 5)) << "\"Alerts\" does not close the list";
        alertsButton->click();
        ASSERT_TRUE(Until([&] { return list->isVisible(); }, 5));

        EXPECT_EQ(StatusOf(*list, 259), "Active");
        ASSERT_TRUE(Until([&] { return acknowledge->isEnabled(); }, 5));
        acknowledge->click();
        EXPECT_TRUE(Until([&] { return StatusOf(*list, 259) == "Acknowledged"; }, 5))
            << "an acknowledged alarm that stands reads " << StatusOf(*list, 259);
        manager->RaiseAlert(1558, 558);  // a warning, rectified before anyone acknowledged it
        manager->ClearAlert(1558, 558);
        EXPECT_EQ(StatusOf(*list, 558), "Rectified");
        Scheme(p, 2);
        Save(*list, "watch_alert_list_night");

        // A caution standing, everything else acknowledged: it stays in the
        // box past its first 30 s, while "Cautions" counts it.
        manager->ClearAlert(1259, 259);
        manager->AcknowledgeAlert(1558, 558);
        manager->RaiseAlert(1548, 548);
        ASSERT_TRUE(Until([&] { return cautions->text() != "0"; }, 10));
        for (int i = 0; i < 5 && acknowledge->isEnabled(); ++i) {
            acknowledge->click();
            Wait(300);
        }
        Wait(31000);
        EXPECT_NE(cautions->text().toStdString(), "0");
        EXPECT_FALSE(notice->text().isEmpty()) << "the alert box is blank while a caution stands";
        // Readable at dusk, in the brighter phase of any blinking.
        Scheme(p, 1);
        double best = 0;
        QString pair;
        for (int i = 0; i < 12; ++i) {
            const QPalette colours = notice->palette();
            const double contrast = Contrast(colours.color(QPalette::WindowText), colours.color(QPalette::Window));
            if (contrast > best) {
                best = contrast;
                pair = colours.color(QPalette::WindowText).name() + " on " + colours.color(QPalette::Window).name();
            }
            Wait(200);
        }
        EXPECT_GE(best, 3.0) << "the alert box at dusk is " << pair.toStdString();
        if (QWidget* box = p.window.findChild<QWidget*>("AlertPanel")) Save(*box, "watch_caution_box_dusk");
        Scheme(p, 2);
        if (QWidget* box = p.window.findChild<QWidget*>("AlertPanel")) Save(*box, "watch_caution_box_night");
    });
}

// Each window of the tool bars opens clear of the bars and on the screen,
// and closes from its button, from Escape and (where it has one) from its
// own close control, with or without a window manager. By night.
TEST_F(AlertsWindowsWatch, ScriptedWatchEachWindowOpensClearOfTheBarsAndCloses) {
    Run(false, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        Wait(1500);
        Scheme(p, 2);
        mainwindow::WindowRegistry& windows = p.window.Windows();
        auto registered = [&windows](const char* name) { return [&windows, name] { return windows.Find(name); }; };
        auto weather = []() -> QWidget* {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = dynamic_cast<weather::WeatherWindow*>(top)) return w;
            return nullptr;
        };
        struct Case {
            const char* button;
            std::function<QWidget*()> window;
            const char* png;
        } cases[] = {
            {"btnNetwork", registered(mainwindow::windowname::kNetworkUtilities), "watch_network_night"},
            {"btnAlarmList", registered(mainwindow::windowname::kAlertList), "watch_alert_list_empty_night"},
            {"btnSensorStatus", registered(mainwindow::windowname::kSensorStatus), "watch_sensor_status_night"},
            {"WeatherBtn", weather, "watch_weather_night"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            QAbstractButton* button = Button(p, c.button);
            ASSERT_NE(button, nullptr);
            auto shown = [&c] {
                QWidget* w = c.window();
                return w && w->isVisible();
            };
            button->click();
            ASSERT_TRUE(Until(shown, 5)) << "the button opens nothing";
            QWidget* window = c.window();
            Wait(500);  // its own show handler, the layout and a window manager had their say
            ExpectClearOfTheBars(p, *window, c.button);
            // A list's chosen row, as the night shows it.
            for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>())
                if (list->isVisible() && list->model() && list->model()->rowCount() > 0) {
                    list->setCurrentIndex(list->model()->index(0, 0));
                    list->selectionModel()->select(list->model()->index(0, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    break;
                }
            Save(*window, c.png);

            button->click();
            EXPECT_TRUE(Until([&] { return !shown(); }, 5)) << "its button again does not close it";
            if (shown()) window->close();

            button->click();
            ASSERT_TRUE(Until(shown, 5)) << "it does not open again";
            Wait(300);
            ExpectClearOfTheBars(p, *window, c.button);
            Escape(*window);
            EXPECT_TRUE(Until([&] { return !shown(); }, 5)) << "Escape does not close it";
            if (shown()) window->close();

            // Closed as by its frame's close button (a window manager's, where one runs).
            button->click();
            ASSERT_TRUE(Until(shown, 5)) << "it does not open after Escape";
            Wait(300);
            ASSERT_NE(window->windowHandle(), nullptr);
            window->windowHandle()->close();
            EXPECT_TRUE(Until([&] { return !shown(); }, 5)) << "its frame's close does not close it";
            if (shown()) window->close();
            if (!shown() && button->isCheckable()) {
                EXPECT_FALSE(button->isChecked()) << "closed under a button still down";
            }

            if (auto* close = window->findChild<QAbstractButton*>("btnClose")) {
                button->click();
                ASSERT_TRUE(Until(shown, 5)) << "it does not open after its frame closed it";
                Wait(300);
                ExpectClearOfTheBars(p, *window, c.button);
                close->click();
                EXPECT_TRUE(Until([&] { return !shown(); }, 5)) << "its own Close does not close it";
            }
            if (shown()) window->close();
            Wait(300);
        }
        // The network window has its own way out, also where no window
        // manager draws a frame.
        EXPECT_NE(windows.Find(mainwindow::windowname::kNetworkUtilities)->findChild<QAbstractButton*>("btnClose"),
                  nullptr);
    });
}

// The report and chart update windows close as the mariner closes them,
// offscreen and under a window manager: the route report and the ENC update
// status at the first click of their Close, where they stand (they opened
// over the right-hand panel and seconds later a tick moved them into the
// chart area, so a first click missed the Close that had moved); Manual
// updates from its own Close and from Escape right after it opened; Route
// generation from Escape.
TEST_F(AlertsWindowsWatch, ScriptedWatchTheReportAndUpdateWindowsCloseAtOnce) {
    Run(true, [](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return p.context.records.primaryRoute.routeId != 0; }, 60));
        Wait(1000);
        mainwindow::WindowRegistry& windows = p.window.Windows();
        // A click as a hand gives it: press and release on the control.
        const auto click = [](QAbstractButton& b) {
            const QPointF at(b.width() / 2.0, b.height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, b.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&b, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, b.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(&b, &release);
        };
        // The key as the keyboard gives it: to whatever has the focus now.
        const auto escape = [&p] {
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &p.window;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(to, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(to, &release);
        };
        const struct {
            const char* button;
            const char* close;
        } reports[] = {{"btnPrintRt", "ButtonCloseRoute"}, {"btnEncUpdateStatus", "ButtonCloseCharts"}};
        for (const auto& r : reports) {
            SCOPED_TRACE(r.button);
            QAbstractButton* open = Button(p, r.button);
            ASSERT_NE(open, nullptr);
            open->click();
            QWidget* report = windows.Find(mainwindow::windowname::kReport);
            ASSERT_TRUE(report && Until([&] { return report->isVisible(); }, 5));
            Wait(700);  // its show handler, the layout and a window manager had their say
            // It stands where it opened, past the seconds' ticks that keep
            // windows in the chart area, while its page is made and after:
            // a hand on its Close finds it there.
            // (A window manager's border, settled after the show, may shift
            // it by its own width.)
            const QRect opened = report->frameGeometry();
            const auto moved = [&] { return (report->frameGeometry().topLeft() - opened.topLeft()).manhattanLength() > 3; };
            for (int t = 0; t < 60 && !moved(); ++t) Wait(100);
            const auto place = [](const QRect& r) {
                return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                       std::to_string(r.height());
            };
            EXPECT_FALSE(moved()) << "it moved while the mariner reached for its Close: from " << place(opened)
                                  << " to " << place(report->frameGeometry());
            if (const QWidget* panel = p.window.findChild<QWidget*>("MainPanel"); panel && panel->isVisible()) {
                EXPECT_LT(report->frameGeometry().right(), panel->mapToGlobal(QPoint(0, 0)).x())
                    << "it opened over the right-hand panel";
            }
            // Its bar's Close, or the waiting bar's while the page is made.
            QAbstractButton* close = nullptr;
            Until([&] {
                close = report->findChild<QAbstractButton*>(r.close);
                return close && close->isVisible();
            }, 10);
            if (!close || !close->isVisible()) close = report->findChild<QAbstractButton*>("ButtonCloseWait");
            ASSERT_TRUE(close && close->isVisible());
            const QRect before = report->frameGeometry();
            click(*close);
            Wait(300);
            EXPECT_FALSE(report->isVisible()) << "the first click of Close leaves it open";
            if (report->isVisible()) {
                EXPECT_EQ(report->frameGeometry(), before) << "the click moved it";
                report->hide();
            }
            if (open->isCheckable()) {
                EXPECT_FALSE(open->isChecked());
            }
        }

        // Manual updates, from the Setup page's list.
        ClickButton(p, "ToolBtn");
        QComboBox* setup = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("cmbSetup")) setup = qobject_cast<QComboBox*>(w);
        ASSERT_NE(setup, nullptr);
        const int manual = setup->findText("Manual updates");
        ASSERT_GE(manual, 0);
        const auto openManual = [&] {
            setup->setCurrentIndex(manual);
            emit setup->activated(manual);
        };
        QWidget* updates = nullptr;
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "its Close" : "Escape");
            openManual();
            updates = windows.Find(mainwindow::windowname::kManualUpdate);
            ASSERT_TRUE(updates && Until([&] { return updates->isVisible(); }, 5));
            Wait(500);
            if (way == 0) {
                QAbstractButton* close = updates->findChild<QAbstractButton*>("btnClose");
                if (!close) {
                    ADD_FAILURE() << "Manual updates has no Close";
                    updates->hide();
                    continue;
                }
                EXPECT_TRUE(close->isVisible());
                click(*close);
            } else {
                escape();
            }
            EXPECT_TRUE(Until([&] { return !updates->isVisible(); }, 3)) << "it stays open";
            if (updates->isVisible()) updates->hide();
        }
        ClickButton(p, "ToolBtn");

        // Route generation, from the route bar.
        ClickButton(p, "RouteBtn");
        QAbstractButton* generation = p.window.findChild<QAbstractButton*>("btnCRoutes");
        ASSERT_NE(generation, nullptr);
        generation->click();
        QWidget* routes = windows.Find(mainwindow::windowname::kRouteGeneration);
        ASSERT_TRUE(routes && Until([&] { return routes->isVisible(); }, 5));
        Wait(500);
        escape();
        EXPECT_TRUE(Until([&] { return !routes->isVisible(); }, 3)) << "Escape leaves route generation open";
        EXPECT_FALSE(generation->isChecked()) << "closed under a button still down";
    });
}

}  // namespace
