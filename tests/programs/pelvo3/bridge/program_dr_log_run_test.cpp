// The DR log of the running program when its disk is full: "DR off" on the
// calculator still ends dead reckoning, and the event log (a stand-in
// library in the program folder, where the start looks for it) is told
// "file 001: " and what failed.

#include <QAbstractButton>
#include <QPushButton>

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

TEST_F(DrLogRun, AWriteOnAFullDiskIsToldToTheEventLog) {
    namespace fs = std::filesystem;
    const fs::path library = home.file("libkeselog.so");
    fs::copy_file(FAKE_EVENT_LOG, library);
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

}  // namespace
