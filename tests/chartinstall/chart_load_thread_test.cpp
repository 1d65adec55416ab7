// Chart loads end to end on the loading thread (an S-63 set, a medium of
// two sets, an S-57 folder), ABORT during a load, finalizing an interrupted
// database and deleting a cell.

#include "chartinstall/chart_load_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "S63Loader/s63_fixtures.h"
#include "chartinstall/maintenance_threads.h"
#include "loader_test_support.h"
#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/demo_chart.h"
#include "tools/s57demo/s57_cell.h"

namespace fs = std::filesystem;
using namespace chartinstall;
using loadertest::LoaderBench;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void RunJob(LoaderJob& job) {
    job.Start();
    job.Join();
}

// Stops the run once the kernel has taken its first file, as ABORT does.
class AbortingLoad : public ChartLoadThread {
public:
    using ChartLoadThread::ChartLoadThread;
    LoaderFlags* flags = nullptr;
    void FileLoaded(const std::string& name) override {
        ChartLoadThread::FileLoaded(name);
        flags->stop = true;
    }
};

}  // namespace

TEST(ChartLoadThread, S63SetLoadsWithSummaryTotalsStoresAndBaseRegistration) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    b.window.pendingName = "(S63-PM)";  // an interrupted load of this database: finalized fully
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);

    EXPECT_EQ(load.LoadedCount(), 3);
    EXPECT_TRUE(load.NotLoadedFiles().empty());
    EXPECT_TRUE(b.window.Saw("run started"));
    EXPECT_TRUE(b.window.Saw("finalizing 3"));
    EXPECT_TRUE(b.window.Saw("Updating chart database state..."));
    EXPECT_TRUE(b.window.Saw("load finished"));
    EXPECT_TRUE(b.window.pendingName.empty());
    EXPECT_FALSE(b.flags.busy);
    EXPECT_TRUE(b.flags.stop);
    EXPECT_FALSE(b.manager.logLineHandler);
    EXPECT_EQ(b.importer.owner, nullptr);

    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(Has(screen, "Import completed"));
    EXPECT_TRUE(Has(screen, "Cell files successfully loaded from this exchange set:     3"));
    EXPECT_TRUE(Has(screen, "Cell files not loaded from this exchange set:     0"));
    EXPECT_TRUE(Has(screen, "Cell files skipped (Equivalent or newer present in SENC):  0"));
    const auto cellLine = std::find_if(screen.begin(), screen.end(),
                                       [](const std::string& l) { return l.rfind("Cell: AA5PELV1  (Edition", 0) == 0; });
    ASSERT_NE(cellLine, screen.end());
    EXPECT_TRUE(Contains(*cellLine, "Cells files loaded: 000,001"));

    const std::string log = b.LogText();
    EXPECT_TRUE(Contains(log, "Starting import of"));
    EXPECT_TRUE(Contains(log, "Import completed\r\n"));
    EXPECT_TRUE(fs::exists(b.dir.file("S63SYS/S63-PM contents.csv")));
    EXPECT_TRUE(b.manager.installedBases.GetEntry(b.manager.medium.GetBaseEntry().GetKey()).IsValid());
    EXPECT_EQ(b.sync.posts, (std::vector<std::string>{"unlock"}));

    // The same medium again: everything is skipped as already installed.
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    ChartLoadThread again(b.Services(), b.LogPath(), "");
    RunJob(again);
    EXPECT_EQ(again.LoadedCount(), 0);
    const std::vector<std::string> second = b.Screen();
    EXPECT_TRUE(Has(second, "Cell files skipped (Equivalent or newer present in SENC):  3"));
    EXPECT_TRUE(Has(second, "No changes to SENC."));
}

TEST(ChartLoadThread, PlainS57FolderGoesToItsDatabaseAndTheOutdatedList) {
    LoaderBench b;
    ASSERT_EQ(b.manager.medium.ReadMedium(s63test::DemoEncRoot(), true, false, false), 0);
    b.manager.selectedDatabase = "(S57 DEMO)";
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 3);
    EXPECT_FALSE(fs::exists(b.dir.file("S63SYS/S57 DEMO contents.csv")));
    // A plain S-57 set is never registered as a BASE medium.
    EXPECT_TRUE(b.manager.installedBases.entries.empty());
    EXPECT_TRUE(Has(b.Screen(), "Import completed"));
}

TEST(ChartLoadThread, ImportIntoADatabaseOfAnyNameSummarisesTheCellsItHolds) {
    // The demo's database is "Demo": its state is read like any other's, so
    // the summary names editions instead of claiming the state was unreadable.
    LoaderBench b;
    ASSERT_EQ(b.manager.medium.ReadMedium(s63test::DemoEncRoot(), true, false, false), 0);
    b.manager.selectedDatabase = "Demo";
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 3);
    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(Has(screen, "Import completed"));
    for (const std::string& line : screen) EXPECT_FALSE(Contains(line, "could not be read")) << line;
    EXPECT_TRUE(std::any_of(screen.begin(), screen.end(),
                            [](const std::string& l) { return l.rfind("Cell: AA5PELV1  (Edition", 0) == 0; }));
    EXPECT_FALSE(fs::exists(b.dir.file("S63SYS/Demo contents.csv")));
}

namespace {

// A plain S-57 set of one file of the harbour cell: update `number`, or a
// base cell of the bytes given under the name `cell`.
std::string OneFileSet(LoaderBench& b, const std::string& folder, int number, const std::string& bytes = "",
                       const std::string& cell = "AA5PELV1") {
    const s57demo::DemoCellLayout* harbour = nullptr;
    for (const auto& c : s57demo::demoCells())
        if (c.name == "AA5PELV1") harbour = &c;
    EXPECT_NE(harbour, nullptr);
    s57demo::CellHeader header = s57demo::buildDemoCell(*harbour).header();
    char ext[8];
    std::snprintf(ext, sizeof ext, "%03d", number);
    header.update = std::to_string(number);
    header.issueDate = "20261215";
    const fs::path root = b.dir.file(folder + "/ENC_ROOT");
    fs::create_directories(root / cell);
    const fs::path file = root / cell / (cell + "." + ext);
    std::string error;
    if (number == 0)
        b.dir.write(fs::relative(file, b.dir.path()).string(), bytes);
    else
        EXPECT_TRUE(s57demo::S57Update(header).write(file.string(), &error)) << error;
    std::vector<s57demo::CatalogEntry> entries;
    entries.push_back({"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""});
    s57demo::CatalogEntry entry;
    entry.file = cell + "\\" + cell + "." + ext;
    entry.implementation = "BIN";
    entry.crc = s57demo::fileCrc(file.string());
    entry.comment = "VERSION=1.0,EDTN=" + header.edition + ",UPDN=" + header.update + ",UADT=20261215,ISDT=20261215";
    entries.push_back(entry);
    EXPECT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;
    return root.string();
}

// The log of the last run only.
std::string LastRun(const LoaderBench& b) {
    const std::string log = b.LogText();
    const size_t at = log.rfind("Starting import of");
    return at == std::string::npos ? std::string() : log.substr(at);
}

}  // namespace

TEST(ChartLoadThread, AnUpdateAfterAGapIsRefusedAndLogged) {
    LoaderBench b;
    ASSERT_EQ(b.manager.medium.ReadMedium(s63test::DemoEncRoot(), true, false, false), 0);
    b.manager.selectedDatabase = "(S57 DEMO)";
    {
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        RunJob(load);
        ASSERT_EQ(load.LoadedCount(), 3);
    }
    b.Screen();
    // The database holds update 1: update 3 misses its predecessor.
    const std::string set = OneFileSet(b, "gap", 3);
    ASSERT_EQ(b.manager.medium.ReadMedium(set, true, false, false), 0);
    {
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        RunJob(load);
    }
    std::string run = LastRun(b);
    EXPECT_TRUE(Contains(run, "AA5PELV1.003")) << run;
    EXPECT_TRUE(Contains(run, "out of sequence")) << run;

    // A base cell that is no cell: its error names the mariner's file, never
    // the loader's work copy.
    const std::string bad = OneFileSet(b, "bad", 0, std::string(200, 'x'), "AA5BADCL");
    ASSERT_EQ(b.manager.medium.ReadMedium(bad, true, false, false), 0);
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    run = LastRun(b);
    EXPECT_EQ(load.NotLoadedFiles().size(), 1u);
    EXPECT_TRUE(Contains(run, bad + "/AA5BADCL/AA5BADCL.000")) << run;
    EXPECT_FALSE(Contains(run, "pelvo3-enc-")) << run;
    // The mariner was asked through the import error report, named by the cell.
    const auto asked = std::find_if(b.window.calls.begin(), b.window.calls.end(), [](const std::string& c) {
        return c.rfind("import error: Chart: AA5BADCL.000\n", 0) == 0;
    });
    ASSERT_NE(asked, b.window.calls.end());
    EXPECT_TRUE(Contains(*asked, "Critical Errors found")) << *asked;
    EXPECT_TRUE(Contains(*asked, bad + "/AA5BADCL/AA5BADCL.000")) << *asked;
}

namespace {

// A cell of three buoys named `name`, written to `file`; `change` alters its
// header or features first.
void WriteBuoyCell(const fs::path& file, const std::string& name,
                   const std::function<void(s57demo::CellHeader*, s57demo::S57Cell*)>& change = {}) {
    s57demo::CellHeader h;
    h.cellName = name;
    h.compilationScale = 12000;
    h.issueDate = "20261101";
    h.agency = 1810;
    if (change) change(&h, nullptr);
    s57demo::S57Cell cell(h);
    for (int i = 0; i < 3; ++i) {
        s57demo::Feature buoy;
        buoy.objl = 17;  // BOYLAT
        buoy.prim = s57demo::Primitive::Point;
        buoy.spatial = {s57demo::nodeRef(cell.addIsolatedNode({58.9 + i * 0.01, 10.65}))};
        cell.addFeature(buoy);
    }
    if (change) change(nullptr, &cell);
    fs::create_directories(file.parent_path());
    std::string error;
    EXPECT_TRUE(cell.write(file.string(), &error)) << error;
}

// The first data record's directory entry of field 0001 given a length of 99.
void DamageRecordIdentifier(const fs::path& file) {
    std::string bytes = testsupport::TempDir::read(file);
    const size_t record = static_cast<size_t>(std::stoi(bytes.substr(0, 5)));
    const int sizeLength = bytes[record + 20] - '0', sizeTag = bytes[record + 23] - '0';
    ASSERT_EQ(bytes.substr(record + 24, 4), "0001");
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", sizeLength, 99);
    bytes.replace(record + 24 + static_cast<size_t>(sizeTag), static_cast<size_t>(sizeLength), text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A plain S-57 set with the faults of S-58's checks, made here: coordinate
// unit and profile (AA400013), feature identifiers (AA400014), a damaged
// first data record (AA400015), a file name that is not a cell file's
// (AA40016) and a base cell and an update file the catalogue places outside
// ENC_ROOT (AA500017, AA500018). Returns its ENC_ROOT.
std::string FaultySet(LoaderBench& b) {
    const fs::path root = b.dir.file("faulty/ENC_ROOT");
    std::vector<s57demo::CatalogEntry> entries;
    entries.push_back({"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""});
    const auto list = [&](const std::string& file, const fs::path& path, const std::string& update) {
        s57demo::CatalogEntry entry;
        entry.file = file;
        entry.implementation = "BIN";
        entry.crc = s57demo::fileCrc(path.string());
        entry.comment = "VERSION=1.0,EDTN=1,UPDN=" + update + ",UADT=20261101,ISDT=20261101";
        entries.push_back(entry);
    };
    const auto cell = [&](const std::string& name,
                          const std::function<void(s57demo::CellHeader*, s57demo::S57Cell*)>& change = {},
                          bool damaged = false) {
        const fs::path path = root / name / (name + ".000");
        WriteBuoyCell(path, name, change);
        if (damaged) DamageRecordIdentifier(path);
        list(name + "\\" + name + ".000", path, "0");
    };
    cell("AA400013", [](s57demo::CellHeader* h, s57demo::S57Cell*) {
        if (h) h->coordinateUnit = 2, h->profile = 4;
    });
    cell("AA400014", [](s57demo::CellHeader*, s57demo::S57Cell* c) {
        if (c) c->feature(1).fidn = c->feature(0).fidn;
    });
    cell("AA400015", {}, true);
    cell("AA40016");  // a name of seven characters
    const fs::path outside = b.dir.file("faulty/AA500017.000");
    WriteBuoyCell(outside, "AA500017");
    list("..\\AA500017.000", outside, "0");
    cell("AA500018");
    s57demo::CellHeader h;
    h.cellName = "AA500018";
    h.update = "1";
    h.issueDate = "20261101";
    h.agency = 1810;
    const fs::path update = b.dir.file("faulty/AA500018.001");
    EXPECT_TRUE(s57demo::S57Update(h).write(update.string(), nullptr));
    list("..\\AA500018.001", update, "1");
    std::string error;
    EXPECT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;
    return root.string();
}

}  // namespace

// Each fault is told in the import log and the summary as a warning; the
// mariner's answer (continue here) decides what is installed.
TEST(ChartLoadThread, ProducerFaultsLoadWithWarningsInTheLogAndTheSummary) {
    LoaderBench b;
    ASSERT_EQ(b.manager.medium.ReadMedium(FaultySet(b), true, false, false), 0);
    b.manager.selectedDatabase = "(S57 FAULTS)";
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 6);
    // The kernel takes no file of a name that is not a cell file's.
    EXPECT_EQ(load.NotLoadedFiles(), std::vector<std::string>{"AA40016.000"});
    const std::string log = b.LogText();
    for (const char* part : {"AA400013.000 Errors/Warnings:", "the coordinate unit (DSPM COUN) is 2, not 1",
                             "the product profile (DSID PROF) is 4, not 1",
                             "share the object identifier (FOID) (AGEN 1810, FIDN 500001, FIDS 1)",
                             "record 1: the directory entry of field 0001 (length 99",
                             "The catalogue places AA500017.000 outside ENC_ROOT (..\\AA500017.000)",
                             "The catalogue places AA500018.001 outside ENC_ROOT (..\\AA500018.001)",
                             "AA500017.000 loaded with Warnings", "AA500018.001 loaded with Warnings",
                             "The file name AA40016.000 is not eight upper-case letters, digits or underscores with "
                             "a three-digit extension",
                             "AA40016.000 NOT loaded"})
        EXPECT_TRUE(Contains(log, part)) << part << "\n" << log;
    // Nothing of the work copy is named.
    EXPECT_FALSE(Contains(log, "pelvo3-enc-")) << log;
    const std::vector<std::string>& summary = load.SummaryLines();
    EXPECT_TRUE(Has(summary, "WARNING! The cell files listed below were loaded with warnings. Review logs for details."));
    for (const char* line : {"Cell: AA400013 Cell files loaded with warnings: 000",
                             "Cell: AA400014 Cell files loaded with warnings: 000",
                             "Cell: AA400015 Cell files loaded with warnings: 000",
                             "Cell: AA500017 Cell files loaded with warnings: 000",
                             "Cell: AA500018 Cell files loaded with warnings: 001"})
        EXPECT_TRUE(Has(summary, line)) << line;
    EXPECT_TRUE(Has(summary, "Cell: AA40016 (Not present in SENC) Cell files NOT LOADED: 000"));
    // The mariner was asked about each file with warnings.
    const auto asked = std::count_if(b.window.calls.begin(), b.window.calls.end(),
                                     [](const std::string& c) { return c.rfind("import error: ", 0) == 0; });
    EXPECT_EQ(asked, 6);
}

// A file the mariner skips for its warnings is not installed, and listed as
// not loaded: one skipped for its catalogue entry is not handed to the
// kernel, one skipped for the faults of its cell is not stored.
TEST(ChartLoadThread, AFileSkippedForItsWarningsIsNotInstalled) {
    LoaderBench b;
    ASSERT_EQ(b.manager.medium.ReadMedium(FaultySet(b), true, false, false), 0);
    b.manager.selectedDatabase = "(S57 FAULTS)";
    b.window.importErrorAnswer = 2;
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    for (const char* cell : {"AA400013", "AA400014", "AA400015", "AA500017"}) {
        EXPECT_TRUE(Has(load.NotLoadedFiles(), std::string(cell) + ".000")) << cell;
        EXPECT_TRUE(Has(load.SummaryLines(), "Cell: " + std::string(cell) +
                                                 " (Not present in SENC) Cell files NOT LOADED: 000"))
            << cell;
    }
    // The sound base cell is loaded, the update the mariner skipped is not.
    EXPECT_EQ(load.LoadedCount(), 1);
    EXPECT_TRUE(Has(load.NotLoadedFiles(), "AA500018.001"));
    EXPECT_TRUE(Contains(b.LogText(), "(Import of file was skipped)"));
}

// An exchange set whose catalogue places a cell in the folder above the set
// (..\..\), picked at its own folder or at that folder above: the cell is
// told as outside ENC_ROOT either way, and the mariner's Skip keeps it out.
TEST(ChartLoadThread, ASetPickedOneFolderTooHighIsWarnedAsAtItsOwnFolder) {
    for (const char* picked : {"top/set", "top"}) {
        SCOPED_TRACE(picked);
        LoaderBench b;
        const fs::path root = b.dir.file("top/set/ENC_ROOT");
        std::vector<s57demo::CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
        const auto list = [&](const std::string& file, const fs::path& path) {
            s57demo::CatalogEntry entry;
            entry.file = file;
            entry.implementation = "BIN";
            entry.crc = s57demo::fileCrc(path.string());
            entry.comment = "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261101,ISDT=20261101";
            entries.push_back(entry);
        };
        WriteBuoyCell(root / "AA400020" / "AA400020.000", "AA400020");
        list("AA400020\\AA400020.000", root / "AA400020" / "AA400020.000");
        WriteBuoyCell(b.dir.file("top/AA500017.000"), "AA500017");
        list("..\\..\\AA500017.000", b.dir.file("top/AA500017.000"));
        std::string error;
        ASSERT_TRUE(s57demo::writeCatalog((root / "CATALOG.031").string(), entries, &error)) << error;

        ASSERT_EQ(b.manager.medium.ReadMedium(b.dir.file(picked).string(), true, false, false), 0);
        b.manager.selectedDatabase = "(S57 HIGH)";
        b.window.importErrorAnswer = 2;
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        RunJob(load);
        const std::string log = b.LogText();
        EXPECT_TRUE(Contains(log, "The catalogue places AA500017.000 outside ENC_ROOT (..\\..\\AA500017.000)")) << log;
        EXPECT_TRUE(Has(load.NotLoadedFiles(), "AA500017.000"));
        EXPECT_TRUE(Has(load.SummaryLines(), "Cell: AA500017 (Not present in SENC) Cell files NOT LOADED: 000"));
    }
}

// Skip goes on to the next faulty file, which is asked about in its turn;
// Stop ends the run at the file it was answered for, and the run's totals
// say it was stopped.
TEST(ChartLoadThread, TheMarinersStopAtAnImportErrorEndsTheRun) {
    struct Case {
        int answer;
        int asked;
        const char* outcome;
        const char* title;
    } cases[] = {{2, 2, "(Import of file was skipped)", "Import completed"},
                 {3, 1, "(Import was stopped)", "Import stopped by user"}};
    for (const Case& c : cases) {
        LoaderBench b;
        const fs::path root = b.dir.file("bad/ENC_ROOT");
        std::string error;
        ASSERT_TRUE(s57demo::writeUnreadableCells(root.string(), {"AA5BADCL", "AA5BADCM"}, &error)) << error;
        ASSERT_EQ(b.manager.medium.ReadMedium(root.string(), true, false, false), 0);
        b.manager.selectedDatabase = "(S57 DEMO)";
        b.window.importErrorAnswer = c.answer;
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        RunJob(load);
        const std::string log = b.LogText();
        const auto asked = std::count_if(b.window.calls.begin(), b.window.calls.end(),
                                         [](const std::string& call) { return call.rfind("import error: ", 0) == 0; });
        EXPECT_EQ(asked, c.asked) << c.answer;
        size_t outcomes = 0;
        for (size_t at = log.find(c.outcome); at != std::string::npos; at = log.find(c.outcome, at + 1)) ++outcomes;
        EXPECT_EQ(outcomes, static_cast<size_t>(c.asked)) << log;
        EXPECT_TRUE(Contains(log, c.title)) << log;
        EXPECT_TRUE(Has(b.Screen(), c.title)) << c.answer;
        EXPECT_EQ(b.window.Saw("load finished (stopped)"), c.answer == 3);
        EXPECT_EQ(load.LoadedCount(), 0);
        EXPECT_FALSE(b.flags.busy);
    }
}

TEST(ChartLoadThread, AbortStopsTheCellsButFinalizesAndSaysSo) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    AbortingLoad load(b.Services(), b.LogPath(), "");
    load.flags = &b.flags;
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 1);
    EXPECT_TRUE(b.window.Saw("Finalizing import... (stopped)"));
    EXPECT_TRUE(b.window.Saw("load finished (stopped)"));
    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(Has(screen, "Import stopped by user"));
    EXPECT_TRUE(Contains(b.LogText(), "Import stopped by user"));
    // A stopped run registers no BASE medium.
    EXPECT_TRUE(b.manager.installedBases.entries.empty());
    EXPECT_FALSE(b.flags.busy);
}

TEST(ChartLoadThread, TwoSetMediumWhoseLastSetFailsStillFinalizesTheFirst) {
    LoaderBench b;
    b.BuildS63Set("medium/B1", {"AA4PELV1.000"});
    b.BuildS63Set("medium/B2", {"AA5PELV1.000"});
    b.dir.write("medium/MEDIA.TXT",
                "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                "M1;B1,20261201,'Base 1','Disc 1',,\r\nM1;B2,20261201,'Base 2','Disc 2',,\r\n");
    b.manager.mediaListing.owner = &b.manager;
    ASSERT_EQ(b.manager.mediaListing.ReadMedia(b.dir.file("medium").string(), false, false), 0);
    ASSERT_EQ(b.manager.mediaListing.entries.size(), 2u);
    b.manager.mediaListing.entries[1].exchangeSet.cells.clear();  // nothing left to load: it fails
    ChartLoadThread load(b.Services(), b.LogPath(), "", true);
    RunJob(load);
    EXPECT_EQ(load.LoadedCount(), 1);
    const std::vector<std::string> screen = b.Screen();
    EXPECT_TRUE(std::any_of(screen.begin(), screen.end(), [](const std::string& l) {
        return l.rfind("Exchange set loading aborted. Reason: ", 0) == 0;
    }));
    EXPECT_TRUE(b.window.Saw("finalizing 1"));
    EXPECT_TRUE(Has(screen, "Import completed"));
    // A medium not wholly loaded is not registered as installed.
    EXPECT_TRUE(b.manager.installedBases.entries.empty());
}

TEST(ChartLoadThread, EmptyListingReportsNothingAndFinishes) {
    LoaderBench b;
    b.manager.mediaListing.isRead = true;
    ChartLoadThread load(b.Services(), b.LogPath(), "", true);
    RunJob(load);
    EXPECT_TRUE(b.window.Saw("load finished"));
    EXPECT_FALSE(b.window.Saw("finalizing 0"));
    EXPECT_TRUE(b.Screen().empty());
    EXPECT_EQ(b.sync.posts, (std::vector<std::string>{"unlock"}));
}

TEST(ChartLoadThread, CopiesTheMediumUnlessItLiesInTheCopyFolder) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("copy/set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    // The medium is inside the copy folder (written with a trailing
    // separator and a dot): no copy, no message.
    ChartLoadThread inside(b.Services(), b.LogPath(), b.dir.file("copy").string() + "/./");
    RunJob(inside);
    EXPECT_FALSE(Contains(b.LogText(), "Copying charts"));
    EXPECT_TRUE(fs::exists(set + "/ENC_ROOT") || fs::exists(set));

    // A copy folder whose name only begins like the medium's is no parent.
    const std::string other = b.BuildS63Set("copyset");
    fs::create_directories(b.dir.file("copy2"));
    ASSERT_EQ(b.manager.medium.ReadMedium(other, false, false, false), 0);
    ChartLoadThread copying(b.Services(), b.LogPath(), b.dir.file("copy").string());
    RunJob(copying);
    EXPECT_TRUE(Contains(b.LogText(), "Copying charts being loaded to '"));
}

TEST(MaintenanceThreads, FinalizeCompletesOnlyAfterSuccess) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    b.Screen();

    b.window.pendingName = "(S63-PM)";
    FinalizeDBThread finalize(b.Services(), b.LogPath(), b.manager.databaseFolder, "(S63-PM)");
    RunJob(finalize);
    EXPECT_TRUE(finalize.Succeeded());
    EXPECT_TRUE(b.window.pendingName.empty());
    EXPECT_TRUE(b.window.Saw("finalization finished"));
    EXPECT_TRUE(Has(b.Screen(), "Finalization completed"));

    // Without the kernel's catalogue manager nothing can be selected.
    b.importer.Disconnect();
    b.window.pendingName = "(S63-PM)";
    FinalizeDBThread failing(b.Services(), b.LogPath(), b.manager.databaseFolder, "(S63-PM)");
    RunJob(failing);
    EXPECT_FALSE(failing.Succeeded());
    EXPECT_EQ(b.window.pendingName, "(S63-PM)");
    const std::vector<std::string> screen = b.Screen();
    EXPECT_FALSE(Has(screen, "Finalization completed"));
    EXPECT_TRUE(std::any_of(screen.begin(), screen.end(), [](const std::string& l) {
        return l.rfind("S-57 Components error while preparing for finalization: ", 0) == 0;
    }));
    EXPECT_FALSE(b.flags.busy);
    EXPECT_EQ(b.importer.owner, nullptr);
}

TEST(MaintenanceThreads, DeleteRemovesTheCellAndItsContentsEntryOnlyWhenDeleted) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    ChartLoadThread load(b.Services(), b.LogPath(), "");
    RunJob(load);
    b.Screen();

    // A database folder the kernel cannot open: nothing is deleted.
    fs::create_directories(b.dir.file("Charts/(S63-XX)"));
    DeleteDBCellThread missing(b.Services(), b.LogPath(), "AA4PELV1", "(S63-XX)");
    RunJob(missing);
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_TRUE(b.window.Saw("delete finished: Cell not deleted"));
    s63loader::CellEntryMap listed;
    ASSERT_EQ(b.manager.ReadContentsList("(S63-PM)", &listed), 0);
    EXPECT_EQ(listed.count("AA4PELV1"), 1u);
    EXPECT_FALSE(Has(b.Screen(), "Cell deleted successfully"));

    DeleteDBCellThread del(b.Services(), b.LogPath(), "AA4PELV1", "(S63-PM)");
    RunJob(del);
    EXPECT_TRUE(del.Succeeded());
    EXPECT_TRUE(b.window.Saw("delete finished: Cell deleted"));
    EXPECT_TRUE(Has(b.Screen(), "Cell deleted successfully"));
    listed.clear();
    ASSERT_EQ(b.manager.ReadContentsList("(S63-PM)", &listed), 0);
    EXPECT_EQ(listed.count("AA4PELV1"), 0u);
    s63loader::CellEntryMap installed;
    ASSERT_EQ(b.manager.ReadInstalledCells("(S63-PM)", &installed), 0);
    EXPECT_EQ(installed.count("AA4PELV1"), 0u);
    EXPECT_TRUE(Contains(b.LogText(), "Cell deleted successfully\r\n\r\n\r\n\r\n"));
}

// A medium signed with its own certificate asks the mariner once through the
// loader window; "No" loads nothing, "Yes" loads its cells.
TEST(ChartLoadThread, ASelfSignedMediumAsksTheMarinerAndFollowsTheAnswer) {
    for (const bool yes : {false, true}) {
        LoaderBench b;
        const std::string set = b.BuildS63Set("set", {}, "WK50_26", true);
        ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
        ASSERT_EQ(b.manager.medium.Authentication(), s63loader::AuthenticationMode::kMediumCertificate);
        b.window.yesNoAnswer = yes;
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        RunJob(load);
        const auto asked = std::count_if(b.window.calls.begin(), b.window.calls.end(), [](const std::string& c) {
            return c.rfind("ask: WARNING: One or more of the charts on this media have been signed with", 0) == 0;
        });
        EXPECT_EQ(asked, 1) << "answer " << yes;
        EXPECT_EQ(load.LoadedCount(), yes ? 3 : 0) << "answer " << yes;
        EXPECT_FALSE(b.manager.askYesNo);
    }
}

TEST(ChartLoadThread, ATerminatedRunLeavesNoHooksAndNoBusyFlag) {
    LoaderBench b;
    const std::string set = b.BuildS63Set("set");
    ASSERT_EQ(b.manager.medium.ReadMedium(set, false, false, false), 0);
    {
        ChartLoadThread load(b.Services(), b.LogPath(), "");
        load.Start();
        load.Terminate();
        load.Join();
    }
    EXPECT_FALSE(b.flags.busy);
    EXPECT_TRUE(b.flags.stop);
    EXPECT_FALSE(b.manager.logLineHandler);
    EXPECT_FALSE(b.manager.messageHandler);
    EXPECT_FALSE(b.importer.OnStatus);
    EXPECT_EQ(b.importer.owner, nullptr);
    EXPECT_FALSE(b.window.Saw("load finished"));  // a terminated run is not reported
}
