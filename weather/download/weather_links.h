#pragma once

// What the weather download reaches of the weather display: the display
// manager's loaded data and the weather window's request-file state. The
// display side implements these; the download holds them without owning.

#include <string>

namespace weatherdl {

class LoadedWeatherData {
public:
    virtual ~LoadedWeatherData() = default;
    // The full path of the weather data loaded now (a GRIB file or a weather
    // database folder), empty while nothing is loaded or a load runs. Safe to
    // call from any thread: the value is read as the loading thread
    // publishes it.
    virtual std::string LoadedDataPath() const = 0;
};

class WeatherWindowLink {
public:
    virtual ~WeatherWindowLink() = default;
    // The folder in which request files are saved, with a trailing '/'.
    virtual std::string RequestFolder() const = 0;
    virtual void SetRequestFolder(const std::string& folder) = 0;
    // The name of the last request file the control saved.
    virtual std::string RequestFileName() const = 0;
    virtual void SetRequestFileName(const std::string& name) = 0;
    // The "Data" button is down, the data pages show the request in
    // progress, the label that tells where a request file went is visible.
    virtual bool DataButtonDown() const = 0;
    virtual bool RequestPageActive() const = 0;
    virtual bool RequestFileLabelVisible() const = 0;
    virtual void ShowRequestFileLabel(const std::string& text) = 0;
};

}  // namespace weatherdl
