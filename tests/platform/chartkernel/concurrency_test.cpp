#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "safety_helpers.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

// Searches and safety queries on worker threads while the cell is imported
// again and again: every answer is whole (the buoy is always found) and
// nothing fails.
TEST(ChartDatabaseThreads, QueriesRunWhileTheCellIsReimported) {
    testsupport::TempDir dir;
    SetChartArea(dir.path().string());
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("Busy"), S_OK);
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    ASSERT_EQ(db->Open("Busy"), S_OK);
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(db.As(&import), S_OK);
    ASSERT_EQ(import->ImportCellData(testing::HarbourCell(), nullptr), S_OK);

    std::atomic<bool> stop{false};
    std::atomic<int> misses{0}, runs{0};
    auto worker = [&] {
        while (!stop) {
            ComPtr<IGeoObjectIterator> found;
            if (FAILED(db->FindObjectsAt(testing::Geo(testing::kBuoyLat, testing::kBuoyLon), 0, found.Put()))) {
                ++misses;
                continue;
            }
            ComPtr<IGeoObject> first;
            uint32_t n = 0;
            int32_t cls = 0;
            if (found->Next(1, first.Put(), &n) != S_OK || FAILED(first->GetClass(&cls)) || cls != objclass::BOYLAT)
                ++misses;
            ComPtr<ISafetyNavigation2> nav;
            ComPtr<ISafetyResultIterator> results;
            TGeoPolygone zone = testing::Square(testing::Geo(testing::kWreckLat, testing::kWreckLon), 0.001);
            if (FAILED(CreateInstance(CLSID_SafetyNavigation, &nav)) || FAILED(nav->SelectDatabase(db.Get())) ||
                FAILED(nav->SetCheckArea(&zone)) || FAILED(nav->RunQuery(results.Put())))
                ++misses;
            ++runs;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) threads.emplace_back(worker);
    for (int i = 0; i < 20; ++i) {
        CellData cell = testing::HarbourCell();
        cell.info.update = static_cast<uint16_t>(i + 1);
        EXPECT_EQ(import->ImportCellData(cell, nullptr), S_OK) << db->LastError();
        db.As(&import);
        ComPtr<IGeoDatabaseCells> cells;
        db.As(&cells);
        cells->DatabasesChanged();
    }
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_GT(runs.load(), 0);
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
