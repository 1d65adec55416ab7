#include <gtest/gtest.h>

#include <cstdio>

#include "bridge/dr_control.h"
#include "lop_fixture.h"
#include "platform/win/ole_date.h"
#include "support/temp_dir.h"

namespace bridge {
namespace {

using bridgetest::Deg;
using bridgetest::FlatChart;

// Reference CRC-32 step, written apart from the production code.
uint32_t ReferenceCrc(const std::string& s, uint32_t crc) {
    for (unsigned char c : s) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

double At(int y, int mo, int d, int h, int mi) {
    double t = 0;
    win::EncodeDateTime(y, mo, d, h, mi, 0, 0, &t);
    return t;
}

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

TEST(DrLog, FileNamePerLocalDay) {
    EXPECT_EQ(DrLogFileName(At(2025, 1, 1, 0, 5)), "DR250101.txt");
    EXPECT_EQ(DrLogFileName(At(2026, 12, 13, 23, 59)), "DR261213.txt");
}

TEST(DrLog, EntryLinesAndChecksum) {
    testsupport::TempDir dir;
    DrLog log(dir.path() / "Log");
    const double now = At(2025, 1, 1, 9, 7);
    const GeoPoint ep = Deg(55.5, -10.25);
    ASSERT_TRUE(log.WriteEvent(kDrAutoFromLops, ep, now, 12.345678f, 7.25f,
                               {{"EBL 1", Deg(55.6, -10.2), " 045.0 \xB0", "1:05"},
                                {"EBL 3", Deg(55.4, -10.3), " 300.5 \xB0", "0:10"}},
                               std::nullopt));
    const std::string text = testsupport::TempDir::read(log.FileFor(now));
    const std::string header = "Auto DR start from LOP's 01.01.25  09:07\n";
    const std::string lat = " 55\xB0 30.000' N", lon = "010\xB0 15.000' W";
    const std::string sum = header + lat + lon + "12.3456783294678" + "7.25" + " 55\xB0 36.000' N" +
                            "010\xB0 12.000' W" + " 55\xB0 24.000' N" + "010\xB0 18.000' W";
    const std::string expected = header + "EP      " + lat + "   " + lon + "   COG:012.3\xB0   SOG:7.2kn\n" +
                                 "EBL 1    55\xB0 36.000' N   010\xB0 12.000' W    045.0 \xB0   age: 1:05 min.\n" +
                                 "EBL 3    55\xB0 24.000' N   010\xB0 18.000' W    300.5 \xB0   age: 0:10 min.\n" +
                                 Hex(ReferenceCrc(sum, kDrLogChecksumStart)) + "\n\n";
    EXPECT_EQ(text, expected);
}

TEST(DrLog, ChecksumCoversPositionsAndFullCourseNotValuesOrAges) {
    auto entry = [](float cog, const std::string& value, const std::string& age, GeoPoint lop) {
        testsupport::TempDir dir;
        DrLog log(dir.path());
        log.WriteEvent(kDrManualEp, Deg(1, 1), 45000.5, cog, 5.0f, {{"VRM 1", lop, value, age}}, std::nullopt);
        std::string t = testsupport::TempDir::read(log.FileFor(45000.5));
        t.resize(t.size() - 2);
        return t.substr(t.rfind('\n') + 1);
    };
    const std::string base = entry(10.0f, " 1.0 NM", "0:01", Deg(2, 2));
    EXPECT_EQ(entry(10.0f, " 9.9 NM", "7:77", Deg(2, 2)), base);
    EXPECT_NE(entry(10.01f, " 1.0 NM", "0:01", Deg(2, 2)), base);  // prints as 010.0 all the same
    EXPECT_NE(entry(10.0f, " 1.0 NM", "0:01", Deg(2, 2.01)), base);
}

TEST(DrLog, DrOffWritesDrAndGpsLinesAndAppends) {
    testsupport::TempDir dir;
    DrLog log(dir.path());
    const double now = At(2025, 3, 4, 10, 0);
    log.WriteEvent(kDrManualEp, Deg(1, 2), now, 0, 0, {}, std::nullopt);
    log.WriteEvent(kDrCancelled, Deg(1, 2), now, 0, 0, {{"EBL 1", Deg(3, 3), "x", "y"}}, Deg(1.5, 2.5));
    const std::string text = testsupport::TempDir::read(log.FileFor(now));
    const std::size_t second = text.find("DR cancelled 04.03.25  10:00\n");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(text.find("Manual positioned EP symbol 04.03.25  10:00\nEP      "), 0u);
    EXPECT_NE(text.find("\n\nDR cancelled"), std::string::npos);  // the first entry closed by an empty line
    const std::string tail = text.substr(second);
    EXPECT_NE(tail.find("\nDR       01\xB0 00.000' N"), std::string::npos);
    EXPECT_NE(tail.find("\nGPS      01\xB0 30.000' N   002\xB0 30.000' E\n"), std::string::npos);
    EXPECT_EQ(tail.find("EBL"), std::string::npos);
}

TEST(DrLog, UnwritableFolderWritesNothing) {
    testsupport::TempDir dir;
    const auto blocker = dir.write("Log", "a file where the folder should be");
    DrLog log(blocker);
    EXPECT_FALSE(log.WriteEvent(kDrManualEp, Deg(1, 1), 45000.5, 0, 0, {}, std::nullopt));
}

TEST(DrControl, AutoDrFromTheRunningFixStartsDrAndLogsTickedLops) {
    testsupport::TempDir dir;
    LopTable table;
    LopPage page(table, {});
    DrLog log(dir.path());
    FlatChart chart;
    int source = -1;
    GeoPoint origin;
    DrHooks hooks;
    hooks.toScreen = chart;
    hooks.toGeo = [&](ScreenPoint s) { return chart.Geo(s); };
    hooks.setPositionSource = [&](int s) { source = s; };
    hooks.setDrOrigin = [&](const GeoPoint& p) { origin = p; };
    int symbolsPressed = 0;
    hooks.symbolButtonsDown = [&] { ++symbolsPressed; };
    DrControl dr(page, log, hooks);
    dr.now = [] { return 45000.5; };

    DrShip ship;
    ship.position = chart.Geo({500, 500});
    EXPECT_FALSE(dr.AutoDr(ship, false));  // no lines: no fix, nothing written
    EXPECT_EQ(source, -1);
    EXPECT_FALSE(std::filesystem::exists(log.FileFor(45000.5)));

    for (int i : {0, 2}) {
        table.slot[i].anchor = chart.Geo(i == 0 ? ScreenPoint{400, 400} : ScreenPoint{400, 600});
        table.slot[i].farPoint = chart.Geo(i == 0 ? ScreenPoint{600, 600} : ScreenPoint{600, 400});
        page.view[i].shown = true;
        page.view[i].age = i == 0 ? "2:00" : "0:30";
    }
    ASSERT_TRUE(dr.AutoDr(ship, false));
    EXPECT_EQ(source, 2);
    EXPECT_EQ(symbolsPressed, 1);
    EXPECT_EQ(chart(origin).x, 500);
    const std::string text = testsupport::TempDir::read(log.FileFor(45000.5));
    EXPECT_NE(text.find("Auto DR start from LOP's"), std::string::npos);
    EXPECT_NE(text.find("\nEBL 1 "), std::string::npos);
    EXPECT_NE(text.find("\nEBL 3 "), std::string::npos);
    EXPECT_EQ(text.find("EBL 2"), std::string::npos);

    // "Mark EP" logs event 1 but leaves the position source and the symbol buttons.
    source = -1;
    dr.MarkEp(true);
    dr.EpPlaced(Deg(55, 10), ship);
    EXPECT_FALSE(dr.markEp);
    EXPECT_EQ(source, -1);
    EXPECT_EQ(symbolsPressed, 1);
    EXPECT_NE(testsupport::TempDir::read(log.FileFor(45000.5)).find("Manual positioned EP symbol"), std::string::npos);
}

}  // namespace
}  // namespace bridge
