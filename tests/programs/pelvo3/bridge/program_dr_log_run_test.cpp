// The event log of the running program (a stand-in library in the program
// folder, where the start looks for it): the DR log on a full disk tells it
// "file 001: " and what failed, while "DR off" on the calculator still ends
// dead reckoning; the bearing list saved as the mariner exits tells it
// "file 001: " and the list's file.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "bridge/dr_log.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/running_program.h"

using namespace pelvo3;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class DrLogRun : public runningprogram::RunningProgramTest {};

// The last text the stand-in event log was given ("" before any).
std::string LastEventLogText(const std::filesystem::path& library) {
    void* log = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!log) return "";
    const std::string text = static_cast<const char*>(::dlsym(log, "fake_last_message"));
    ::dlclose(log);  // drops only this reference
    return text;
}

// Copies the stand-in event log into the program folder; its path there.
std::filesystem::path PlaceEventLog(const testsupport::TempDir& home) {
    const std::filesystem::path library = home.file("libkeselog.so");
    std::filesystem::copy_file(FAKE_EVENT_LOG, library);
    return library;
}

TEST_F(DrLogRun, AWriteOnAFullDiskIsToldToTheEventLog) {
    namespace fs = std::filesystem;
    const fs::path library = PlaceEventLog(home);
    // The day's DR log lies on a full disk (yesterday's and tomorrow's too,
    // for a test run over midnight).
    fs::create_directories(home.file("Log"));
    const double today = win::NowLocalDateTime();
    for (double day : {today - 1, today, today + 1})
        fs::create_symlink("/dev/full", home.file("Log") / bridge::DrLogFileName(day));
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(p.context.sensors.panels.hasEventLog()) << "the start did not load the program folder's event log";
        auto* calcButton = p.window.findChild<QAbstractButton*>("CalcBtn");
        ASSERT_NE(calcButton, nullptr);
        calcButton->click();
        Settle();
        QWidget* calculator = p.window.Windows().Find(bridgewindow::kCalculator);
        ASSERT_NE(calculator, nullptr);
        ASSERT_TRUE(Until([calculator] { return calculator->isVisible(); }, 5));
        auto* drOff = calculator->findChild<QPushButton*>("btnDrOff");
        ASSERT_NE(drOff, nullptr);
        drOff->click();
        Settle();
        const std::string told = LastEventLogText(library);
        const std::string file = (home.file("Log") / bridge::DrLogFileName(win::NowLocalDateTime())).string();
        EXPECT_EQ(told.rfind("file 001: ", 0), 0u) << told;
        EXPECT_NE(told.find(file), std::string::npos) << told;
        EXPECT_NE(told.find(std::strerror(ENOSPC)), std::string::npos) << "the reason is not told: " << told;
        EXPECT_EQ(p.context.records.primarySource, 0) << "DR off did not end dead reckoning";
    });
}

// The exit button ends the program (Yes, then No to switching the computer
// off); the stop saves the bearing list, and the event log hears of it.
TEST_F(DrLogRun, TheBearingListSavedAtTheExitIsToldToTheEventLog) {
    const std::filesystem::path library = PlaceEventLog(home);
    const std::filesystem::path file = home.file("Log") / "bearings.csv";
    int asked = 0;
    const int code = Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(p.context.sensors.panels.hasEventLog()) << "the start did not load the program folder's event log";
        ASSERT_EQ(LastEventLogText(library), "") << "told before the exit";
        auto* exit = p.window.findChild<QAbstractButton*>("ExitBtn");
        ASSERT_NE(exit, nullptr);
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            box->button(++asked == 1 ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answer.start();
        exit->click();
        answer.stop();
        EXPECT_FALSE(p.window.isVisible()) << "the exit did not end the program";
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(LastEventLogText(library), "file 001: " + file.string());
}

}  // namespace
