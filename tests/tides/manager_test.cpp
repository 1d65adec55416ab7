// The tide manager over the demo harmonics server and over scripted
// servers: start and caches, time bases, details, predictions, search,
// nearest station, and the chart data through the worker.

#include <gtest/gtest.h>

#include "tides/tide_test_support.h"

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"

namespace tides {
namespace {

using testing::At;
using testing::PostCounter;

// A server with stations given as Stations text, recording what it is asked.
struct ScriptedServer : tide::TotalTideServer {
    struct Log {
        std::vector<std::pair<double, int>> predictions;  // start, interval
        bool prepareFails = false;
        std::string details;
        std::string list = "<TideStations/>";
        std::string prediction = "<Predictions><Station><StationNumber>1</StationNumber></Station></Predictions>";
    };
    explicit ScriptedServer(Log* log) : log(log) {}
    int32_t SearchStations(const std::string&, int32_t, int32_t, std::string* out) override {
        *out = log->list;
        return kOk;
    }
    int32_t StationsInArea(double, double, double, double, int32_t kind, int32_t, std::string* out) override {
        *out = kind == tide::kStreamStations ? "<TideStations/>" : log->list;
        return kOk;
    }
    int32_t StationDetails(const std::string&, std::string* out) override {
        *out = log->details;
        return kOk;
    }
    int32_t Predictions(const std::string&, double start, double, int32_t interval, std::string* out) override {
        log->predictions.push_back({start, interval});
        *out = log->prediction;
        return kOk;
    }
    int32_t AppText(int, std::string* out) override {
        *out = "scripted";
        return kOk;
    }
    int32_t AppDate(double* out) override {
        *out = 0;
        return kOk;
    }
    int32_t DaysToFullMoon(int16_t* out) override {
        *out = 12;
        return kOk;
    }
    int32_t SetDetailsTime(double) override { return kOk; }
    int32_t Prepare(int32_t) override { return log->prepareFails ? kFail : kOk; }
    Log* log;
};

std::string Station(const char* number, const char* name, const char* position, const char* type = "Standard port") {
    return std::string("<Station><StationNumber>") + number + "</StationNumber><Name>" + name + "</Name><Position>" +
           position + "</Position><Type>" + type +
           "</Type><Country/><TimeZone>-1</TimeZone><Port/><MinimumDisplayScale>100000</MinimumDisplayScale>"
           "</Station>";
}

TTServerFactory Scripted(ScriptedServer::Log* log) {
    return [log] { return std::make_unique<ScriptedServer>(log); };
}

// Waits for the worker's notices and applies them until the condition holds
// (several updates may collapse into one fetch).
template <class Condition>
bool ApplyUntil(TTManager& m, PostCounter& window, Condition done) {
    for (int n = 1; n < 50; ++n) {
        if (!window.WaitFor(n)) return false;
        m.UpdateMapData();
        if (done()) return true;
    }
    return false;
}

TEST(TideManager, StartsOverTheHarmonicsServerAndCachesEveryStation) {
    TTManager m(testing::DemoServer);
    EXPECT_FALSE(m.IsMapDataEnabled());
    m.Start(nullptr);
    ASSERT_TRUE(m.available()) << m.lastError();
    EXPECT_EQ(m.tideStations().size(), 5u);
    EXPECT_EQ(m.streamStations().size(), 1u);
    EXPECT_TRUE(m.HasWorker());
    EXPECT_TRUE(m.astro().initialised());
    EXPECT_EQ(m.appDetails().text1, "Tide harmonics server");
    const TTStation* viker = m.FindStation("0");
    ASSERT_NE(viker, nullptr);
    EXPECT_EQ(viker->name, "Viker");
    EXPECT_EQ(viker->type, kStandardPort);
    EXPECT_EQ(m.FindStation("4")->type, kStreamHarmonic);
}

TEST(TideManager, WithoutServerNothingIsAvailable) {
    TTManager m([] { return std::unique_ptr<tide::TotalTideServer>(); });
    m.Start(nullptr);
    EXPECT_TRUE(m.started());
    EXPECT_FALSE(m.available());
    EXPECT_FALSE(m.HasWorker());
    std::string reply = "x";
    EXPECT_FALSE(m.RequestStationsInArea(&reply, 90, -90, 180, -180, true, false));
    EXPECT_EQ(reply, "x");
    bool tide = false;
    TTStationTide t;
    TTStationStream s;
    EXPECT_FALSE(m.GetStation("1", &tide, &t, &s, 0));
    EXPECT_EQ(m.GetFirstStationSearch("x"), "");
    int days = 0;
    EXPECT_FALSE(m.GetDaysToFullMoon(&days));
}

TEST(TideManager, StartNeedsThreeTideStationsAndAPreparedServer) {
    ScriptedServer::Log log;
    log.details = "<Stations>" + Station("1", "A", "1,1") + Station("2", "B", "2,2") + "</Stations>";
    {
        TTManager m(Scripted(&log));
        m.Start(nullptr);
        EXPECT_FALSE(m.available());  // two are not enough
    }
    log.details = "<Stations>" + Station("1", "A", "1,1") + Station("2", "B", "2,2") + Station("3", "C", "3,3") +
                  Station("2", "Second B", "4,4") + Station("4", "Bad", "0,0") + "</Stations>";
    log.list = "<TideStations><StationNumber>1</StationNumber></TideStations>";
    TTManager m(Scripted(&log));
    m.Start(nullptr);
    // The stream list is empty: its details are the same scripted document.
    EXPECT_TRUE(m.available()) << m.lastError();
    ASSERT_EQ(m.tideStations().size(), 3u);
    EXPECT_EQ(m.tideStations().at("2").name, "B");  // the first of a number stays

    ScriptedServer::Log failing = log;
    failing.prepareFails = true;
    TTManager p(Scripted(&failing));
    p.Start(nullptr);
    EXPECT_TRUE(p.available());
    EXPECT_TRUE(p.tideStations().empty());
    EXPECT_FALSE(p.HasWorker());

    ScriptedServer::Log broken = log;
    broken.details = "<Stations><Station>";
    TTManager b(Scripted(&broken));
    b.Start(nullptr);
    EXPECT_EQ(b.lastError().rfind("TTManager::FillStationCache: XML parser failed to accept data, Reason: ", 0), 0u)
        << b.lastError();
}

TEST(TideManager, PredictionStartsAtTheHourAndFetchesTheDayBeforeIt) {
    ScriptedServer::Log log;
    log.details =
        "<Stations>" + Station("1", "A", "1,1") + Station("2", "B", "2,2") + Station("3", "C", "3,3") + "</Stations>";
    TTManager m(Scripted(&log));
    m.Start(nullptr);
    ASSERT_TRUE(m.available());
    m.SetTimeBase(TTTimeBase::kUtc);
    struct Case {
        double start;
        size_t calls;
        double periodStart;
    } cases[] = {
        {At(2026, 3, 5, 0, 58, 45), 1, At(2026, 3, 5, 0)},
        {At(2026, 3, 5, 10, 58), 2, At(2026, 3, 5, 10)},
        {At(2026, 3, 5, 10, 59), 2, At(2026, 3, 5, 11)},
    };
    for (const Case& c : cases) {
        log.predictions.clear();
        bool tide = false;
        TTPredictionTide tp;
        TTPredictionStream sp;
        ASSERT_TRUE(m.GetPrediction("1", c.start, c.start + 1, 5, &tide, &tp, &sp)) << m.lastError();
        EXPECT_TRUE(tide);
        EXPECT_EQ(tp.owner, m.FindStation("1"));
        ASSERT_EQ(log.predictions.size(), c.calls);
        if (c.calls == 2) {
            EXPECT_EQ(log.predictions[0].second, 1440);
            EXPECT_NEAR(log.predictions[0].first, At(2026, 3, 5, 0), 1e-6);
        }
        EXPECT_NEAR(log.predictions.back().first, c.periodStart, 1e-6);
        EXPECT_EQ(log.predictions.back().second, 5);
    }
    bool tide = false;
    TTPredictionTide tp;
    TTPredictionStream sp;
    EXPECT_FALSE(m.GetPrediction("", 1, 2, 5, &tide, &tp, &sp));
    EXPECT_EQ(m.lastError(), "TTManager::GetPrediction: Failed due to empty station number");
    EXPECT_FALSE(m.GetPrediction("9", 1, 2, 5, &tide, &tp, &sp));
    EXPECT_EQ(m.lastError(), "TTManager::GetPrediction: No match found for station number '9'");
    std::string reply;
    EXPECT_FALSE(m.RequestPredictions("<TideStations/>", &reply, 2.0, 1.0, 5));
    // Nearest: a tie goes to the later station.
    std::string number;
    EXPECT_TRUE(m.GetNearestStation({deg2nrm(2.0), deg2nrm(2.0)}, true, false, &number));
    EXPECT_EQ(number, "2");
    EXPECT_FALSE(m.GetNearestStation({0, 0}, false, false, &number));
    int days = 0;
    ASSERT_TRUE(m.GetDaysToFullMoon(&days));
    EXPECT_EQ(days, 12);
}

TEST(TideManager, DetailsPredictionsAndSearchOverTheHarmonicsServer) {
    TTManager m(testing::DemoServer);
    m.Start(nullptr);
    ASSERT_TRUE(m.available());
    bool tide = false;
    TTStationTide t;
    TTStationStream s;
    ASSERT_TRUE(m.GetStation("0", &tide, &t, &s, At(2026, 3, 5, 12))) << m.lastError();
    EXPECT_TRUE(tide);
    EXPECT_EQ(t.name, "Viker");
    EXPECT_EQ(t.country, "Norway");
    EXPECT_TRUE(t.heightAvailable);
    EXPECT_GE(t.daysToSpringTide, 0.0);
    ASSERT_TRUE(m.GetStation("4", &tide, &t, &s, 0));
    EXPECT_FALSE(tide);
    EXPECT_EQ(s.name, "Sundet");

    m.SetTimeBase(TTTimeBase::kShip);
    m.SetTimeZone(-6);  // one hour ahead of UTC
    TTPredictionTide tp;
    TTPredictionStream sp;
    double start = At(2026, 3, 5, 10);
    ASSERT_TRUE(m.GetPrediction("0", start, start + 7, 5, &tide, &tp, &sp)) << m.lastError();
    EXPECT_EQ(tp.heights.size(), 7u * 288u + 1u);
    // Events from the ship's midnight (23:00 UTC the day before) on.
    ASSERT_FALSE(tp.events.empty());
    EXPECT_GE(tp.events.front().time, At(2026, 3, 4, 23) - 1e-9);
    EXPECT_LT(tp.events.front().time, At(2026, 3, 5, 10));
    EXPECT_GT(tp.events.size(), 7u * 3u);

    EXPECT_EQ(m.GetFirstStationSearch("lindholm"), "2");
    EXPECT_EQ(m.GetFirstStationSearch("nowhere"), "");
    std::string number;
    ASSERT_TRUE(m.GetNearestStation({deg2nrm(10.73), deg2nrm(58.91)}, true, false, &number));
    EXPECT_EQ(number, "0");
    ASSERT_TRUE(m.GetNearestStation({deg2nrm(10.73), deg2nrm(58.91)}, false, true, &number));
    EXPECT_EQ(number, "4");
}

TEST(TideManager, TimeBases) {
    TTManager m(testing::DemoServer);
    TTStation east;
    east.timeZone = -1;
    double noon = At(2026, 3, 5, 12);
    EXPECT_NEAR(m.ToDisplayTime(noon, &east), At(2026, 3, 5, 14), 1e-9);  // Ship, zone -12
    m.SetTimeBase(TTTimeBase::kLocal);
    EXPECT_NEAR(m.ToDisplayTime(noon, &east), At(2026, 3, 5, 13), 1e-9);
    EXPECT_EQ(m.ToDisplayTime(noon, nullptr), noon);
    EXPECT_NEAR(m.FromDisplayTime(At(2026, 3, 5, 13), &east), noon, 1e-9);
}

TEST(TideManager, ChartMarkersByScaleThroughTheWorker) {
    PostCounter window;
    TTManager m(testing::DemoServer);
    m.Start(&window);
    ASSERT_TRUE(m.available());
    m.SetMapDataEnabled(true);
    ASSERT_TRUE(m.IsMapDataEnabled());
    m.SetTimeBase(TTTimeBase::kUtc);
    double now = At(2026, 3, 5, 12);
    bool handed = false;
    // Around the demo chart at 1:1,000,000: the secondary port shows (its
    // scale is 1,000,000), the stream (350,000) does not.
    ASSERT_TRUE(m.UpdateMapData(59.1, 58.7, 11.0, 10.4, now, 1000000, &handed));
    EXPECT_TRUE(handed);
    EXPECT_EQ(m.mapTide.size(), 4u);
    EXPECT_EQ(m.mapStream.size(), 0u);
    ASSERT_TRUE(ApplyUntil(m, window, [&] { return m.mapTide.at("0").heightPresent; }));
    const TTMapTideData& viker = m.mapTide.at("0");
    EXPECT_EQ(viker.owner, m.FindStation("0"));
    EXPECT_TRUE(viker.heightPresent);
    EXPECT_NEAR(viker.current.time, now, 1e-6);
    EXPECT_NE(viker.nextEvent.type, 0);
    EXPECT_EQ(viker.screenX, kNoScreen);
    EXPECT_NE(viker.GetText(m.timeBase()).find("UTC"), std::string::npos);

    ASSERT_TRUE(m.UpdateMapData(59.1, 58.7, 11.0, 10.4, now, 1000001, &handed));
    EXPECT_EQ(m.mapTide.size(), 3u);  // the secondary port drops out
    ASSERT_TRUE(m.UpdateMapData(59.1, 58.7, 11.0, 10.4, now, 100000, &handed));
    EXPECT_EQ(m.mapStream.size(), 1u);
    ASSERT_TRUE(ApplyUntil(m, window, [&] { return m.mapStream.at("4").current.rate > 0.0; }));
    const TTMapStreamData& sundet = m.mapStream.at("4");
    EXPECT_GT(sundet.current.rate, 0.0);
    EXPECT_FALSE(sundet.GetText(m.timeBase()).empty());

    // Nowhere near a station: empty maps, nothing handed over.
    ASSERT_TRUE(m.UpdateMapData(1.0, -1.0, 1.0, -1.0, now, 100000, &handed));
    EXPECT_FALSE(handed);
    EXPECT_TRUE(m.mapTide.empty());
    // Switching the display off and on again empties the records.
    ASSERT_TRUE(m.UpdateMapData(59.1, 58.7, 11.0, 10.4, now, 100000, &handed));
    m.SetMapDataEnabled(true);
    EXPECT_FALSE(m.mapTide.empty());
    m.SetMapDataEnabled(false);
    EXPECT_TRUE(m.mapTide.empty());
}

// A hand-over while the worker is woken but has not taken the requests yet
// wakes it again: it fetches the newer, and its second run, with nothing
// asked, hands nothing over, so the fetched predictions wait for the main
// window to apply them.
TEST(TideManager, ASecondWakeUpWithNothingAskedKeepsTheFetchedPredictions) {
    PostCounter window;
    std::promise<void> serverMayBeMade;
    std::shared_future<void> workerServer = serverMayBeMade.get_future().share();
    std::promise<void> workerWoke;
    std::atomic<int> made{0};
    TTManager m([&]() -> std::unique_ptr<tide::TotalTideServer> {
        if (made++ > 0) {  // the worker's server, made in its first run: held until the second hand-over
            workerWoke.set_value();
            workerServer.wait();
        }
        return testing::DemoServer();
    });
    struct Release {
        std::promise<void>& p;
        bool done = false;
        void operator()() {
            if (!done) p.set_value();
            done = true;
        }
        ~Release() { (*this)(); }  // before the manager joins its worker
    } release{serverMayBeMade};
    m.Start(&window);
    ASSERT_TRUE(m.available());
    m.SetMapDataEnabled(true);
    const double now = At(2026, 3, 5, 12);
    bool handed = false;
    ASSERT_TRUE(m.UpdateMapData(59.1, 58.7, 11.0, 10.4, now, 1000000, &handed));
    ASSERT_TRUE(handed);
    ASSERT_EQ(workerWoke.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_TRUE(m.UpdateMapData(59.1, 58.7, 11.0, 10.4, now, 100000, &handed));
    ASSERT_TRUE(handed);
    release();
    ASSERT_TRUE(window.WaitFor(1));
    // A second notice would come at once; the fetched predictions stay either way.
    EXPECT_FALSE(window.WaitFor(2, std::chrono::milliseconds(500))) << "a run with nothing asked handed over";
    ASSERT_TRUE(m.UpdateMapData());
    ASSERT_EQ(m.mapStream.count("4"), 1u);
    EXPECT_GT(m.mapStream.at("4").current.rate, 0.0);
    ASSERT_EQ(m.mapTide.count("0"), 1u);
    EXPECT_TRUE(m.mapTide.at("0").heightPresent);
}

TEST(TideManager, FailedFetchEmptiesTheMarkersUntilTheNextUpdate) {
    PostCounter window;
    ScriptedServer::Log log;
    log.details =
        "<Stations>" + Station("1", "A", "1,1") + Station("2", "B", "2,2") + Station("3", "C", "3,3") + "</Stations>";
    log.list = "<TideStations><StationNumber>1</StationNumber><StationNumber>1</StationNumber></TideStations>";
    int made = 0;
    // The worker's own server (the second made) is missing: its fetches fail.
    TTManager m([&]() -> std::unique_ptr<tide::TotalTideServer> {
        if (made++ == 0) return std::make_unique<ScriptedServer>(&log);
        return nullptr;
    });
    m.Start(&window);
    ASSERT_TRUE(m.available());
    m.SetMapDataEnabled(true);
    bool handed = false;
    ASSERT_TRUE(m.UpdateMapData(10, -10, 10, -10, 1.0, 1000, &handed));
    EXPECT_EQ(m.mapTide.size(), 1u);  // listed twice, one record
    ASSERT_TRUE(window.WaitFor(1));
    EXPECT_FALSE(m.UpdateMapData());
    EXPECT_TRUE(m.mapTide.empty());
    EXPECT_EQ(m.lastError(), "Failed to get tide prediction data from TotalTide");
    // The same view again is rebuilt: the last request was forgotten.
    ASSERT_TRUE(m.UpdateMapData(10, -10, 10, -10, 1.0, 1000, &handed));
    EXPECT_EQ(m.mapTide.size(), 1u);
}

TEST(TideManager, AnUnreadableFetchKeepsTheMarkersAndSaysWhy) {
    PostCounter window;
    ScriptedServer::Log log;
    log.details =
        "<Stations>" + Station("1", "A", "1,1") + Station("2", "B", "2,2") + Station("3", "C", "3,3") + "</Stations>";
    log.list = "<TideStations><StationNumber>1</StationNumber></TideStations>";
    log.prediction = "<Predictions><Station>";
    TTManager m(Scripted(&log));
    m.Start(&window);
    ASSERT_TRUE(m.available());
    m.SetMapDataEnabled(true);
    bool handed = false;
    ASSERT_TRUE(m.UpdateMapData(10, -10, 10, -10, 1.0, 1000, &handed));
    ASSERT_TRUE(handed);
    ASSERT_TRUE(window.WaitFor(1));
    EXPECT_TRUE(m.UpdateMapData());
    EXPECT_EQ(m.mapTide.size(), 1u);
    EXPECT_FALSE(m.mapTide.at("1").heightPresent);
    EXPECT_EQ(m.lastError().rfind("TTManager::UpdateMapData: XML parser failed to accept prediction data, Reason: ", 0),
              0u)
        << m.lastError();
}

}  // namespace
}  // namespace tides
