// The tide server over the generated demo harmonics file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/tide/tide_server.h"
#include "support/temp_dir.h"
#include "tides/totaltidexml/totaltide_xml.h"

namespace tide {
namespace {

using namespace TotalTideXML;

// 5 March 2026, 00:00 UTC as an OLE date.
constexpr double kDay = 46086.0;

class TideServer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        server_ = CreateTotalTideServer(PELVO_DEMO_TIDE_FILE, &error);
        ASSERT_NE(server_, nullptr) << error;
        ASSERT_EQ(server_->Prepare(0), TotalTideServer::kOk);
    }
    template <class Root>
    std::unique_ptr<Root> Parse(Root* (TotalTideXMLAcceptor_::*accept)(xmlbind::xmlBContext*), const std::string& text) {
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(text.c_str());
        std::unique_ptr<Root> root((TotalTideXMLAcceptor.*accept)(&ctx));
        EXPECT_NE(root, nullptr) << ctx.ErrorMessage();
        return root;
    }
    std::vector<std::string> Numbers(const std::string& list) {
        auto doc = Parse(&TotalTideXMLAcceptor_::AcceptTideStations, list);
        std::vector<std::string> out;
        for (int i = 0; doc && i < doc->GetStationNumberCount(); ++i) out.push_back(doc->GetStationNumber(i)->value);
        return out;
    }
    std::unique_ptr<TotalTideServer> server_;
};

TEST_F(TideServer, ListsSearchesAndDetails) {
    std::string list;
    ASSERT_EQ(server_->StationsInArea(90, -90, 180, -180, kTideStations, 0, &list), TotalTideServer::kOk);
    EXPECT_EQ(Numbers(list).size(), 5u);
    ASSERT_EQ(server_->StationsInArea(90, -90, 180, -180, kStreamStations, 0, &list), TotalTideServer::kOk);
    EXPECT_EQ(Numbers(list), std::vector<std::string>{"4"});
    // Around the demo chart: the far station is out.
    ASSERT_EQ(server_->StationsInArea(59.1, 58.7, 11.0, 10.4, kAllStations, 0, &list), TotalTideServer::kOk);
    EXPECT_EQ(Numbers(list).size(), 5u);
    // A box across 180 degrees holds none of them.
    ASSERT_EQ(server_->StationsInArea(90, -90, -170, 170, kAllStations, 0, &list), TotalTideServer::kOk);
    EXPECT_TRUE(Numbers(list).empty());

    ASSERT_EQ(server_->SearchStations("vik", kAllStations, 0, &list), TotalTideServer::kOk);
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"0", "3"}));  // Viker begins with it, Farvik holds it
    ASSERT_EQ(server_->SearchStations("", kAllStations, 0, &list), TotalTideServer::kOk);
    EXPECT_TRUE(Numbers(list).empty());

    std::string details;
    ASSERT_EQ(server_->SetDetailsTime(kDay), TotalTideServer::kOk);
    ASSERT_EQ(server_->StationDetails("<TideStations><StationNumber>0</StationNumber><StationNumber>4</StationNumber>"
                                      "<StationNumber>99</StationNumber><StationNumber>5</StationNumber>"
                                      "</TideStations>",
                                      &details),
              TotalTideServer::kOk);
    auto doc = Parse(&TotalTideXMLAcceptor_::AcceptStations, details);
    ASSERT_EQ(doc->GetStationCount(), 3);  // the unknown number is left out
    const TideStationType* viker = doc->GetStation(0);
    EXPECT_STREQ(viker->Name, "Viker");
    EXPECT_STREQ(viker->Type, "Standard port");
    EXPECT_STREQ(viker->Country, "Norway");
    EXPECT_STREQ(viker->TimeZone, "-1.0");
    EXPECT_STREQ(viker->Position, "58.91347,10.73296");
    ASSERT_NE(viker->Port, nullptr);
    EXPECT_STREQ(viker->Port->HeightAvailable, "true");
    EXPECT_EQ(viker->Port->MeanSeaLevel, nullptr);  // the file gives no levels
    EXPECT_STREQ(doc->GetStation(1)->Type, "Stream (harmonic)");
    ASSERT_NE(doc->GetStation(1)->Stream, nullptr);
    EXPECT_STREQ(doc->GetStation(2)->Type, "Secondary port (non-harmonic)");
    EXPECT_EQ(server_->StationDetails("<Stations/>", &details), TotalTideServer::kInvalidArg);
}

TEST_F(TideServer, PredictionsOfTideAndStream) {
    std::string reply;
    ASSERT_EQ(server_->Predictions("<TideStations><StationNumber>0</StationNumber><StationNumber>4</StationNumber>"
                                   "</TideStations>",
                                   kDay, kDay + 1, 60, &reply),
              TotalTideServer::kOk);
    auto doc = Parse(&TotalTideXMLAcceptor_::AcceptPredictions, reply);
    ASSERT_EQ(doc->GetStationCount(), 2);
    const TidePredictionType* tide = doc->GetStation(0);
    ASSERT_EQ(tide->GetHeightsCount(), 1);
    ASSERT_EQ(tide->GetHeights(0)->GetTideHeightCount(), 25);
    EXPECT_STREQ(tide->GetHeights(0)->GetTideHeight(0)->Time, "2026-03-05T00:00:00");
    EXPECT_STREQ(tide->GetHeights(0)->GetTideHeight(24)->Time, "2026-03-06T00:00:00");
    const TideHeightEventsType* events = tide->GetEvents(0);
    ASSERT_GE(events->GetEventCount(), 3);  // semidiurnal: about four a day
    EXPECT_LE(events->GetEventCount(), 5);
    for (int i = 1; i < events->GetEventCount(); ++i)
        EXPECT_NE(events->GetEvent(i)->Type, events->GetEvent(i - 1)->Type);  // high and low alternate
    const TidePredictionType* stream = doc->GetStation(1);
    EXPECT_EQ(stream->GetHeightsCount(), 0);
    ASSERT_EQ(stream->GetRatesCount(), 1);
    const TideStreamRateType* rate = stream->GetRates(0)->GetRate(0);
    EXPECT_TRUE(std::string(rate->Direction) == "30" || std::string(rate->Direction) == "210") << rate->Direction;
    ASSERT_EQ(stream->GetSlackWaterTimesCount(), 1);
    EXPECT_GE(stream->GetSlackWaterTimes(0)->GetEventCount(), 3);
    ASSERT_EQ(stream->GetMaxEbbFloodsCount(), 1);
    EXPECT_GE(stream->GetMaxEbbFloods(0)->GetEventCount(), 3);

    // The secondary port follows Viker twenty minutes later.
    ASSERT_EQ(server_->Predictions("<TideStations><StationNumber>5</StationNumber></TideStations>", kDay, kDay + 1, 60,
                                   &reply),
              TotalTideServer::kOk);
    auto sub = Parse(&TotalTideXMLAcceptor_::AcceptPredictions, reply);
    ASSERT_GE(sub->GetStation(0)->GetEvents(0)->GetEventCount(), 1);
}

TEST_F(TideServer, BadRequestsAreRefused) {
    std::string reply = "unchanged";
    const std::string one = "<TideStations><StationNumber>0</StationNumber></TideStations>";
    EXPECT_EQ(server_->Predictions(one, kDay, kDay - 1, 60, &reply), TotalTideServer::kInvalidArg);
    EXPECT_EQ(server_->Predictions(one, kDay, kDay + 1, 0, &reply), TotalTideServer::kInvalidArg);
    EXPECT_EQ(server_->Predictions(one, kDay, kDay + 1000, 1, &reply), TotalTideServer::kInvalidArg);
    EXPECT_EQ(server_->Predictions("<TideStations><StationNumber>0", kDay, kDay + 1, 60, &reply),
              TotalTideServer::kInvalidArg);
    // Beyond the years the file covers.
    EXPECT_EQ(server_->Predictions(one, 80000.0, 80001.0, 60, &reply), TotalTideServer::kFail);
    EXPECT_EQ(reply, "unchanged");
    EXPECT_EQ(server_->StationsInArea(-10, 10, 1, 0, kAllStations, 0, &reply), TotalTideServer::kInvalidArg);
}

TEST(TideServerFile, MissingOrDamagedFileGivesNoServer) {
    std::string error;
    EXPECT_EQ(CreateTotalTideServer("/nonexistent/harmonics.tcd", &error), nullptr);
    EXPECT_NE(error.find("no tide harmonics file"), std::string::npos);
    testsupport::TempDir dir;
    std::string junk = (dir.path() / "junk.tcd").string();
    std::FILE* f = std::fopen(junk.c_str(), "w");
    std::fputs("[VERSION] = PFM Software - libtcd v2.2.2\n", f);
    std::fclose(f);
    EXPECT_EQ(CreateTotalTideServer(junk, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(TideServerMoon, DaysToFullMoon) {
    // Full moon of 3 March 2026, 11:38 UTC.
    const double fullMoon = 46084.0 + 11.63 / 24.0;
    EXPECT_NEAR(DaysToNextFullMoon(fullMoon - 2.0), 2.0, 0.6);
    EXPECT_NEAR(DaysToNextSyzygy(fullMoon + 14.0), 0.8, 0.8);
}

}  // namespace
}  // namespace tide
