#include <gtest/gtest.h>

#include <cmath>

#include "display/calibrated_tables.h"
#include "display/colour_calibrator.h"
#include "support/temp_dir.h"

using namespace display::ColorCalibrator;

namespace {

// An sRGB-like monitor: primaries of Rec. 709, three measured steps.
const char* kMonitor =
    "[general]\r\ncount=2\r\ncoord=xy\r\nthreshold=5\r\nerror_marker= <<\r\n"
    "output_format=%s;%s;%.4f;%.4f;%.2f;%d;%d;%d;%.3f%s\r\n"
    "[gamma]\r\nxr=0.64\r\nyr=0.33\r\nxg=0.30\r\nyg=0.60\r\nxb=0.15\r\nyb=0.06\r\n"
    "[red luminance]\r\n0=0\r\n128=10\r\n255=21.26\r\n"
    "[green luminance]\r\n0=0\r\n128=35\r\n255=71.52\r\n"
    "[blue luminance]\r\n0=0\r\n128=3.5\r\n255=7.22\r\n";

std::string ColLine(const std::string& token, const std::string& x, const std::string& y, const std::string& L,
                    const std::string& name) {
    const char us = 0x1F;
    return "CCIE  123" + token + (token.size() < 5 ? std::string(1, us) : std::string()) + x + us + y + us + L + us +
           name + us + "\r\n";
}

std::string ColFile() {
    std::string header = "COLS";
    header.resize(19, ' ');
    return "0001 header\r\n" + header + "DAY_BRIGHT\r\n" + ColLine("NODTA", "0.3127", "0.3290", "100", "white") +
           ColLine("HALF", "0.3127", "0.3290", "50", "half white") + ColLine("DARK", "0.3127", "0.3290", "0", "black") +
           "****\r\n" + header + "DAY_BLACKBACK\r\n" + ColLine("NODTA", "0.3", "0.3", "1", "other") + "****\r\n";
}

LuminanceTable Steps() {
    return {{0, {0, 0, 0}}, {128, {10, 20, 5}}, {255, {30, 60, 15}}};
}

}  // namespace

TEST(ColourCalibratorArithmetic, DriveLevelsAndLuminancesInterpolateBetweenSteps) {
    const LuminanceTable t = Steps();
    struct Case {
        double wanted;
        int32_t level;
    };
    const Case cases[] = {{5, 64}, {10, 128}, {20, 192}, {40, 255}, {0, 0}, {-3, 0}};
    for (const Case& k : cases) {
        const double w[3] = {k.wanted, 0, 0};
        EXPECT_EQ(LuminanceToLevel(w, t, 0), k.level) << k.wanted;
    }
    EXPECT_DOUBLE_EQ(LevelToLuminance(64, t, 0), 5.0);
    EXPECT_DOUBLE_EQ(LevelToLuminance(192, t, 1), 20 + 64.0 / 127 * 40);
    EXPECT_DOUBLE_EQ(LevelToLuminance(300, t, 0), 255.0);
    // Two steps at one level: that step's luminance, no division by zero.
    const LuminanceTable flat = {{0, {0, 0, 0}}, {100, {8, 8, 8}}, {100, {8, 8, 8}}, {255, {20, 20, 20}}};
    EXPECT_DOUBLE_EQ(LevelToLuminance(100, flat, 0), 8.0);
    const double eight[3] = {8, 8, 8};
    EXPECT_EQ(LuminanceToLevel(eight, flat, 0), 100);
}

TEST(ColourCalibratorArithmetic, ColourDifferenceAndChromaticities) {
    const double black[3] = {0.3127, 0.3290, 0};
    const double other[3] = {10, 10, 10};
    EXPECT_EQ(ColourDifference(black, true, other, false, 100), 0);
    // Just below 1 % of the white the linear branch holds: same chromaticity, no difference.
    const double dim[3] = {0.3127, 0.3290, 0.99};
    EXPECT_NEAR(ColourDifference(dim, true, dim, true, 100), 0, 1e-12);
    // No reference white: a defined 0, not a division by zero.
    EXPECT_EQ(ColourDifference(dim, true, other, false, 0), 0);

    double u = 0.1978, v = 0.4683;  // D65 in u', v'
    UvToXy(&u, &v);
    EXPECT_NEAR(u, 0.3127, 1e-3);
    EXPECT_NEAR(v, 0.3290, 1e-3);

    PhosphorChromaticities p;
    p.x[0] = 0.64, p.y[0] = 0.33, p.x[1] = 0.30, p.y[1] = 0.60, p.x[2] = 0.15, p.y[2] = 0.06;
    const auto m = PhosphorMatrix(p);
    ASSERT_TRUE(m);
    const auto inv = InvertMatrix(*m);
    ASSERT_TRUE(inv);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += (*m)[r * 3 + k] * (*inv)[k * 3 + c];
            EXPECT_NEAR(sum, r == c ? 1 : 0, 1e-12);
        }
    p.y[1] = 0;  // a degenerate phosphor
    EXPECT_FALSE(PhosphorMatrix(p));
    EXPECT_FALSE(InvertMatrix(Matrix{1, 2, 3, 2, 4, 6, 0, 1, 1}));  // singular
}

TEST(ColourCalibratorFiles, MonitorDescriptionRules) {
    testsupport::TempDir dir;
    const auto mon = dir.write("DAY.MON",
                               "[general]\ncount=3\ncoord=UV\nluminance=fl\n[gamma]\nxr=0.64\nyr=0.33\n"
                               "[red luminance]\n0=0\n100=1\n255=2\n[green luminance]\n0=0\n100=1\n255=2\n"
                               "[blue luminance]\n0=0\n100=1\n255=2\n[general]\ncount=9\n");
    EXPECT_EQ(ReadConfigValue("general", "count", mon), "3");  // the first section only
    EXPECT_FALSE(ReadConfigValue("General", "count", mon));    // case-sensitive
    const auto p = ReadPhosphors(mon);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x[0], 0.64);  // "UV" in capitals is x, y
    EXPECT_DOUBLE_EQ(p->x[1], 0);     // missing: 0
    const auto t = ReadLuminance(4, mon);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 3u);
    EXPECT_EQ((*t)[1].level, 100);
    EXPECT_DOUBLE_EQ((*t)[2].lum[1], 2 * 3.42);  // foot-lamberts

    const auto gap = dir.write("GAP.MON", "[general]\ncount=2\n[red luminance]\n0=0\n5=1\n[green luminance]\n0=0\n"
                                          "[blue luminance]\n0=0\n5=1\n");
    EXPECT_FALSE(ReadLuminance(3, gap));  // level 5 of red is missing for green
    EXPECT_FALSE(ReadPhosphors(gap));     // no coord
    EXPECT_FALSE(ReadConfigValue("general", "count", dir.file("none.MON")));
}

TEST(ColourCalibratorFiles, ColourDefinitionsTakeTheFirstTableOfTheName) {
    testsupport::TempDir dir;
    const auto col = dir.write("S52-DAY.COL", ColFile());
    const auto t = read_color_table(col, "DAY");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 3u);
    EXPECT_EQ(t->rows[0].token, "NODTA");  // five characters, no separator
    EXPECT_DOUBLE_EQ(t->rows[0].x, 0.3127);
    EXPECT_EQ(t->rows[1].token, "HALF");
    EXPECT_DOUBLE_EQ(t->rows[1].L, 50);
    EXPECT_EQ(t->rows[1].name, "half white");
    EXPECT_DOUBLE_EQ(t->referenceWhite, 100);
    const auto blackback = read_color_table(col, "DAY_BLACK");
    ASSERT_TRUE(blackback);
    EXPECT_DOUBLE_EQ(blackback->rows[0].x, 0.3);
    EXPECT_FALSE(read_color_table(col, "NIGHT"));
    std::string cut = ColFile();
    cut.resize(cut.find("****"));
    EXPECT_FALSE(read_color_table(dir.write("cut.COL", cut), "DAY"));
}

TEST(ColourCalibratorFiles, PaletteTableSkipsTheLineAfterItsHeaderAndEndsAtRes05) {
    testsupport::TempDir dir;
    const auto pal = dir.write("S52-DAY.PAL",
                               "Table: NIGHT\r\n\r\nNODTA;n;0;0;0;1;1;1\r\nRES05;r;0;0;0;0;0;0\r\n"
                               "Table: DAY\r\nCHBLK;skipped;0;0;0;9;9;9\r\nNODTA;no data;0.28;0.31;45;300;10;20\r\n"
                               "LAND2;land;0;0;12;7;8\r\nRES05;res;0;0;0;1;2;3\r\nCURSR;after;0;0;0;0;0;0\r\n");
    const auto t = ReadPalFile(pal, "DAY");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 3u);
    EXPECT_EQ(t->rows[0].token, "NODTA");
    EXPECT_EQ(t->rows[0].R, 300);
    EXPECT_EQ(t->rows[1].B, 0);  // missing at the end of the line
    EXPECT_EQ(t->rows[2].token, "RES05");
    EXPECT_FALSE(ReadPalFile(dir.write("cut.PAL", "Table: DAY\r\n\r\nNODTA;n;0;0;0;1;1;1\r\n"), "DAY"));
}

TEST(ColourCalibratorReport, FormatFromTheFileIsCheckedBeforeUse) {
    tagCOLOURTABLE row;
    row.token = "CHBLK";
    row.name = "black";
    row.x = 0.28, row.y = 0.31, row.L = 1.5, row.R = 1, row.G = 2, row.B = 3, row.dE = 7.25;
    std::string line;
    ASSERT_TRUE(FormatReportLine("%s;%s;%.2f;%.2f;%.1f;%d;%d;%d;%.2f%s", row, " !", &line));
    EXPECT_EQ(line, "CHBLK;black;0.28;0.31;1.5;1;2;3;7.25 !");
    ASSERT_TRUE(FormatReportLine("%-6s|%%|%s", row, "", &line));
    EXPECT_EQ(line, "CHBLK |%|black");
    for (const char* bad : {"%s%s%s", "%n", "%s;%s;%d", "%s;%s;%f;%f;%f;%d;%d;%d;%f;%s;%s", "%*s", "%s;%ls"})
        EXPECT_FALSE(FormatReportLine(bad, row, "", &line)) << bad;
}

TEST(ColourCalibratorComputation, CalibratedTableFromMonitorAndDefinitions) {
    testsupport::TempDir dir;
    dir.write("DAY.MON", kMonitor);
    dir.write("S52-DAY.COL", ColFile());
    std::vector<tagCALCOLOR> list;
    ASSERT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].colour, 0xFFFFFFu);  // white at full drive
    EXPECT_EQ(list[1].index, -1);          // "HALF" is no token of the table
    // Half white: the guns at half their white luminance, interpolated
    // between the steps at 128 and 255: 135, 131, 132.
    EXPECT_NEAR(static_cast<int>(list[1].colour & 0xFF), 135, 1);
    EXPECT_NEAR(static_cast<int>((list[1].colour >> 8) & 0xFF), 131, 1);
    EXPECT_NEAR(static_cast<int>((list[1].colour >> 16) & 0xFF), 132, 1);
    EXPECT_EQ(list[2].colour, 0u);

    // The report records the first computation; a changed monitor leaves it alone.
    const std::string report = testsupport::TempDir::read(dir.file("S52-DAY.CAL"));
    EXPECT_NE(report.find("\r\n\r\n\r\nTable: DAY\r\n\r\nNODTA;white;0.3127;0.3290;100.00;255;255;255;"),
              std::string::npos);
    dir.write("DAY.MON", std::string(kMonitor) + "\r\n");
    ASSERT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 0);
    EXPECT_EQ(testsupport::TempDir::read(dir.file("S52-DAY.CAL")), report);
    // The report is a calibrated palette of its own.
    const auto back = ReadPalFile(dir.file("S52-DAY.CAL"), "DAY");
    EXPECT_FALSE(back);  // no RES05 row in this small table
}

TEST(ColourCalibratorComputation, BadInputGivesNoTable) {
    testsupport::TempDir dir;
    dir.write("S52-DAY.COL", ColFile());
    std::vector<tagCALCOLOR> list{{1, 2}};
    EXPECT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 1);  // no DAY.MON
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(GetCalibratedTable(dir.path(), 5, &list, false), 1);
    EXPECT_EQ(GetCalibratedTable(dir.path(), 0, nullptr, false), 1);
    struct Case {
        const char* name;
        std::string monitor;
    };
    std::string degenerate = kMonitor;
    degenerate.replace(degenerate.find("yg=0.60"), 7, "yg=0");
    std::string absurdCount = kMonitor;
    absurdCount.replace(absurdCount.find("count=2"), 7, "count=-7");
    std::string noSteps = kMonitor;
    noSteps.resize(noSteps.find("[red luminance]"));
    const Case cases[] = {{"degenerate phosphor", degenerate}, {"absurd count", absurdCount}, {"no steps", noSteps}};
    for (const Case& k : cases) {
        dir.write("DAY.MON", k.monitor);
        EXPECT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 1) << k.name;
        EXPECT_TRUE(list.empty()) << k.name;
    }
    // A colour with chromaticity y = 0 fails the computation, not the program.
    dir.write("DAY.MON", kMonitor);
    std::string header = "COLS";
    header.resize(19, ' ');
    dir.write("S52-DAY.COL", header + "DAY\r\n" + ColLine("CHBLK", "0.3", "0", "5", "bad") + "****\r\n");
    EXPECT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 1);
}

TEST(ColourCalibratorTables, ReadyFilesBySchemeAndTokenSlots) {
    testsupport::TempDir dir;
    auto pal = [](const char* table, int red) {
        return std::string("Table: ") + table + "\r\n\r\nCHBLK;b;0;0;0;" + std::to_string(red) +
               ";0;0\r\nRES04;a;0;0;0;1;0;0\r\nBKAJ1;b;0;0;0;2;0;0\r\nXXXXX;x;0;0;0;3;0;0\r\nLAND2;l;0;0;0;4;0;0\r\n"
               "RES05;r;0;0;0;5;0;0\r\n";
    };
    dir.write("S52-DAY.PAL", pal("DAY", 10));
    dir.write("Auto_S52-DAY.PAL", pal("DAY", 20));
    dir.write("S52-DUSK.PAL", pal("DUSK", 30));
    dir.write("S52-NIGHT.PAL", pal("NIGHT", 40));
    dir.write("INT1-DAY.PAL", pal("DAY", 50));
    std::vector<tagCALCOLOR> list;
    ASSERT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 0);
    EXPECT_EQ(list[0].colour, 20u);  // the "Auto_" file first
    ASSERT_EQ(GetCalibratedTable(dir.path(), 0, &list, true), 0);
    EXPECT_EQ(list[0].colour, 50u);  // INT 1 has no "Auto_" file
    const std::pair<uint32_t, uint32_t> same[] = {{3, 1}, {4, 2}};
    for (auto [a, b] : same) {
        std::vector<tagCALCOLOR> x, y;
        ASSERT_EQ(GetCalibratedTable(dir.path(), a, &x, false), 0);
        ASSERT_EQ(GetCalibratedTable(dir.path(), b, &y, false), 0);
        ASSERT_EQ(x.size(), y.size());
        EXPECT_EQ(x[0].colour, y[0].colour);
    }
    ASSERT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 0);
    const int32_t expectedSlots[] = {2, 61, 61, -1, 63, 62};
    ASSERT_EQ(list.size(), std::size(expectedSlots));
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].index, expectedSlots[i]) << i;
    // A drive level above 255 is full drive, not its low byte.
    dir.write("S52-DAY.PAL", pal("DAY", 300));
    std::filesystem::remove(dir.file("Auto_S52-DAY.PAL"));
    ASSERT_EQ(GetCalibratedTable(dir.path(), 0, &list, false), 0);
    EXPECT_EQ(list[0].colour, 255u);
    EXPECT_EQ(TokenSlot("chblk"), -1);
}
