// LoadInfoFiles over a weather folder of 2 000 information files, as a
// workstation that keeps forecasts for a long voyage has them. Goal: under
// 200 ms for the whole list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "weather/download/weather_dl_manager.h"

namespace {

constexpr int kFiles = 2000;

// A folder of its own, removed when the program ends.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo3-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::filesystem::path MakeWeatherFolder() {
    static BenchFolder folder;
    const std::filesystem::path weather = folder.path / "Weather";
    std::filesystem::create_directories(weather / "winfo");
    for (int i = 0; i < kFiles; ++i) {
        weatherdl::WeatherFileInfo info;
        info.fileName = (weather / ("2024-05-01_12-00-00_GFS" + std::to_string(i) + ".prognosis.grb")).string();
        info.sendTime = 45413.5 + i * 0.01;
        info.startDate = 45413.0;
        info.name = "GFS";
        info.description = "Global model, half-degree grid";
        info.period = 5;
        info.timeStep = 6;
        info.north = 62.0;
        info.south = 55.0;
        info.west = 3.0;
        info.east = 17.0;
        info.objects = {{"Pressure", "Mean sea level pressure", 420.0, 180.0, 1},
                        {"Wind", "Wind at 10 m", 840.0, 360.0, 2},
                        {"Waves", "Significant wave height", 420.0, 180.0, 4}};
        info.SaveFile((weather / "winfo" / ("f" + std::to_string(i) + ".winfo")).string());
    }
    return weather;
}

void BM_LoadInfoFiles(benchmark::State& state) {
    static const std::filesystem::path weather = MakeWeatherFolder();
    weatherdl::WeatherDLManager manager;
    manager.weatherFolder = weather.string();
    for (auto _ : state) {
        manager.weatherFiles.clear();
        if (manager.LoadInfoFiles() != 0 || manager.weatherFiles.size() != kFiles) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(manager.weatherFiles.data());
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_LoadInfoFiles)->Unit(benchmark::kMillisecond);

}  // namespace
