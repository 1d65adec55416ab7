// What the SDK tells the chart loader of a NavStick, a SENC database folder
// and an ENC source: names, README, picture, installed state and compile
// dates; the product names of the data servers; removal by name and folder.

#include "chartinstall/razava_source_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "loader_test_support.h"
#include "platform/chartsdk/sdk_base.h"
#include "platform/chartsdk/senc_builder.h"
#include "platform/chartsdk/workspace_paths.h"

namespace fs = std::filesystem;
using namespace chartinstall;

namespace {

struct Sources {
    loadertest::LoaderBench b;
    RazavaS63Manager manager;
    Sources() { sdk::SetSDKConfigText("geodatabase/root_path", b.dir.file("Geodatabases").string()); }
    ~Sources() { sdk::RemoveSDKConfigValue("geodatabase/root_path"); }
    // Builds an installed SENC database from the AIO test set.
    std::string Install(const std::string& name) {
        const std::string set = loadertest::BuildAioSet(b.dir.file("set-" + name).string());
        EXPECT_EQ(chartsdk::BuildSencDatabase({set}, name, nullptr), 0);
        return chartsdk::WorkspaceFolder(name);
    }
    std::string Folder(const std::string& name) {
        fs::create_directories(b.dir.file(name));
        return b.dir.file(name).string();
    }
};

}  // namespace

TEST(RazavaSources, ProductNamesOfTheDataServers) {
    const struct {
        const char code[2];
        bool navStick;
        const char* name;
    } cases[] = {
        {{'G', 'B'}, true, "NAVSTICK_AVCS"}, {{'G', 'B'}, false, "S63-AVCS"},   {{'P', 'M'}, true, "NAVSTICK_PRIMAR"},
        {{'6', 'N'}, false, "S63-RAZAVA"},   {{'?', '?'}, true, "S57"},          {{'?', '?'}, false, "S57"},
        {{'D', 'E'}, true, "DE"},            {{'D', 'E'}, false, "S63-DE"},      {{0, 0}, true, ""},
        {{0, 0}, false, "S63-"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeProductName(c.code, c.navStick), c.name) << c.name;
}

TEST(RazavaSources, SencNavStickWithItsDatesBesideTheInstalledOnes) {
    Sources t;
    const std::string installed = t.Install("NAVSTICK_AVCS");
    const std::string stick = t.Folder("stick");
    fs::create_directories(stick + "/INFO");
    fs::copy(installed, stick + "/INFO/SENC", fs::copy_options::recursive);

    NavStickInfo info;
    info.readme = "stale";
    ASSERT_TRUE(t.manager.GetNavStickInfo(stick, &info));
    EXPECT_TRUE(info.isSenc);
    EXPECT_EQ(info.name, "NAVSTICK_AVCS");
    EXPECT_EQ(info.sourceFolder, stick + "/INFO/SENC");
    EXPECT_EQ(info.opAreaPicture, stick + "/INFO/RAZAVA/OpArea.JPG");
    EXPECT_EQ(info.readme, "");  // a SENC NavStick never has one
    EXPECT_TRUE(info.installed);
    EXPECT_GT(info.sourceDate, 46000.0);  // compiled now, a date of this century
    EXPECT_DOUBLE_EQ(info.sourceDate, info.installedDate);

    // The folder itself as a SENC database.
    SencDatabaseInfo db;
    ASSERT_TRUE(t.manager.GetSencDatabaseInfo(stick + "/INFO/SENC", &db));
    EXPECT_EQ(db.name, "NAVSTICK_AVCS");
    EXPECT_TRUE(db.installed);
    EXPECT_DOUBLE_EQ(db.date, info.sourceDate);
    EXPECT_FALSE(t.manager.GetSencDatabaseInfo(stick, &db));
}

TEST(RazavaSources, EncNavStickReadmeAndUnknownFolders) {
    Sources t;
    const std::string stick = t.Folder("encstick");
    loadertest::BuildAioSet(stick + "/ENC_ROOT");
    std::ofstream(stick + "/ENC_ROOT/SERIAL.ENC") << "GB123456";
    NavStickInfo info;
    ASSERT_TRUE(t.manager.GetNavStickInfo(stick, &info));
    EXPECT_FALSE(info.isSenc);
    EXPECT_EQ(info.name, "NAVSTICK_AVCS");
    EXPECT_EQ(info.sourceFolder, stick);
    EXPECT_EQ(info.readme, "");
    EXPECT_FALSE(info.installed);
    EXPECT_EQ(info.sourceDate, 0);
    std::ofstream(stick + "/README.TXT") << "Notes";
    ASSERT_TRUE(t.manager.GetNavStickInfo(stick + "/", &info));
    EXPECT_EQ(info.readme, stick + "/README.TXT");

    // An ENC source named by its data server; an empty folder is nothing.
    std::string product = "kept";
    EXPECT_TRUE(t.manager.GetSourceProduct(stick + "/ENC_ROOT", &product));
    EXPECT_EQ(product, "S63-AVCS");
    const std::string empty = t.Folder("empty");
    product = "kept";
    EXPECT_FALSE(t.manager.GetSourceProduct(empty, &product));
    EXPECT_EQ(product, "kept");
    EXPECT_FALSE(t.manager.GetNavStickInfo(empty, &info));
    EXPECT_FALSE(t.manager.GetSencDatabaseInfo(empty, nullptr));
}

TEST(RazavaSources, RemovalByNameAndByFolderStaysBelowTheRoot) {
    Sources t;
    EXPECT_FALSE(t.manager.IsInstalled(""));
    EXPECT_FALSE(t.manager.RemoveInstalled(""));
    EXPECT_FALSE(t.manager.RemoveInstalled("AIO"));  // nothing installed
    const std::string aio = t.Install("AIO");
    const std::string other = t.Install("S63-AVCS");
    EXPECT_TRUE(t.manager.IsInstalled("AIO"));
    EXPECT_TRUE(t.manager.RemoveInstalled("AIO"));
    EXPECT_FALSE(fs::exists(aio));
    EXPECT_FALSE(t.manager.IsInstalled("AIO"));

    // By folder: a copy of the database names the installed one; the copy stays.
    const std::string copy = t.Folder("copy");
    fs::copy(other, copy, fs::copy_options::recursive);
    EXPECT_TRUE(t.manager.RemoveInstalledByFolder(copy));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(copy + "/root.cat"));
    EXPECT_FALSE(t.manager.RemoveInstalledByFolder(copy));  // already gone
}
