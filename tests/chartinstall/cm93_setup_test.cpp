// Kernel database media: examination against the installed databases, the
// manifest check, install, update and removal, and the CM93 loading job.

#include <gtest/gtest.h>

#include <filesystem>

#include "chartinstall/cm93_load_thread.h"
#include "chartinstall/kernel_media.h"
#include "chartinstall/setup_manager.h"
#include "loader_test_support.h"
#include "platform/chartkernel/kernel_factory.h"

namespace fs = std::filesystem;
using namespace chartinstall;
using loadertest::BuildKernelMedium;
using loadertest::MediumDamage;

namespace {

struct Cm93Bench {
    loadertest::LoaderBench b;
    SetupManager setup{std::make_unique<KernelMediaAdmin>()};

    std::string Medium(const std::string& folder, int edition, MediumDamage damage = MediumDamage::kNone,
                       const std::string& name = "World") {
        const std::string path = b.dir.file(folder).string();
        BuildKernelMedium(path, name, edition, damage);
        return path;
    }
    int Examine(const std::string& folder) {
        setup.SetSourcePath(folder);
        return setup.ExamineSource();
    }
    int RunJob(CM93LoadThread::Mode mode) {
        CM93LoadThread job(b.Services(), &setup, b.LogPath(), "", mode);
        job.Start();
        job.Join();
        return job.Result();
    }
};

}  // namespace

TEST(SetupManager, ExaminesInstallsUpdatesAndRemoves) {
    Cm93Bench t;
    EXPECT_EQ(t.Examine(t.b.dir.path().string()), -1);  // no medium
    EXPECT_EQ(t.setup.Update(), 1);                      // nothing matched: the kernel is not asked
    EXPECT_EQ(t.Examine(t.Medium("cd5", 5)), 1);
    EXPECT_EQ(t.setup.CheckSignature(), 0);
    ASSERT_EQ(t.setup.Install(), 0);
    // The first database becomes the current one.
    ASSERT_EQ(t.setup.Databases().size(), 1u);
    EXPECT_TRUE(t.setup.Databases()[0].current);
    EXPECT_EQ(t.setup.Databases()[0].edition, 5);

    EXPECT_EQ(t.Examine(t.b.dir.file("cd5").string()), 2);
    EXPECT_EQ(t.Examine(t.Medium("cd4", 4)), 4);
    EXPECT_EQ(t.Examine(t.Medium("other", 1, MediumDamage::kNone, "Other")), 1);
    EXPECT_EQ(t.Examine(t.Medium("cd6", 6)), 3);
    ASSERT_EQ(t.setup.Update(), 0);
    EXPECT_EQ(t.setup.Databases()[0].edition, 6);
    EXPECT_EQ(t.Examine(t.b.dir.file("cd6").string()), 2);
    EXPECT_TRUE(fs::exists(fs::path(t.setup.MatchFolder()) / "catalogue.db"));

    ASSERT_EQ(t.setup.Uninstall(), 0);
    EXPECT_TRUE(t.setup.Databases().empty());
}

TEST(SetupManager, ASourceFolderIsSearchedOneLevelDownButNeverOutside) {
    Cm93Bench t;
    // The database one level down is found from the folder above it.
    t.Medium("holder/disc", 5);
    EXPECT_EQ(t.setup.ExamineSourceFolder(t.b.dir.file("holder").string()), 1);
    EXPECT_EQ(t.setup.FoundName(), "World");
    // A medium beside the chosen folder is not reached through its parent.
    t.Medium("outer", 5);
    fs::create_directories(t.b.dir.file("outer/empty"));
    EXPECT_EQ(t.setup.ExamineSourceFolder(t.b.dir.file("outer/empty").string()), -1);
    // Nor through a link that leads out of it.
    fs::create_directories(t.b.dir.file("links"));
    fs::create_directory_symlink(t.b.dir.file("outer"), t.b.dir.file("links/disc"));
    EXPECT_EQ(t.setup.ExamineSourceFolder(t.b.dir.file("links").string()), -1);
    // Only the first five sub-folders in name order are tried.
    for (const char* name : {"a", "b", "c", "d", "e"}) fs::create_directories(t.b.dir.file(std::string("deep/") + name));
    t.Medium("deep/f", 5);
    EXPECT_EQ(t.setup.ExamineSourceFolder(t.b.dir.file("deep").string()), -1);
    EXPECT_EQ(t.setup.ExamineSourceFolder(t.b.dir.file("missing").string()), -1);
}

TEST(SetupManager, DamagedAndUnlistedMediaAreRefused) {
    Cm93Bench t;
    EXPECT_EQ(t.Examine(t.Medium("damaged", 5, MediumDamage::kChangedFile)), 1);
    EXPECT_EQ(t.setup.CheckSignature(), 9);
    // Installing it anyway stops at the changed file and leaves nothing behind.
    EXPECT_EQ(t.setup.Install(), 5);
    EXPECT_TRUE(t.setup.Databases().empty());

    // Without a manifest there is no database to find, and nothing to check against.
    EXPECT_EQ(t.Examine(t.Medium("bare", 5, MediumDamage::kNoManifest)), -1);
    EXPECT_EQ(t.setup.CheckSignature(), 10);

    // A manifest that names a file outside the medium is malformed.
    t.b.dir.write("escape/MANIFEST.TXT", "KERNELDB 1\nNAME World\nEDITION 1\nFILE 00000000 ../secret\n");
    EXPECT_EQ(t.Examine(t.b.dir.file("escape").string()), -1);

    SetupManager none(nullptr);
    none.SetSourcePath(t.b.dir.file("damaged").string());
    EXPECT_EQ(none.ExamineSource(), -1);
    EXPECT_EQ(none.Install(), 1);
}

TEST(SetupManager, ProgressEventsRepeatedWithinASecondAreDropped) {
    Cm93Bench t;
    t.setup.AdviseEvents(&t.b.progress);
    t.setup.SetOperationText("Installing World(5)");
    const struct {
        int value, second;
        bool passed;
    } events[] = {{40, 10, true}, {40, 10, false}, {40, 11, true}, {41, 11, true}};
    for (const auto& e : events) {
        t.b.progress.TakeProgress();
        t.setup.OnProgress(e.value, e.second);
        EXPECT_EQ(t.b.progress.Changed(), e.passed) << e.value << " at " << e.second;
    }
    const ProgressSnapshot p = t.b.progress.TakeProgress();
    EXPECT_EQ(p.position, 41);
    EXPECT_EQ(p.statusText, "Jeppesen database");
    EXPECT_EQ(p.remainingText, "Installing World(5)");
}

TEST(CM93LoadThread, InstallsAndUpdatesWithTitlesAndReports) {
    Cm93Bench t;
    t.Examine(t.Medium("cd12", 12));
    EXPECT_EQ(t.RunJob(CM93LoadThread::kInstall), 0);
    EXPECT_TRUE(t.b.window.Saw("begin: Checking World(12) signature"));
    EXPECT_TRUE(t.b.window.Saw("begin: Installing World(12)"));
    EXPECT_TRUE(t.b.window.Saw("cm93 end"));
    EXPECT_FALSE(t.b.flags.busy);
    EXPECT_FALSE(t.b.flags.cm93Loading);
    const std::string log = t.b.LogText();
    EXPECT_NE(log.find("Chart database signature is ok."), std::string::npos);
    EXPECT_NE(log.find("The chart database has been successfully installed.\r\n\r\n\r\n\r\n"), std::string::npos);

    t.setup.RefreshDatabases();
    t.Examine(t.Medium("cd13", 13));
    EXPECT_EQ(t.RunJob(CM93LoadThread::kUpdate), 0);
    EXPECT_TRUE(t.b.window.Saw("begin: Updating World to 13"));
    EXPECT_EQ(t.setup.Databases()[0].edition, 13);
}

TEST(CM93LoadThread, UncheckableMediumAnsweredNoInstallsNothing) {
    Cm93Bench t;
    const std::string medium = t.Medium("bare", 5, MediumDamage::kNoManifest);
    // A manifest-less medium is only examined through a stand-in that knows its name.
    t.b.dir.write("bare/MANIFEST.TXT", "KERNELDB 1\nNAME World\nEDITION 5\n");
    t.Examine(medium);
    fs::remove(t.b.dir.file("bare/MANIFEST.TXT"));
    int asked = 0;
    t.b.window.calls.clear();
    loadertest::LoaderBench& b = t.b;
    LoaderServices services = b.Services();
    services.ask = [&](const std::string&, const std::string& caption) {
        ++asked;
        EXPECT_EQ(caption, "Continue?");
        return false;
    };
    CM93LoadThread job(services, &t.setup, b.LogPath(), "", CM93LoadThread::kInstall);
    job.Start();
    job.Join();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(job.Result(), 10);
    const std::string log = b.LogText();
    EXPECT_NE(log.find("Signature check of the chart database cannot be performed."), std::string::npos);
    EXPECT_NE(log.find("(operation stopped by user)"), std::string::npos);
    EXPECT_TRUE(t.setup.Databases().empty());
    EXPECT_TRUE(b.window.Saw("cm93 end"));
}
