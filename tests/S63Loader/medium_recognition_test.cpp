// Kinds of media: vendor layouts, zipped ChartWorld sets, plain S-57 folders.

#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/s63_manager.h"
#include <zip.h>

#include <fstream>
#include <sstream>
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

std::string SignedSet(const testsupport::TempDir& dir, const std::string& where) {
    std::string error;
    const std::string set = dir.file(where).string();
    EXPECT_TRUE(
        s63gen::BuildS63Set(s63test::DemoEncRoot(), set, s63test::Administrator(), s63test::DataServer(), {}, &error))
        << error;
    return set;
}

}  // namespace

TEST(MediumRecognition, VendorLayoutsNeedAnS63ExchangeSet) {
    testsupport::TempDir dir;
    const std::string set = SignedSet(dir, "Data/CHARTCO/Week12");
    EXPECT_TRUE(S63Manager::IsS63ExchangeSet(set));
    EXPECT_TRUE(S63Manager::IsS63ExchangeSet(set + "/"));
    EXPECT_TRUE(S63Manager::IsChartCoMedium(set));
    EXPECT_FALSE(S63Manager::IsNautiskMedium(set));
    fs::create_directories(set + "/INFO/NAUTISK");
    EXPECT_TRUE(S63Manager::IsNautiskMedium(set));
    fs::create_directories(set + "/INFO/VDriveData");
    EXPECT_FALSE(S63Manager::IsGnsMedium(set));
    dir.write("Data/CHARTCO/Week12/INFO/VDriveData/info.vdrive", "");
    EXPECT_TRUE(S63Manager::IsGnsMedium(set));
    // A NavStick without its area file is an exchange set, not a NavStick.
    fs::create_directories(set + "/INFO/RAZAVA/InternalDB");
    dir.write("Data/CHARTCO/Week12/INFO/RAZAVA/InternalDB/ZirEdez.db3", "");
    EXPECT_FALSE(S63Manager::IsRazavaEncNavStick(set));
    dir.write("Data/CHARTCO/Week12/INFO/RAZAVA/OpArea.GML", "");
    EXPECT_TRUE(S63Manager::IsRazavaEncNavStick(set));

    const std::string plain = fs::path(s63test::DemoEncRoot()).parent_path().string();
    EXPECT_FALSE(S63Manager::IsS63ExchangeSet(plain));
    EXPECT_FALSE(S63Manager::IsNautiskMedium(plain));
    EXPECT_TRUE(S63Manager::IsS57Source(plain, false));
}

TEST(MediumRecognition, S57SourcesAndAioCells) {
    testsupport::TempDir dir;
    fs::create_directories(dir.file("a/ENC_ROOT"));
    dir.write("a/ENC_ROOT/CATALOG.031", "");
    EXPECT_TRUE(S63Manager::IsS57Source(dir.file("a").string(), false));
    fs::create_directories(dir.file("b"));
    dir.write("b/GBI12345.000", "");
    dir.write("b/GB112345.000", "");
    EXPECT_FALSE(S63Manager::IsS57Source(dir.file("b").string(), false));
    fs::create_directories(dir.file("c"));
    dir.write("c/GB112345.000", "");
    dir.write("c/GB800001.000", "");
    EXPECT_FALSE(S63Manager::IsS57Source(dir.file("c").string(), false));
    EXPECT_TRUE(S63Manager::IsS57Source(dir.file("c").string(), true));
    EXPECT_TRUE(S63Manager::IsAioExchangeSet(dir.file("c").string()));
    EXPECT_FALSE(S63Manager::IsS57Source(dir.file("none").string(), false));
}

TEST(MediumRecognition, ZippedChartWorldSetsArePreparedInS63SysTemp) {
    testsupport::TempDir dir;
    fs::create_directories(dir.file("S63SYS"));
    const std::string set = SignedSet(dir, "source");
    fs::create_directories(dir.file("medium"));
    // The set's tree in one archive, as the vendor ships it.
    zipFile out = zipOpen64(dir.file("medium/X.S63.ZIP").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(out, nullptr);
    for (const auto& entry : fs::recursive_directory_iterator(set)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(out, fs::relative(entry.path(), set).c_str(), &info, nullptr, 0, nullptr, 0,
                                      nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(out, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(out), ZIP_OK);
    }
    ASSERT_EQ(zipClose(out, nullptr), ZIP_OK);
    const std::string medium = dir.file("medium").string();
    EXPECT_TRUE(S63Manager::IsChartWorldZipMedium(medium));
    for (int i = 0; i < 6; ++i) dir.write("medium/f" + std::to_string(i), "");
    EXPECT_TRUE(S63Manager::IsChartWorldZipMedium(medium));  // seven files
    dir.write("medium/f6", "");
    EXPECT_FALSE(S63Manager::IsChartWorldZipMedium(medium));  // eight
    fs::create_directories(dir.file("bare"));
    dir.write("bare/.s63.zip", "");
    EXPECT_FALSE(S63Manager::IsChartWorldZipMedium(dir.file("bare").string()));

    S63Manager manager(dir.path().string());
    std::string prepared;
    ASSERT_EQ(manager.PrepareChartWorldMedium(medium, &prepared), 0);
    EXPECT_EQ(prepared, dir.path().string() + "/S63SYS/TEMP");
    EXPECT_TRUE(S63Manager::IsChartWorldExchangeSet(prepared));
    manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    ASSERT_EQ(manager.medium.ReadMedium(prepared, false, false, false), 0);
    EXPECT_TRUE(manager.medium.chartWorldLayout);
    std::vector<std::string> lines;
    manager.DescribeImport(&lines);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{"Starting import of ChartWorld Exchange Set (Primar BASE CD, Issue: WK50-26)"}));
    EXPECT_EQ(manager.ClearChartWorldFolder(prepared), 0);
    EXPECT_TRUE(fs::is_empty(prepared));
    EXPECT_EQ(manager.PrepareChartWorldMedium(dir.file("none").string(), &prepared), -1);
}

TEST(MediumRecognition, FolderListLook) {
    struct Recorder : FolderListAppearance {
        std::vector<std::string> fonts;
        std::vector<uint32_t> colors;
        bool SetFonts(const FolderListFont& a, const FolderListFont& b, const FolderListFont& c) override {
            for (const FolderListFont* f : {&a, &b, &c})
                fonts.push_back(f->face + " " + std::to_string(f->points) + " " + std::to_string(f->weight));
            return true;
        }
        void SetColors(const std::vector<uint32_t>& table) override { colors = table; }
    } list;
    testsupport::TempDir dir;
    fs::create_directories(dir.file("S63SYS"));
    S63Manager manager(dir.path().string());
    EXPECT_FALSE(manager.ApplyFolderListFonts(&list));  // no fonts before start-up
    ASSERT_EQ(manager.Initialize(), 0);
    EXPECT_FALSE(manager.ApplyFolderListFonts(nullptr));
    ASSERT_TRUE(manager.ApplyFolderListFonts(&list));
    EXPECT_EQ(list.fonts, (std::vector<std::string>{"Haettenschweiler 18 700", "Haettenschweiler 16 400",
                                                     "Arial Narrow 12 400"}));
    std::vector<uint32_t> table(19, 0x00FF00u);
    manager.ApplyFolderListColors(&list, table);
    EXPECT_TRUE(list.colors.empty());  // 19 colours change nothing
    table.resize(24, 0x0000FFu);
    manager.ApplyFolderListColors(&list, table);
    ASSERT_EQ(list.colors.size(), 20u);
    EXPECT_EQ(list.colors[19], 0x0000FFu);
}
