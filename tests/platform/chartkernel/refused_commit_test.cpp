// An import whose catalogue commit is refused leaves the database as it
// was: the kept source files, the stored form and the catalogue's entry of
// the installed cell (or nothing of a new one), small cells and large ones.
// An import whose source files cannot be kept never says plain success: a
// large cell's is refused with the database as it was, a small cell's
// (stored before its files are put in place) is installed with a warning.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/chartkernel/catalogue_sql.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace refused_commit {

namespace fs = std::filesystem;
using testing::Geo;
using testing::HarbourCell;
using testing::OnCatalogue;

// The harbour cell at an edition, with a coastline whose stored form (some
// 320 KB) is kept in a file of its own when `largeForm`.
CellData Cell(uint32_t edition, bool largeForm) {
    CellData cell = HarbourCell();
    cell.info.edition = edition;
    Feature line;
    line.classCode = objclass::COALNE;
    line.acronym = "COALNE";
    line.kind = GeometryKind::Line;
    const int points = largeForm ? 40000 : 10 * static_cast<int>(edition);
    for (int i = 0; i < points; ++i) line.points.push_back(Geo(58.85 + i * 1e-6, 10.60 + (i % 2) * 1e-4));
    line.partSizes = {static_cast<uint32_t>(line.points.size())};
    testing::Bound(&line);
    cell.features.push_back(std::move(line));
    return cell;
}

struct Case {
    const char* what;
    uint64_t baseCellBytes;  // a large cell's kept files are swapped while the catalogue commits
    bool largeForm;
    bool installed;
};

TEST(RefusedCommit, AnImportTheCatalogueRefusesLeavesTheDatabaseAsItWas) {
    const uint64_t small = 20 * 1024, large = 3 * 1024 * 1024;
    ASSERT_FALSE(LargeCell(small));
    ASSERT_TRUE(LargeCell(large));
    const Case cases[] = {
        {"small cell, form in the catalogue", small, false, true},
        {"small cell, form in a file", small, true, true},
        {"large cell, form in the catalogue", large, false, true},
        {"large cell, form in a file", large, true, true},
        {"large new cell", large, true, false},
        {"small new cell", small, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const fs::path folder = testing::NewDemoDatabaseIn(dir.path()), kept = folder / "ENC" / "NO5DEMO1";
        const auto source = [&](const char* edition) {
            const fs::path at = dir.path() / edition / "NO5DEMO1.000";
            fs::create_directories(at.parent_path());
            std::ofstream(at, std::ios::binary) << "base cell of edition " << edition;
            return at.string();
        };
        UpdateOutcome outcome;
        outcome.baseCellBytes = c.baseCellBytes;
        const GUID id = DataSetIdFromCellName("NO5DEMO1");
        {
            ComPtr<IGeoDatabase> db;
            ComPtr<IGeoDatabaseImport> import;
            ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
            ASSERT_EQ(db->Open("Demo"), S_OK);
            ASSERT_EQ(db.As(&import), S_OK);
            if (c.installed) {
                ASSERT_EQ(import->ImportReadCell(source("1"), Cell(1, c.largeForm), outcome, nullptr), S_OK);
            }
            const std::vector<std::string> formsBefore = testsupport::SortedNames(folder / "cells");

            OnCatalogue(
                folder,
                "CREATE TRIGGER refuse BEFORE INSERT ON datasets BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                "CREATE TRIGGER refuse_update BEFORE UPDATE ON datasets BEGIN SELECT RAISE(ABORT, 'refused'); END");
            EXPECT_TRUE(FAILED(import->ImportReadCell(source("2"), Cell(2, c.largeForm), outcome, nullptr)));
            EXPECT_NE(db->LastError().find("refused"), std::string::npos) << db->LastError();

            // The files as before, nothing of the new edition beside them.
            if (c.installed) {
                EXPECT_EQ(testsupport::SortedNames(kept), std::vector<std::string>{"NO5DEMO1.000"});
                EXPECT_EQ(testsupport::TempDir::read(kept / "NO5DEMO1.000"), "base cell of edition 1");
            } else {
                EXPECT_FALSE(fs::exists(kept));
            }
            EXPECT_FALSE(fs::exists(kept.string() + ".new"));
            EXPECT_EQ(testsupport::SortedNames(folder / "cells"), formsBefore);
            // The running database still serves the installed cell.
            ComPtr<IGeoDataSet> ds;
            if (c.installed) {
                ASSERT_EQ(db->GetDataSet(id, ds.Put()), S_OK);
                CellDataPtr cell;
                ASSERT_EQ(ds->GetCellData(&cell), S_OK);
                EXPECT_EQ(cell->info.edition, 1u);
            } else {
                EXPECT_EQ(db->GetDataSet(id, ds.Put()), KERNEL_E_NOTFOUND);
            }
        }
        // Opened again: the entry reads the form it describes.
        ComPtr<IGeoDatabase> db;
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
        ASSERT_EQ(db->Open("Demo"), S_OK);
        ASSERT_EQ(db.As(&import), S_OK);
        uint32_t bad = 9;
        EXPECT_EQ(import->Verify(&bad), S_OK);
        EXPECT_EQ(bad, 0u);
        if (c.installed) {
            ComPtr<IGeoDataSet> ds;
            ASSERT_EQ(db->GetDataSet(id, ds.Put()), S_OK);
            CellDataPtr cell;
            ASSERT_EQ(ds->GetCellData(&cell), S_OK);
            const CellData old = Cell(1, c.largeForm);
            EXPECT_EQ(cell->info.edition, 1u);
            EXPECT_EQ(cell->features.back().points.size(), old.features.back().points.size());
        }

        // Once the catalogue takes it, the new edition replaces the old whole.
        OnCatalogue(folder, "DROP TRIGGER refuse; DROP TRIGGER refuse_update");
        ASSERT_EQ(import->ImportReadCell(source("2"), Cell(2, c.largeForm), outcome, nullptr), S_OK) << db->LastError();
        EXPECT_EQ(testsupport::TempDir::read(kept / "NO5DEMO1.000"), "base cell of edition 2");
        EXPECT_FALSE(fs::exists(kept.string() + ".new"));
        EXPECT_EQ(testsupport::SortedNames(folder / "cells").size(), c.largeForm ? 1u : 0u);
        ComPtr<IGeoDatabase> reopened;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &reopened), S_OK);
        ASSERT_EQ(reopened->Open("Demo"), S_OK);
        ComPtr<IGeoDataSet> ds;
        ASSERT_EQ(reopened->GetDataSet(id, ds.Put()), S_OK);
        CellDataPtr cell;
        ASSERT_EQ(ds->GetCellData(&cell), S_OK);
        EXPECT_EQ(cell->info.edition, 2u);
        SetChartArea("");
    }
}

// The source files cannot be kept: gone before the copy, or a dangling link
// where the kept folder goes (the swap cannot put the copy there).
TEST(RefusedCommit, AnImportWhoseFilesCannotBeKeptNeverSaysPlainSuccess) {
    const uint64_t small = 20 * 1024, large = 3 * 1024 * 1024;
    struct FilesCase {
        const char* what;
        bool swapFails;  // else the copy fails
        uint64_t baseCellBytes;
        bool installed;
    } const cases[] = {
        {"copy, small installed", false, small, true}, {"copy, small new", false, small, false},
        {"copy, large installed", false, large, true}, {"copy, large new", false, large, false},
        {"swap, small installed", true, small, true},  {"swap, small new", true, small, false},
        {"swap, large installed", true, large, true},  {"swap, large new", true, large, false},
    };
    for (const FilesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isLarge = LargeCell(c.baseCellBytes);
        testsupport::TempDir dir;
        const fs::path folder = testing::NewDemoDatabaseIn(dir.path()), kept = folder / "ENC" / "NO5DEMO1";
        const auto source = [&](const char* edition) {
            const fs::path at = dir.path() / edition / "NO5DEMO1.000";
            fs::create_directories(at.parent_path());
            std::ofstream(at, std::ios::binary) << "base cell of edition " << edition;
            return at.string();
        };
        UpdateOutcome outcome;
        outcome.baseCellBytes = c.baseCellBytes;
        const GUID id = DataSetIdFromCellName("NO5DEMO1");
        ComPtr<IGeoDatabase> db;
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
        ASSERT_EQ(db->Open("Demo"), S_OK);
        ASSERT_EQ(db.As(&import), S_OK);
        if (c.installed) { ASSERT_EQ(import->ImportReadCell(source("1"), Cell(1, false), outcome, nullptr), S_OK); }
        std::string from = source("2");
        if (c.swapFails) {
            std::error_code ec;
            fs::remove_all(kept, ec);
            fs::create_directories(kept.parent_path());
            fs::create_symlink(dir.path() / "nowhere", kept);
        } else {
            from = (dir.path() / "gone" / "NO5DEMO1.000").string();
        }
        const std::vector<std::string> keptBefore = testsupport::SortedNames(kept);

        const HRESULT hr = import->ImportReadCell(from, Cell(2, false), outcome, nullptr);
        const std::string error = db->LastError();
        EXPECT_NE(error.find(c.swapFails ? "cannot put" : "cannot copy"), std::string::npos) << error;
        std::vector<std::string> log;
        ASSERT_EQ(import->GetImportLog(&log), S_OK);
        ASSERT_FALSE(log.empty());
        uint32_t expected = 2;
        if (isLarge) {
            // Refused, the database as it was.
            EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
            EXPECT_NE(error.find("NO5DEMO1: its source files cannot be kept"), std::string::npos) << error;
            EXPECT_NE(log.back().find("refused"), std::string::npos) << log.back();
            expected = 1;
        } else {
            // Installed, told that its files are not kept.
            EXPECT_EQ(hr, S_FALSE);
            EXPECT_NE(error.find("NO5DEMO1.000: installed, but its files for the updates to come cannot be kept"),
                      std::string::npos)
                << error;
            EXPECT_NE(error.find("import it again"), std::string::npos) << error;
            EXPECT_NE(log.front().find("cannot be kept"), std::string::npos) << log.front();
        }
        // The kept files are those of before, nothing beside them.
        EXPECT_EQ(testsupport::SortedNames(kept), keptBefore);
        if (c.swapFails) {
            EXPECT_TRUE(fs::is_symlink(kept));
        } else if (c.installed) {
            EXPECT_EQ(testsupport::TempDir::read(kept / "NO5DEMO1.000"), "base cell of edition 1");
        } else {
            EXPECT_FALSE(fs::exists(kept));
        }
        EXPECT_FALSE(fs::exists(kept.string() + ".new"));
        // The catalogue as the answer says, opened again too.
        ComPtr<IGeoDatabase> reopened;
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &reopened), S_OK);
        ASSERT_EQ(reopened->Open("Demo"), S_OK);
        for (IGeoDatabase* each : {db.Get(), reopened.Get()}) {
            ComPtr<IGeoDataSet> ds;
            if (expected == 1 && !c.installed) {
                EXPECT_EQ(each->GetDataSet(id, ds.Put()), KERNEL_E_NOTFOUND);
                continue;
            }
            ASSERT_EQ(each->GetDataSet(id, ds.Put()), S_OK);
            uint32_t edition = 0, update = 0;
            ASSERT_EQ(ds->GetEdition(&edition, &update), S_OK);
            EXPECT_EQ(edition, expected);
        }
        SetChartArea("");
    }
}

}  // namespace refused_commit
}  // namespace chartkernel
