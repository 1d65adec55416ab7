#include <gtest/gtest.h>

#include "shell/text/screenshot.h"
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "bridge/screenshot_list.h"
#include "bridge/vdr_charts.h"
#include "platform/ipc/datagram_socket.h"
#include "platform/win/ole_date.h"
#include "support/temp_dir.h"

namespace bridge {
namespace {

double Date(int y, int m, int d) {
    double t = 0;
    win::EncodeDateTime(y, m, d, 0, 0, 0, 0, &t);
    return t;
}

TEST(ChartsInUse, TextAndHeader) {
    EXPECT_EQ(ChartsInUseText({}), "identifier=VDRI\r\nidentifier.version=1.0\r\n");
    const std::vector<ChartInUse> cells = {{"GB5X01NE.000", 3, Date(2024, 5, 6), 2, Date(2024, 7, 8)},
                                           {"NO4C0810.000", 0, Date(2023, 1, 2), 0, 0}};
    EXPECT_EQ(ChartsInUseText(cells),
              "identifier=VDRI\r\nidentifier.version=1.0\r\n"
              "chart.chart1=GB5X01NE\r\nchart.chart1.edition=3/20240506\r\nchart.chart1.update=2/20240708\r\n"
              "chart.chart2=NO4C0810\r\nchart.chart2.edition=\r\nchart.chart2.update=0/20230102\r\n");
    const auto m = ChartsInUseMessage({}, 31, VdrClock{2026, 12, 13, 14, 15, 16, 1234});
    ASSERT_EQ(m.size(), 9u + 41u + 1u);
    EXPECT_EQ(std::vector<uint8_t>(m.begin(), m.begin() + 9), (std::vector<uint8_t>{9, 0, 26, 12, 13, 14, 15, 16, 0xD2}));
    EXPECT_EQ(m.back(), 0);
    EXPECT_EQ(ChartsInUseMessage({}, 30, VdrClock{26, 1, 1})[1], 1);
    EXPECT_EQ(ChartsInUseMessage({}, 30, VdrClock{26, 1, 1})[2], 26);  // a year below 256 is used as it is
}

TEST(ChartsInUse, PostsOnlyToAKnownSenderAndNeverWaits) {
    VDRDataCollector c;
    int posts = 0;
    c.post = [&](const std::vector<uint8_t>&) { return ++posts, false; };  // a sender that is gone
    c.cellsInUse = [] { return std::vector<ChartInUse>{}; };
    c.utc = [] { return VdrClock{2026, 1, 1}; };
    EXPECT_FALSE(c.SendChartsInUse());  // no sender found yet
    c.findSender = [] { return true; };
    c.FindSender();
    EXPECT_FALSE(c.SendChartsInUse());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(c.failed, 1u);
}

// The screen sender as a plain datagram socket that reads whole blocks.
struct FakeScreenSender {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    std::string path;
    explicit FakeScreenSender(std::string p) : path(std::move(p)) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~FakeScreenSender() { ::close(fd); }
    std::vector<uint8_t> Read() {
        std::vector<uint8_t> b(65536);
        const ssize_t n = ::recv(fd, b.data(), b.size(), 0);
        b.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return b;
    }
};

TEST(ChartsInUse, TheBlockReachesTheScreenSenderAndAStalledOneNeverBlocks) {
    testsupport::TempDir dir;
    ipc::DatagramSocket own;
    ASSERT_TRUE(own.Bind(dir.file("pelvo3.vdr").string()));
    const std::string senderPath = dir.file("screensender.sock").string();
    VDRDataCollector c;
    c.findSender = [&] { return std::filesystem::exists(senderPath); };
    c.post = [&](const std::vector<uint8_t>& block) {
        return own.SendDataTo(senderPath, kVdrCopyDataTag, block.data(), block.size());
    };
    c.cellsInUse = [] { return std::vector<ChartInUse>{{"GB5X01NE.000", 3, Date(2025, 5, 1), 2, Date(2025, 9, 2)}}; };
    c.operatorIdleSeconds = [] { return 4; };
    c.utc = [] { return VdrClock{2026, 12, 13, 14, 15, 16, 7}; };
    c.FindSender();
    EXPECT_FALSE(c.senderKnown);  // not started yet: found at the next minute's look-up
    FakeScreenSender sender(senderPath);
    c.FindSender();
    ASSERT_TRUE(c.senderKnown);
    ASSERT_TRUE(c.SendChartsInUse());
    const std::vector<uint8_t> got = sender.Read();
    ASSERT_GE(got.size(), 4u + 9u);
    EXPECT_EQ(got[0] | got[1] << 8 | got[2] << 16 | got[3] << 24, 377);
    const std::vector<uint8_t> block(got.begin() + 4, got.end());
    EXPECT_EQ(block, ChartsInUseMessage(c.cellsInUse(), 4, c.utc()));
    EXPECT_NE(std::string(block.begin() + 9, block.end()).find("chart.chart1=GB5X01NE\r\nchart.chart1.edition=3/20250501"),
              std::string::npos);
    // A sender that stops reading: its queue fills and the posts fail at once.
    int failed = 0;
    for (int i = 0; i < 1000 && failed == 0; ++i) failed += !c.SendChartsInUse();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(c.failed, 1u);
}

TEST(Screenshots, ListsTheLast100ValidNames) {
    testsupport::TempDir dir;
    for (int i = 0; i < 150; ++i)
        dir.write(shell::text::ScreenshotFilePath(dir.path(), Date(2026, 1, 1) + i / 86400.0).filename().string(), "jpg");
    dir.write("weather_graph.jpg", "x");
    dir.write("261399000000.jpg", "month 13");
    dir.write("260101000000_x.jpg", "no copy number");
    const auto list = ListScreenshots(dir.path());
    EXPECT_EQ(list.size(), 100u);
    for (const auto& e : list) EXPECT_EQ(e.name.size(), 16u);
    const auto one = ListScreenshots(dir.path() / "missing");
    EXPECT_TRUE(one.empty());
    testsupport::TempDir d2;
    d2.write("261213091502.jpg", "x");
    // A second screenshot of the same second is written beside the first and listed.
    const double sameSecond = Date(2026, 12, 13) + (9 * 3600 + 15 * 60 + 2) / 86400.0;
    const std::filesystem::path second = shell::text::ScreenshotFilePath(d2.path(), sameSecond);
    EXPECT_EQ(second.filename(), "261213091502_2.jpg");
    d2.write(second.filename().string(), "y");
    const auto l2 = ListScreenshots(d2.path());
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_EQ(l2[0].line, "13.Dec 26\t09:15:02");
    EXPECT_EQ(l2[1].line, "13.Dec 26\t09:15:02");
}

TEST(Screenshots, LayoutAndExport) {
    const ScreenLayout none = LayoutScreenDialog(0, true, 300);
    EXPECT_FALSE(none.listButton || none.listBox);
    EXPECT_EQ(none.formHeight, 88);
    const ScreenLayout shown = LayoutScreenDialog(3, true, 100);
    EXPECT_STREQ(shown.shotCaption, "Export");
    EXPECT_EQ(shown.formHeight, 109 + 33 + 22 * 3 + 4);
    EXPECT_EQ(LayoutScreenDialog(3, false, 500).formHeight, 114);

    testsupport::TempDir from, to;
    from.write("a.jpg", "A");
    from.write("b.jpg", "B");
    ExportResult r = ExportScreenshots(from.path(), {"a.jpg"}, to.file("chosen.jpg"));
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(testsupport::TempDir::read(to.file("chosen.jpg")), "A");
    r = ExportScreenshots(from.path(), {"a.jpg", "b.jpg", "gone.jpg", "a.jpg"}, to.file("x.jpg"));
    EXPECT_EQ(r.copied, 2);  // stops at the first failure
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(testsupport::TempDir::read(to.file("b.jpg")), "B");
}

}  // namespace
}  // namespace bridge
