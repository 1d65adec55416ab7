#include "programs/pelvo3/program_weather.h"

#include "platform/win/registry.h"
#include "platform/win/system_id.h"
#include "programs/pelvo3/program_context.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/weather_manager2.h"

namespace {

constexpr const char* kProductName = "Kestra";
constexpr const char* kProductVersion = "4.7.0.11";

}  // namespace

ProgramWeather::ProgramWeather(ProgramContext& context) : context_(context) {}

ProgramWeather::~ProgramWeather() { Stop(); }

void ProgramWeather::Start(const std::filesystem::path& programFolder) {
    // The chart kernel's setup gives a workstation its system id; here the
    // program is that setup.
    win::Registry registry(programFolder / win::Registry::kFileName);
    win::EnsureSystemId(registry);
    weatherdl::WeatherDLEnvironment environment;
    environment.programFolder = programFolder.string();
    Start(environment);
}

void ProgramWeather::Start(const weatherdl::WeatherDLEnvironment& environment) {
    if (download_) return;
    display_ = std::make_unique<weather::WeatherManager2>();
    download_ = std::make_unique<weatherdl::WeatherDLManager>(environment);
    download_->appName = kProductName;
    download_->appVersion = kProductVersion;
    download_->SetDisplayManager(display_.get());
    // A failure is seen when the weather window opens.
    download_->Init();
    context_.weatherDisplay = display_.get();
    context_.weatherDownload = download_.get();
}

void ProgramWeather::Stop() {
    if (!download_) return;
    context_.weatherDownload = nullptr;
    context_.weatherDisplay = nullptr;
    download_->Shutdown();
    download_.reset();
    display_.reset();
}
