#include <gtest/gtest.h>

#include "bridge/gnss_monitor.h"
#include "platform/win/ole_date.h"
#include "support/temp_dir.h"

namespace bridge {
namespace {

struct GnssMonitorTest : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<ZUderidSyncManager> m;
    double clock = 0;
    GnssMonitorTest() {
        std::filesystem::create_directories(dir.path() / "Log");
        win::EncodeDateTime(2026, 12, 13, 10, 0, 0, 0, &clock);
        Make();
    }
    void Make() {
        m = std::make_unique<ZUderidSyncManager>(dir.path() / "Log");
        m->enabled = true;
        m->utcNow = [this] { return clock; };
    }
};

TEST_F(GnssMonitorTest, EventsAndThePopUpPanel) {
    m->SetStatus('S', 'N', ' ', ' ');  // first status: nothing logged
    EXPECT_TRUE(m->events.empty());
    EXPECT_FALSE(m->panel.visible);
    m->SetStatus('S', 'J', 'W', ' ');
    ASSERT_EQ(m->events.size(), 1u);
    EXPECT_EQ(m->events.back().text, "Jamming detected (Position Safe, Wideband jamming)");
    EXPECT_TRUE(m->panel.visible);
    EXPECT_TRUE(m->panel.alarmColours);
    EXPECT_EQ(m->panel.line1, "Jamming detected");
    EXPECT_EQ(m->panel.height, 89);  // no emergency positions
    m->SetStatus('S', 'J', 'N', ' ');
    EXPECT_EQ(m->events.back().text, "Narrowband jamming (Position Safe, Jamming detected)");
    m->SetStatus('S', 'J', 'N', ' ');  // unchanged: no event
    EXPECT_EQ(m->events.size(), 2u);
    // Thirty silent seconds: no data, the unpinned panel goes.
    for (int i = 0; i < 30; ++i) m->Tick();
    EXPECT_EQ(m->interference, '0');
    EXPECT_EQ(m->statusCountdown, -1);
    EXPECT_FALSE(m->panel.visible);
    EXPECT_EQ(ZUderidSyncManager::InterferenceText(m->interference), "No ZUderidSync data");
    // The next status after expiry logs nothing.
    m->SetStatus('U', 'S', ' ', 'S');
    EXPECT_EQ(m->events.size(), 2u);
}

TEST_F(GnssMonitorTest, LogKeepsTheLast100InMemoryAndFile) {
    for (int i = 0; i < 101; ++i) m->AddLogLine("event " + std::to_string(i));
    ASSERT_EQ(m->events.size(), 100u);
    EXPECT_EQ(m->events.front().text, "event 1");
    Make();  // read back from the file
    ASSERT_EQ(m->events.size(), 100u);
    EXPECT_EQ(m->events.front().text, "event 1");
    EXPECT_EQ(m->events.back().Format(), "2026-12-13 10:00:00 event 100");
}

TEST_F(GnssMonitorTest, UnreadableLogLinesAreSkipped) {
    dir.write("Log/ZUderidSync.log",
              "2026-02-30 10:00:00 thirtieth of February\r\n"
              "\r\n"
              "0000-01-01 10:00:00 year nought\r\n"
              "2026-01-02 1x:00:00 bad hour\r\n"
              "2026-01-02 03:04:05 kept\r\n");
    Make();
    ASSERT_EQ(m->events.size(), 1u);
    EXPECT_EQ(m->events[0].text, "kept");
}

TEST_F(GnssMonitorTest, AntennaOffsetAndPinnedPanel) {
    m->antennaFromBow = 10;
    m->antennaToStbd = 3;
    m->UpdateAntennaOffset(10, 7);
    EXPECT_NEAR(m->antennaOffsetDistance, 4 / 1852.0, 1e-9);
    EXPECT_NEAR(m->antennaOffsetDirection, -M_PI / 2, 1e-6);
    m->UpdateAntennaOffset(10, 3);
    EXPECT_EQ(m->antennaOffsetDirection, 0);
    m->ShowPanel(true);
    m->SetStatus('S', 'N', ' ', ' ');
    for (int i = 0; i < 30; ++i) m->Tick();
    EXPECT_TRUE(m->panel.visible);  // pinned by the mariner: stays
}

}  // namespace
}  // namespace bridge
