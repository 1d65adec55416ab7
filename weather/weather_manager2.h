#pragma once

// The weather display manager, as far as it is built yet: it loads weather
// data (a GRIB file, or a weather database folder of GRIB files) on a
// loading thread of its own and publishes the path of what it has loaded.
// The weather download reads that path before it deletes a forecast.
//
// Threads: StartLoad and the destructor run on the main thread; the load
// itself on the loading thread. The loaded path and the last error are
// written and read under mutex_ only.

#include <mutex>
#include <string>
#include <thread>

#include "weather/download/weather_links.h"

namespace weather {

class WeatherManager2 final : public weatherdl::LoadedWeatherData {
public:
    WeatherManager2() = default;
    ~WeatherManager2() override;
    WeatherManager2(const WeatherManager2&) = delete;
    WeatherManager2& operator=(const WeatherManager2&) = delete;

    // Loads on the loading thread; a load still running is waited for first.
    void StartLoad(const std::string& path);
    // Waits until no load runs.
    void WaitForLoad();

    // The load itself: empties the loaded path, checks the data and, when it
    // holds at least one GRIB message, publishes the path. False with the
    // reason in LastLoadError otherwise.
    bool LoadWeatherFile(const std::string& path);

    std::string LoadedDataPath() const override;
    std::string LastLoadError() const;

private:
    void Publish(const std::string& loaded, const std::string& error);

    mutable std::mutex mutex_;
    std::string loaded_;
    std::string lastError_;
    std::thread loader_;
};

// GRIB messages in a file, -1 when it cannot be read as GRIB.
int CountGribMessages(const std::string& path);

}  // namespace weather
