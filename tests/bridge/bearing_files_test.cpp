#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/bearing_files.h"
#include "lop_fixture.h"
#include "platform/win/ole_date.h"
#include "support/temp_dir.h"

namespace bridge {
namespace {

using bridgetest::Deg;

TBearings Entry(double lat1, double lon1, double lat2, double lon2, int kind, double bearing, double nm,
                std::string note) {
    TBearings b;
    b.from = Deg(lat1, lon1);
    b.to = Deg(lat2, lon2);
    win::EncodeDateTime(2025, 6, 7, 8, 9, 10, 400, &b.time);
    b.kind = kind;
    b.bearing = bearing;
    b.distance = nm;
    b.note = std::move(note);
    b.lop = kind == kBearingMarkPair;
    b.selected = true;
    b.id = 40;
    return b;
}

TEST(BearingFiles, RoundTripKeepsWhatTheFormatHolds) {
    testsupport::TempDir dir;
    BearingList list;
    list.entries = {Entry(55.1234567, -10.7654321, 55.2, -10.8, kBearingMarkPair, 5.04, 1.23456, "a;b;c"),
                    Entry(-33.5, 151.25, -33.6, 151.3, kBearingAndRange, 359.96, 0.5, "cut\"here")};
    const auto file = dir.file("bearings.csv");
    ASSERT_TRUE(SaveBearingCsv(file, list, true));
    const std::string text = testsupport::TempDir::read(file);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), std::string(kBearingCsvHeader) + "\r\n");
    EXPECT_NE(text.find("55.123457;-10.765432;55.200000;-10.800000;2025-06-07;08:09:10;1;2;005.0;2286;\"a;b;c\"\r\n"),
              std::string::npos);

    BearingList back;
    ASSERT_EQ(LoadBearingCsv(file, true, back), BearingLoad::kLoaded);
    ASSERT_EQ(back.entries.size(), 2u);
    const TBearings& a = back.entries[0];
    EXPECT_NEAR(nrm2deg(a.from.lat), 55.123457, 1e-6);
    EXPECT_NEAR(nrm2deg(a.from.lon), -10.765432, 1e-6);
    EXPECT_NEAR(a.bearing, 5.0, 1e-6);
    EXPECT_NEAR(a.distance, 2286 / 1852.0, 1e-12);  // whole metres, truncated
    EXPECT_EQ(a.note, "a;b;c");
    EXPECT_TRUE(a.lop);
    EXPECT_FALSE(a.selected);
    EXPECT_EQ(a.id, 0u);
    double expected = 0;
    win::EncodeDateTime(2025, 6, 7, 8, 9, 10, 0, &expected);
    EXPECT_NEAR(a.time, expected, 1e-9);
    EXPECT_EQ(back.entries[1].note, "cut");
    EXPECT_EQ(back.entries[1].id, 1u);
    EXPECT_EQ(back.current, 1);
}

TEST(BearingFiles, DamagedFiles) {
    testsupport::TempDir dir;
    const std::string header = std::string(kBearingCsvHeader) + "\r\n";
    const std::string good = "55.000000;010.000000;55.100000;010.000000;2025-01-02;03:04:05;0;1;000.0;185;\"n\"\r\n";
    BearingList list;
    int skipped = 0;

    // A chosen file with another first line: nothing loaded.
    EXPECT_EQ(LoadBearingCsv(dir.write("x.csv", "Lat;Lon\r\n" + good), true, list), BearingLoad::kWrongHeader);
    EXPECT_TRUE(list.entries.empty());
    // The automatic file's first line is not compared.
    EXPECT_EQ(LoadBearingCsv(dir.write("auto.csv", "whatever\n" + good), false, list), BearingLoad::kLoaded);
    EXPECT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(LoadBearingCsv(dir.file("missing.csv"), false, list), BearingLoad::kCannotOpen);
    EXPECT_TRUE(list.entries.empty());

    // A line that does not scan completely is skipped, not completed from the line before.
    const std::string shortLine = "56.000000;011.000000;56.100000;\"half\"\r\n";
    ASSERT_EQ(LoadBearingCsv(dir.write("s.csv", header + good + shortLine + good), true, list, &skipped),
              BearingLoad::kLoaded);
    EXPECT_EQ(skipped, 1);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].note, "n");

    // A date that does not exist ends the reading; the entries before it stay.
    const std::string badDate = "55.000000;010.000000;55.100000;010.000000;2025-02-30;03:04:05;0;1;000.0;185;\"x\"\r\n";
    LoadBearingCsv(dir.write("d.csv", header + good + badDate + good), true, list);
    EXPECT_EQ(list.entries.size(), 1u);
}

TEST(BearingFiles, PrintTextColumns) {
    BearingList list;
    list.entries = {Entry(55.5, 10.25, 55.6, 10.3, kBearingAndRange, 45, 1.5, "Radar Range 1.50 NM"),
                    Entry(1, 2, 3, 4, kBearingMarkPair, 300, 0, "mark")};
    list.entries.push_back(Entry(0, 0, 0, 0, kBearingToCursor, 1, 1, "not selected"));
    list.entries.back().selected = false;
    const std::string t = BearingPrintText(list, "Saturday  08:00");
    EXPECT_EQ(t,
              "Bearing list, Saturday  08:00\n\n"
              "Time         Lat.         Lon.          Brg.    Rng.(NM)  LOP  Note\n"
              "07/06 08:09  55\xB0"
              "30.000'N  010\xB0"
              "15.000'E  045.0\xB0    1.50         Radar \n"
              "07/06 08:09  01\xB0"
              "00.000'N  002\xB0"
              "00.000'E  300.0\xB0             X   mark\n");
}

// The settings save's write tells the event log the file it wrote, or what
// failed on it: a bearing list that was not kept is on record.
TEST(BearingFiles, TheSaveTellsTheEventLogTheFileOrWhatFailed) {
    namespace fs = std::filesystem;
    testsupport::TempDir dir;
    BearingList list;
    list.entries = {Entry(55.1, 10.7, 55.2, 10.8, kBearingMarkPair, 45.0, 1.0, "kept")};
    const fs::path written = dir.file("Log") / "bearings.csv";
    const fs::path fullDisk = dir.file("full") / "bearings.csv";
    fs::create_directories(fullDisk.parent_path());
    fs::create_symlink("/dev/full", fullDisk);
    const fs::path aFolder = dir.file("folder") / "bearings.csv";
    fs::create_directories(aFolder);
    const struct {
        fs::path file;
        bool written;
        std::string told;
    } cases[] = {
        {written, true, "file 001: " + written.string()},
        {fullDisk, false, "file 001: write failed on " + fullDisk.string() + ": " + std::strerror(ENOSPC)},
        {aFolder, false, "file 001: write failed on " + aFolder.string() + ": " + std::strerror(EISDIR)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> told;
        EXPECT_EQ(SaveBearingListFile(c.file, list, [&](const std::string& text) { told.push_back(text); }), c.written)
            << c.file;
        EXPECT_EQ(told, std::vector<std::string>{c.told});
    }
    BearingList back;
    ASSERT_EQ(LoadBearingCsv(written, true, back), BearingLoad::kLoaded);
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].note, "kept");
    // Without an event log the file is written all the same.
    fs::remove(written);
    EXPECT_TRUE(SaveBearingListFile(written, list, nullptr));
    EXPECT_TRUE(fs::exists(written));
}

}  // namespace
}  // namespace bridge
