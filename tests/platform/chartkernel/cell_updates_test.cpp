#include <filesystem>

#include <gtest/gtest.h>

#include "platform/chartkernel/s57_cell_reader.h"
#include "support/temp_dir.h"
#include "tools/s57demo/s57_cell.h"
#include "tools/s57demo/s57_codes.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

// A one-buoy base cell, written as a real S-57 file.
void WriteBase(const fs::path& file) {
    s57demo::CellHeader h;
    h.cellName = "AA5UPDT1";
    h.usageBand = 5;
    h.compilationScale = 12000;
    h.edition = "2";
    h.update = "0";
    h.issueDate = "20261101";
    h.agency = 1810;
    s57demo::S57Cell cell(h);
    uint32_t node = cell.addIsolatedNode({58.9, 10.65});
    s57demo::Feature buoy;
    buoy.objl = s57demo::objl::BOYLAT;
    buoy.prim = s57demo::Primitive::Point;
    buoy.attributes = {{s57demo::attl::CATLAM, "1"}, {s57demo::attl::OBJNAM, "P9"}};
    buoy.spatial = {{110, node, s57demo::Orient::None, s57demo::Usage::None}};
    cell.addFeature(buoy);
    std::string error;
    ASSERT_TRUE(cell.write(file.string(), &error)) << error;
}

// An update file that changes nothing: only its identification.
void WriteUpdate(const fs::path& file, const char* edition, const char* update, const char* issued) {
    s57demo::CellHeader h;
    h.cellName = "AA5UPDT1";
    h.usageBand = 5;
    h.compilationScale = 12000;
    h.edition = edition;
    h.update = update;
    h.issueDate = issued;
    h.agency = 1810;
    std::string error;
    ASSERT_TRUE(s57demo::S57Cell(h).write(file.string(), &error)) << error;
}

TEST(CellUpdates, AppliedInSequenceGiveTheLastUpdateNumberAndDate) {
    testsupport::TempDir dir;
    fs::path base = dir.path() / "AA5UPDT1.000";
    WriteBase(base);
    CellData cell;
    std::string error;
    ASSERT_EQ(ReadS57Cell(base.string(), &cell, &error), S_OK) << error;
    EXPECT_EQ(cell.info.edition, 2);
    EXPECT_EQ(cell.info.update, 0);
    ASSERT_EQ(cell.features.size(), 1u);
    EXPECT_EQ(cell.features[0].acronym, "BOYLAT");

    WriteUpdate(dir.path() / "AA5UPDT1.001", "2", "1", "20261115");
    WriteUpdate(dir.path() / "AA5UPDT1.002", "2", "2", "20261201");
    WriteUpdate(dir.path() / "AA5UPDT1.004", "2", "4", "20261210");  // after a gap: not applied
    ASSERT_EQ(ReadS57Cell(base.string(), &cell, &error), S_OK) << error;
    EXPECT_EQ(cell.info.update, 2);
    EXPECT_EQ(cell.info.updateDate, 20261201);
    EXPECT_EQ(cell.info.issueDate, 20261101);
    EXPECT_EQ(cell.features.size(), 1u);
}

TEST(CellUpdates, OutOfSequenceOrForeignEditionRefusesOnlyTheUpdate) {
    struct Case {
        const char* edition;
        const char* update;
    } cases[] = {{"2", "2"}, {"1", "1"}, {"3", "1"}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        fs::path base = dir.path() / "AA5UPDT1.000";
        WriteBase(base);
        WriteUpdate(dir.path() / "AA5UPDT1.001", c.edition, c.update, "20261115");
        CellData cell;
        std::string error;
        UpdateOutcome outcome;
        ASSERT_EQ(ReadS57Cell(base.string(), &cell, &error, &outcome), S_OK) << c.edition << "/" << c.update;
        EXPECT_EQ(cell.info.update, 0);
        EXPECT_EQ(cell.features.size(), 1u);
        EXPECT_EQ(outcome.found, 1);
        EXPECT_EQ(outcome.applied, 0);
        EXPECT_EQ(fs::path(outcome.refusedFile).filename(), "AA5UPDT1.001");
        EXPECT_NE(outcome.why.find("out of sequence"), std::string::npos) << outcome.why;
    }
}

}  // namespace
}  // namespace chartkernel
