// The SENC builder manager: sources built into the product databases their
// data servers name, the sources the SDK kept let go when a database is
// removed, the removable media read from the mounts table, and the SENC
// geodatabase access with its manual-update folder, texts and flag.

#include "chartinstall/senc_builder_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "chartinstall/razava_geodatabase.h"
#include "chartinstall/razava_source_manager.h"
#include "loader_test_support.h"
#include "platform/chartsdk/sdk_base.h"
#include "platform/chartsdk/senc_builder.h"
#include "platform/chartsdk/workspace_paths.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

struct Bench {
    loadertest::LoaderBench b;
    SENCBuilderManager manager{""};
    Bench() { sdk::SetSDKConfigText("geodatabase/root_path", b.dir.file("geodatabase").string()); }
    ~Bench() {
        sdk::RemoveSDKConfigValue("geodatabase/root_path");
        sdk::RemoveSDKConfigValue("enc_storage/root_path");
    }
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

}  // namespace

TEST(SencBuilderManager, SourcesGoIntoTheDatabasesTheirDataServersName) {
    Bench t;
    ASSERT_TRUE(t.manager.IsAvailable());
    const std::string avcs = loadertest::BuildAioSet(t.b.dir.file("avcs").string());  // GB cells
    const std::string primar = loadertest::BuildAioSet(t.b.dir.file("primar").string());
    t.Write(fs::path(primar) / "SERIAL.ENC", "PM0000001");
    SENCBuilderEventsListener listener;
    std::string target;
    ASSERT_EQ(t.manager.BuildFromSources(false, {avcs, primar}, "", &listener, &target), 0);
    EXPECT_TRUE(chartsdk::ReadSencCatalogue(chartsdk::WorkspaceFolder("S63-AVCS"), nullptr));
    EXPECT_TRUE(chartsdk::ReadSencCatalogue(chartsdk::WorkspaceFolder("S63-PRIMAR"), nullptr));
    EXPECT_EQ(target, SENCBuilderManager::GetGeodatabasePath("S63-PRIMAR") + "/");
    EXPECT_EQ(listener.Progress().sources, 2);

    // A source that yields no product stops the job; the target stays empty.
    const std::string empty = t.b.dir.file("nothing").string();
    fs::create_directories(empty);
    EXPECT_EQ(t.manager.BuildFromSources(false, {avcs, empty}, "", &listener, &target), chartsdk::kSencNotFound);
    EXPECT_TRUE(target.empty());
    // A named product takes every source.
    ASSERT_EQ(t.manager.BuildFromSources(false, {avcs}, "MINE", &listener, &target), 0);
    EXPECT_EQ(target, SENCBuilderManager::GetGeodatabasePath("MINE") + "/");

    std::string product = "old";
    EXPECT_EQ(t.manager.GetSourceProduct(empty + "/", &product), 0);
    EXPECT_TRUE(product.empty());
    EXPECT_EQ(t.manager.GetSourceProduct("", &product), chartsdk::kSencWrongArgument);
}

TEST(SencBuilderManager, RemovingADatabaseLetsGoOfTheSourcesKeptForIt) {
    Bench t;
    const std::string storage = t.b.dir.file("storage").string();
    sdk::SetSDKConfigText("enc_storage/root_path", storage);
    t.Write(fs::path(storage) / "S63-AVCS" / "cell.000", "x");
    t.Write(fs::path(storage) / "KEEP" / "cell.000", "x");
    const std::string set = loadertest::BuildAioSet(t.b.dir.file("set").string());
    ASSERT_EQ(chartsdk::BuildSencDatabase({set}, "S63-AVCS", nullptr), 0);

    RazavaS63Manager sources;
    ASSERT_TRUE(sources.RemoveInstalled("S63-AVCS"));
    EXPECT_FALSE(fs::exists(chartsdk::WorkspaceFolder("S63-AVCS")));
    EXPECT_FALSE(fs::exists(fs::path(storage) / "S63-AVCS"));
    EXPECT_TRUE(fs::exists(fs::path(storage) / "KEEP"));

    EXPECT_EQ(t.manager.PassSourceToStorage(""), chartsdk::kSencWrongArgument);
    EXPECT_EQ(t.manager.PassSourceToStorage("../KEEP"), chartsdk::kSencWrongArgument);
    EXPECT_EQ(t.manager.PassSourceToStorage("NONE"), 0);  // nothing kept
    EXPECT_TRUE(fs::exists(fs::path(storage) / "KEEP"));
}

TEST(SencBuilderManager, RemovableMediaComeFromTheMountsTable) {
    Bench t;
    const fs::path sys = t.b.dir.file("sys");
    const auto disk = [&](const std::string& name, const char* removable, const char* type = nullptr) {
        t.Write(sys / "block" / name / "removable", removable);
        if (type) t.Write(sys / "block" / name / "device" / "type", type);
        fs::create_directories(sys / "class" / "block");
        fs::create_symlink(sys / "block" / name, sys / "class" / "block" / name);
    };
    const auto partition = [&](const std::string& diskName, const std::string& name) {
        t.Write(sys / "block" / diskName / name / "partition", "1");
        fs::create_symlink(sys / "block" / diskName / name, sys / "class" / "block" / name);
    };
    disk("sda", "0");
    partition("sda", "sda1");
    disk("sdb", "1");
    partition("sdb", "sdb1");
    disk("sr0", "0", "5");
    const fs::path media = t.b.dir.file("media");
    fs::create_directories(media / "my stick");
    fs::create_directories(media / "cd");
    fs::create_directories(media / "fixed");
    const std::string mounts = t.b.dir.file("mounts").string();
    t.Write(mounts, "/dev/sda1 " + (media / "fixed").string() + " ext4 rw 0 0\n" +
                        "/dev/sr0 " + (media / "cd").string() + " iso9660 ro 0 0\n" +
                        "/dev/sdb1 " + (media / "my\\040stick").string() + " vfat rw 0 0\n" +
                        "/dev/sdb1 " + (media / "gone").string() + " vfat rw 0 0\n" +
                        "proc /proc proc rw 0 0\n" + "/dev/../etc/x " + media.string() + " x 0 0\n" + "garbage\n");
    const std::vector<MountedMedium> found = ListRemovableDrives(mounts, sys.string());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].root, (media / "cd").string() + "/");
    EXPECT_TRUE(found[0].cdRom);
    EXPECT_EQ(found[1].root, (media / "my stick").string() + "/");
    EXPECT_FALSE(found[1].cdRom);
    EXPECT_TRUE(ListRemovableDrives(t.b.dir.file("no-such-file").string(), sys.string()).empty());

    // The stick with ENC cells under ENC_ROOT is a source; the CD holds none.
    loadertest::BuildAioSet((media / "my stick" / "ENC_ROOT").string());
    std::deque<SENCBuilderManager::FoundDBInfo> sources;
    t.manager.FindRemovableSources(&sources, mounts, sys.string());
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].path, (media / "my stick").string() + "/");
    EXPECT_EQ(sources[0].productName, "NAVSTICK_AVCS");
    EXPECT_TRUE(sources[0].identified);
    EXPECT_FALSE(sources[0].senc);
}

TEST(SencBuilderManager, GeodatabaseAccessWithItsManualUpdateFolderTextsAndFlag) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/data/geodatabase/Coast", "/data/manualupdate/Coast/"},
        {"/data/geodatabase/geodatabase/x", "/data/manualupdate/geodatabase/x/"},
        {"/data/WorldUpdate/geodatabase/x", ""},
        {"/data/Geodatabase/x", ""},
        {"/data/charts", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RazavaGeodatabase::ManualUpdateFolder(c.path), c.folder) << c.path;

    Bench t;  // the root is ".../geodatabase"
    const std::string set = loadertest::BuildAioSet(t.b.dir.file("set").string());
    ASSERT_EQ(chartsdk::BuildSencDatabase({set}, "S63-AVCS", nullptr), 0);
    const std::string folder = chartsdk::WorkspaceFolder("S63-AVCS");
    ASSERT_FALSE(RazavaGeodatabase::GetWorkspaceFactory().IsNull());
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
    ASSERT_TRUE(RazavaGeodatabase::Instance().OpenWorkspace(folder, &workspace));
    std::string text;
    EXPECT_EQ(RazavaGeodatabase::GetWorkspaceText(workspace.Get(), 0, &text), 0);
    EXPECT_EQ(text, "S63-AVCS");
    EXPECT_EQ(RazavaGeodatabase::GetWorkspaceText(workspace.Get(), 5, &text), 0);
    EXPECT_EQ(text, RazavaGeodatabase::ManualUpdateFolder(folder));
    EXPECT_EQ(RazavaGeodatabase::GetWorkspaceText(workspace.Get(), 1, &text), static_cast<int32_t>(0x80000004u));
    EXPECT_EQ(RazavaGeodatabase::GetWorkspaceText(workspace.Get(), 9, &text), static_cast<int32_t>(0x80000012u));
    EXPECT_EQ(RazavaGeodatabase::GetWorkspaceName(folder), "S63-AVCS");
    EXPECT_EQ(RazavaGeodatabase::GetWorkspaceName(t.b.dir.file("nothing").string()), "");
    EXPECT_EQ(RazavaGeodatabase::FindCatalogPath("S63-AVCS"), folder);
    EXPECT_GT(RazavaGeodatabase::GetCatalogDateByName("S63-AVCS"), 0);

    // The flag that the database is kept from a medium.
    EXPECT_FALSE(RazavaGeodatabase::IsCatalogFlagSet(folder));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(folder) / "root.cat").string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO meta(key, value) VALUES('from_media', '1')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(RazavaGeodatabase::IsCatalogFlagSet(folder));
    EXPECT_FALSE(RazavaGeodatabase::IsCatalogFlagSet(t.b.dir.file("nothing").string()));
    // Kept from a medium, but none is mounted with a source: nothing to update from.
    sdk::SetSDKConfigText("enc_storage/root_path", set);
    SENCBuilderEventsListener listener;
    EXPECT_EQ(t.manager.RunJob3("S63-AVCS", "", &listener), chartsdk::kSencNotFound);
}
