// The AIO road: an AIO set built into the SDK's AIO workspace through the
// SENC worker, polled like the window's timer does, ABORT, the texts of
// the builder's results, and removals that stay below the root.

#include "chartinstall/razava_install.h"
#include "chartinstall/senc_builder_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "loader_test_support.h"
#include "platform/chartsdk/sdk_base.h"
#include "platform/chartsdk/senc_text.h"
#include "platform/chartsdk/workspace_paths.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

struct RazavaBench {
    loadertest::LoaderBench b;
    std::vector<std::string> lines;
    std::string eta, stop;
    int bar = -1, restored = 0;
    std::unique_ptr<RazavaInstallManager> manager;

    RazavaBench() {
        sdk::SetSDKConfigText("geodatabase/root_path", b.dir.file("Geodatabases").string());
        RazavaPage page;
        page.prepare = [this] { lines.clear(); };
        page.addLine = [this](const std::string& l) { lines.push_back(l); };
        page.setEta = [this](const std::string& t) { eta = t; };
        page.setBar = [this](int p) { bar = p; };
        page.setStopCaption = [this](const std::string& c) { stop = c; };
        page.restoreDatabase = [this] { ++restored; };
        manager = std::make_unique<RazavaInstallManager>(page, std::make_shared<SENCBuilderManager>(""));
    }
    ~RazavaBench() { sdk::RemoveSDKConfigValue("geodatabase/root_path"); }
    void Poll() {
        for (int i = 0; i < 2000 && manager->Running(); ++i) {
            manager->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

}  // namespace

TEST(RazavaInstall, AioSetBuildsIntoTheAioWorkspace) {
    RazavaBench t;
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    ASSERT_EQ(t.manager->StartImport(0, {aio}, "AIO", {"Starting import of AIO"}, t.b.LogPath()), 0);
    t.Poll();
    EXPECT_EQ(t.eta, "Completed successfully");
    EXPECT_EQ(t.stop, "Return");
    EXPECT_EQ(t.bar, 100);
    EXPECT_EQ(t.restored, 1);
    EXPECT_TRUE(t.Has("Starting import of AIO"));
    // The builder's stages, each told once on the processing page.
    EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), "Processing source ENC database"), 1);
    EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), "Running S-57 to SENC converter tool"), 1);
    EXPECT_TRUE(t.Has("Running Make SENC tool"));
    std::vector<chartsdk::SencDataset> datasets;
    ASSERT_TRUE(chartsdk::ReadSencCatalogue(chartsdk::WorkspaceFolder("AIO"), &datasets));
    ASSERT_EQ(datasets.size(), 2u);
    EXPECT_EQ(datasets[0].name, "GB800001");
    EXPECT_NE(t.b.LogText().find("Completed successfully"), std::string::npos);

    EXPECT_EQ(t.manager->StartImport(2, {aio}, "AIO", {}, ""), static_cast<int32_t>(0x80000010u));
}

TEST(RazavaInstall, ABuildKeepsWhatElseTheWorkspaceHolds) {
    RazavaBench t;
    // An overlay database and a file of another kind already in the workspace folder.
    const fs::path folder = chartsdk::WorkspaceFolder("AIO");
    fs::create_directories(folder / "files");
    { std::ofstream(folder / "root.cat") << "installed"; }
    { std::ofstream(folder / "files" / "note.txt") << "attachment"; }
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    ASSERT_EQ(t.manager->StartImport(0, {aio}, "AIO", {}, ""), 0);
    t.Poll();
    EXPECT_EQ(t.eta, "Completed successfully");
    std::vector<chartsdk::SencDataset> datasets;
    ASSERT_TRUE(chartsdk::ReadSencCatalogue(folder.string(), &datasets));
    EXPECT_EQ(datasets.size(), 2u);
    // The catalogue is the build's own now; everything else stays.
    std::string text;
    std::getline(std::ifstream(folder / "root.cat"), text);
    EXPECT_EQ(text.rfind("SQLite format 3", 0), 0u);
    EXPECT_TRUE(fs::exists(folder / "files" / "note.txt"));
}

TEST(RazavaInstall, AbortStopsTheBuildAndKeepsTheInstalledDatabase) {
    RazavaBench t;
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    ASSERT_EQ(t.manager->StartImport(0, {aio}, "AIO", {}, ""), 0);
    t.Poll();
    // A second build stopped before it could finish.
    fs::create_directories(t.b.dir.file("more"));
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "GB8%05d.000", i);
        fs::copy_file(t.b.dir.file("aio/GB800001.000"), t.b.dir.file(std::string("more/") + name));
    }
    ASSERT_EQ(t.manager->StartImport(0, {t.b.dir.file("more").string()}, "AIO", {}, ""), 0);
    t.manager->Abort();
    t.Poll();
    EXPECT_EQ(t.eta, "Aborted by user");
    std::vector<chartsdk::SencDataset> datasets;
    ASSERT_TRUE(chartsdk::ReadSencCatalogue(chartsdk::WorkspaceFolder("AIO"), &datasets));
    EXPECT_EQ(datasets.size(), 2u);  // as before the stopped build
}

TEST(RazavaInstall, BuilderSinkTellsEachStageOnceAndCountsTheJobsSources) {
    SENCBuilderEventsListener sink;
    chartsdk::SencProgress p;  // stage 0, as the sink starts
    EXPECT_TRUE(sink.OnProgress(p));
    EXPECT_TRUE(sink.TakeMessages().empty());
    sink.SetSourceIndex(2, 3);
    p.source = p.sources = 1;  // the builder's own count is not the job's
    p.stage = 18;
    p.steps = 5;
    for (int step = 1; step <= 2; ++step) {
        p.step = step;
        p.percent = 40;
        EXPECT_TRUE(sink.OnProgress(p));
    }
    for (int32_t stage : {26, 14, 0}) {
        p.stage = stage;
        sink.OnProgress(p);
    }
    std::vector<std::u16string> texts;
    for (const auto& m : sink.TakeMessages()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Running S-57 to SENC converter tool", u"Unknown stage",
                                                   u"Unknown stage", u"Reading source ENC database CATALOG.031"}));
    EXPECT_TRUE(sink.TakeMessages().empty());
    const chartsdk::SencProgress got = sink.Progress();
    EXPECT_EQ(got.source, 2);
    EXPECT_EQ(got.sources, 3);
    EXPECT_EQ(got.step, 2);
    EXPECT_EQ(got.steps, 5);
    EXPECT_EQ(got.percent, 40);
    EXPECT_EQ(SencStageText(23), u"Copying SENC database");
    EXPECT_EQ(SencStageText(-1), u"Unknown stage");

    // A build of two sources announces each, and each source's stages.
    RazavaBench t;
    const std::string first = loadertest::BuildAioSet(t.b.dir.file("aio1").string());
    const std::string second = loadertest::BuildAioSet(t.b.dir.file("aio2").string());
    TProcessSENCThread worker(std::make_shared<SENCBuilderManager>(""));
    SencJob job;
    job.kind = 1;
    job.sources = {first, second};
    job.database = "AIO";
    job.listener = std::make_shared<SENCBuilderEventsListener>();
    ASSERT_TRUE(worker.SetJob(job));
    for (int i = 0; i < 2000 && !worker.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(worker.IsDone());
    EXPECT_EQ(worker.GetResult(), 0);
    EXPECT_EQ(job.listener->Progress().source, 2);
    EXPECT_EQ(job.listener->Progress().sources, 2);
    int converter = 0;
    for (const auto& m : job.listener->TakeMessages())
        converter += m.kind == 4 && m.text == u"Running S-57 to SENC converter tool";
    EXPECT_EQ(converter, 2);
}

TEST(RazavaInstall, ResultTextsPercentagesAndSafeNames) {
    EXPECT_STREQ(RazavaInstallManager::ResultText(static_cast<int32_t>(0x81000026u)),
                 "SSE 26 - This ENC is not authenticated by the IHO acting as the Scheme Administrator");
    EXPECT_STREQ(RazavaInstallManager::ResultText(static_cast<int32_t>(0x8000000Au)),
                 "SDKResult do not have case in sdk_result_output");
    chartsdk::SencProgress p;
    p.source = p.sources = 1;
    p.step = 3;
    p.steps = 4;
    p.percent = 50;
    EXPECT_EQ(RazavaInstallManager::OverallPercent(p), 62);

    EXPECT_EQ(chartsdk::WidenCp1252("F\xf8rde \x80"), u"F\u00f8rde \u20ac");
    EXPECT_EQ(chartsdk::NarrowCp1252(u"F\u00f8rde \u20ac"), "F\xf8rde \x80");

    RazavaBench t;
    fs::create_directories(t.b.dir.file("outside"));
    EXPECT_EQ(chartsdk::RemoveWorkspace("../outside"), static_cast<int32_t>(0x80000004u));
    EXPECT_EQ(chartsdk::RemoveWorkspace(t.b.dir.file("outside").string()), static_cast<int32_t>(0x80000004u));
    EXPECT_TRUE(fs::exists(t.b.dir.file("outside")));
    EXPECT_EQ(chartsdk::RemoveWorkspace("AIO"), 4);  // nothing installed
}

TEST(RazavaInstall, ValidationHasItsOwnSinkWithAVerifyingLinePerStep) {
    SENCValidationEventsListener sink;
    chartsdk::SencProgress p;
    p.step = 0;
    p.percent = 10;
    EXPECT_TRUE(sink.OnProgress(p));  // the first step 0 is no change
    EXPECT_TRUE(sink.TakeMessages().empty());
    p.step = 2;
    p.percent = 99;
    sink.OnProgress(p);
    sink.OnProgress(p);  // the same step again adds nothing
    const std::vector<chartsdk::SencMessage> messages = sink.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 4);
    EXPECT_EQ(messages[0].text, u"Verifying...");
    const chartsdk::SencProgress got = sink.Progress();
    EXPECT_EQ(got.source, 1);
    EXPECT_EQ(got.sources, 1);
    EXPECT_EQ(got.stage, 4);
    EXPECT_EQ(got.steps, 2);
    EXPECT_EQ(got.percent, 99);
    sink.Cancel();
    EXPECT_FALSE(sink.OnProgress(p));

    // The worker's job 5 reports to the validation sink, not to a builder's.
    RazavaBench t;
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    ASSERT_EQ(chartsdk::BuildSencDatabase({aio}, "AIO", nullptr), 0);
    TProcessSENCThread worker(std::make_shared<SENCBuilderManager>(""));
    SencJob job;
    job.kind = 5;
    job.sources = {chartsdk::WorkspaceFolder("AIO")};
    job.validation = std::make_shared<SENCValidationEventsListener>();
    ASSERT_TRUE(worker.SetJob(job));
    for (int i = 0; i < 2000 && !worker.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(worker.IsDone());
    EXPECT_EQ(worker.GetResult(), 0);
    const auto lines = job.validation->TakeMessages();
    EXPECT_FALSE(lines.empty());
    for (const auto& m : lines) EXPECT_EQ(m.text, u"Verifying...");

    // The installed copy of a delivered database; none installed: not found.
    const auto run = [&](SencJob j) {
        EXPECT_TRUE(worker.SetJob(j));
        for (int i = 0; i < 2000 && !worker.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return worker.GetResult();
    };
    const std::string delivered = t.b.dir.file("delivered").string();
    fs::copy(chartsdk::WorkspaceFolder("AIO"), delivered, fs::copy_options::recursive);
    job.sources = {delivered};
    job.validateInstalled = true;
    EXPECT_EQ(run(job), 0);
    ASSERT_EQ(chartsdk::RemoveWorkspace("AIO"), 0);
    EXPECT_EQ(run(job), chartsdk::kSencNotFound);
    job.validation.reset();
    EXPECT_EQ(run(job), chartsdk::kSencWrongArgument);  // no sink to report to
}

TEST(RazavaInstall, WorkerCompilesAnInstalledDatabaseAgainAndUpdatesFromTheEncStorage) {
    RazavaBench t;
    TProcessSENCThread worker(std::make_shared<SENCBuilderManager>(""));
    const auto run = [&](int kind, const std::string& database) {
        SencJob job;
        job.kind = kind;
        job.database = database;
        job.listener = std::make_shared<SENCBuilderEventsListener>();
        EXPECT_TRUE(worker.SetJob(job));
        for (int i = 0; i < 2000 && !worker.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return worker.GetResult();
    };
    // Job 2: the catalogue written anew from the cells the database keeps.
    const std::string aio = loadertest::BuildAioSet(t.b.dir.file("aio").string());
    ASSERT_EQ(chartsdk::BuildSencDatabase({aio}, "AIO", nullptr), 0);
    const fs::path catalogue = fs::path(chartsdk::WorkspaceFolder("AIO")) / "root.cat";
    fs::remove(catalogue);
    EXPECT_EQ(run(2, "AIO"), 0);
    EXPECT_TRUE(fs::exists(catalogue));
    EXPECT_EQ(run(2, "NOTHERE"), chartsdk::kSencNotFound);

    // Job 3: the sources below the SDK's ENC storage root, when it has one.
    EXPECT_EQ(run(3, "S63-AVCS"), chartsdk::kSencNotFound);
    sdk::SetSDKConfigText("enc_storage/root_path", aio);
    EXPECT_EQ(run(3, "S63-AVCS"), 0);
    EXPECT_TRUE(chartsdk::ReadSencCatalogue(chartsdk::WorkspaceFolder("S63-AVCS"), nullptr));
    sdk::RemoveSDKConfigValue("enc_storage/root_path");
}
