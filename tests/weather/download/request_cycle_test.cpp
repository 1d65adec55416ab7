#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "datacentre_process.h"
#include "platform/win/registry.h"
#include "support/temp_dir.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/weather_manager2.h"
#include "weather_test_support.h"

using weatherdl::WeatherDLManager;
using weatherdl::WeatherRequest;
using weathertest::DataCentreProcess;
using weathertest::KernelVersion;
namespace ws = weatherservice;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kGfs = 9;
constexpr int32_t kPressure = 1;
constexpr int32_t kWind = 2;
constexpr int32_t kCycloneTracks = 10;

// A workstation with a system id, the real data-centre control and the
// stand-in data centre.
class Workstation {
public:
    Workstation() {
        win::Registry registry(dir.file(win::Registry::kFileName));
        registry.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "SystemID",
                             "VESSEL-9");
        Start();
    }

    WeatherDLManager& Start() {
        manager.reset();
        weatherdl::WeatherDLEnvironment env;
        env.programFolder = dir.path().string();
        env.log = [this](const std::string& text) { logged.push_back(text); };
        manager = std::make_unique<WeatherDLManager>(env);
        return *manager;
    }

    // Init, then the connection to the stand-in: the internet from the
    // second generation on, the exchange folder before.
    void Connect(const DataCentreProcess& centre) {
        ASSERT_EQ(manager->Init(), ws::S_OK) << manager->errorText;
        if (ChartKernelVersion >= 405) {
            manager->config.protocolType = 1;
            manager->config.httpHost = centre.Address();
            manager->config.timeout = 10;
        } else {
            manager->config.protocolType = 4;
        }
        ASSERT_EQ(manager->SetConfig(), ws::S_OK) << manager->errorText;
    }

    // Polls as the weather window's timer does until the request ends.
    ws::HRESULT PollToEnd() {
        for (int i = 0; i < 400; ++i) {
            bool keepPolling = true;
            const ws::HRESULT hr = manager->TimerMethod(keepPolling);
            if (!keepPolling) {
                manager->requestPending = false;
                manager->subRequestPending = false;
                return hr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ADD_FAILURE() << "the request did not end";
        return ws::E_ABORT;
    }

    std::string Weather(const std::string& name = "") const {
        return name.empty() ? (dir.path() / "Weather").string() : (dir.path() / "Weather" / name).string();
    }
    std::string Exchange() const { return (dir.path() / "Weather").string(); }

    testsupport::TempDir dir;
    testsupport::TempDir centreRoot;
    std::unique_ptr<WeatherDLManager> manager;
    std::vector<std::string> logged;
};

WeatherRequest DemoOrder() {
    WeatherRequest r;
    weatherdl::WeatherRequestProduct p;
    p.productId = kGfs;
    p.period = 1;
    p.timeStep = 6;
    p.north = 61.0;
    p.south = 57.0;
    p.west = 6.0;
    p.east = 15.0;
    p.objects = {kPressure, kWind, kCycloneTracks};
    r.products.push_back(p);
    return r;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> CentreArgs(const Workstation& w) {
    if (ChartKernelVersion >= 405) return {"--polls", "3"};
    return {"--polls", "3", "--exchange", w.Weather("Send"), w.Weather("Received")};
}

}  // namespace

class RequestCycle : public ::testing::TestWithParam<int32_t> {};

TEST_P(RequestCycle, SubscriptionAndForecastArriveAndAreListed) {
    KernelVersion v(GetParam());
    Workstation w;
    DataCentreProcess centre(w.centreRoot.path().string(), CentreArgs(w));
    ASSERT_GT(centre.port(), 0);
    w.Connect(centre);
    WeatherDLManager& m = *w.manager;

    // The subscription.
    w.dir.write("Weather/Subscription/old.subscription.xml", "x");
    ASSERT_EQ(m.RequestSubscription(), ws::S_OK) << m.errorText;
    EXPECT_FALSE(fs::exists(w.Weather("Subscription/old.subscription.xml")));
    ASSERT_EQ(w.PollToEnd(), ws::S_OK) << m.errorText;
    EXPECT_EQ(m.subRequest.percentage, 100);
    EXPECT_TRUE(m.receivedFiles.empty());
    ASSERT_TRUE(weatherdl::LoadSubscriptionFile(&m.subscription, w.Weather("Subscription/Subscription.xml")));
    EXPECT_EQ(m.subscription.productOrder, (std::vector<int32_t>{9, 1, 5}));
    EXPECT_EQ(m.subscription.products.at(kGfs).objects.count(16), 0u);

    // A forecast.
    ASSERT_EQ(m.RequestData(DemoOrder()), ws::S_OK) << m.errorText;
    const std::string id = m.sentRequest.id;
    ASSERT_EQ(w.PollToEnd(), ws::S_OK) << m.errorText;
    EXPECT_EQ(m.reportedRequest.percentage, 100);
    EXPECT_EQ(m.reportedRequest.id, id);

    weather::WeatherManager2 display;
    if (GetParam() >= 500) {
        ASSERT_EQ(m.receivedFiles.size(), 1u);
        const std::string folder = w.Weather("WeatherGeoDBs/" + id);
        EXPECT_EQ(m.receivedFiles[0].fileName, folder);
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"GFS.cyclones", "GFS.grb"}));
        EXPECT_TRUE(fs::exists(w.Weather("winfo/" + id + ".winfo")));
        EXPECT_TRUE(display.LoadWeatherFile(folder));
    } else {
        // The first generation lists the forecast and its cyclone file, the
        // second one model per product.
        std::vector<std::string> names;
        for (const auto& f : m.receivedFiles) names.push_back(fs::path(f.fileName).filename().string());
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names.size(), GetParam() < 405 ? 2u : 1u);
        const std::string grib = names.back();
        ASSERT_EQ(grib.size(), 37u);
        EXPECT_EQ(grib.substr(19), "_GFS.prognosis.grb");
        if (names.size() == 2) { EXPECT_EQ(names[0], grib.substr(0, 19) + "_GFS.cyclones.xml"); }
        EXPECT_TRUE(fs::exists(w.Weather(grib.substr(0, 19) + "_GFS.cyclones.xml")));
        EXPECT_EQ(m.receivedFiles[0].name, "GFS");
        EXPECT_EQ(m.receivedFiles[0].period, 1);
        EXPECT_EQ(m.receivedFiles[0].objects.size(), 3u);
        EXPECT_EQ(weather::CountGribMessages(w.Weather(grib)), 5 * 3);  // 5 steps, pressure and two winds
        EXPECT_TRUE(display.LoadWeatherFile(w.Weather(grib)));
        EXPECT_TRUE(fs::exists(w.Weather("winfo/" + grib.substr(0, 23) + ".winfo")));
    }
    // The answer's own listing was purged; the subscription came along from
    // the first generation and with the database format.
    for (const std::string& name : FolderEntries(w.Weather()))
        EXPECT_EQ(name.find(".products.xml"), std::string::npos) << name;
    EXPECT_TRUE(fs::exists(w.Weather("Subscription/Subscription.xml")));
    EXPECT_EQ(m.weatherFiles.size(), m.receivedFiles.size());

    // The next start lists what arrived, newest first.
    m.Shutdown();
    WeatherDLManager& next = w.Start();
    ASSERT_EQ(next.Init(), ws::S_OK) << next.errorText;
    // A forecast and its cyclone file share one information file.
    ASSERT_EQ(next.weatherFiles.size(), 1u);
    EXPECT_EQ(next.weatherFiles[0].fileName.find(".cyclones.xml"), std::string::npos);
    EXPECT_FALSE(next.requestPending);
}

INSTANTIATE_TEST_SUITE_P(Generations, RequestCycle, ::testing::Values(404, 405, 499, 500));

TEST(RequestCycleLife, ARequestPendingAtExitIsCompletedAfterTheNextStart) {
    KernelVersion v(405);
    Workstation w;
    DataCentreProcess centre(w.centreRoot.path().string(), {"--polls", "3"});
    w.Connect(centre);
    ASSERT_EQ(w.manager->RequestSubscription(), ws::S_OK) << w.manager->errorText;
    ASSERT_EQ(w.PollToEnd(), ws::S_OK) << w.manager->errorText;
    ASSERT_EQ(w.manager->RequestData(DemoOrder()), ws::S_OK) << w.manager->errorText;
    const std::string id = w.manager->sentRequest.id;
    bool keep = true;
    EXPECT_EQ(w.manager->TimerMethod(keep), ws::S_OK);  // first status: under way
    EXPECT_TRUE(keep);
    w.manager->Shutdown();

    WeatherDLManager& next = w.Start();
    ASSERT_EQ(next.Init(), ws::S_OK) << next.errorText;
    ASSERT_TRUE(next.requestPending);
    EXPECT_EQ(next.sentRequest.id, id);
    ASSERT_EQ(w.PollToEnd(), ws::S_OK) << next.errorText;
    EXPECT_EQ(next.receivedFiles.size(), 1u);
}

TEST(RequestCycleLife, CancelAndContinue) {
    KernelVersion v(405);
    Workstation w;
    DataCentreProcess centre(w.centreRoot.path().string(), {"--polls", "50"});
    w.Connect(centre);
    WeatherDLManager& m = *w.manager;
    ASSERT_EQ(m.RequestData(DemoOrder()), ws::S_OK);
    EXPECT_EQ(m.ContinueRequest(), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.CancelRequest(), ws::S_OK) << m.errorText;
    EXPECT_FALSE(m.requestPending);
    EXPECT_EQ(FolderEntries((w.centreRoot.path() / "requests").string()).size(), 0u);  // the data centre forgot it
    ASSERT_EQ(m.RequestSubscription(), ws::S_OK) << m.errorText;
}

TEST(RequestCycleLife, RepliesCarriedByHand) {
    KernelVersion v(500);
    Workstation w;
    ASSERT_EQ(w.manager->Init(), ws::S_OK) << w.manager->errorText;
    WeatherDLManager& m = *w.manager;
    m.config.protocolType = 5;
    ASSERT_EQ(m.SetConfig(), ws::S_OK) << m.errorText;
    ASSERT_TRUE(weatherdl::LoadSubscriptionFile(&m.subscription, "/nonexistent") == false);

    ASSERT_EQ(m.RequestSubscription(), ws::S_OK) << m.errorText;
    const std::string request = (w.dir.path() / "WeatherRequest.xml").string();
    ASSERT_TRUE(fs::exists(request));
    const std::string reply = (w.dir.path() / "subscription.reply").string();
    ASSERT_EQ(weathertest::AnswerRequestFile(w.centreRoot.path().string(), request, reply), 0);
    ASSERT_EQ(m.ContinueRequest(reply), ws::S_OK) << m.errorText;
    EXPECT_FALSE(m.requestPending);
    ASSERT_TRUE(weatherdl::LoadSubscriptionFile(&m.subscription, w.Weather("Subscription/Subscription.xml")));

    ASSERT_EQ(m.RequestData(DemoOrder()), ws::S_OK) << m.errorText;
    const std::string dataReply = (w.dir.path() / "data.reply").string();
    ASSERT_EQ(weathertest::AnswerRequestFile(w.centreRoot.path().string(), request, dataReply), 0);

    // A damaged reply file is refused with a clear text and the request stays.
    std::string bytes = testsupport::TempDir::read(dataReply);
    const auto damaged = w.dir.write("damaged.reply", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(m.ContinueRequest(damaged.string()), ws::E_INVALIDARG);
    EXPECT_NE(m.errorText.find("cannot be used: The reply is incomplete."), std::string::npos) << m.errorText;
    EXPECT_TRUE(m.requestPending);

    ASSERT_EQ(m.ContinueRequest(dataReply), ws::S_OK) << m.errorText;
    EXPECT_FALSE(m.requestPending);
    ASSERT_EQ(m.receivedFiles.size(), 1u);
    EXPECT_TRUE(fs::is_directory(m.receivedFiles[0].fileName));
}

TEST(RequestCycleLife, ADataCentreThatStopsMidAnswerLosesNothing) {
    KernelVersion v(405);
    Workstation w;
    DataCentreProcess centre(w.centreRoot.path().string(),
                             {"--polls", "2", "--cut-reply-after", "300", "--exit-after-cut"});
    w.Connect(centre);
    WeatherDLManager& m = *w.manager;
    const auto earlier = w.dir.write("Weather/2024-01-01_00-00-00_GFS.prognosis.grb", "GRIB from before");
    const std::vector<std::string> before = FolderEntries(w.Weather());
    ASSERT_EQ(m.RequestData(DemoOrder()), ws::S_OK) << m.errorText;
    const ws::HRESULT hr = w.PollToEnd();
    EXPECT_LT(hr, 0);
    EXPECT_NE(m.errorText.find("The data centre"), std::string::npos) << m.errorText;
    EXPECT_EQ(FolderEntries(w.Weather()), before);
    EXPECT_TRUE(m.receivedFiles.empty());
    EXPECT_EQ(testsupport::TempDir::read(earlier), "GRIB from before");
    centre.Stop();
}
