// The sensor panel's texts: the satellites line by fix state, the fix kind
// by position type, the source letters, and values that are not valid.
#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"
#include "shell/cycles/sensor_panel_texts.h"

namespace {

using cycles::SensorPanelInput;

TEST(SensorPanelTexts, SatellitesLineByFixState) {
    struct Case {
        bool received;
        int32_t quality, satellites;
        bool monitored;
        const char* text;
        bool noFix;
    } cases[] = {
        {false, 1, 8, true, "missing", true}, {true, 0, 8, true, "error", true},    {true, 1, 8, true, "8 sats", false},
        {true, 1, 0, true, "OK", false},      {true, 1, 8, false, "sens 2", false},
    };
    for (const Case& c : cases) {
        SensorPanelInput in;
        in.positionReceived = c.received;
        in.fixQuality = c.quality;
        in.satellites = c.satellites;
        in.position1Monitored = c.monitored;
        const auto t = cycles::MakeSensorPanelTexts(in);
        EXPECT_EQ(t.sats, c.text);
        EXPECT_EQ(t.noValidFix, c.noFix) << c.text;
    }
}

TEST(SensorPanelTexts, FixKindSourcesAndValues) {
    SensorPanelInput in;
    in.positionReceived = true;
    in.fixQuality = 2;
    in.positionType = 1;
    in.lat = deg2nrm(58.5);
    in.lon = deg2nrm(-10.25);
    in.cogSogValid = true;
    in.cog = 400;  // out of range reads as 0
    in.sog = 12.34f;
    in.cogReference = 'B';
    in.sogReference = 'D';
    in.headingValid = true;
    in.heading = 5.25f;
    auto t = cycles::MakeSensorPanelTexts(in);
    EXPECT_EQ(t.gps, "DGPS");
    EXPECT_EQ(t.cog, "000.0 \xB0");
    EXPECT_EQ(t.sog, "12.3");
    EXPECT_EQ(t.cogSource, "(btm)");
    EXPECT_EQ(t.sogSource, "(STW)");
    EXPECT_EQ(t.hdt, "005.2 \xB0");
    EXPECT_EQ(t.stw, "---");
    EXPECT_NE(t.lat.find("58"), std::string::npos);
    EXPECT_NE(t.lon.find('W'), std::string::npos);

    in.positionType = 11;
    t = cycles::MakeSensorPanelTexts(in);
    EXPECT_EQ(t.gps, "D.R.");
    EXPECT_FALSE(t.continuousSource);
    EXPECT_TRUE(t.sats.empty());
    in.positionType = 0;
    EXPECT_EQ(cycles::MakeSensorPanelTexts(in).lat, "---    ");

    // Neither course/speed source valid: no figure, no source, whatever the state holds.
    in.cogSogValid = false;
    t = cycles::MakeSensorPanelTexts(in);
    EXPECT_EQ(t.cog, "---    ");
    EXPECT_EQ(t.sog, "---");
    EXPECT_EQ(t.cogSource, "");
    EXPECT_EQ(t.sogSource, "");
}

TEST(SensorPanelTexts, DepthText) {
    EXPECT_EQ(cycles::DepthText(true, 99.96f), "100.0");
    EXPECT_EQ(cycles::DepthText(true, 100.0f), "100");
    EXPECT_EQ(cycles::DepthText(true, 7.25f), "7.2");
    EXPECT_EQ(cycles::DepthText(false, 7.25f), "---");
}

}  // namespace
