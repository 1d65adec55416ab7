// The replay record of the running program: written once a minute from the
// own ship and the target table, and played back through the replay dialog.
#include <gtest/gtest.h>

// Before Qt, whose "slots" it would meet.
#include "sensors/targets/target_store.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTime>
#include <QTimeEdit>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "userobjects/route_export.h"
#include "programs/pelvo3/reports/program_reports.h"
#include "programs/pelvo3/sensors/program_sensor_windows.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "reports/ui/log_page.h"
#include "reports/ui/report_window.h"
#include "sensors/ui/replay_dialog.h"
#include "support/temp_dir.h"

using namespace pelvo3;

using namespace mainwindow;

namespace {

std::tm Local(int hour, int minute) {
    std::tm t{};
    t.tm_year = 115;  // 2015
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

TEST(ProgramReports, RecordedMinutesPlayBackThroughTheReplayDialog) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    context.windows = &window.Windows();
    RegisterSensorWindows(context);
    ProgramReports reports(context, window);
    int cycles = 0;
    reports.runMainCycle = [&cycles] { ++cycles; };
    reports.Start(folder.path(), folder.path());

    sensors::OwnShipState& own = context.records.ownShip;
    sensors::InputFlags& flags = context.records.inputFlags;
    targets::TargetInput& in = context.sensors.targetRouter.in;
    for (shell::Arpa_typ& t : context.records.targets) t.slotInUse = -1;
    targets::RebuildTargetIndex(in);
    own.ownPosition = {deg2nrm(11.25), deg2nrm(56.25)};
    own.sog = 10.0f;
    own.cog = 45.0f;
    own.heading = 46.0f;
    shell::Arpa_typ& target = context.records.targets[4];
    target.slotInUse = 265000777;
    target.lon = deg2nrm(11.3);
    target.lat = deg2nrm(56.3);
    target.speed = 7.0f;
    target.course = 200.0f;
    target.ais.heading = 1990;
    targets::RebuildTargetIndex(in);

    flags.positionValid = true;
    reports.SecondTickAt(Local(12, 3));
    own.ownPosition.lat = deg2nrm(56.3);
    reports.SecondTickAt(Local(12, 4));
    const auto day = folder.path() / "Replay" / "150309.rpl";
    ASSERT_TRUE(std::filesystem::exists(day));
    EXPECT_EQ(std::filesystem::file_size(day), 2u * 3u * 20u);

    // Replay: the targets are cleared and the chosen minute comes back.
    flags.replayMode = true;
    auto* dialog = window.Windows().Get<sensors::ui::ReplayDialog>(windowname::kReplay);
    ASSERT_NE(dialog, nullptr);
    dialog->SetReplayTime(QDate(2015, 3, 9), QTime(12, 0));
    dialog->ShowPositions();
    EXPECT_TRUE(dialog->controller().startEnabled());
    EXPECT_EQ(own.ownPosition.lat, deg2nrm(56.25));
    EXPECT_EQ(dialog->timeEdit()->time(), QTime(12, 3));
    EXPECT_EQ(window.WindowControls().Text("TimeMinLabel"), window.WindowControls().Has("TimeMinLabel") ? "03" : "");
    EXPECT_EQ(cycles, 1);
    int slot = -1;
    for (int i = 0; i < 2000; ++i)
        if (context.records.targets[std::size_t(i)].slotInUse == 265000777) slot = i;
    ASSERT_GE(slot, 0);
    EXPECT_FLOAT_EQ(context.records.targets[std::size_t(slot)].course, 200.0f);

    // Running at 60 minutes a second: the last minute ends the file and the replay.
    dialog->startButton()->setChecked(true);
    dialog->speedBar()->setValue(10);
    reports.SecondTickAt(Local(12, 5));
    EXPECT_EQ(own.ownPosition.lat, deg2nrm(56.3));
    EXPECT_FALSE(dialog->controller().running());
    EXPECT_FALSE(reports.player().IsOpen());
    EXPECT_EQ(std::filesystem::file_size(day), 2u * 3u * 20u) << "nothing is recorded while replaying";

    // The log buttons and the route print button through the command registry.
    flags.replayMode = false;
    Controls& controls = window.WindowControls();
    ASSERT_TRUE(window.Commands().Run("btnLogLogClick", context, controls));
    ASSERT_TRUE(window.Commands().Run("btn12hENCClick", context, controls));
    shell::R_typ* const edited = context.records.editedRoute;
    shell::R_typ& route = context.records.primaryRoute;
    route.routeId = 5;
    route.mode = 1;
    route.count = 2;
    route.wp[0].lat = deg2nrm(56.25);
    route.wp[1].lat = deg2nrm(56.5);
    context.records.editedRoute = &route;
    controls.SetChecked("btnPrintRt", true);
    ASSERT_TRUE(window.Commands().Run("RtPrintExecute", context, controls));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Log" / "route.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Log" / "ENCused.txt"));
    auto* viewer = window.Windows().Find<reports::ui::ReportWindow>("TFormReport");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // No generator beside this test: the failure shows in the wait view.
    for (int i = 0; i < 200 && viewer->viewer().waitText().find("error") == std::string::npos; ++i) {
        reports.SecondTickAt(Local(12, 6));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(viewer->viewer().waitText(), "Route reporter error: OrdReportRoute is missing.");
    // Released, the route button takes the report away.
    controls.SetChecked("btnPrintRt", false);
    ASSERT_TRUE(window.Commands().Run("RtPrintExecute", context, controls));
    EXPECT_FALSE(viewer->isVisible());
    context.records.editedRoute = edited;
    shell::ResetRoute(route);
    reports.Stop();
}

TEST(ProgramReports, TheLogPageEnablesTheVoyageLogsOfADayWithARecord) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    context.windows = &window.Windows();
    ProgramReports reports(context, window);
    reports.Start(folder.path(), folder.path());
    reports::ui::LogPage* page = reports.logPage();
    ASSERT_NE(page, nullptr);
    Controls& controls = window.WindowControls();
    EXPECT_EQ(controls.Text("cbLogHr"), "00:00");

    page->SetDay(QDate(2015, 3, 9));
    EXPECT_EQ(controls.Text("dtLogDate"), "09. Mar. 2015");
    for (const char* button : {"btnLogLog", "btnLogNoon", "btnLogDetail"})
        EXPECT_FALSE(controls.IsEnabled(button)) << button << ": no record of that day";
    EXPECT_TRUE(controls.IsEnabled("btn12hENC"));
    // A minute recorded that day (13:05) brings them in with the next minute's check.
    context.records.ownShip.ownPosition = {deg2nrm(11.25), deg2nrm(56.25)};
    context.records.inputFlags.positionValid = true;
    reports.SecondTickAt(Local(13, 5));
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "Replay" / "150309.rpl"));
    reports.RefreshLogButtons();
    for (const char* button : {"btnLogLog", "btnLogNoon", "btnLogDetail"}) EXPECT_TRUE(controls.IsEnabled(button));
    page->SetDay(QDate(2015, 3, 10));
    EXPECT_FALSE(controls.IsEnabled("btnLogNoon"));

    // The picked day and hour reach the Ecdis log.
    page->SetDay(QDate(2015, 3, 9));
    controls.SetValue("cbLogHr", 13);
    EXPECT_EQ(page->Hour(), 13);
    ASSERT_TRUE(window.Commands().Run("btnLogDetailClick", context, controls));
    std::ifstream text(folder.path() / "Log" / "logDetail.txt");
    const std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("2015"), std::string::npos) << all;
    QPixmap picture = page->grab();
    EXPECT_FALSE(picture.isNull());
    if (const char* dir = std::getenv("PELVO_GRAB_DIR")) {
        EXPECT_TRUE(picture.save(QDir(dir).filePath("log_page.png")));
    }
    reports.Stop();
}

// The ENC update status report through the command registry: nothing
// without charts; with the demo charts the real generator's pages.
TEST(ProgramReports, TheEncUpdateStatusCommandShowsTheChartsReport) {
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    window.resize(1000, 700);
    window.SetContext(&context);
    context.windows = &window.Windows();
    window.show();
    ProgramReports reports(context, window);
    reports.Start(LoadedProgramFolder(), GENERATOR_DIR);
    Controls& controls = window.WindowControls();
    ASSERT_TRUE(window.Commands().Run("EncUpdateStatusExecute", context, controls));
    EXPECT_EQ(window.Windows().Find<reports::ui::ReportWindow>("TFormReport"), nullptr) << "not while the charts are off";

    ChartDisplay chart(context);
    std::string why;
    ASSERT_TRUE(chart.Start(LoadedProgramFolder(), BundledDemoEncRoot(), window.ChartArea(), &why)) << why;
    ASSERT_TRUE(window.Commands().Run("EncUpdateStatusExecute", context, controls));
    auto* viewer = window.Windows().Find<reports::ui::ReportWindow>("TFormReport");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->viewer().kind(), reports::kChartsReport);
    for (int i = 0; i < 400 && !viewer->viewer().pageView() &&
                    viewer->viewer().waitText().find("error") == std::string::npos;
         ++i) {
        reports.SecondTickAt(Local(12, 6));
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(viewer->viewer().pageView()) << viewer->viewer().waitText();
    EXPECT_GE(viewer->viewer().pageCount(), 1);
    QPixmap picture = viewer->grab();
    if (const char* dir = std::getenv("PELVO_GRAB_DIR")) {
        EXPECT_TRUE(picture.save(QDir(dir).filePath("enc_update_status.png")));
    }
    reports.Stop();
    chart.Stop();
}

// A route saved as PDF (the report's Save, the route list's export) is
// the route report generator's layout, not a table of our own.
TEST(ProgramReports, ARouteSavedAsPdfIsTheGeneratorsReport) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    context.windows = &window.Windows();
    UserObjectsHost host;
    host.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
    host.askYesNo = [](const std::string&, const std::string&) { return false; };
    ProgramUserObjects objects(context);
    ASSERT_TRUE(objects.Start(folder.path(), host));
    ProgramReports reports(context, window);
    reports.Start(folder.path(), GENERATOR_DIR);
    userobjects::RouteExporter* exporter = objects.exporter();
    ASSERT_NE(exporter, nullptr);
    ASSERT_TRUE(exporter->reportPdf);

    shell::R_typ& route = context.records.primaryRoute;
    shell::ResetRoute(route);
    route.routeId = 5;
    route.mode = 1;
    route.count = 2;
    route.wp[0].lat = deg2nrm(56.25);
    route.wp[1].lat = deg2nrm(56.5);
    shell::R_typ* const edited = context.records.editedRoute;
    context.records.editedRoute = &route;
    Controls& controls = window.WindowControls();
    controls.SetChecked("btnPrintRt", true);
    ASSERT_TRUE(window.Commands().Run("RtPrintExecute", context, controls));
    auto* viewer = window.Windows().Find<reports::ui::ReportWindow>("TFormReport");
    ASSERT_NE(viewer, nullptr);
    auto settle = [&] {
        for (int i = 0; i < 400 && !viewer->viewer().pageView() &&
                        viewer->viewer().waitText().find("error") == std::string::npos;
             ++i) {
            reports.SecondTickAt(Local(12, 6));
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    settle();
    ASSERT_TRUE(viewer->viewer().pageView()) << viewer->viewer().waitText();

    const std::filesystem::path pdf = folder.path() / "route report.pdf";
    const userobjects::SaveOutcome saved = exporter->Save(route, pdf);
    EXPECT_TRUE(saved.ok) << saved.text;
    EXPECT_FALSE(saved.shown) << "the viewer tells when the file is written";
    settle();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << viewer->viewer().waitText();
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    context.records.editedRoute = edited;
    ResetRoute(route);
    reports.Stop();
    objects.Stop();
}

}  // namespace
