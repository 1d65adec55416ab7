// Station and prediction records from parsed documents, and their texts.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/win/ole_date.h"
#include "tides/tt_records.h"

namespace tides {
namespace {

using testing::At;

using namespace TotalTideXML;

template <class Root>
std::unique_ptr<Root> ParseAs(Root* (TotalTideXMLAcceptor_::*accept)(xmlbind::xmlBContext*), const std::string& text) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<Root> root((TotalTideXMLAcceptor.*accept)(&ctx));
    EXPECT_NE(root, nullptr) << ctx.ErrorMessage();
    return root;
}

std::string StationXml(const std::string& type, const std::string& position, const std::string& scale,
                       const std::string& rest = "<Port/>") {
    return "<Stations><Station><StationNumber>0042</StationNumber><Name>Viker</Name><Position>" + position +
           "</Position><Type>" + type + "</Type><Country>Norway</Country><TimeZone>-1.0</TimeZone>" + rest +
           (scale.empty() ? "" : "<MinimumDisplayScale>" + scale + "</MinimumDisplayScale>") + "</Station></Stations>";
}

TEST(TideRecords, StationTypePositionAndScale) {
    struct Case {
        const char* type;
        const char* position;
        const char* scale;
        bool valid;
        int32_t code;
        int32_t storedScale;
    } cases[] = {
        {"Standard port", "51.1167,1.3167", "250000", true, 1, 250000},
        {"Secondary port (harmonic)", "51,1", "5000000", true, 2, 1000000},
        {"Stream (non-harmonic)", "51,1", "2000000", true, 5, 500000},
        {"port", "51,1", "10000000", true, 2, 3000000},
        {"Tidal", "51,1", "250000", false, 0, 250000},
        {"Standard port", "0,0", "250000", false, 1, 250000},
        {"Standard port", "51.5", "250000", false, 1, 250000},
        {"Standard port", "51.5,", "250000", false, 1, 250000},
        {"Standard port", "51,1", "", false, 1, 0},
    };
    for (const Case& c : cases) {
        auto doc = ParseAs(&TotalTideXMLAcceptor_::AcceptStations, StationXml(c.type, c.position, c.scale));
        TTStationTide s;
        EXPECT_EQ(s.Init(doc->GetStation(0)), c.valid) << c.type << " " << c.position;
        EXPECT_EQ(s.type, c.code) << c.type;
        EXPECT_EQ(s.minimumDisplayScale, c.storedScale) << c.scale;
    }
    auto doc = ParseAs(&TotalTideXMLAcceptor_::AcceptStations, StationXml("Standard port", "51.1167,1.3167", "1"));
    TTStation s;
    ASSERT_TRUE(s.Init(doc->GetStation(0)));
    EXPECT_DOUBLE_EQ(s.latitude, 51.1167);
    EXPECT_DOUBLE_EQ(s.longitude, 1.3167);
    EXPECT_EQ(s.chartPosition, (GeoPoint{deg2nrm(1.3167), deg2nrm(51.1167)}));
    EXPECT_EQ(s.timeZone, -1.0);
    EXPECT_EQ(s.name, "Viker");
    EXPECT_TRUE(s.country.empty());  // only the tide and stream details read it
}

TEST(TideRecords, PortLevelsAndStreamDetails) {
    auto doc = ParseAs(&TotalTideXMLAcceptor_::AcceptStations,
                       StationXml("Standard port", "59,10", "1",
                                  "<Note>n &amp; m</Note><Port><HighestAstronomicalTide>2.5</HighestAstronomicalTide>"
                                  "<HighestHighWater>2.1</HighestHighWater><HeightAvailable>true "
                                  "</HeightAvailable></Port>"));
    TTStationTide tide;
    ASSERT_TRUE(tide.Init(doc->GetStation(0)));
    EXPECT_EQ(tide.highestAstronomicalTide, 2.5);
    EXPECT_EQ(tide.highestHighWater, 2.1);
    EXPECT_EQ(tide.meanSeaLevel, kNoLevel);
    EXPECT_FALSE(tide.heightAvailable);  // "true " is not "true"
    EXPECT_EQ(tide.note, "n &amp; m");
    EXPECT_EQ(tide.country, "Norway");

    auto stream = ParseAs(
        &TotalTideXMLAcceptor_::AcceptStations,
        StationXml("Stream (harmonic)", "59,10", "1", "<Stream><DaysToSpringTide>4.5</DaysToSpringTide></Stream>"));
    TTStation base;
    ASSERT_TRUE(base.Init(stream->GetStation(0)));
    EXPECT_EQ(base.name, "");  // a stream station's name comes with its details
    TTStationStream s;
    ASSERT_TRUE(s.Init(stream->GetStation(0)));
    EXPECT_EQ(s.name, "Viker");
    EXPECT_EQ(s.daysToSpringTide, 4.5);
}

TEST(TideRecords, TimeTexts) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"2024-03-05T14:07:30", At(2024, 3, 5, 14, 7, 30)},
        {"2024-03-05T14:07:30Z", At(2024, 3, 5, 14, 7, 30)},
        {"2024-13-05T14:07:30", 0},
        {"1899-12-30T00:00:00", 0},
        {"2024-03-05T14:07:3", 0},
        {"2024-04-31T10:00:00", 0},
        {"2024-03-05Txx:07:30", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TTTextToDateTime(c.text), c.expected) << c.text;
    bool invalid = false;
    TTTextToDateTime("2024-04-31T10:00:00", &invalid);
    EXPECT_TRUE(invalid);
    EXPECT_EQ(TTTextToDateTime(nullptr), 0);
}

const char* kTidePrediction =
    "<Predictions><Station><StationNumber>1</StationNumber><Heights>"
    "<TideHeight><Time>2024-03-05T12:00:00</Time><Height>1.5</Height></TideHeight>"
    "<TideHeight><Time/><Height/></TideHeight>"
    "<TideHeight><Time>2024-03-05T12:05:00</Time><Height>1.6</Height></TideHeight>"
    "<TideHeight><Time>2024-03-05T12:30:00</Time><Height>1.7</Height></TideHeight>"
    "<TideHeight><Time>2024-03-05T12:59:40</Time><Height>1.8</Height></TideHeight>"
    "<TideHeight><Time>2024-03-05T13:11:00</Time><Height>1.9</Height></TideHeight>"
    "</Heights><Heights><TideHeight><Time>2024-03-06T00:00:00</Time><Height>9</Height></TideHeight></Heights>"
    "<Events><Event><Type>High Water</Type><Time>2024-03-05T14:07:00</Time><Height>5.2</Height>"
    "<HeightValidity>1</HeightValidity><TimeValidity>2</TimeValidity></Event>"
    "<Event><Type/><Time/><Height/><HeightValidity/><TimeValidity/></Event></Events>"
    "</Station></Predictions>";

TEST(TideRecords, TidePredictionSeriesEventsAndHours) {
    auto doc = ParseAs(&TotalTideXMLAcceptor_::AcceptPredictions, kTidePrediction);
    TTStation owner;
    TTPredictionTide p;
    p.owner = &owner;
    ASSERT_TRUE(p.Init(doc->GetStation(0), true, true, true));
    ASSERT_EQ(p.heights.size(), 5u);  // the empty sample is dropped, the second list unread
    ASSERT_EQ(p.events.size(), 2u);   // an empty event is kept
    EXPECT_EQ(p.events[0].owner, &owner);
    EXPECT_EQ(p.events[0].type, 1);
    EXPECT_EQ(p.events[1].type, 0);
    std::vector<TTHeightData> hourly = p.GetHourlyHeights();
    ASSERT_EQ(hourly.size(), 2u);
    EXPECT_EQ(hourly[0].height, 1.5);
    EXPECT_EQ(hourly[1].height, 1.8);  // 12:59:40 stands for 13:00
    // A second load appends its events; a null element empties the series.
    ASSERT_TRUE(p.Init(doc->GetStation(0), false, true, false));
    EXPECT_EQ(p.events.size(), 4u);
    EXPECT_FALSE(p.Init(nullptr, true, false, false));
    EXPECT_TRUE(p.heights.empty());
}

TEST(TideRecords, StreamPredictionInKnots) {
    auto doc = ParseAs(&TotalTideXMLAcceptor_::AcceptPredictions,
                       "<Predictions><Station><StationNumber>2</StationNumber><Rates><Rate>"
                       "<Time>2024-03-05T12:00:00</Time><Rate>1.0</Rate><Direction>245</Direction></Rate></Rates>"
                       "<MaxEbbFloods><Event><Time>2024-03-05T13:00:00</Time><Rate>-0.5</Rate><Direction>65"
                       "</Direction></Event></MaxEbbFloods><SlackWaterTimes><Event><Time/></Event><Event><Time>"
                       "2024-03-05T15:00:00</Time></Event></SlackWaterTimes></Station></Predictions>");
    TTPredictionStream p;
    ASSERT_TRUE(p.Init(doc->GetStation(0), true, true, true));
    ASSERT_EQ(p.rates.size(), 1u);
    EXPECT_NEAR(p.rates[0].rate, 1.9438444924406046, 1e-12);
    ASSERT_EQ(p.maxEbbFloods.size(), 1u);
    ASSERT_EQ(p.slackWaterTimes.size(), 1u);  // the one without a time is dropped
    EXPECT_EQ(p.slackWaterTimes[0], At(2024, 3, 5, 15, 0));
    TTMapStreamData map;
    ASSERT_TRUE(map.Init(doc->GetStation(0), true, true, true));
    TTTimeBase utc{TTTimeBase::kUtc, 0, 0};
    EXPECT_EQ(map.GetText(utc), "1.9 kn, 245\xB0, 12:00");  // no owner: no zone
}

TEST(TideTexts, TimesZonesAndValues) {
    TTStation east;
    east.timeZone = -1;
    TTStation half;
    half.timeZone = 5.5;
    TTStation west;
    west.timeZone = 10;
    TTStation greenwich;
    double t = At(2024, 3, 5, 14, 7, 59);
    TTTimeBase utc{TTTimeBase::kUtc, -12, 0}, local{TTTimeBase::kLocal, -12, 0}, ship{TTTimeBase::kShip, -12, 0};
    struct Case {
        std::string text, expected;
    } cases[] = {
        {TTGetTimeText(utc, t, &east, false, false), "14:07"},
        {TTGetTimeText(utc, t, &east, false, true), "14:07 UTC"},
        {TTGetTimeText(local, t, &east, false, true), "15:07 -0100"},
        {TTGetTimeText(local, t, nullptr, false, true), "14:07"},
        {TTGetTimeText(ship, t, &east, false, true), "16:07 "},
        {TTGetTimeText(ship, t, nullptr, true, false), "16:07*"},
        {TTGetTimeText(ship, 0, &east, false, true), ""},
        {TTGetTimeZoneText(utc, &half, true), "+0530"},
        {TTGetTimeZoneText(local, &west, false), "+1000"},
        {TTGetTimeZoneText(ship, &east, false), ""},
        {TTGetTimeZoneText(ship, nullptr, true), "+????"},
        {TTGetTimeZoneText(local, &greenwich, false), "+0000"},
        {TTGetHeightText(4.26, false), "4.3m"},
        {TTGetHeightText(3.2, true), "3.2m*"},
        {TTGetHeightText(-0.04, false), "-0.0m"},
        {TTGetRateText(1.44), "1.4 kn"},
        {TTGetDirectionText(245.4), "245\xB0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(ship.FromDisplayTime(ship.ToDisplayTime(t, nullptr), nullptr), t);
    EXPECT_EQ(local.ToDisplayTime(t, nullptr), t);
}

TEST(TideTexts, ChartMarkerLines) {
    TTStation owner;
    double hw = At(2024, 3, 5, 14, 7);
    TTTideEvent e(&owner);
    e.type = 1;
    e.time = hw;
    e.height = 5.2;
    e.timeValidity = e.heightValidity = 1;
    TTTimeBase base{TTTimeBase::kUtc, 0, At(2024, 3, 5, 11, 30)};
    EXPECT_EQ(e.GetText(base), "Rising, HW 5.2m 14:07 UTC");
    base.mapTime = At(2024, 3, 5, 14, 0);
    EXPECT_EQ(e.GetText(base), "HW 5.2m 14:07 UTC");
    e.type = 2;
    base.mapTime = hw - 14.0 / 1440;
    EXPECT_EQ(e.GetText(base), "LW 5.2m 14:07 UTC");
    for (double off : {16.0, -16.0}) {
        base.mapTime = hw + off / 1440;
        EXPECT_EQ(e.GetText(base), "Falling, LW 5.2m 14:07 UTC");
    }
    e.timeValidity = e.heightValidity = 0;
    EXPECT_EQ(e.GetText(base), "Falling");
    e.type = 0;
    EXPECT_EQ(e.GetText(base), "");

    TTMapTideData map(&owner);
    EXPECT_EQ(map.GetText(base), "");
    map.heightPresent = true;
    map.current = {hw, 3.2};
    map.nextEvent.heightValidity = 2;
    EXPECT_EQ(map.GetText(base), "3.2m*, 14:07 UTC");
    TTMapStreamData stream(&owner);
    stream.current.time = hw;
    EXPECT_EQ(stream.GetText(base), "");  // no rate and no direction
}

}  // namespace
}  // namespace tides
