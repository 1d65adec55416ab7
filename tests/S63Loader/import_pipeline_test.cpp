// Loading runs: S-63 and S-57 media queued, prepared cell by cell in the
// work folder and imported into a chart database of the kernel.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/iso8211/catalogue_file.h"
#include "platform/iso8211/iso8211.h"
#include "s63_fixtures.h"
#include "support/real_enc.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;
namespace ck = chartkernel;

namespace {

struct LoadRun {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};
    S57Importer importer;
    std::vector<std::string> log, screen, notLoaded;
    int questions = 0;
    bool answer = false;

    LoadRun() {
        fs::create_directories(dir.file("S63SYS"));
        ck::SetChartArea(dir.file("Charts").string());
        EXPECT_EQ(manager.Initialize(), 0);
        manager.logLineHandler = [this](const std::string& text, bool, bool) { log.push_back(text); };
        manager.messageHandler = [this](const std::string& text, bool, bool) { screen.push_back(text); };
        manager.fileNotLoaded = [this](const std::string& file) { notLoaded.push_back(file); };
        manager.askYesNo = [this](const std::string&) {
            ++questions;
            return answer;
        };
        importer.manager = &manager;
        importer.noPrompt = true;
    }
    std::string BuildSet(const s63gen::DsaKeyPair& authority, s63gen::S63SetOptions options = {}) {
        const std::string set = dir.file("set").string();
        std::string error;
        EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), set, authority, s63test::DataServer(), options, &error))
            << error;
        return set;
    }
    // Prepares and imports every queued cell; the work folders' catalogues
    // are counted by their data records.
    std::vector<int> LoadAll(int32_t* last) {
        std::vector<int> records;
        importer.PrepareForLoading();
        for (;;) {
            *last = manager.ImportNextCell(nullptr);
            if (*last == 3 || *last == -40) break;
            if (*last < 0) {  // reported; the next cell follows
                statuses.push_back(*last);
                continue;
            }
            records.push_back(CatalogueRecords(manager.tempFolder + "CATALOG.031"));
            EXPECT_TRUE(importer.ImportFolder(manager.tempFolder, manager.databaseName, manager.currentCell.fileName,
                                              manager.databaseFolder, 0));
        }
        return records;
    }
    static int CatalogueRecords(const std::string& path) {
        iso8211::DDFModule module;
        if (!module.Open(path)) return -1;
        int count = 0;
        while (module.ReadRecord()) ++count;
        return count;
    }
    std::vector<int32_t> statuses;  // of the cells not prepared
    bool Logged(const std::string& text) const { return std::find(log.begin(), log.end(), text) != log.end(); }
};

}  // namespace

TEST(ImportPipeline, SignedS63SetLoadsCellByCellIntoItsDatabase) {
    LoadRun r;
    r.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    const std::string set = r.BuildSet(s63test::Administrator());
    ASSERT_EQ(r.manager.medium.ReadMedium(set, false, false, false), 0);
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_EQ(r.manager.databaseName, "(S63-PM)");
    EXPECT_EQ(r.manager.progressTotal, 3);
    EXPECT_TRUE(r.Logged("Starting import of Primar BASE CD, Issue: WK50-26"));
    EXPECT_TRUE(r.Logged("Confidence is High (9)"));

    // The work folder is the run's own.
    const std::string work = r.manager.tempFolder;
    struct stat info {};
    ASSERT_EQ(stat(work.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    S63Manager other(r.dir.path().string());
    other.medium = r.manager.medium;
    other.medium.manager = &other;
    ASSERT_EQ(other.PrepareImport(nullptr, 0, false), 0);
    EXPECT_NE(other.tempFolder, work);
    other.CleanupImport();

    int32_t last = 0;
    const std::vector<int> records = r.LoadAll(&last);
    EXPECT_EQ(last, 3);
    // Each catalogue lists itself and its cell; the last also the README no cell refers to.
    EXPECT_EQ(records, (std::vector<int>{2, 2, 3}));
    EXPECT_TRUE(r.notLoaded.empty());
    EXPECT_TRUE(r.manager.medium.cells.at("AA4PELV1.000").signatureVerified);
    ASSERT_EQ(r.importer.FinalizeDatabase(r.manager.databaseName, r.manager.databaseFolder, true), 0);

    CellEntryMap installed;
    ASSERT_EQ(r.manager.ReadInstalledCells("(S63-PM)", &installed), 0);
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed.at("AA5PELV1").update, 1);
    ASSERT_EQ(r.manager.CleanupImport(), 0);
    EXPECT_FALSE(fs::exists(work));

    // The same medium again: everything is installed.
    r.log.clear();
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_TRUE(r.Logged("(3 cells have already been installed and have been skipped)"));
    EXPECT_EQ(r.manager.ImportNextCell(nullptr), 3);
    r.manager.CleanupImport();
}

TEST(ImportPipeline, ForeignSignaturesStopTheCell) {
    LoadRun r;
    r.manager.SetCertificates({s63test::UsableKey(s63test::OtherAdministrator(), "IHO")});
    const std::string set = r.BuildSet(s63test::Administrator());
    ASSERT_EQ(r.manager.medium.ReadMedium(set, false, false, false), 0);
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_EQ(r.manager.ImportNextCell(nullptr), -24);
    EXPECT_EQ(r.notLoaded, (std::vector<std::string>{"AA4PELV1.000"}));
    r.manager.CleanupImport();
}

TEST(ImportPipeline, NoToTheSelfSignedQuestionHoldsForTheMedium) {
    LoadRun r;
    r.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    s63gen::S63SetOptions options;
    options.ihoCertificate = false;
    const std::string set = r.dir.file("set").string();
    std::string error;
    ASSERT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), set, s63test::DataServer(), s63test::DataServer(), options,
                                    &error));
    ASSERT_EQ(r.manager.medium.ReadMedium(set, false, false, false), 0);
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_TRUE(r.Logged("SSE 26-This ENC is not authenticated by the IHO acting as the Scheme Administrator"));
    EXPECT_EQ(r.manager.ImportNextCell(nullptr), 3);
    EXPECT_EQ(r.manager.ImportNextCell(nullptr), 3);
    EXPECT_EQ(r.questions, 1);

    // Read again and answered Yes: the cells verify with the medium's key.
    ASSERT_EQ(r.manager.medium.ReadMedium(set, false, false, false), 0);
    r.answer = true;
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_EQ(r.manager.ImportNextCell(nullptr), 0);
    EXPECT_EQ(r.manager.ImportNextCell(nullptr), 0);
    EXPECT_EQ(r.questions, 2);
    r.manager.CleanupImport();
}

TEST(ImportPipeline, UpdateWithoutItsBaseMediaAsksFirst) {
    LoadRun r;
    r.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    s63gen::S63SetOptions options;
    options.type = "UPDATE";
    const std::string set = r.BuildSet(s63test::Administrator(), options);
    r.dir.write("set/INFO/STATUS.LST",
                "PMWK50-26    UPDATE      2026-12-01\r\nB1,PM,WK48-26,'Base disc 1',20261115\r\n");
    ASSERT_EQ(r.manager.medium.ReadMedium(set, false, false, false), 0);
    r.log.clear();
    EXPECT_EQ(r.manager.PrepareImport(nullptr, 0, false), -63);
    EXPECT_EQ(r.questions, 1);
    EXPECT_FALSE(r.Logged("'Base disc 1'"));  // nothing of the warning

    r.answer = true;
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_TRUE(r.Logged("'Base disc 1'"));
    r.manager.CleanupImport();
}

TEST(ImportPipeline, PlainS57FolderWithALyingCrc) {
    LoadRun r;
    const fs::path set = r.dir.file("s57");
    fs::create_directories(set);
    const auto entry = [](std::string file, std::string implementation, std::string crc) {
        iso8211::CatalogueEntry e;
        e.file = std::move(file);
        e.implementation = std::move(implementation);
        e.crc = std::move(crc);
        return e;
    };
    std::vector<iso8211::CatalogueEntry> entries{entry("CATALOG.031", "ASC", "")};
    for (const char* cell : {"AA4PELV1", "AA5PELV1"}) {
        fs::copy_file(fs::path(s63test::DemoEncRoot()) / cell / (std::string(cell) + ".000"),
                      set / (std::string(cell) + ".000"));
        uint32_t running = 0;
        ASSERT_EQ(CalcFileCrc32(&running, (set / (std::string(cell) + ".000")).string()), 0);
        // The approach cell's catalogue CRC lies.
        entries.push_back(entry(std::string(cell) + ".000", "BIN",
                                std::string(cell) == "AA4PELV1" ? "DEADBEEF" : Crc32ToText(running)));
    }
    std::string error;
    ASSERT_TRUE(iso8211::WriteCatalogue((set / "CATALOG.031").string(), entries, &error)) << error;
    ASSERT_EQ(r.manager.medium.ReadMedium(set.string(), true, false, false), 0);
    r.manager.selectedDatabase = "(S57)";
    ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0);
    EXPECT_TRUE(r.Logged("Media contains 2 cells and 0 updates"));
    int32_t last = 0;
    r.LoadAll(&last);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(r.notLoaded, (std::vector<std::string>{"AA4PELV1.000"}));
    ASSERT_EQ(r.manager.importedS57Cells.count("(S57)AA5PELV1"), 1u);
    EXPECT_EQ(r.manager.importedS57Cells.at("(S57)AA5PELV1").seenEdition, 1);
    EXPECT_EQ(r.manager.UpdateOutdatedCells(), 0);
    EXPECT_FALSE(r.manager.IsCellOutdated("(S57)", "AA5PELV1"));
    r.manager.CleanupImport();
}

TEST(ImportPipeline, MediumOfTwoExchangeSetsIsOneRun) {
    LoadRun r;
    r.manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
    const std::string root = r.dir.file("medium").string();
    for (const char* set : {"B1", "B2"}) {
        s63gen::S63SetOptions options;
        options.cellFiles = {std::string(set) == "B1" ? "AA4PELV1.000" : "AA5PELV1.000"};
        std::string error;
        ASSERT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), root + "/" + set, s63test::Administrator(),
                                        s63test::DataServer(), options, &error))
            << error;
    }
    r.dir.write("medium/MEDIA.TXT",
                "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                "M1;B1,20261201,'Base 1','Disc 1',,\r\nM1;B2,20261201,'Base 2','Disc 2',,\r\n");
    S63_MediaListing& listing = r.manager.mediaListing;
    listing.owner = &r.manager;
    ASSERT_EQ(listing.ReadMedia(root, false, false), 0);
    ASSERT_EQ(listing.entries.size(), 2u);

    // The loading thread's order: each chosen set prepared, its queue emptied.
    auto run = [&](std::vector<bool> chosen) {
        r.log.clear();
        r.screen.clear();
        int total = -1;
        bool first = true;
        r.importer.PrepareForLoading();
        for (size_t i = 0; i < listing.entries.size(); ++i) {
            listing.entries[i].selected = chosen[i];
            if (!chosen[i]) continue;
            S63_CD* set = &listing.entries[i].exchangeSet;
            EXPECT_EQ(r.manager.PrepareImport(set, static_cast<int>(i), !first), 0);
            if (first) total = r.manager.progressTotal;
            first = false;
            for (int32_t s = r.manager.ImportNextCell(set); s != 3 && s != -40; s = r.manager.ImportNextCell(set)) {
                if (s == 0) {
                    EXPECT_TRUE(r.importer.ImportFolder(r.manager.tempFolder, r.manager.databaseName,
                                                        r.manager.currentCell.fileName, r.manager.databaseFolder, 0));
                }
            }
        }
        r.manager.CleanupImport();
        EXPECT_EQ(r.importer.FinalizeDatabase("(S63-PM)", r.manager.databaseFolder, true), 0);
        return total;
    };
    auto count = [&](const std::string& line) { return std::count(r.log.begin(), r.log.end(), line); };

    // The second set alone: the title names the medium, then the set.
    EXPECT_EQ(run({false, true}), 1);
    EXPECT_EQ(count("Starting import of Weekly DVD"), 1);
    EXPECT_EQ(count("(Europe)"), 1);
    EXPECT_EQ(count("Importing from Base 2"), 1);
    EXPECT_EQ(count("Importing from Base 1"), 0);

    // Both: one title, a line per set; the installed cell of the second set
    // is counted up front, so the progress covers the one cell still to load.
    EXPECT_EQ(run({true, true}), 1);
    EXPECT_EQ(count("Starting import of Weekly DVD"), 1);
    EXPECT_EQ(count("Importing from Base 1"), 1);
    EXPECT_EQ(count("Importing from Base 2"), 1);
    EXPECT_EQ(listing.entries[0].exchangeSet.skippedCount, 0);
    EXPECT_EQ(listing.entries[1].exchangeSet.skippedCount, 1);
    EXPECT_EQ(count("(1 cells have already been installed and have been skipped)"), 1);
    CellEntryMap installed;
    ASSERT_EQ(r.manager.ReadInstalledCells("(S63-PM)", &installed), 0);
    EXPECT_EQ(installed.size(), 2u);
}

TEST(ImportPipeline, RealExchangeSetsWithTheirUpdates) {
    if (testsupport::RealEncCell("US4MD81M").empty()) GTEST_SKIP() << testsupport::RealEncMissing("US4MD81M");
    if (testsupport::RealEncCell("US5MD1MC").empty()) GTEST_SKIP() << testsupport::RealEncMissing("US5MD1MC");
    LoadRun r;
    r.manager.selectedDatabase = "(S57 Maryland)";
    std::map<std::string, size_t> prepared;
    for (const char* set : {"US4MD81M", "US5MD1MC"}) {
        const fs::path root = testsupport::RealEncFolder() / set / "ENC_ROOT";
        ASSERT_EQ(r.manager.medium.ReadMedium(root.string(), true, false, false), 0) << set;
        ASSERT_TRUE(r.manager.medium.plainS57);
        ASSERT_EQ(r.manager.PrepareImport(nullptr, 0, false), 0) << set;
        int32_t last = 0;
        prepared[set] = r.LoadAll(&last).size();
        EXPECT_EQ(last, 3);
        r.manager.CleanupImport();
        ASSERT_EQ(r.importer.FinalizeDatabase("(S57 Maryland)", r.manager.databaseFolder, true), 0);
    }
    // The approach cell with its three updates, in order; the harbour
    // set's catalogue names five updates its folder lacks: each reported
    // ("ENC file not found") and passed over, the base cell loaded.
    EXPECT_EQ(prepared["US4MD81M"], 4u);
    EXPECT_EQ(prepared["US5MD1MC"], 1u);
    EXPECT_EQ(r.notLoaded, (std::vector<std::string>{"US5MD1MC.001", "US5MD1MC.002", "US5MD1MC.003", "US5MD1MC.004",
                                                     "US5MD1MC.005"}));
    EXPECT_EQ(r.statuses, std::vector<int32_t>(5, -30));
    CellEntryMap installed;
    ASSERT_EQ(r.manager.ReadInstalledCells("(S57 Maryland)", &installed), 0);
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed.at("US4MD81M").update, 3);
    EXPECT_EQ(installed.at("US5MD1MC").update, 0);
}
