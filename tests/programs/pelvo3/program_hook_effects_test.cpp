// What the running program does through the neighbours' hooks it binds,
// seen from outside: sentences on a sensor input, clicks, a marker on a
// volume, a language chosen, the chart installer opened, the objects drawn.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart/view/map_view.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "display/map_config.h"
#include "display/map_configs.h"
#include "interaction/ui/target_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "programs/pelvo3/stored_line.h"
#include "reports/ui/report_window.h"
#include "support/sentence_builders.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/ui/route_list_window.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;
namespace wn = mainwindow::windowname;
namespace uo = userobjects;

namespace {

std::string Line(const std::string& body) { return sentencetest::Sentence(body) + "\r\n"; }

// A class A position report of `mmsi` at `at`, speed in tenths of a knot.
std::string AisReport(uint32_t mmsi, const GeoPoint& at, int sogX10) {
    std::string out;
    for (const std::string& s :
         sentencetest::VdmSentences(sentencetest::ClassAPosition(mmsi, nrm2deg(at.lon), nrm2deg(at.lat), 0, sogX10, 900, 90)))
        out += s + "\r\n";
    return out;
}

// Answers the modal dialogs the program opens while `act` runs: a file
// dialog takes `file`, a message box is read and closed.
class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(std::string file = {}) : file_(std::move(file)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                // Typed into the name box, as the mariner would.
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QString::fromStdString(file_));
                static_cast<QDialog*>(files)->accept();  // public on the dialog
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer_.start();
    }
    std::vector<std::string> boxes;

private:
    std::string file_;
    QTimer timer_;
};

}  // namespace

// Named: the tests below derive from it at namespace scope, and in a unity
// build a base in an anonymous namespace gives them no linkage of their own.
namespace hookeffects {

class ProgramHookEffects : public RunningProgramTest {
protected:
    static QAbstractButton* Button(RunningProgram& p, const char* name) {
        return p.window.findChild<QAbstractButton*>(QLatin1String(name));
    }
    static void Click(RunningProgram& p, QPoint at, Qt::MouseButton with = Qt::LeftButton) {
        QWidget& area = p.window.ChartArea();
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : with;
            QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button,
                              type == QEvent::MouseButtonPress ? with : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&area, &event);
        }
    }
    // A stored route of three waypoints, drawn from the route bar.
    static void DrawRoute(RunningProgram& p) {
        Button(p, "RouteBtn")->click();
        Button(p, "btnDrawRt")->click();
        const QSize area = p.window.ChartArea().size();
        Click(p, QPoint(area.width() / 3, area.height() / 2));
        Click(p, QPoint(area.width() / 2, area.height() / 2 - 40));
        Click(p, QPoint(2 * area.width() / 3, area.height() / 2));
        Click(p, QPoint(2 * area.width() / 3, area.height() / 2), Qt::RightButton);
        Settle();
    }
    static int SlotOf(RunningProgram& p, uint32_t mmsi) {
        for (int slot = 0; slot < shell::kAgedTargetSlots; ++slot)
            if (p.context.records.targets[static_cast<std::size_t>(slot)].slotInUse == static_cast<int32_t>(mmsi))
                return slot;
        return -1;
    }
    // The AIS message boxes up now, by text.
    static std::vector<std::string> FailureBoxes(RunningProgram& p) {
        std::vector<std::string> texts;
        for (QMessageBox* box : p.window.findChildren<QMessageBox*>(QStringLiteral("AisMessageFailed")))
            if (box->isVisible()) texts.push_back(box->text().toStdString());
        return texts;
    }
};

}  // namespace hookeffects

using hookeffects::ProgramHookEffects;

// One TCP input carries the position, the AIS station and the radar's
// cursor. A report of the target the dialog shows refreshes the dialog as
// it is taken, not at the next second; an addressed message the station
// could not deliver (acknowledgement 1 or 2) puts up "to MMSI %d
// unsuccessful", a delivered one (0) nothing; the radar cursor's range
// reads 0 while the radar's targets button is up.
TEST_F(ProgramHookEffects, TargetInputRefreshesTheDialogTellsAFailedMessageAndFollowsTheTargetsButton) {
    constexpr uint32_t kMmsi = 244123456, kUndelivered = 211999888, kUnsent = 265777666, kDelivered = 230111222;
    LoopbackSensor sensor;
    ASSERT_GT(sensor.port(), 0);
    // Position 1 (GGA), radar cursor 1 and AIS from TCP input 1.
    SeedSettings({{"NmeaPort", "sensor_port_1=13\nsensor_id_1=1\nsensor_port_10=13\nsensor_port_12=13\n"
                               "tcp_adr_1=127.0.0.1\ntcp_port_1=" + std::to_string(sensor.port()) + "\n"}});
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return sensor.TryAccept(0); }, 30)) << "the TCP input never connected";
        p.interaction.SetButtonDown("AutoBtn", false);
        const GeoPoint own = p.context.mainView->Centre();
        GeoPoint ahead{};
        DirPosComputation(own, &ahead, deg2rad(90), 0.3);
        ASSERT_TRUE(sensor.Send(GgaFix(own)));
        ASSERT_TRUE(Until([&] { return p.context.records.ownShip.ownPositionValid; }, 20));

        // The target picked on the chart shows in the dialog.
        ASSERT_TRUE(sensor.Send(AisReport(kMmsi, ahead, 50)));
        int slot = -1;
        ASSERT_TRUE(Until([&] {
            slot = SlotOf(p, kMmsi);
            if (slot < 0) return false;
            const shell::Arpa_typ& t = p.context.records.targets[static_cast<std::size_t>(slot)];
            return p.window.ChartArea().rect().contains(t.screenX, t.screenY) && (t.screenX || t.screenY);
        }, 20));
        const shell::Arpa_typ& target = p.context.records.targets[static_cast<std::size_t>(slot)];
        Click(p, QPoint(target.screenX, target.screenY));
        ASSERT_EQ(p.context.targets->dialog().selectedTarget, slot);
        interaction::ui::TargetDialog* dialog = p.context.targets->Dialog();
        ASSERT_TRUE(dialog && dialog->isVisible());
        const auto shownSog = [dialog] {
            const auto* sog = dialog->findChild<QLabel*>(QStringLiteral("SOG"));
            return sog ? sog->text().toStdString() : std::string("(no SOG row)");
        };
        EXPECT_EQ(shownSog(), "5.0 kn");
        // Each new report: whenever the table holds it, the dialog shows it.
        for (int sog : {63, 71, 88}) {
            ASSERT_TRUE(sensor.Send(AisReport(kMmsi, ahead, sog)));
            char expected[16];
            std::snprintf(expected, sizeof expected, "%.1f kn", sog / 10.0);
            ASSERT_TRUE(Until([&] { return std::lround(target.speed * 10) == sog; }, 10));
            EXPECT_EQ(shownSog(), expected);
        }

        // Acknowledgements: 1 and 2 failed, 0 delivered. The last box is the
        // barrier: by then the delivered one has been read too.
        ASSERT_TRUE(sensor.Send(Line("$AIABK," + std::to_string(kUndelivered) + ",A,6,1,1") +
                                Line("$AIABK," + std::to_string(kDelivered) + ",A,6,2,0") +
                                Line("$AIABK," + std::to_string(kUnsent) + ",B,12,3,2")));
        ASSERT_TRUE(Until([&] { return FailureBoxes(p).size() == 2; }, 10));
        const std::vector<std::string> boxes = FailureBoxes(p);
        const std::set<std::string> told(boxes.begin(), boxes.end());
        EXPECT_EQ(told, (std::set<std::string>{"to MMSI " + std::to_string(kUndelivered) + " unsuccessful",
                                               "to MMSI " + std::to_string(kUnsent) + " unsuccessful"}));
        for (QMessageBox* box : p.window.findChildren<QMessageBox*>(QStringLiteral("AisMessageFailed"))) {
            EXPECT_EQ(box->windowTitle(), "Send AIS message");
            box->accept();
        }

        // The radar cursor: its range while radar 1's targets are shown,
        // 0 once their button is up, and back with the button.
        const auto cursorAt = [&](double range, double bearing) {
            char body[96];
            std::snprintf(body, sizeof body, "$RARSD,0,0,1.5,10.0,0,0,0,0,%.2f,%.1f,6.0,N,N", range, bearing);
            return Line(body);
        };
        const sensors::OwnShipState& ship = p.context.records.ownShip;
        QAbstractButton* arpa1 = Button(p, "Arpa1Btn");
        ASSERT_NE(arpa1, nullptr);
        ASSERT_TRUE(arpa1->isChecked());
        ASSERT_TRUE(sensor.Send(cursorAt(3.2, 120)));
        ASSERT_TRUE(Until([&] { return std::lround(ship.cursorBearing) == 120; }, 10));
        EXPECT_FLOAT_EQ(ship.cursorRange, 320.0f);
        arpa1->click();
        ASSERT_FALSE(arpa1->isChecked());
        ASSERT_TRUE(sensor.Send(cursorAt(4.25, 130)));
        ASSERT_TRUE(Until([&] { return std::lround(ship.cursorBearing) == 130; }, 10));
        EXPECT_EQ(ship.cursorRange, 0.0f);
        arpa1->click();
        ASSERT_TRUE(sensor.Send(cursorAt(4.25, 140)));
        ASSERT_TRUE(Until([&] { return std::lround(ship.cursorBearing) == 140; }, 10));
        EXPECT_FLOAT_EQ(ship.cursorRange, 425.0f);
    });
}

// A medium with the service marker arrives: "Service mode" stands left of
// the main panel at once; the medium taken out, the panel goes at once.
// The automatic danger display switches "all dangers" while the settings
// pages are open (opened from "Tools"): their chart page shows the switch.
TEST_F(ProgramHookEffects, TheChartPageShowsAllDangersSwitchedByTheProgram) {
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* tools = p.window.findChild<QAbstractButton*>(QStringLiteral("ToolBtn"));
        ASSERT_NE(tools, nullptr);
        tools->click();
        Settle();
        QWidget* pages = p.window.Windows().Find(ProgramSettingsPages::kWindowName);
        ASSERT_TRUE(pages && pages->isVisible());
        auto* box = pages->findChild<QCheckBox*>(QStringLiteral("ckCSAllDng"));
        ASSERT_NE(box, nullptr);
        const bool was = box->isChecked();
        for (const bool on : {!was, was}) {
            p.context.display->Configs().Current().SetBool(display::cfg::kDangersAll, on);
            p.context.display->UpdateChartSettingsPanel();
            EXPECT_EQ(box->isChecked(), on);
        }
    });
}

TEST_F(ProgramHookEffects, TheServiceModePanelComesAndGoesWithTheMarkersVolume) {
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* panel = p.window.findChild<QWidget*>(QStringLiteral("ServiceModePanel"));
        ASSERT_NE(panel, nullptr);
        Settle();
        EXPECT_FALSE(panel->isVisible());
        std::set<std::string> volumes = {"/"};
        p.chartInstaller.VolumesNow(volumes);

        const std::filesystem::path marker = LoadedProgramFolder() / "ordan.xxx";
        std::ofstream(marker) << "service\n";
        volumes.insert((home.path() / "medium").string());
        p.chartInstaller.VolumesNow(volumes);
        EXPECT_TRUE(panel->isVisible());
        const QWidget* main = p.window.findChild<QWidget*>(QStringLiteral("MainDock"));
        if (main && main->isVisible()) {
            EXPECT_EQ(panel->geometry().right() + 1, main->geometry().left());
        }

        std::filesystem::remove(marker);
        volumes.erase((home.path() / "medium").string());
        p.chartInstaller.VolumesNow(volumes);
        EXPECT_FALSE(panel->isVisible());
    });
}

// The user-object store's messages come from the language chosen: an
// import that finds no route says so in English, then, the list switched
// to the other language, in that one.
TEST_F(ProgramHookEffects, TheStoresMessagesFollowTheLanguageChosen) {
    std::filesystem::copy_file(std::filesystem::path(PELVO_DEFAULTS_DIR) / "english.lng", home.file("english.lng"));
    std::ofstream(home.file("nederlands.lng")) << "[AuxText]\n42=Geen geldige routes gevonden in\n";
    std::filesystem::create_directories(home.path() / "Data");
    const std::string empty = (home.path() / "Data" / "empty.lst").string();
    std::ofstream(empty) << "\n";
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        auto* languages = p.window.findChild<QComboBox*>(QStringLiteral("cmbLanguage"));
        ASSERT_NE(languages, nullptr);
        ASSERT_EQ(languages->count(), 2);
        ASSERT_EQ(languages->currentText(), "english");
        ASSERT_TRUE(p.context.userObjects->OpenWindow(QStringLiteral("routes")));
        auto* list = p.context.windows->Find<uo::ui::RouteListWindow>(wn::kRouteList);
        ASSERT_NE(list, nullptr);
        auto* import = list->findChild<QPushButton*>(QStringLiteral("btnImport"));
        ASSERT_NE(import, nullptr);
        const auto importedSays = [&] {
            ModalAnswers answers(empty);
            import->click();
            Settle();
            return answers.boxes.empty() ? std::string("(no box)") : answers.boxes.back();
        };
        EXPECT_EQ(importedSays(), "No valid routes were found to import in '" + empty + "'");
        {
            ModalAnswers answers;
            languages->setCurrentIndex(1);
            Settle();
            EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
        }
        EXPECT_EQ(importedSays(), "Geen geldige routes gevonden in '" + empty + "'");
    });
}

// While the chart installer shows, the report's "ENC Update Status" is
// greyed: the installer opening takes the report away, the report shown
// again meanwhile offers no charts report, and after the installer closes
// it does.
TEST_F(ProgramHookEffects, TheChartsReportWaitsWhileTheChartInstallerShows) {
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        // No report generator beside this test: its failure box, whenever
        // the second's poll brings it, is closed.
        ModalAnswers answers;
        // The route report is of a stored route.
        DrawRoute(p);
        ASSERT_EQ(p.context.records.primaryRoute.mode, 1);
        QAbstractButton* print = Button(p, "btnPrintRt");
        ASSERT_NE(print, nullptr);
        const auto showRouteReport = [&] {
            if (print->isChecked()) print->click();
            print->click();
            auto* report = p.context.windows->Find<reports::ui::ReportWindow>(wn::kReport);
            return report && report->isVisible() ? report : nullptr;
        };
        const auto chartReportOffered = [](reports::ui::ReportWindow* report) {
            return report->findChild<QPushButton*>(QStringLiteral("ButtonChartReport"))->isEnabled();
        };
        reports::ui::ReportWindow* report = showRouteReport();
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(chartReportOffered(report));

        ASSERT_TRUE(p.chartInstaller.OpenWindow(QStringLiteral("chartloader")));
        Settle();
        EXPECT_FALSE(report->isVisible()) << "the installer hides the chart windows";
        ASSERT_EQ(showRouteReport(), report);
        EXPECT_FALSE(chartReportOffered(report));

        p.chartInstaller.Window()->hide();
        report->hide();
        ASSERT_EQ(showRouteReport(), report);
        EXPECT_TRUE(chartReportOffered(report));
    });
}

// A stored line the painter cannot draw stays stored and is logged once,
// with its id and why, however often the chart is drawn; a good line is not.
TEST_F(ProgramHookEffects, ALineThatCannotBeDrawnIsLoggedOnce) {
    const std::filesystem::path logged = home.file("stderr.txt");
    ::openlog("pelvo3", LOG_PERROR, LOG_USER);
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    const int file = ::open(logged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    int32_t onePoint = 0, noLength = 0, good = 0;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        uo::TDbObj& store = *p.context.userObjects->store();
        const auto addLine = [&](std::vector<QPoint> at) { return runningprogram::StoreLineThrough(p, at); };
        onePoint = addLine({{300, 200}});
        noLength = addLine({{320, 260}, {320, 260}});
        good = addLine({{300, 320}, {400, 320}, {500, 330}});
        // Drawn once the good line's measure is kept with it; then twice more.
        p.cycles.Requests().overlayRepaint.Set();
        ASSERT_TRUE(Until([&] {
            uo::ObjectRecord r;
            return store.ReadObject(uo::kLine, good, &r) == 0 && r.valueB == 3;
        }, 20));
        for (int pass = 0; pass < 2; ++pass) {
            p.cycles.Requests().overlayRepaint.Set();
            ASSERT_TRUE(Until([&] { return !p.cycles.Requests().overlayRepaint.Pending(); }, 10));
            Settle();
        }
        uo::ObjectRecord kept;
        EXPECT_EQ(store.ReadObject(uo::kLine, onePoint, &kept), 0) << "the line stays stored";
        EXPECT_EQ(store.ReadObject(uo::kLine, noLength, &kept), 0) << "the line stays stored";
    });
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    // The log's own options back as they were (closelog keeps them).
    ::openlog(nullptr, 0, LOG_USER);
    ::closelog();
    std::ifstream in(logged);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto count = [&log](const std::string& text) {
        int n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    const auto entry = [](int32_t id, const char* why) {
        return "user object " + std::to_string(id) + " of type " + std::to_string(uo::kLine) + " is not drawn: " + why;
    };
    EXPECT_EQ(count(entry(onePoint, "fewer than two points")), 1) << log;
    EXPECT_EQ(count(entry(noLength, "no length")), 1) << log;
    EXPECT_EQ(count("user object " + std::to_string(good) + " "), 0) << log;
}
