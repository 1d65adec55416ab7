#include <gtest/gtest.h>

#include <QLocale>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "reports/log_texts.h"
#include "reports/replay_record.h"
#include "reports/voyage_logs.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;

// Positions that are whole in chart units: 56°15' N, 11°15' E.
const int32_t kLat = deg2nrm(56.25);
const int32_t kLon = deg2nrm(11.25);

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += l;
    return text;
}

struct Logs : ::testing::Test {
    testsupport::TempDir dir;
    VoyageLogSource source;

    Logs() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setenv("TZ", "CET-1", 1);
        source.programFolder = dir.path();
        source.year = 2015;
        source.month = 3;
        source.day = 9;
        source.shipName = "Aurora";
        source.mmsi = 265000001;
    }
    ~Logs() override { unsetenv("TZ"); }

    void Day(int day, const std::vector<ReplayRecord>& records, std::size_t cut = 0) {
        std::vector<uint8_t> bytes(records.size() * kReplayRecordBytes);
        for (std::size_t i = 0; i < records.size(); ++i)
            EncodeReplayRecord(records[i], bytes.data() + i * kReplayRecordBytes);
        bytes.resize(bytes.size() - cut);
        const auto file = ReplayDayFile(dir.path(), 2015, 3, day);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static ReplayRecord Own(int minute, int32_t lat = kLat) {
        return {static_cast<uint16_t>(minute), kReplayOwnShipTag, kLon, lat, 123, 2456, 2500};
    }
    static std::vector<std::string> Times(const std::string& text) {
        std::vector<std::string> times;
        std::size_t at = 0;
        while ((at = text.find(" kt\n", at)) != std::string::npos) {
            const std::size_t start = text.rfind('\n', at - 1) + 1;
            times.push_back(text.substr(start, 5));
            ++at;
        }
        return times;
    }
};

TEST_F(Logs, PositionTextsLoseTheirInnerBlanks) {
    EXPECT_EQ(LogLatitude(kLat), " 56\xB0" "15.000'N");
    EXPECT_EQ(LogLongitude(kLon), "011\xB0" "15.000'E");
    EXPECT_EQ(LogLatitude(deg2nrm(-45.0)), " 45\xB0" "00.000'S");
    EXPECT_EQ(LogLongitude(deg2nrm(-90.0)), "090\xB0" "00.000'W");
}

TEST_F(Logs, TwentyMinuteLogHeaderLinesAndGaps) {
    std::vector<ReplayRecord> hour;
    for (int m = 600; m < 660; ++m) {
        hour.push_back(Own(m));
        hour.push_back({static_cast<uint16_t>(m), kReplayChartViewTag, kLon, kLat, 7, 0, 0});
    }
    Day(9, hour);
    const std::string text = Text20MinLog(source);
    EXPECT_EQ(text.substr(0, text.find("\n")), "20 min. log Aurora  mmsi:265000001  Monday, March 9, 2015");
    EXPECT_NE(text.find("\n\ntime    Lat.          Lon.           Crs.     Hdg.     Spd.\n"
                        "10:00   56\xB0" "15.000'N   011\xB0" "15.000'E   245.6\xB0   250.0\xB0   12.3 kt\n"),
              std::string::npos);
    EXPECT_EQ(Times(text), (std::vector<std::string>{"10:00", "10:20", "10:40"}));

    std::vector<ReplayRecord> gap;
    for (int m = 600; m < 660; ++m)
        if (m <= 604 || m >= 633) gap.push_back(Own(m));
    Day(9, gap, 3);  // the last record cut short
    EXPECT_EQ(Times(Text20MinLog(source)), (std::vector<std::string>{"10:00", "10:33", "10:40"}));

    const auto out = dir.path() / "log" / "log20min.txt";
    ASSERT_TRUE(Format20MinLog(source, out));
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("2015\r\n\r\ntime"), std::string::npos);
}

TEST_F(Logs, MissingDayFileLeavesTheOutputAsItWas) {
    const auto out = dir.write("old.txt", "old text");
    EXPECT_FALSE(Format20MinLog(source, out));
    EXPECT_FALSE(FormatNoonReport(source, out));
    EXPECT_FALSE(FormatDetailLog(source, out));
    EXPECT_EQ(testsupport::TempDir::read(out), "old text");
}

TEST_F(Logs, NoonReportFromNoonToNoonWithWatches) {
    std::vector<ReplayRecord> before, today;
    for (int h = 11; h < 24; ++h) {
        before.push_back(Own(h * 60, kLat + h * 100000));
        before.push_back(Own(h * 60 + 30, kLat + h * 100000 + 50000));
    }
    for (int h = 0; h < 14; ++h) today.push_back(Own(h * 60, kLat + (24 + h) * 100000));
    Day(8, before);
    Day(9, today);
    const std::string text = TextNoonReport(source);
    EXPECT_EQ(text.substr(0, text.find("\n")), "Noon report Aurora  mmsi:265000001  Monday, March 9, 2015  (-1h)");
    const auto times = Times(text);
    ASSERT_EQ(times.size(), 24u);
    EXPECT_EQ(times.front(), "12:00");
    EXPECT_EQ(times[11], "23:00");
    EXPECT_EQ(times[12], "00:00");
    EXPECT_EQ(times.back(), "11:00");
    std::size_t watches = 0;
    for (std::size_t at = 0; (at = text.find("Distance watch:", at)) != std::string::npos; ++at) ++watches;
    EXPECT_EQ(watches, 6u);
    EXPECT_NE(text.find("16:00  "), std::string::npos);
    // Distance from 12:00 of the day before to 12:00 of the log date.
    double total = 0;
    for (int step = 12; step < 36; ++step) {
        double d = 0;
        InvPosComputation({kLon, kLat + step * 100000}, {kLon, kLat + (step + 1) * 100000}, &d, nullptr);
        total += d;
    }
    EXPECT_NE(text.find(Format("\nDistance total: %.1f NM\n", total)), std::string::npos) << text;

    std::filesystem::remove(ReplayDayFile(dir.path(), 2015, 3, 8));
    EXPECT_EQ(Times(TextNoonReport(source)), (std::vector<std::string>{"12:00", "13:00"}));
}

TEST_F(Logs, EcdisLogOfOneHour) {
    const uint16_t flags = kReplayOffsetShown | kReplayAutoFollow | kReplayS52Symbols | kReplayPrimarySource;
    Day(9, {Own(0),
            {0, kReplayChartViewTag, kLon, kLat, 4, flags, 0},
            {0, kReplayOffsetTag, deg2nrm(0.0), deg2nrm(0.0), 4, flags, 0},
            {0, 1001, kLon, kLat, 1, 2, 511},
            Own(59),
            Own(60),
            Own(61)});
    source.hour = 0;
    const std::string text = TextDetailLog(source);
    EXPECT_NE(text.find("center  Lat.          Lon.         Scale   Auto ENC S52 Pri GPS\n\n00:00   56"),
              std::string::npos);
    EXPECT_NE(text.find("chart   56\xB0" "15.000'N   011\xB0" "15.000'E  1:10000  X   -   X   X   -\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("offset  00\xB0" "00.000'N   000\xB0" "00.000'E\n"), std::string::npos);
    EXPECT_EQ(Times(text), (std::vector<std::string>{"00:00", "00:59"}));
    source.hour = 1;
    EXPECT_EQ(Times(TextDetailLog(source)), (std::vector<std::string>{"01:00", "01:01"}));
}

TEST(ScaleColumn, TenCharactersForEveryZoomLevel) {
    struct Case {
        int level;
        const char* text;
    } cases[] = {{0, "   1:1500 "}, {3, "   1:7500 "}, {4, "  1:10000 "}, {9, "  1:75000 "}, {10, " 1:100000 "},
                 {13, " 1:300000 "}, {14, " 1:500000 "}, {15, "     1:1M "}, {16, "     1:3M "}, {20, "   1:100M "}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleColumn(c.level), c.text);
        EXPECT_EQ(ScaleColumn(c.level).size(), 10u);
    }
}

TEST(RemarkLines, CutAtLineFeedsAnd85Characters) {
    const std::string long200(200, 'x');
    EXPECT_EQ(RemarkLines(long200), std::string(85, 'x') + "\n" + std::string(85, 'x') + "\n" + std::string(30, 'x') + "\n");
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "line" + std::to_string(i) + "\r\n";
    std::string expected;
    for (int i = 0; i < 11; ++i) expected += "line" + std::to_string(i) + "\n";
    EXPECT_EQ(RemarkLines(twelve), expected);
    EXPECT_EQ(RemarkLines("\n\n  first\n\nsecond \t"), "first\nsecond\n");
    EXPECT_EQ(RemarkLines(""), "");
}

struct RoutePrint : ::testing::Test {
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    RoutePrint() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        route->routeId = 7;
        route->mode = 1;
        std::snprintf(route->name, sizeof route->name, "Kiel - Oslo");
    }
    void Add(double lat, double lon, float leg, float course) {
        shell::WP_typ& wp = route->wp[route->count++];
        wp.lat = deg2nrm(lat);
        wp.lon = deg2nrm(lon);
        wp.legLength = leg;
        wp.legCourse = course;
    }
};

TEST_F(RoutePrint, OneWaypointHasNoLegsAndZeroTotal) {
    Add(56.25, 11.25, 0, 0);
    const std::string text = TextRouteListReport(*route, "now");
    EXPECT_EQ(text, Lines({"now\n\nKiel - Oslo\n\nWP    Lat.          Lon.          Dist.   Brg.    Spd.   Lane   Turn  Delay  "
                           "Leg time\n",
                           "001:  56\xB0" "15.000'N  011\xB0" "15.000'E",
                           "\n\nTotal:                              0.0 Nm                                   0min00s\n"}));
}

TEST_F(RoutePrint, LegsWithDefaultsAndRemarksLeaveTheRouteAlone) {
    Add(56.25, 11.25, 16.0f, 45.0f);
    route->wp[0].turnArc = 0.5f;
    route->wp[0].name = std::string(200, 'r');
    Add(56.5, 11.5, 18.0f, 90.0f);
    route->wp[1].speed = 120;
    route->wp[1].delay = 30;
    Add(56.75, 11.75, 0, 0);
    std::snprintf(route->comment, sizeof route->comment, "second");
    const std::string text = TextRouteListReport(*route, "now");
    EXPECT_NE(text.find("Kiel - Oslo /--/ second\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(85, 'r') + "\n" + std::string(85, 'r') + "\n" + std::string(30, 'r') + "\n001: "),
              std::string::npos);
    EXPECT_NE(text.find("15.000'E    16.5   045.0\xB0" "   8.0   0.10   0.10     0   2hr03min\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("    18.0   090.0\xB0" "  12.0   0.10   0.10    30   1hr30min\n"), std::string::npos);
    // 16.5 NM at 8 kn, 18 NM at 12 kn and 30 minutes' delay.
    EXPECT_NE(text.find("Total:                             34.5 Nm                                   4hr03min\n"),
              std::string::npos);
    EXPECT_EQ(route->defaultSpeed, 0);
    EXPECT_EQ(route->defaultLane, 0);
    EXPECT_EQ(route->defaultTurnRadius, 0);

    route->mode = 3;  // being edited
    EXPECT_EQ(TextRouteListReport(*route, "now"), "");
}

}  // namespace
