// The weather managers of the running program: made and initialised at
// start-up, stopped by the exit; a request sent before the program ends is
// completed after the next start, against the stand-in data centre. The real
// program, run between, keeps the request pending over its run.
#include <QDate>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/chartsdk/chart_versions.h"
#include "platform/win/registry.h"
#include "platform/win/system_id.h"
#include "programs/pelvo3/pelvo3_process.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/weather/program_weather.h"
#include "support/temp_dir.h"
#include "weather/download/datacentre_process.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/weather_manager2.h"

using namespace pelvo3;

namespace ws = weatherservice;

namespace {

// Polls as the weather window's download timer does.
ws::HRESULT PollToEnd(weatherdl::WeatherDLManager& m) {
    for (int i = 0; i < 400; ++i) {
        bool keepPolling = true;
        const ws::HRESULT hr = m.TimerMethod(keepPolling);
        if (!keepPolling) {
            m.requestPending = m.subRequestPending = false;
            return hr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return ws::E_ABORT;
}

// The subscription, then an order of the fine model over the Skagerrak.
void OrderForecast(weatherdl::WeatherDLManager& m, const std::string& centre) {
    m.config.httpHost = centre;
    ASSERT_EQ(m.SetConfig(), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.RequestSubscription(), ws::S_OK) << m.errorText;
    ASSERT_EQ(PollToEnd(m), ws::S_OK) << m.errorText;
    ASSERT_TRUE(weatherdl::LoadSubscriptionFile(&m.subscription, m.weatherFolder + "/Subscription/Subscription.xml"));
    weatherdl::WeatherRequest order;
    weatherdl::WeatherRequestProduct product;
    product.productId = 1;
    product.period = 1;
    product.timeStep = 6;
    product.north = 60.0;
    product.south = 58.0;
    product.west = 9.0;
    product.east = 12.0;
    product.objects = {1, 2};
    order.products.push_back(product);
    ASSERT_EQ(m.RequestData(order), ws::S_OK) << m.errorText;
}

}  // namespace

TEST(ProgramWeather, StartMakesAndInitialisesTheDownloadAndStopShutsItDown) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    ProgramWeather weather(context);
    weather.Start(folder.path());
    ASSERT_NE(context.weatherDownload, nullptr);
    ASSERT_NE(context.weatherDisplay, nullptr);
    EXPECT_TRUE(context.weatherDownload->initialised) << context.weatherDownload->errorText;
    EXPECT_EQ(context.weatherDownload->appName, "Kestra");
    EXPECT_EQ(context.weatherDownload->weatherFolder, (folder.path() / "Weather").string());
    // A new workstation was given its system id.
    EXPECT_EQ(win::ReadSystemId(win::Registry(folder.path() / win::Registry::kFileName)).size(), 38u);
    // A cyclone's date and time in the workstation's short date and long time.
    ASSERT_TRUE(context.weatherDisplay->shortDate && context.weatherDisplay->longTime);
    const double noonNewYear2024 = 45292.5;
    EXPECT_EQ(context.weatherDisplay->shortDate(noonNewYear2024),
              QLocale::system().toString(QDate(2024, 1, 1), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(context.weatherDisplay->longTime(noonNewYear2024),
              QLocale::system().toString(QTime(12, 0), QLocale::LongFormat).toStdString());
    weather.Stop();
    EXPECT_EQ(context.weatherDownload, nullptr);
    weather.Stop();
}

TEST(ProgramWeather, ARequestSentBeforeTheExitIsCompletedAfterTheRestart) {
    const int32_t savedVersion = ChartKernelVersion;
    ChartKernelVersion = 502;
    testsupport::TempDir folder;
    testsupport::TempDir centreRoot;
    weathertest::DataCentreProcess centre(centreRoot.path().string(), {"--polls", "3"});
    ASSERT_GT(centre.port(), 0);
    std::string id;
    {
        ProgramContext context = MakeProgramContext();
        ProgramWeather weather(context);
        weather.Start(folder.path());
        weatherdl::WeatherDLManager& m = *context.weatherDownload;
        ASSERT_TRUE(m.initialised) << m.errorText;
        OrderForecast(m, centre.Address());
        if (HasFatalFailure()) return;
        id = m.sentRequest.id;
        weather.Stop();  // the exit command
    }
    ProgramContext context = MakeProgramContext();
    ProgramWeather weather(context);
    weather.Start(folder.path());
    weatherdl::WeatherDLManager& m = *context.weatherDownload;
    ASSERT_TRUE(m.requestPending);
    EXPECT_EQ(m.sentRequest.id, id);
    ASSERT_EQ(PollToEnd(m), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.receivedFiles.size(), 1u);
    EXPECT_EQ(m.receivedFiles[0].fileName, m.weatherFolder + "/WeatherGeoDBs/" + id);
    EXPECT_EQ(m.receivedFiles[0].name, "HIRLAM");
    EXPECT_TRUE(context.weatherDisplay->LoadWeatherFile(m.receivedFiles[0].fileName));
    ChartKernelVersion = savedVersion;
}

// The real program between the order and its completion: its start-up takes
// the stored request in and its exit stores it again, so the restarted
// download completes it.
TEST(ProgramWeather, TheProgramKeepsARequestPendingOverItsRun) {
    namespace fs = std::filesystem;
    const int32_t savedVersion = ChartKernelVersion;
    ChartKernelVersion = 502;  // what the program finds in its seeded registry
    testsupport::TempDir home;
    testsupport::TempDir centreRoot;
    weathertest::DataCentreProcess centre(centreRoot.path().string(), {"--polls", "2"});
    ASSERT_GT(centre.port(), 0);
    // A first run seeds the folder and gives the workstation its system id.
    ASSERT_EQ(testsupport::RunPelvo3(home.path(), 5000), 0);
    const fs::path stored = home.path() / "Weather" / "DARA" / "Stored_Req.xml";
    std::string id;
    {
        ProgramContext context = MakeProgramContext();
        ProgramWeather weather(context);
        weather.Start(home.path());
        weatherdl::WeatherDLManager& m = *context.weatherDownload;
        ASSERT_TRUE(m.initialised) << m.errorText;
        OrderForecast(m, centre.Address());
        if (HasFatalFailure()) return;
        id = m.sentRequest.id;
        weather.Stop();
    }
    ASSERT_TRUE(fs::exists(stored));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(stored, old);

    ASSERT_EQ(testsupport::RunPelvo3(home.path(), 5000), 0);
    ASSERT_TRUE(fs::exists(stored)) << "the pending request was lost over the run";
    EXPECT_GT(fs::last_write_time(stored), old) << "the program did not take the request in and store it again";

    ProgramContext context = MakeProgramContext();
    ProgramWeather weather(context);
    weather.Start(home.path());
    weatherdl::WeatherDLManager& m = *context.weatherDownload;
    ASSERT_TRUE(m.requestPending);
    EXPECT_EQ(m.sentRequest.id, id);
    ASSERT_EQ(PollToEnd(m), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.receivedFiles.size(), 1u);
    EXPECT_EQ(m.receivedFiles[0].fileName, m.weatherFolder + "/WeatherGeoDBs/" + id);
    weather.Stop();
    ChartKernelVersion = savedVersion;
}
