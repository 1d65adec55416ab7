#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/iso8211/iso8211.h"
#include "support/temp_dir.h"
#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/demo_chart.h"

using namespace iso8211;

namespace {

constexpr double kStartLat = 58.9001333;
constexpr double kStartLon = 10.6617167;

TEST(DemoCatalog, ListsItselfBothCellsAndTheUpdateWithCoverageAndCrc) {
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(s57demo::writeDemoExchangeSet(dir.path(), &error)) << error;
    const auto encRoot = dir.path() / "ENC_ROOT";

    DDFModule module;
    ASSERT_TRUE(module.Open((encRoot / "CATALOG.031").string())) << module.GetLastError();
    ASSERT_NE(module.FindFieldDefn("CATD"), nullptr);
    EXPECT_EQ(module.FindFieldDefn("CATD")->GetSubfieldCount(), 12);

    std::map<std::string, const DDFRecord*> byFile;
    std::vector<std::unique_ptr<DDFRecord>> kept;
    while (DDFRecord* record = module.ReadRecord()) {
        kept.push_back(record->Clone());
        byFile[record->GetStringSubfield("CATD", 0, "FILE", 0)] = kept.back().get();
    }
    EXPECT_FALSE(module.HasError()) << module.GetLastError();
    ASSERT_EQ(kept.size(), 4u);
    ASSERT_TRUE(byFile.count("CATALOG.031"));
    EXPECT_EQ(byFile["CATALOG.031"]->GetStringSubfield("CATD", 0, "IMPL", 0), "ASC");

    for (const char* cell : {"AA4PELV1", "AA5PELV1"}) {
        SCOPED_TRACE(cell);
        const std::string file = std::string(cell) + "\\" + cell + ".000";
        ASSERT_TRUE(byFile.count(file));
        const DDFRecord* record = byFile[file];
        EXPECT_EQ(record->GetStringSubfield("CATD", 0, "RCNM", 0), "CD");
        EXPECT_EQ(record->GetStringSubfield("CATD", 0, "IMPL", 0), "BIN");
        EXPECT_EQ(record->GetStringSubfield("CATD", 0, "VOLM", 0), "V01X01");
        EXPECT_EQ(record->GetStringSubfield("CATD", 0, "CRCS", 0),
                  s57demo::fileCrc((encRoot / cell / (std::string(cell) + ".000")).string()));
        EXPECT_EQ(record->GetStringSubfield("CATD", 0, "COMT", 0),
                  "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261201,ISDT=20261201");
        // Both cells cover the ship's start position.
        EXPECT_LT(record->GetFloatSubfield("CATD", 0, "SLAT", 0), kStartLat);
        EXPECT_GT(record->GetFloatSubfield("CATD", 0, "NLAT", 0), kStartLat);
        EXPECT_LT(record->GetFloatSubfield("CATD", 0, "WLON", 0), kStartLon);
        EXPECT_GT(record->GetFloatSubfield("CATD", 0, "ELON", 0), kStartLon);
    }
    // The harbour cell's first update: no coverage of its own.
    const std::string update = "AA5PELV1\\AA5PELV1.001";
    ASSERT_TRUE(byFile.count(update));
    EXPECT_EQ(byFile[update]->GetStringSubfield("CATD", 0, "IMPL", 0), "BIN");
    EXPECT_EQ(byFile[update]->GetStringSubfield("CATD", 0, "CRCS", 0),
              s57demo::fileCrc((encRoot / "AA5PELV1" / "AA5PELV1.001").string()));
    EXPECT_EQ(byFile[update]->GetStringSubfield("CATD", 0, "COMT", 0),
              "VERSION=1.0,EDTN=1,UPDN=1,UADT=20261210,ISDT=20261210");

    EXPECT_LT(byFile["AA4PELV1\\AA4PELV1.000"]->GetFloatSubfield("CATD", 0, "SLAT", 0),
              byFile["AA5PELV1\\AA5PELV1.000"]->GetFloatSubfield("CATD", 0, "SLAT", 0));
}

TEST(DemoCatalog, CellsReadBackWholeThroughOurReader) {
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(s57demo::writeDemoExchangeSet(dir.path(), &error)) << error;
    for (const auto& layout : s57demo::demoCells()) {
        SCOPED_TRACE(layout.name);
        DDFModule module;
        ASSERT_TRUE(module.Open((dir.path() / "ENC_ROOT" / layout.name / (layout.name + ".000")).string()));
        int features = 0, records = 0;
        std::string dsnm, sted;
        while (DDFRecord* record = module.ReadRecord()) {
            ++records;
            if (record->FindField("DSID")) {
                dsnm = record->GetStringSubfield("DSID", 0, "DSNM", 0);
                sted = record->GetStringSubfield("DSID", 0, "STED", 0);
                EXPECT_EQ(record->GetIntSubfield("DSID", 0, "INTU", 0), layout.usageBand);
            }
            if (record->FindField("DSPM")) {
                EXPECT_EQ(record->GetIntSubfield("DSPM", 0, "COMF", 0), 10000000);
                EXPECT_EQ(record->GetIntSubfield("DSPM", 0, "SOMF", 0), 10);
                EXPECT_EQ(record->GetIntSubfield("DSPM", 0, "CSCL", 0), layout.compilationScale);
            }
            if (record->FindField("FRID")) ++features;
        }
        EXPECT_FALSE(module.HasError()) << module.GetLastError();
        EXPECT_EQ(dsnm, layout.name + ".000");
        EXPECT_EQ(sted, "03.1");
        EXPECT_EQ(features, s57demo::buildDemoCell(layout).featureCount());
        EXPECT_GT(records, features);
    }
}

TEST(DemoCatalog, UnwritableTargetIsReported) {
    testsupport::TempDir dir;
    const auto blocker = dir.write("ENC_ROOT", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(s57demo::writeDemoExchangeSet(dir.path(), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
