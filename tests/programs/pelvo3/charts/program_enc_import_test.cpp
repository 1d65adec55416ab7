#include "programs/pelvo3/charts/program_enc_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/kernel_factory.h"
#include "tests/platform/win/file_size_limit.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/s57_cell.h"
#include "tools/s63gen/s63_test_set.h"

using namespace pelvo3;

namespace fs = std::filesystem;

TEST(Pelvo3EncImport, StartsWithTheInstalledCertificatesAndImportsPlainCells) {
    testsupport::TempDir dir;
    const s63gen::DsaKeyPair administrator = s63gen::DsaKeyPair::Generate();
    const std::string certificate = dir.file("IHO.src").string();
    ASSERT_TRUE(administrator.WriteCertificate(certificate, "IHO", nullptr));
    ASSERT_TRUE(s63gen::InstallCertificate(dir.file("S63SYS/CERT").string(), "IHO", certificate,
                                           administrator.PublicKey(), true));
    ProgramEncImport encImport;
    std::string problems;
    encImport.Start(dir.path(), &problems);
    EXPECT_EQ(problems, "");
    ASSERT_NE(encImport.Manager(), nullptr);
    const auto certificates = encImport.Manager()->Certificates();
    ASSERT_EQ(certificates.size(), 1u);
    EXPECT_TRUE(certificates[0].IsUsable());
    ASSERT_NE(encImport.Importer(), nullptr);
    EXPECT_TRUE(encImport.Importer()->IsConnected());

    chartkernel::SetChartArea(dir.file("Charts").string());
    std::string why;
    ASSERT_TRUE(encImport.ImportS57Set(fs::path(PELVO_DEMO_ENC_ROOT).parent_path(), "Demo", &why)) << why;
    EXPECT_TRUE(fs::exists(dir.file("Charts/Demo/AA5PELV1.LLL")));
    EXPECT_FALSE(fs::exists(dir.file("Charts/Demo/ordan-updating.dat")));  // finalized
    // The loader's loading thread ran it: the day's import log holds its totals.
    bool logged = false;
    for (const auto& entry : fs::directory_iterator(dir.file("Log"))) logged = logged || entry.path().filename().string().rfind("S63Import", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(encImport.ImportS57Set(dir.file("nothing"), "Demo", &why));
}

// The program's import tells what an ENC check finds wrong with a set: a
// cell in coordinates other than latitude and longitude, and one the
// catalogue places outside ENC_ROOT, load with warnings in the day's import
// log and its summary.
TEST(Pelvo3EncImport, ProducerFaultsAreWarningsInTheImportLog) {
    testsupport::TempDir dir;
    const fs::path root = dir.file("set/ENC_ROOT");
    std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
    const auto write = [&](const std::string& name, const fs::path& file, const std::string& listed, int unit) {
        s57demo::CellHeader h;
        h.cellName = name;
        h.compilationScale = 12000;
        h.issueDate = "20261101";
        h.agency = 1810;
        h.coordinateUnit = unit;
        s57demo::S57Cell cell(h);
        s57demo::Feature buoy;
        buoy.objl = 17;  // BOYLAT
        buoy.prim = s57demo::Primitive::Point;
        buoy.spatial = {s57demo::nodeRef(cell.addIsolatedNode({58.9, 10.65}))};
        cell.addFeature(buoy);
        fs::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(cell.write(file.string(), &error)) << error;
        s57demo::CatalogEntry entry;
        entry.file = listed;
        entry.implementation = "BIN";
        entry.crc = s57demo::fileCrc(file.string());
        entry.comment = "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261101,ISDT=20261101";
        entries.push_back(entry);
    };
    write("AA400013", root / "AA400013" / "AA400013.000", "AA400013\\AA400013.000", 2);
    write("AA500017", dir.file("set/AA500017.000"), "..\\AA500017.000", 1);
    std::string error;
    ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;

    ProgramEncImport encImport;
    std::string problems;
    encImport.Start(dir.path(), &problems);
    chartkernel::SetChartArea(dir.file("Charts").string());
    std::string why;
    ASSERT_TRUE(encImport.ImportS57Set(root, "Faults", &why)) << why;
    std::string log;
    for (const auto& entry : fs::directory_iterator(dir.file("Log")))
        if (entry.path().filename().string().rfind("S63Import", 0) == 0) log += testsupport::TempDir::read(entry.path());
    for (const char* part : {"AA400013.000 Errors/Warnings:", "the coordinate unit (DSPM COUN) is 2, not 1",
                             "AA400013.000 loaded with Warnings",
                             "The catalogue places AA500017.000 outside ENC_ROOT (..\\AA500017.000)",
                             "AA500017.000 loaded with Warnings",
                             "WARNING! The cell files listed below were loaded with warnings. Review logs for details.",
                             "Cell: AA400013 Cell files loaded with warnings: 000",
                             "Cell: AA500017 Cell files loaded with warnings: 000"})
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    chartkernel::SetChartArea("");
}

namespace {

// ENC_ROOT/<name>/<name>.000: a cell of `buoys` buoys, listed in `entries`.
void WriteBuoyCell(const fs::path& root, const std::string& name, int buoys,
                   std::vector<s57demo::CatalogEntry>* entries) {
    s57demo::CellHeader h;
    h.cellName = name;
    h.compilationScale = 12000;
    h.issueDate = "20261101";
    h.agency = 1810;
    s57demo::S57Cell cell(h);
    for (int i = 0; i < buoys; ++i) {
        s57demo::Feature buoy;
        buoy.objl = 17;  // BOYLAT
        buoy.prim = s57demo::Primitive::Point;
        buoy.spatial = {s57demo::nodeRef(cell.addIsolatedNode({58.9 + 0.0001 * i, 10.65}))};
        cell.addFeature(buoy);
    }
    const fs::path file = root / name / (name + ".000");
    fs::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(cell.write(file.string(), &error)) << error;
    s57demo::CatalogEntry entry;
    entry.file = name + "\\" + name + ".000";
    entry.implementation = "BIN";
    entry.crc = s57demo::fileCrc(file.string());
    entry.comment = "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261101,ISDT=20261101";
    entries->push_back(entry);
}

// Calls its work at the n-th notice of a kind.
class AtNotice final : public chartkernel::ObjectBase<AtNotice, chartkernel::INotify> {
public:
    AtNotice(int32_t code, int n, std::function<void()> work) : code_(code), left_(n), work_(std::move(work)) {}
    chartkernel::HRESULT OnNotify(int32_t code, int32_t) override {
        if (code == code_ && --left_ == 0) work_();
        return chartkernel::S_OK;
    }
    chartkernel::HRESULT OnNotify2(int32_t, int32_t) override { return chartkernel::S_OK; }

private:
    int32_t code_;
    int left_;
    std::function<void()> work_;
};

// Until the copy the database keeps of a cell's file is whole (a loaded
// machine may not have written it by the cell's row), at most a minute.
void WaitUntilKeptWhole(const fs::path& source, const fs::path& copy) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(source, ec);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::file_size(copy, ec) != size && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<std::string> NamesEndingIn(const fs::path& folder, const std::string& end) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), e; !ec && it != e; it.increment(ec))
        if (it->path().filename().string().ends_with(end)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The disk fills while a set is imported: the cells refused leave nothing
// in the database, their import logs (.LLL) neither; the day's log tells
// why they were not loaded.
TEST(Pelvo3EncImport, CellsRefusedOnAFullDiskLeaveNothing) {
    testsupport::TempDir dir;
    testsupport::SmallDisk disk(dir.file("Charts"));
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    const fs::path root = dir.file("set/ENC_ROOT");
    std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
    for (int i = 1; i <= 5; ++i) WriteBuoyCell(root, "AA5FUL0" + std::to_string(i), 200, &entries);
    std::string error;
    ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;

    ProgramEncImport encImport;
    encImport.Start(dir.path(), nullptr);
    chartkernel::SetChartArea(dir.file("Charts").string());
    chartkernel::ComPtr<chartkernel::INotifyManager> notices;
    ASSERT_EQ(chartkernel::CreateInstance(chartkernel::CLSID_NotifyManager, &notices), chartkernel::S_OK);
    // Full once the second cell is in: its row written and the copy of its
    // files to keep whole (a loaded machine may not have written it yet).
    auto fill = AtNotice::Create(chartkernel::kNotifyUpdated, 2, [&] {
        WaitUntilKeptWhole(root / "AA5FUL02" / "AA5FUL02.000", dir.file("Charts/Full/ENC/AA5FUL02.new/AA5FUL02.000"));
        disk.Fill();
    });
    const chartkernel::Variant topic = chartkernel::Variant::Text(chartkernel::UpdatingTopic("Full"));
    notices->Subscribe(topic, 0, fill.Get());
    std::string why;
    encImport.ImportS57Set(root, "Full", &why);
    notices->Unsubscribe(topic, fill.Get());
    disk.Free();

    const fs::path database = dir.file("Charts/Full");
    chartkernel::ComPtr<chartkernel::IGeoDatabase> opened;
    ASSERT_EQ(chartkernel::CreateInstance(chartkernel::CLSID_GeoDatabase, &opened), chartkernel::S_OK);
    ASSERT_EQ(opened->Open("Full"), chartkernel::S_OK);
    std::vector<std::string> catalogued;
    uint32_t count = 0;
    ASSERT_EQ(opened->GetDataSetCount(&count), chartkernel::S_OK);
    EXPECT_GE(count, 2u);
    EXPECT_LT(count, 5u);  // the disk did refuse some
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "AA5FUL0" + std::to_string(i);
        chartkernel::ComPtr<chartkernel::IGeoDataSet> dataset;
        if (opened->GetDataSet(chartkernel::DataSetIdFromCellName(name), dataset.Put()) >= 0 && dataset)
            catalogued.push_back(name);
    }
    std::vector<std::string> logs, kept;
    for (const std::string& name : catalogued) logs.push_back(name + ".LLL");
    EXPECT_EQ(NamesEndingIn(database, ".LLL"), logs);
    std::error_code ec;
    for (fs::directory_iterator it(database / "ENC", ec), e; !ec && it != e; it.increment(ec))
        kept.push_back(it->path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, catalogued);
    std::string log;
    for (const auto& entry : fs::directory_iterator(dir.file("Log")))
        if (entry.path().filename().string().rfind("S63Import", 0) == 0) log += testsupport::TempDir::read(entry.path());
    EXPECT_NE(log.find("AA5FUL05.000 NOT loaded"), std::string::npos) << log;
    chartkernel::SetChartArea("");
}


// The first start's import meets a full disk after its second cell: the
// cells that are in open, the mariner is told once how many were refused,
// and the database stays marked as being loaded; the next start, with room
// again, imports the others and finalizes. The disk refuses the cells'
// work copies (no file of the process may grow) or, a small disk under the
// chart area, their storing in the database.
TEST(Pelvo3EncImport, AFirstStartThatFillsTheDiskIsTakenUpOnceThereIsRoom) {
    for (const bool smallDisk : {false, true}) {
        SCOPED_TRACE(smallDisk ? "the chart area's disk full" : "no file may grow");
        testsupport::TempDir dir;
        std::optional<testsupport::SmallDisk> disk;
        if (smallDisk) {
            disk.emplace(dir.file("Charts"));
            if (!disk->mounted()) continue;  // no small disk can be mounted here
        }
        const fs::path root = dir.file("set/ENC_ROOT");
        std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
        for (int i = 1; i <= 5; ++i) WriteBuoyCell(root, "AA5ROM0" + std::to_string(i), 200, &entries);
        std::string error;
        ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;

        ProgramEncImport encImport;
        encImport.Start(dir.path(), nullptr);
        chartkernel::SetChartArea(dir.file("Charts").string());
        chartkernel::ComPtr<chartkernel::INotifyManager> notices;
        ASSERT_EQ(chartkernel::CreateInstance(chartkernel::CLSID_NotifyManager, &notices), chartkernel::S_OK);
        // Full once the second cell is in, its kept copy whole.
        std::optional<testsupport::FileSizeLimit> full;
        bool filled = false;
        auto fill = AtNotice::Create(chartkernel::kNotifyUpdated, 2, [&] {
            WaitUntilKeptWhole(root / "AA5ROM02" / "AA5ROM02.000",
                               dir.file("Charts/Demo/ENC/AA5ROM02.new/AA5ROM02.000"));
            if (disk) {
                disk->Fill();
                filled = true;
            } else {
                full.emplace(0);
                filled = full->active();
            }
        });
        const chartkernel::Variant topic = chartkernel::Variant::Text(chartkernel::UpdatingTopic("Demo"));
        notices->Subscribe(topic, 0, fill.Get());
        std::string told;
        const bool opened = encImport.PrepareDatabase(root, "Demo", &told);
        notices->Unsubscribe(topic, fill.Get());
        full.reset();
        if (disk) disk->Free();
        ASSERT_TRUE(filled) << "the disk could not be filled";
        ASSERT_TRUE(opened) << told;

        const auto cellsIn = [] {
            chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
            uint32_t count = 0;
            if (chartkernel::CreateInstance(chartkernel::CLSID_GeoDatabase, &db) != chartkernel::S_OK ||
                db->Open("Demo") != chartkernel::S_OK || db->GetDataSetCount(&count) != chartkernel::S_OK)
                return -1;
            return static_cast<int>(count);
        };
        const int first = cellsIn();
        EXPECT_GE(first, 1);
        EXPECT_LT(first, 5);
        EXPECT_NE(
            told.find(std::to_string(5 - first) + " of the 5 cell files of the chart database Demo could not be stored"),
            std::string::npos)
            << told;
        EXPECT_NE(told.find("the next start imports the others once there is room"), std::string::npos) << told;
        EXPECT_TRUE(s63loader::UpdatingMarkerNames(dir.file("Charts/Demo").string(), "Demo"));

        // The next start, with room.
        ProgramEncImport next;
        next.Start(dir.path(), nullptr);
        std::string why;
        ASSERT_TRUE(next.PrepareDatabase(root, "Demo", &why)) << why;
        EXPECT_EQ(why, "");
        EXPECT_EQ(cellsIn(), 5);
        EXPECT_FALSE(fs::exists(dir.file("Charts/Demo/ordan-updating.dat")));  // finalized
        // A start after that leaves the made database as it is.
        ProgramEncImport third;
        third.Start(dir.path(), nullptr);
        ASSERT_TRUE(third.PrepareDatabase(root, "Demo", &why)) << why;
        EXPECT_EQ(why, "");
        chartkernel::SetChartArea("");
    }
}

// A power cut early in the first start's import can leave the mark that the
// database is being loaded empty (its bytes not yet on the disk): the next
// start takes the load up all the same, instead of taking the folder for a
// made database.
TEST(Pelvo3EncImport, ADatabaseWithAnEmptyMarkIsLoadedAtTheNextStart) {
    testsupport::TempDir dir;
    ProgramEncImport encImport;
    encImport.Start(dir.path(), nullptr);
    chartkernel::SetChartArea(dir.file("Charts").string());
    fs::create_directories(dir.file("Charts/Demo"));
    dir.write("Charts/Demo/ordan-updating.dat", "");
    std::string why;
    ASSERT_TRUE(encImport.PrepareDatabase(PELVO_DEMO_ENC_ROOT, "Demo", &why)) << why;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    ASSERT_EQ(chartkernel::CreateInstance(chartkernel::CLSID_GeoDatabase, &db), chartkernel::S_OK);
    EXPECT_EQ(db->Open("Demo"), chartkernel::S_OK);
    uint32_t count = 0;
    EXPECT_EQ(db->GetDataSetCount(&count), chartkernel::S_OK);
    EXPECT_GT(count, 0u);
    EXPECT_FALSE(fs::exists(dir.file("Charts/Demo/ordan-updating.dat")));  // finalized
    chartkernel::SetChartArea("");
}
