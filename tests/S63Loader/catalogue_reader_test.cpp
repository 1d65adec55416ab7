#include <gtest/gtest.h>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/s63_manager.h"
#include "support/temp_dir.h"
#include "tools/s57demo/catalog_writer.h"

using namespace s63loader;

namespace {

struct Catalogue {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};
    S63_CD medium;

    Catalogue() { medium.manager = &manager; }

    int32_t Read(std::vector<s57demo::CatalogEntry> entries) {
        entries.insert(entries.begin(), {"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""});
        std::string error;
        EXPECT_TRUE(s57demo::writeCatalog(dir.file("CATALOG.031").string(), entries, &error)) << error;
        medium.catalogueFolder = dir.path().string() + "/";
        return medium.ReadCatalogue(dir.file("CATALOG.031").string());
    }
};

s57demo::CatalogEntry Cell(const std::string& file, const std::string& comment, const std::string& crc = "1A2B3C4D") {
    return {file, "BIN", true, 50.5, -1.25, 51.0, -0.5, crc, comment};
}

s57demo::CatalogEntry Other(const std::string& file, const std::string& crc = "00001234") {
    return {file, "TXT", false, 0, 0, 0, 0, crc, ""};
}

}  // namespace

TEST(CatalogueReader, HierarchicalCellWithCommentAndSignature) {
    Catalogue c;
    ASSERT_EQ(c.Read({Other("GB\\GB100001\\5\\0\\GBI00001.000", "1A2B3"),
                      Cell("GB\\GB100001\\5\\0\\GB100001.000", "VERSION=1.0,EDTN=5,UPDN=0,UADT=20200101,ISDT=20200115"),
                      Other("GB\\GB100001\\5\\0\\GB100001.TXT"), Other("GB\\GB100001\\5\\2\\GB100001.TIF"),
                      Other("README.TXT")}),
              0);
    ASSERT_EQ(c.medium.cells.size(), 1u);
    const S63_Cell& cell = c.medium.cells.at("GB100001.000");
    EXPECT_EQ(cell.edition, 5);
    EXPECT_EQ(cell.update, 0);
    EXPECT_EQ(DayText(cell.updateDate), "20200101");
    EXPECT_EQ(DayText(cell.issueDate), "20200115");
    EXPECT_FALSE(cell.issueDateMissing || cell.updateDateMissing);
    EXPECT_FLOAT_EQ(cell.westLongitude, -1.25f);
    EXPECT_EQ(cell.filePath, c.dir.path().string() + "/GB/GB100001/5/0/GB100001.000");
    // The signature listed first stays attached when the cell entry follows.
    EXPECT_EQ(cell.signaturePath, c.dir.path().string() + "/GB/GB100001/5/0/GBI00001.000");
    EXPECT_EQ(cell.signatureCrc, "0001A2B3");
    // Update 2 is not on the medium: its picture goes to the base cell.
    ASSERT_EQ(cell.supportFiles.size(), 2u);
    EXPECT_EQ(cell.supportFiles[1].path, c.dir.path().string() + "/GB/GB100001/5/2/GB100001.TIF");
    EXPECT_TRUE(c.medium.hierarchicalLayout);
    EXPECT_EQ(c.medium.baseCellCount, 1);
    EXPECT_EQ(c.medium.readmePath, c.dir.path().string() + "/README.TXT");
    EXPECT_EQ(c.medium.supportFiles.size(), 1u);
    EXPECT_TRUE(c.medium.contentRead);
}

TEST(CatalogueReader, FlatEntriesAndWhatIsSkipped) {
    Catalogue c;
    ASSERT_EQ(c.Read({Cell("ENC_ROOT\\GB100001.001", "", "ABC"), Other("GB100002.00"), Other("NOTES.TXT"),
                      Other("GB\\GB100009\\1\\0\\GB100009.TXT"), Cell("ENC_ROOT\\GBI00003.000", "")}),
              0);
    const S63_Cell& update = c.medium.cells.at("GB100001.001");
    EXPECT_EQ(update.update, 1);
    EXPECT_EQ(update.edition, -1);
    EXPECT_EQ(update.issueDate, 0.0);
    EXPECT_TRUE(update.issueDateMissing && update.updateDateMissing);
    EXPECT_EQ(update.crc, "00000ABC");
    // A signature whose cell entry never comes still makes a record.
    EXPECT_EQ(c.medium.cells.count("GB100003.000"), 1u);
    EXPECT_EQ(c.medium.cells.count("GB100002.00"), 0u);
    ASSERT_EQ(c.medium.supportFiles.size(), 1u);  // NOTES.TXT; the one before its cell is dropped
    EXPECT_EQ(c.medium.baseCellCount, 0);
}

TEST(CatalogueReader, FaultyCommentsStopTheCatalogue) {
    struct Case {
        const char* comment;
        int32_t result;
    } cases[] = {{"VERSION=2.0,EDTN=1", -37}, {"EDTN=x", -39},      {"ISDT=2020", -39}, {"ISDT=20201301", -39},
                 {"UADT=20200230", -3},       {"EDTN=0,UPDN=0", 0}, {"EDTN", 0}};
    for (const Case& k : cases) {
        Catalogue c;
        EXPECT_EQ(c.Read({Cell("ENC_ROOT\\GB100001.000", k.comment)}), k.result) << k.comment;
    }
    Catalogue c;
    EXPECT_EQ(c.Read({Cell("ENC_ROOT\\GB100001.000", ""), Cell("ENC_ROOT\\GB100002.000", "VERSION=9")}), -37);
    EXPECT_EQ(c.medium.cells.size(), 1u);  // what was read before the fault stays
    EXPECT_FALSE(c.medium.contentRead);
}

TEST(CatalogueReader, MissingOrGarbageCatalogues) {
    Catalogue c;
    EXPECT_EQ(c.medium.ReadCatalogue(c.dir.file("none").string()), -2);
    EXPECT_EQ(c.medium.ReadCatalogue(c.dir.write("CATALOG.031", "garbage, not ISO 8211").string()), -39);
    S63_CD orphan;
    EXPECT_EQ(orphan.ReadCatalogue(c.dir.file("CATALOG.031").string()), -1);
}
