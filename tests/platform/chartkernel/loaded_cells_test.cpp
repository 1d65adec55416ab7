#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

// The whole cells a database keeps loaded are counted by what they hold,
// not by their stored forms (a harbour cell holds about twice its stored
// bytes, a cell of long lines more): the bound on them bounds the memory
// they take. A cell let go leaves the count.
TEST(LoadedCells, AreCountedByWhatTheyHoldNotByTheirStoredSize) {
    testsupport::TempDir dir;
    testing::NewDemoDatabaseIn(dir.path());
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    testing::OpenDemoForImport(db, import);
    CellData harbour = testing::HarbourCell("NO5KEPT1");
    CellData lines = testing::HarbourCell("NO5KEPT2");
    lines.features.push_back(testing::LongCoastline(20000));
    ASSERT_EQ(import->ImportCellData(harbour, nullptr), S_OK) << db->LastError();
    ASSERT_EQ(import->ImportCellData(lines, nullptr), S_OK) << db->LastError();
    auto* database = dynamic_cast<GeoDatabase*>(db.Get());
    ASSERT_TRUE(database);
    const GUID harbourId = DataSetIdFromCellName("NO5KEPT1"), linesId = DataSetIdFromCellName("NO5KEPT2");
    database->ForgetCell(harbourId);
    database->ForgetCell(linesId);
    EXPECT_EQ(database->KeptLoaded().cells, 0u);

    CellDataPtr a, b;
    ASSERT_EQ(database->LoadCell(harbourId, &a), S_OK) << db->LastError();
    ASSERT_EQ(database->LoadCell(linesId, &b), S_OK) << db->LastError();
    const GeoDatabase::LoadedCells kept = database->KeptLoaded();
    EXPECT_EQ(kept.cells, 2u);
    EXPECT_EQ(kept.bytes, CellBytes(*a) + CellBytes(*b));
    EXPECT_GT(CellBytes(*b), uint64_t{20000} * sizeof(GeoPoint)) << "the lines' points are counted";

    // Read only for its form: not kept.
    CellDataPtr again;
    ASSERT_EQ(database->LoadCell(harbourId, &again, false), S_OK);
    EXPECT_EQ(again, a) << "a kept cell is given, not read again";
    database->ForgetCell(harbourId);
    EXPECT_EQ(database->KeptLoaded().cells, 1u);
    EXPECT_EQ(database->KeptLoaded().bytes, CellBytes(*b));
    EXPECT_EQ(db->Close(), S_OK);
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
