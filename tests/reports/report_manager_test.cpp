#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "reports/report_manager.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;
using namespace std::chrono_literals;

struct Manager : ::testing::Test {
    testsupport::TempDir home;
    testsupport::TempDir programs;
    int prepared = 0;
    bool prepareFails = false;

    std::unique_ptr<ReportManager> Make(ReportKind kind = ReportKind::Route,
                                        std::chrono::milliseconds limit = std::chrono::minutes(1)) {
        const char* name = kind == ReportKind::Route ? "OrdReportRoute" : "OrdReportCharts";
        std::error_code ignored;
        std::filesystem::create_symlink(STUB_GENERATOR, programs.path() / name, ignored);
        ReportManagerSetup setup;
        setup.kind = kind;
        setup.programFolder = home.path();
        setup.generatorFolder = programs.path();
        setup.runLimit = limit;
        setup.writeData = [this](const std::filesystem::path& folder, const ChartsReportPreferences&,
                                 std::string& error) {
            ++prepared;
            if (prepareFails) {
                error = "Failed to save route data file '" + (folder / "route.rpd").string() + "'";
                return false;
            }
            std::ofstream(folder / "route.rpd") << "data\n";
            return true;
        };
        return std::make_unique<ReportManager>(setup);
    }
    void Stub(const std::string& what) { std::ofstream(home.path() / "stub.txt") << what << "\n"; }
    std::string LastArgs() const {
        std::ifstream in(home.path() / "stub_args.txt");
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return last;
    }
    // The viewer's poll, once every 20 ms, until an outcome comes.
    static int32_t Outcome(ReportManager& m) {
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            m.Poll();
            if (m.IsIdle()) {
                if (const int32_t code = m.TakeResult()) return code;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
};

TEST_F(Manager, ScreenPagesArePagedAndEachOutcomeTakenOnce) {
    auto m = Make();
    m->SetScreenParams(SystemColour(8), SystemColour(5), SystemColour(15));
    Stub("pages 12");
    ASSERT_TRUE(m->PrepareData());
    EXPECT_TRUE(std::filesystem::exists(m->InputFolder() / "route.rpd"));
    ASSERT_TRUE(m->RequestScreen());
    EXPECT_EQ(Outcome(*m), kReportScreenReady);
    EXPECT_EQ(m->TakeResult(), kReportNothingNew);
    EXPECT_EQ(LastArgs(), "screen -2147483640 -2147483643 -2147483633");
    EXPECT_EQ(m->GetPageCount(), 12);
    EXPECT_EQ(m->GetPage(12).filename(), "page0012.svg");
    for (int page : {0, 13}) {
        EXPECT_TRUE(m->GetPage(page).empty());
        EXPECT_EQ(m->GetErrorText(), "Page number " + std::to_string(page) + " is outside range of created pages.");
    }
    std::filesystem::remove(m->PageFolder() / "page0003.svg");
    EXPECT_TRUE(m->GetPage(3).empty());
    EXPECT_EQ(m->GetErrorText(), "Page number 3 has not been created.");

    // Print and PDF keep the pages of the screen run.
    Stub("pages 0");
    ASSERT_TRUE(m->RequestPrint());
    EXPECT_EQ(Outcome(*m), kReportPrinted);
    EXPECT_EQ(m->GetPageCount(), 12);
    ASSERT_TRUE(m->RequestPdf("/tmp/out put.pdf"));
    EXPECT_EQ(Outcome(*m), kReportPdfSaved);
    EXPECT_EQ(LastArgs(), "pdf /tmp/out put.pdf");
    EXPECT_EQ(m->GetPdfPath(), "/tmp/out put.pdf");

    // A new screen run clears the old pages; none made gives 0 pages.
    ASSERT_TRUE(m->RequestScreen());
    EXPECT_EQ(Outcome(*m), kReportScreenReady);
    EXPECT_EQ(m->GetPageCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(m->PageFolder() / "page0001.svg"));
}

TEST_F(Manager, EveryFailureHasItsText) {
    auto m = Make();
    struct Case {
        const char* stub;
        const char* text;
    } cases[] = {
        {"errorfile No route", "Route report generator failed.\nReason: No route"},
        {"errorfile", "Route report generator failed.\nReason: "},
        {"emptyerror", "Route report generator failed with unknown error."},
        {"exit 1", "Route report generator failed with exit code 1"},
        {"crash", "Failed to get route report generator exit code (2)."},
    };
    for (const Case& c : cases) {
        Stub(c.stub);
        ASSERT_TRUE(m->RequestScreen());
        EXPECT_EQ(Outcome(*m), kReportFailed) << c.stub;
        EXPECT_EQ(m->GetErrorText(), c.text);
        EXPECT_EQ(m->GetPageCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(m->ErrorFile()));
    }
    std::filesystem::remove(m->GeneratorProgram());
    ASSERT_TRUE(m->RequestPrint());
    EXPECT_EQ(Outcome(*m), kReportFailed);
    EXPECT_EQ(m->GetErrorText(), "OrdReportRoute is missing.");

    // A file that cannot be run in its place.
    std::ofstream(m->GeneratorProgram()) << "not a program\n";
    ASSERT_TRUE(m->RequestPrint());
    EXPECT_EQ(Outcome(*m), kReportFailed);
    EXPECT_EQ(m->GetErrorText().rfind("Failed to launch route report generator.", 0), 0u) << m->GetErrorText();
}

TEST_F(Manager, ChartsWordsAndPreparing) {
    auto m = Make(ReportKind::Charts);
    Stub("exit 3");
    ASSERT_TRUE(m->RequestScreen());
    EXPECT_EQ(Outcome(*m), kReportFailed);
    EXPECT_EQ(m->GetErrorText(), "Charts report generator failed with exit code 3");
    EXPECT_EQ(m->InputFolder(), home.path() / "Temp" / "Charts");

    prepareFails = true;
    EXPECT_FALSE(m->PrepareData());
    EXPECT_NE(m->GetErrorText().find("Failed to save route data file"), std::string::npos);
    prepareFails = false;
    std::filesystem::remove_all(home.path() / "Temp");
    std::ofstream(home.path() / "Temp") << "a file in the way";
    EXPECT_FALSE(m->PrepareData());
    EXPECT_EQ(m->GetErrorText(), "Failed to create directory '" + (home.path() / "Temp").string() + "'");
}

TEST_F(Manager, BusyWorkerKeepsTheRequestInsteadOfBlocking) {
    auto m = Make();
    Stub("sleep 1500");
    ASSERT_TRUE(m->PrepareData());
    ASSERT_TRUE(m->RequestScreen());
    const int before = prepared;
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(m->PrepareData());
    EXPECT_TRUE(m->RequestPdf("/tmp/kept.pdf"));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms) << "the main thread must not wait";
    EXPECT_EQ(prepared, before) << "the input files are not touched while the generator runs";
    EXPECT_FALSE(m->IsIdle());

    // The screen outcome first, then the kept PDF is prepared and sent.
    int32_t first = -1;
    for (auto until = std::chrono::steady_clock::now() + 20s; first <= 0 && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(20ms))
        first = m->TakeResult();
    EXPECT_EQ(first, kReportScreenReady);
    Stub("pages 0");
    EXPECT_EQ(Outcome(*m), kReportPdfSaved);
    EXPECT_EQ(prepared, before + 1);
    EXPECT_EQ(m->GetPdfPath(), "/tmp/kept.pdf");
}

TEST_F(Manager, HungGeneratorIsEndedAtItsLimit) {
    auto m = Make(ReportKind::Route, 1s);
    Stub("sleep 30000");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(m->RequestScreen());
    EXPECT_EQ(Outcome(*m), kReportFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    EXPECT_EQ(m->GetErrorText(), "Route report generator did not finish within 1 seconds and was stopped.");

    // A manager going away ends a run at once.
    Stub("sleep 30000");
    ASSERT_TRUE(m->RequestScreen());
    std::this_thread::sleep_for(200ms);
    const auto closing = std::chrono::steady_clock::now();
    m.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 5s);
}

}  // namespace
