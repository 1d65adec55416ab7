#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "bridge/companion_start.h"
#include "bridge/pip_link.h"
#include "support/temp_dir.h"

namespace pip {
namespace {

struct PipTest : ::testing::Test {
    OrdPIPManager m;
    std::vector<int> notes;
    std::vector<std::tuple<std::string, uint32_t, int32_t, int64_t>> posted;
    PipTest() {
        m.notify = [this](int s) { notes.push_back(s); };
        m.post = [this](const std::string& p, uint32_t msg, int32_t w, int64_t l) {
            posted.emplace_back(p, msg, w, l);
            return true;
        };
    }
    void From(const std::string& who, uint32_t msg, int32_t w = 0, int64_t l = 0, bool sameUser = true) {
        m.Dispatch(msg, w, l, who, sameUser);
    }
};

TEST_F(PipTest, HelloConnectsPollsAndSilenceDrops) {
    m.PostChartArea(1, 2, 3, 4);  // nobody registered: nothing posted
    EXPECT_TRUE(posted.empty());
    From("pip", kHello);
    EXPECT_TRUE(m.IsConnected());
    EXPECT_EQ(notes, std::vector<int>{kConnected});
    m.PostChartArea(10, 20, 300, 400);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], std::make_tuple(std::string("pip"), uint32_t{kChartAreaSecond}, 300, int64_t{400}));
    for (int i = 0; i < 9; ++i) m.Tick();
    EXPECT_TRUE(m.IsConnected());
    EXPECT_EQ(std::get<1>(posted.back()), uint32_t{kPoll});
    m.Tick();
    EXPECT_FALSE(m.IsConnected());
    EXPECT_EQ(notes.back(), kLost);
}

TEST_F(PipTest, StrangersNeitherKeepAliveNorReplace) {
    From("pip", kHello);
    for (int i = 0; i < 9; ++i) {
        m.Tick();
        From("other", kHello);  // a second program's hellos
    }
    EXPECT_EQ(m.Peer(), "pip");
    m.Tick();
    EXPECT_FALSE(m.IsConnected());  // the registered one was silent for 10 ticks
    From("intruder", kHello, 0, 0, false);  // another user
    EXPECT_FALSE(m.IsConnected());
    From("other", kHello);
    EXPECT_EQ(m.Peer(), "other");
    From("pip", kVideoState, 1);  // reports only from the registered program
    EXPECT_FALSE(m.IsVideoShown());
    EXPECT_GE(m.ignored, 10u);
}

TEST_F(PipTest, ReportsNotifyOnlyOnChange) {
    From("pip", kHello);
    notes.clear();
    From("pip", kMode, 7);  // anything else counts as mode 3: no change
    From("pip", kMode, 1);
    From("pip", kVideoState, 1);
    From("pip", kVideoState, 1);
    From("pip", kPeerFlag, 1);
    From("pip", kRectangleFirst, 5, 6);
    From("pip", kRectangleSecond, 7, 8);
    From("pip", kRectangleFirst, 5, 6);
    From("pip", kRectangleSecond, 7, 8);  // the same rectangle again
    EXPECT_EQ(notes, (std::vector<int>{kMode1, kVideoShown, kFlagOn, kRectangleChanged}));
    EXPECT_EQ(m.GetPeerRectangle(), (Rect{5, 6, 7, 8}));
}

using bridge::CompanionStart;
using bridge::ProcessRunning;
using bridge::StartCompanion;

TEST(CompanionStart, StartsOnlyAPresentProgramThatIsNotRunning) {
    testsupport::TempDir folder, proc;
    proc.write("17/comm", "bash\n");
    proc.write("self/comm", "ordpip\n");  // not a process number: not counted
    std::vector<std::filesystem::path> launched;
    auto launch = [&](const std::filesystem::path& p) { return launched.push_back(p), true; };
    const auto program = folder.file("OrdPIP");
    EXPECT_EQ(StartCompanion(program, proc.path(), launch), CompanionStart::kMissing);
    folder.write("OrdPIP", "#!/bin/sh\n");
    EXPECT_EQ(StartCompanion(program, proc.path(), launch), CompanionStart::kStarted);
    EXPECT_EQ(launched, std::vector<std::filesystem::path>{program});
    proc.write("4242/comm", "ordPIP\n");  // running already, whatever the case
    EXPECT_TRUE(ProcessRunning("OrdPIP", proc.path()));
    EXPECT_EQ(StartCompanion(program, proc.path(), launch), CompanionStart::kAlreadyRunning);
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(StartCompanion(program, folder.path() / "no-proc", [](const std::filesystem::path&) { return false; }),
              CompanionStart::kFailed);
}

}  // namespace
}  // namespace pip
