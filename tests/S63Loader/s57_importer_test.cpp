// Importing exchange sets into a chart database of the kernel, with the
// events, logs and answers of the import.

#include "S63Loader/s57_importer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;
namespace ck = chartkernel;

namespace {

struct RecordingOwner final : ImportOwner {
    int answer = 1;
    std::vector<std::string> asked, loaded, notLoaded, warned;
    int AskImportError(const std::string& message, const std::string&) override {
        asked.push_back(message);
        return answer;
    }
    void FileLoaded(const std::string& name) override { loaded.push_back(name); }
    void FileNotLoaded(const std::string& name) override { notLoaded.push_back(name); }
    void FileLoadedWithWarnings(const std::string& name) override { warned.push_back(name); }
};

struct RecordingProgress final : ImportProgress {
    std::vector<std::string> times;
    void SetProgress(int, int, const std::string&, const std::string& timeText) override { times.push_back(timeText); }
};

struct Loader {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};
    S57Importer importer;
    RecordingOwner owner;
    std::vector<std::string> log, status, messages;
    std::string databaseFolder;

    explicit Loader(const std::string& database = "(S57)") {
        ck::SetChartArea(dir.file("Charts").string());
        databaseFolder = dir.file("Charts").string() + "/" + database + "/";
        importer.manager = &manager;
        importer.owner = &owner;
        importer.OnLogLine = [this](const std::string& text, bool, bool) { log.push_back(text); };
        importer.OnStatus = [this](const std::string& text) { status.push_back(text); };
        importer.OnMessage = [this](const std::string& text, int, int) { messages.push_back(text); };
    }
    bool Has(const std::vector<std::string>& lines, const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

}  // namespace

TEST(S57Importer, ImportsTheDemoSetIntoANewDatabase) {
    Loader l;
    ASSERT_EQ(l.importer.Connect(), 0);
    EXPECT_EQ(l.importer.Connect(), 0);
    ASSERT_EQ(l.importer.PrepareForLoading(), 0);
    std::string folder = fs::path(s63test::DemoEncRoot()).parent_path().string() + "/";
    ASSERT_TRUE(l.importer.FindCatalog(&folder));
    EXPECT_EQ(folder, fs::path(s63test::DemoEncRoot()).parent_path().string() + "/ENC_ROOT/");
    ASSERT_TRUE(l.importer.ImportFolder(folder, "(S57)", "AA5PELV1.000", l.databaseFolder, 0));
    EXPECT_EQ(l.owner.loaded.size(), 3u);
    EXPECT_TRUE(l.owner.notLoaded.empty());
    EXPECT_TRUE(l.Has(l.status, "loaded successfully"));
    EXPECT_TRUE(l.Has(l.log, "AA5PELV1.000 CM93/3 Compilation"));
    EXPECT_EQ(testsupport::TempDir::read(l.databaseFolder + kUpdatingMarker), "(S57)\n");
    const std::string fileLog = testsupport::TempDir::read(l.databaseFolder + "AA5PELV1.LLL");
    EXPECT_NE(fileLog.find(" Starting Import for AA5PELV1.000\n"), std::string::npos);
    EXPECT_NE(fileLog.find("Loaded successfully\n\n"), std::string::npos);

    CellEntryMap cells;
    ASSERT_EQ(l.manager.ReadInstalledCells("(S57)", &cells), 0);
    EXPECT_EQ(cells.at("AA5PELV1").update, 1);

    ASSERT_EQ(l.importer.FinalizeDatabase("(S57)", l.databaseFolder, true), 0);
    EXPECT_FALSE(fs::exists(l.databaseFolder + kUpdatingMarker));
    EXPECT_EQ(l.importer.FinalizeDatabase("", l.databaseFolder, true), ck::E_INVALIDARG);
}

TEST(S57Importer, NoMarkerWithoutPreparationAndNoImportOfNothing) {
    Loader l;
    const std::string folder = s63test::DemoEncRoot() + "/";
    ASSERT_TRUE(l.importer.ImportFolder(folder, "(S57)", "AA4PELV1.000", l.databaseFolder, 0));
    EXPECT_FALSE(fs::exists(l.databaseFolder + kUpdatingMarker));
    EXPECT_FALSE(l.importer.ImportFolder(l.dir.file("none").string(), "(S57)", "x", l.databaseFolder, 0));
    EXPECT_FALSE(l.importer.ImportFolder(folder, "", "x", l.databaseFolder, 0));
}

TEST(S57Importer, AbortFromAnotherThreadCancelsTheImport) {
    Loader l;
    l.importer.OnStatus = [&](const std::string& text) {
        if (text == "compiling...") std::thread([&] { l.importer.Abort(); }).join();
    };
    EXPECT_FALSE(l.importer.ImportFolder(s63test::DemoEncRoot() + "/", "(S57)", "AA4PELV1.000", l.databaseFolder, 0));
    EXPECT_TRUE(l.Has(l.log, "Import aborted, error message: The operation was cancelled by the user."));
    EXPECT_TRUE(l.Has(l.messages, "(Loading process aborted by user)..."));
    EXPECT_FALSE(l.importer.IsImportRunning());
}

// Skip goes on with the next file, Stop ends the import at the file it was
// answered for: the second damaged file is neither asked about nor tried.
TEST(S57Importer, DamagedCellIsReportedAndSkippedOrTheImportStopped) {
    Loader l;
    const fs::path set = l.dir.file("set");
    fs::create_directories(set);
    l.dir.write("set/AA4BROKN.000", "not an S-57 cell");
    l.dir.write("set/AA4CRACK.000", "not an S-57 cell either");
    l.importer.noPrompt = true;
    // A skipped file ends the kernel's import with E_INVALIDARG: a normal end.
    EXPECT_TRUE(l.importer.ImportFolder(set.string() + "/", "(S57)", "AA4BROKN.000", l.databaseFolder, 0));
    EXPECT_FALSE(l.importer.ImportStopped());
    EXPECT_EQ(l.owner.notLoaded, (std::vector<std::string>{"AA4BROKN.000", "AA4BROKN.000"}));
    EXPECT_TRUE(l.Has(l.status, "NOT loaded (See Log)"));
    EXPECT_TRUE(l.Has(l.log, "(Import of file was skipped)"));
    // Nothing stays of a cell the database does not hold, its file log neither.
    EXPECT_FALSE(fs::exists(l.databaseFolder + "AA4BROKN.LLL"));
    // The new database holds nothing usable and opens: it stays.
    EXPECT_TRUE(l.owner.asked.empty());

    const auto count = [&](const std::string& line) { return std::count(l.log.begin(), l.log.end(), line); };
    l.importer.noPrompt = false;
    l.owner.answer = 2;  // Skip: both files are asked about
    EXPECT_TRUE(l.importer.ImportFolder(set.string() + "/", "(S57)", "AA4BROKN.000", l.databaseFolder, 0));
    EXPECT_EQ(l.owner.asked.size(), 2u);
    EXPECT_FALSE(l.importer.ImportStopped());

    l.owner.asked.clear();
    l.log.clear();
    l.owner.answer = 3;  // Stop
    EXPECT_FALSE(l.importer.ImportFolder(set.string() + "/", "(S57)", "AA4BROKN.000", l.databaseFolder, 0));
    EXPECT_TRUE(l.importer.ImportStopped());
    ASSERT_EQ(l.owner.asked.size(), 1u);
    EXPECT_EQ(count("(Import was stopped)"), 1);
    EXPECT_EQ(count("(Import of file was skipped)"), 0);
    EXPECT_TRUE(l.Has(l.log, "Import aborted, error message: The operation was cancelled by the user."));
    // The next import starts afresh.
    l.owner.answer = 2;
    EXPECT_TRUE(l.importer.ImportFolder(set.string() + "/", "(S57)", "AA4BROKN.000", l.databaseFolder, 0));
    EXPECT_FALSE(l.importer.ImportStopped());
}

TEST(S57Importer, AnswersToErrorsAndWarnings) {
    Loader l;
    ASSERT_TRUE(l.importer.ImportFolder(l.dir.path().string(), "(S57)", "GB100001.000", l.databaseFolder, 0));
    l.importer.noPrompt = true;
    struct Case {
        const char* text;
        int32_t proposal, answer;
    } cases[] = {
        {"Chart: X\nCritical Errors found\n", 0, 1},  // critical: skip
        {"Non critical errors found\nbad value\n", 0, 0},
        {"Non critical errors found\n", 1, 1},
        {"Non critical errors found\n", 2, 2},  // the kernel's stop stays stop
    };
    for (const Case& c : cases) {
        int32_t answer = c.proposal;
        l.importer.OnImportLog(2, "GB100001.000", c.text, &answer);
        EXPECT_EQ(answer, c.answer) << c.text << c.proposal;
    }
    int32_t answer = 5;
    l.importer.OnImportLog(2, "GB100001.000", "", &answer);
    EXPECT_EQ(answer, 0);
}

TEST(S57Importer, InsignificantWarningsOfNorwegianCellsAreCounted) {
    const std::string text =
        "Error: [LG0101]  meaningless value of 'watlev' in <Underwater/awash rock>\n"
        "Error: [LG0063] (T1553) value of 'scamin' is above compilation scale (object is invisible)\n";
    for (const char* display : {"NO3X0001.000", "GB3X0001.000"}) {
        Loader l;
        l.importer.noPrompt = true;
        // The display name is the one of the cell being imported.
        l.importer.ImportFolder(l.dir.path().string(), "(S57)", display, l.databaseFolder, 0);
        l.log.clear();
        int32_t answer = 0;
        l.importer.OnImportLog(8, display, text, &answer);
        const bool norwegian = std::string(display).starts_with("NO");
        EXPECT_EQ(l.Has(l.log, "(2 insignificant warnings were supressed)"), norwegian) << display;
        EXPECT_EQ(l.log.size(), norwegian ? 5u : 6u) << display;
    }
}

TEST(S57Importer, ResultTextsAndFinalizationEstimate) {
    Loader l;
    struct Case {
        uint32_t flags;
        const char* status;
        const char* fileText;
    } cases[] = {{0, "loaded successfully", "Loaded successfully"},
                 {0x80000000u, "loaded with ERRORS (See Log)", "Loaded with Errors"},
                 {0x40000000u, "loaded with WARNINGS (See Log)", "Loaded with Warnings"},
                 {0x20000000u, "loaded successfully", "Loaded successfully"},
                 {0xD0000000u, "NOT loaded (See Log)", "NOT loaded"}};
    fs::create_directories(l.databaseFolder);
    // A name of 15 characters or more is a path of its own.
    const std::string file = l.databaseFolder + "GB100001.000";
    for (const Case& c : cases) {
        l.status.clear();
        fs::remove(file + ".LLL");
        l.dir.write("Charts/(S57)/GB100001.000.err", "kernel log");
        l.importer.OnImportResult("", file, 0, static_cast<int32_t>(c.flags));
        EXPECT_EQ(l.status, (std::vector<std::string>{c.status})) << c.flags;
        EXPECT_EQ(testsupport::TempDir::read(file + ".LLL"), std::string(c.fileText) + "\n\n") << c.flags;
        EXPECT_FALSE(fs::exists(file + ".err"));
    }

    double clock = 45000.0;
    l.importer.now = [&] { return clock; };
    RecordingProgress progress;
    l.importer.progress = &progress;
    int32_t answer = 0;
    l.importer.OnImportLog(32, "", "10", &answer);
    clock += 10.0 / 86400;
    l.importer.OnImportLog(32, "", "20", &answer);
    l.importer.OnImportLog(64, "", "100", &answer);
    EXPECT_EQ(progress.times, (std::vector<std::string>{"Estimating remaining time...",
                                                        "Estimated time remaining: 1 minutes", "Please wait..."}));
}

TEST(S57Importer, AgencyNamesComeFromTheKernelAndOnlyHitsAreKept) {
    S57Importer importer;
    EXPECT_EQ(importer.GetAgencyName(1810), "International Hydrographic Organization");
    EXPECT_EQ(importer.GetAgencyName(550), "Office of Coast Survey, USA");
    EXPECT_EQ(importer.GetAgencyName(65000), "");
}

// Warnings the catalogue gave for a cell are told in its file log before the
// kernel starts: the kernel's open of the database at the start of its
// import must not take that log for one of no catalogued cell.
TEST(S57Importer, TheFileLogOfWarningsToldBeforehandIsKept) {
    Loader l;
    const fs::path demo = s63test::DemoEncRoot();
    const fs::path first = l.dir.file("first"), second = l.dir.file("second");
    fs::create_directories(first);
    fs::create_directories(second);
    fs::copy_file(demo / "AA4PELV1" / "AA4PELV1.000", first / "AA4PELV1.000");
    fs::copy_file(demo / "AA5PELV1" / "AA5PELV1.000", second / "AA5PELV1.000");
    l.importer.noPrompt = true;
    ASSERT_TRUE(l.importer.ImportFolder(first.string() + "/", "(S57)", "AA4PELV1.000", l.databaseFolder, 0));
    l.importer.knownWarnings = {"CRC of AA5PELV1.000 differs from the catalogue"};
    ASSERT_TRUE(l.importer.ImportFolder(second.string() + "/", "(S57)", "AA5PELV1.000", l.databaseFolder, 0));
    ASSERT_TRUE(l.owner.notLoaded.empty());
    const std::string fileLog = testsupport::TempDir::read(l.databaseFolder + "AA5PELV1.LLL");
    EXPECT_NE(fileLog.find("CRC of AA5PELV1.000 differs from the catalogue"), std::string::npos) << fileLog;
    EXPECT_NE(fileLog.find("(Import of file continued)"), std::string::npos) << fileLog;
    EXPECT_NE(fileLog.find(" Starting Import for AA5PELV1.000\n"), std::string::npos) << fileLog;
}
