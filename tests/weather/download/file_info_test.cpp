#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weather/download/weather_file_info.h"

using testsupport::TempDir;
using weatherdl::WeatherFileInfo;

TEST(FileInfo, ARecordWritesItsDocumentLineByLine) {
    WeatherFileInfo info;
    std::string text;
    ASSERT_TRUE(info.WriteXml(&text));
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n"
              "<Weather_File_Info FileName=\"\" SendTime=\"-1.0\" StartDate=\"-1.0\" Description=\"\" Name=\"\" "
              "Period=\"-1\" TimeStep=\"-1\">\r\n"
              "<Coverage East=\"0.0\" North=\"0.0\" South=\"0.0\" West=\"0.0\"/>\r\n"
              "</Weather_File_Info>\r\n");
    WeatherFileInfo back;
    ASSERT_TRUE(back.ReadXml(text));
    EXPECT_TRUE(back.loaded);
    EXPECT_EQ(back.sendTime, -1.0);
    EXPECT_EQ(back.period, -1);
    EXPECT_TRUE(back.objects.empty());
}

TEST(FileInfo, RoundTripDropsMillisecondsAndKeepsMarkup) {
    TempDir dir;
    WeatherFileInfo info;
    info.fileName = "/ship/Weather/2024-05-01_12-00-00_GFS.prognosis.grb";
    info.sendTime = 45413.5 + 0.25 / 86400.0;  // a quarter second past noon
    info.startDate = 45413.5;
    info.name = "GFS";
    info.description = "Global <model> & \"friends\"";
    info.period = 2;
    info.timeStep = 6;
    info.north = 62.25;
    info.south = 55.0;
    info.west = -4.5;
    info.east = 16.0;
    info.objects = {{"Wind", "Wind at 10 m", 840.0, 360.0, 2}, {"Pressure", "MSL", 420.0, 180.0, 1}};
    const std::string path = dir.file("a.winfo").string();
    ASSERT_TRUE(info.SaveFile(path));
    WeatherFileInfo back;
    back.objects = {{"Earlier", "", 0, 0, 99}};
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(back.fileName, info.fileName);
    EXPECT_DOUBLE_EQ(back.sendTime, 45413.5);
    EXPECT_EQ(back.description, info.description);
    EXPECT_EQ(back.east, 16.0);
    ASSERT_EQ(back.objects.size(), 3u);  // appended behind what was there
    EXPECT_EQ(back.objects[1], info.objects[0]);
    EXPECT_EQ(back.objects[2], info.objects[1]);
}

TEST(FileInfo, DocumentsThatBreakTheFormatAreRefusedWhole) {
    const std::string head =
        "<Weather_File_Info FileName=\"f\" SendTime=\"1.0\" StartDate=\"1.0\" Description=\"d\" Name=\"n\" "
        "Period=\"1\" "
        "TimeStep=\"1\"";
    const std::string coverage = "<Coverage East=\"1\" North=\"1\" South=\"1\" West=\"1\"/>";
    const std::string cases[] = {
        "",
        head + ">" + "</Weather_File_Info>",                                       // no Coverage
        "<Weather_File_Info FileName=\"f\">" + coverage + "</Weather_File_Info>",  // attributes missing
        head + ">" + coverage +
            "<Object Description=\"d\" HeaderWeight=\"1\" Name=\"n\" Weight=\"1\"/></Weather_File_Info>",
        head + ">" + coverage,  // cut short
    };
    for (const std::string& text : cases) {
        WeatherFileInfo info;
        info.name = "kept";
        EXPECT_FALSE(info.ReadXml(text)) << text;
        EXPECT_FALSE(info.loaded);
        EXPECT_EQ(info.name, "kept");
    }
    WeatherFileInfo extra;
    EXPECT_TRUE(extra.ReadXml(head + " Foreign=\"x\">" + coverage + "</Weather_File_Info>"));
    EXPECT_EQ(extra.name, "n");
}
