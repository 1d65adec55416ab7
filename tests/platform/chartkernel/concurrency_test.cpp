#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/chartkernel/catalogue_readers.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/kernel_services.h"
#include "platform/chartkernel/manual_updates.h"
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

bool HoldsBuoy(const CellData& cell) {
    return std::any_of(cell.features.begin(), cell.features.end(),
                       [](const Feature& f) { return f.classCode == objclass::BOYLAT; });
}

// The harbour cell with a coastline long enough that its stored form is a
// file of its own, not a row of the catalogue.
CellData LargeHarbourCell() {
    CellData cell = testing::HarbourCell();
    cell.features.push_back(testing::LongCoastline(40000));
    return cell;
}

// Loads on threads read the catalogue beside each other and beside new
// imports (the form moving between the catalogue and a file of its own),
// the mariner's updates and their rejection, and the database's close: no
// load fails, the cell is never marked damaged, and every load after a
// change has the new content, never one a load under way kept of the old.
TEST(ChartDatabaseThreads, LoadsReadBesideImportsUpdatesAndACloseAndSeeEachNewContent) {
    testsupport::TempDir dir;
    testing::NewDemoDatabaseIn(dir.path());
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    testing::OpenDemoForImport(db, import);
    ASSERT_EQ(import->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    auto* database = dynamic_cast<GeoDatabase*>(db.Get());
    ASSERT_TRUE(database);
    const GUID id = DataSetIdFromCellName("NO5DEMO1");
    ComPtr<IManualUpdate> updates;
    ASSERT_EQ(CreateInstance(CLSID_ManualUpdate, &updates), S_OK);
    ASSERT_EQ(updates->Attach(db.Get(), 0), S_OK);

    std::atomic<bool> stop{false}, closed{false};
    std::atomic<int> failed{0}, loads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            while (!stop) {
                // Half the loaders read the cell anew each time: reads are
                // under way whenever the cell changes.
                if (t % 2) database->ForgetCell(id);
                CellDataPtr cell;
                const HRESULT hr = database->LoadCell(id, &cell, true);
                if (hr == KERNEL_E_NOTOPEN && closed) continue;
                if (FAILED(hr) || !cell || cell->features.empty()) ++failed;
                ++loads;
            }
        });
    for (int round = 1; round <= 12; ++round) {
        CellData next = round % 2 ? LargeHarbourCell() : testing::HarbourCell();
        next.info.update = static_cast<uint16_t>(round);
        ASSERT_EQ(import->ImportCellData(next, nullptr), S_OK) << db->LastError();
        CellDataPtr cell;
        ASSERT_EQ(database->LoadCell(id, &cell), S_OK) << db->LastError();
        EXPECT_EQ(cell->info.update, round) << "a load under way kept the cell as it was before";
        ASSERT_TRUE(HoldsBuoy(*cell));
        const GUID buoy = std::find_if(cell->features.begin(), cell->features.end(), [](const Feature& f) {
                              return f.classCode == objclass::BOYLAT;
                          })->guid;
        ASSERT_EQ(updates->Update(nullptr, buoy, kMuDelete, nullptr, nullptr), S_OK);
        ASSERT_EQ(updates->Commit(nullptr), S_OK);
        ASSERT_EQ(database->LoadCell(id, &cell), S_OK);
        EXPECT_FALSE(HoldsBuoy(*cell)) << "round " << round << ": the mariner's delete not applied";
        const GUID dataset = DatasetKeyOfCell(id);
        ASSERT_EQ(updates->Reject(0, &dataset, nullptr), S_OK);
        ASSERT_EQ(database->LoadCell(id, &cell), S_OK);
        EXPECT_TRUE(HoldsBuoy(*cell)) << "round " << round << ": the rejected delete still applied";
    }
    // Closed while the loads go on: the close waits for the reads under way
    // (none of which waits for the database's lock) and the loads after it
    // are told the database is not open.
    closed = true;
    EXPECT_EQ(db->Close(), S_OK);
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_GT(loads.load(), 0);
    ASSERT_EQ(db->Open("Demo"), S_OK);
    DataSetInfo info;
    ASSERT_TRUE(database->FindInfo(id, &info));
    EXPECT_EQ(info.status, 0) << "a load beside a new import marked the cell damaged";
    SetChartArea("");
}

// A cell with no updates is read with no query of them, yet updates that
// another connection (another program) commits are in the next read.
TEST(CatalogueReaders, UpdatesCommittedElsewhereAreInTheNextRead) {
    testsupport::TempDir dir;
    const auto folder = testing::NewDemoDatabaseIn(dir.path());
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    testing::OpenDemoForImport(db, import);
    ASSERT_EQ(import->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    const GUID id = DataSetIdFromCellName("NO5DEMO1");
    const std::string file = (folder / "catalogue.db").string();
    CatalogueReaders readers;
    readers.Open(file);
    std::vector<uint8_t> form;
    std::vector<ManualUpdateRecord> listed;
    bool read = false;
    std::string error;
    ASSERT_EQ(readers.Read(id, &form, &listed, &read, &error), S_OK) << error;
    EXPECT_TRUE(read);
    EXPECT_FALSE(form.empty());
    EXPECT_TRUE(listed.empty());
    ManualUpdateRecord r;
    r.updateKey = NewKeyInCell(id);
    r.cellId = id;
    r.objectKey = NewKeyInCell(id);
    r.operation = kMuHide;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(ManualUpdateStore(file).Commit({r}, &error), S_OK) << error;
        ASSERT_EQ(readers.Read(id, nullptr, &listed, &read, &error), S_OK);
        EXPECT_TRUE(read);
        EXPECT_EQ(listed.size(), round + 1u) << "round " << round;
        r.updateKey = NewKeyInCell(id);
    }
    ASSERT_EQ(ManualUpdateStore(file).RejectAll(id, &error), S_OK);
    ASSERT_EQ(readers.Read(id, nullptr, &listed, &read, &error), S_OK);
    EXPECT_TRUE(listed.empty());
    readers.Close();
    EXPECT_EQ(readers.Read(id, nullptr, &listed, &read, &error), KERNEL_E_NOTOPEN);
    SetChartArea("");
}

}  // namespace
}  // namespace chartkernel
