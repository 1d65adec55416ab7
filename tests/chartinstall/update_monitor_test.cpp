// The update monitor's finds: S-63 sets against the installed contents,
// kernel database issues, AIO sets, and one scan at a time.

#include "chartinstall/update_monitor.h"

#include <gtest/gtest.h>

#include "chartinstall/chart_load_thread.h"
#include "chartinstall/kernel_media.h"
#include "chartinstall/setup_manager.h"
#include "loader_test_support.h"

using namespace chartinstall;

namespace {

struct MonitorBench {
    loadertest::LoaderBench b;
    AioDatasets aio;
    bool aioAvailable = true;

    MonitorServices Services() {
        MonitorServices s;
        s.manager = &b.manager;
        s.makeAdmin = [] { return std::make_unique<KernelMediaAdmin>(); };
        s.aioDatasets = [this](AioDatasets* out) {
            *out = aio;
            return aioAvailable;
        };
        return s;
    }
    void Load(const std::string& set) {
        ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        load.Start();
        load.Join();
    }
};

}  // namespace

TEST(UpdateMonitor, S63SetAgainstTheInstalledContents) {
    MonitorBench t;
    const std::string part = t.b.BuildS63Set("week1", {"AA4PELV1.000"});
    t.Load(part);
    ChartUpdateMonitor monitor(t.Services());
    MonitorResult r = monitor.Scan(part, "");
    EXPECT_EQ(r.statusText, "");
    EXPECT_EQ(r.chartPath, "");  // nothing new: the folder is not offered

    const std::string full = t.b.BuildS63Set("week2");
    r = monitor.Scan(full, "");
    EXPECT_EQ(r.statusText, "2 new cells");  // a base file and its update count separately
    EXPECT_EQ(r.detailText, "(S63-PM)");
    EXPECT_EQ(r.chartPath, full);

    EXPECT_EQ(ChartUpdateMonitor::CountText(3, 12), "3 new, 12 updated cells");
    EXPECT_EQ(ChartUpdateMonitor::CountText(0, 1), "1 updated cells");

    // A folder that is gone keeps its path; the AIO folder is still examined.
    r = monitor.Scan(t.b.dir.file("gone").string(), loadertest::BuildAioSet(t.b.dir.file("aio").string()));
    EXPECT_EQ(r.chartPath, t.b.dir.file("gone").string());
    EXPECT_EQ(r.statusText, "Updates");
}

TEST(UpdateMonitor, AioSetsAndKernelDatabaseIssues) {
    MonitorBench t;
    ChartUpdateMonitor monitor(t.Services());
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    MonitorResult r = monitor.Scan(aio, "");
    EXPECT_EQ(r.statusText, "Updates");
    EXPECT_EQ(r.detailText, "AIO");
    EXPECT_EQ(r.chartPath, "");
    EXPECT_EQ(r.aioPath, aio);

    t.aioAvailable = false;  // no AIO road: nothing to offer
    EXPECT_EQ(monitor.Scan(aio, "").statusText, "");

    const std::string cd5 = t.b.dir.file("cd5").string();
    loadertest::BuildKernelMedium(cd5, "World", 5);
    r = monitor.Scan(cd5, "");
    EXPECT_EQ(r.statusText, "New issue [5]");
    EXPECT_EQ(r.detailText, "World");
    SetupManager setup(std::make_unique<KernelMediaAdmin>());
    setup.SetSourcePath(cd5);
    setup.ExamineSource();
    ASSERT_EQ(setup.Install(), 0);
    EXPECT_EQ(monitor.Scan(cd5, "").statusText, "");
}

TEST(UpdateMonitor, OneScanAtATimeWithItsHandOver) {
    MonitorBench t;
    const std::string set = t.b.BuildS63Set("week1", {"AA4PELV1.000"});
    t.Load(set);
    const std::string full = t.b.BuildS63Set("week2");
    t.b.sync.posts.clear();
    std::vector<std::string> steps;
    ChartUpdateMonitorThread scan(t.b.Services(), t.Services(), full, "");
    scan.beginScan = [&] { steps.push_back("begin"); };
    scan.endScan = [&](const MonitorResult& r) { steps.push_back("end " + r.statusText); };
    ASSERT_TRUE(scan.StartScan());
    ChartUpdateMonitorThread second(t.b.Services(), t.Services(), full, "");
    EXPECT_FALSE(second.StartScan());  // refused while the first runs
    scan.Join();
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "end 2 new cells"}));
    EXPECT_EQ(t.b.sync.posts, (std::vector<std::string>{"service may not"}));
    EXPECT_FALSE(ChartUpdateMonitorThread::Running());
}

TEST(UpdateMonitor, MediumCountedFromItsProductList) {
    MonitorBench t;
    t.Load(t.b.BuildS63Set("week1", {"AA4PELV1.000"}));
    s63loader::CellEntryMap installed;
    ASSERT_GE(t.b.manager.ReadContentsList("(S63-PM)", &installed), 0);
    ASSERT_EQ(installed.count("AA4PELV1"), 1u);
    const s63loader::S57_VerifyData& have = installed.at("AA4PELV1");
    t.b.BuildS63Set("medium/B1", {"AA5PELV1.000"});
    t.b.dir.write("medium/MEDIA.TXT", "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                                      "M1;B1,20261201,'Base 1','Disc 1',,\r\n");
    // One record of 35 fields per cell: the installed cell as it is (dates
    // that cannot be later), a new cell, and a cancellation.
    const auto record = [](const std::string& file, const std::string& edition, int update, const std::string& tail,
                           const std::string& date = "20261201") {
        const std::string base = date.empty() ? "19000101" : date;  // the base date must be given
        std::string line = file + "," + base + "," + edition + "," + date + "," + std::to_string(update);
        for (int i = 6; i <= 34; ++i) line += ",0";  // not read
        return line + ",M1;B1" + (tail.empty() ? "" : "," + tail) + "\n";
    };
    t.b.dir.write("medium/INFO/PRODUCTS.TXT",
                  ":DATE 20261201 10:30\n:VERSION 2\n:CONTENT FULL\n:ENC\n" +
                      record("AA4PELV1.000", std::to_string(have.edition), have.update, "", "") +
                      record("AA9PELV1.000", "1", 0, "") + record("AA8PELV1.000", "0", 0, "AA8PELV2"));
    const std::string medium = t.b.dir.file("medium").string();
    ChartUpdateMonitor monitor(t.Services());
    MonitorResult r = monitor.Scan(medium, "");
    EXPECT_EQ(r.statusText, "1 new, 1 updated cells");
    EXPECT_EQ(r.detailText, "(S63-PM)");
    EXPECT_EQ(r.chartPath, medium);

    // Without a product list the medium offers nothing.
    std::filesystem::remove(t.b.dir.file("medium/INFO/PRODUCTS.TXT"));
    r = monitor.Scan(medium, "");
    EXPECT_EQ(r.statusText, "");
    EXPECT_EQ(r.chartPath, "");
}
