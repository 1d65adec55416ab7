// Service mode markers and the watchdog.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "interaction/service_mode.h"
#include "support/temp_dir.h"

namespace interaction::test {
namespace {

class ServiceModeTest : public ::testing::Test {
protected:
    ServiceModeHooks Hooks() {
        ServiceModeHooks h;
        h.windowExists = [this](const std::string& t) { return windows.count(t) > 0; };
        h.registryRead = [this](const std::string& k, const std::string& v) {
            auto it = registry.find(k + "|" + v);
            return it == registry.end() ? std::string() : it->second;
        };
        h.startProcess = [this](const std::string& c) { return started.push_back(c), true; };
        h.watchdogAlert = [this](bool raise) { alert = raise; };
        h.log = [this](const std::string& t) { logged.push_back(t); };
        h.report = [this](const std::string& t) { reported.push_back(t); };
        return h;
    }
    ServiceMode Make(bool monitorAlarm = true) {
        ServiceModeSettings st;
        st.programFolder = dir.path();
        st.workingFolder = dir.path();
        st.monitorAlarm = monitorAlarm;
        return ServiceMode(st, Hooks());
    }
    testsupport::TempDir dir;
    std::set<std::string> windows;
    std::map<std::string, std::string> registry;
    std::vector<std::string> started, logged, reported;
    bool alert = false;
};

TEST_F(ServiceModeTest, OnlyTheServiceCommandsMarkerSwitchesServiceModeOn) {
    ServiceMode sm = Make();
    // A marker on a medium (or anywhere but the program folder) does nothing.
    std::filesystem::create_directories(dir.path() / "media");
    std::ofstream(dir.path() / "media" / "ordan.xxx") << "x";
    sm.CheckServiceModeAndWatchdog();
    EXPECT_FALSE(sm.serviceMode);
    EXPECT_TRUE(sm.EnterServiceMode());
    EXPECT_TRUE(sm.serviceMode);
    started.clear();
    sm.CheckServiceModeAndWatchdog();
    EXPECT_TRUE(started.empty());  // nothing is done about the watchdog in service mode
    EXPECT_TRUE(sm.LeaveServiceMode());
    EXPECT_FALSE(sm.serviceMode);
}

TEST_F(ServiceModeTest, TheWatchdogIsStartedFromTheFirstEntryFound) {
    registry["SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run|VIZArezu7"] = "/opt/vz/vizarezu7 /s /silent";
    ServiceMode sm = Make();
    sm.CheckServiceModeAndWatchdog();
    EXPECT_EQ(started, std::vector<std::string>{"/opt/vz/vizarezu7 /x /xilent"});
    EXPECT_TRUE(sm.watchdogStarted);
    sm.Supervise();
    EXPECT_TRUE(alert);  // started, but its window is not there
    windows.insert("Vizarezu7");
    sm.Supervise();
    EXPECT_FALSE(alert) << "the watchdog is back";
    windows.clear();
    sm.Supervise();
    EXPECT_TRUE(alert);
    windows.insert("Vizarezu7");
    sm.CheckServiceModeAndWatchdog();
    EXPECT_FALSE(alert);
}

TEST_F(ServiceModeTest, AMissingWatchdogEntryIsReported) {
    ServiceMode sm = Make();
    alert = true;
    sm.CheckServiceModeAndWatchdog();
    sm.CheckServiceModeAndWatchdog();
    EXPECT_TRUE(sm.watchdogEntryMissing);
    EXPECT_FALSE(sm.watchdogStarted);
    EXPECT_FALSE(alert);
    ASSERT_EQ(logged.size(), 1u);  // once, not at every check
    EXPECT_EQ(reported, logged);
    sm.Supervise();
    EXPECT_FALSE(alert);
}

TEST_F(ServiceModeTest, RouteReplicationFollowsItsMarker) {
    ServiceMode sm = Make();
    EXPECT_FALSE(sm.routeReplicationActive);
    std::ofstream(dir.path() / "SetRtReplicateActive.txt") << "";
    sm.CheckServiceModeAndWatchdog();
    EXPECT_TRUE(sm.routeReplicationActive);
}

}  // namespace
}  // namespace interaction::test
