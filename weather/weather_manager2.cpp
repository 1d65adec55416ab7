#include "weather/weather_manager2.h"

#include <eccodes.h>

#include <cstdio>
#include <filesystem>

namespace weather {

namespace fs = std::filesystem;

int CountGribMessages(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    int count = 0;
    int error = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, file, PRODUCT_GRIB, &error)) {
        ++count;
        codes_handle_delete(h);
    }
    std::fclose(file);
    return error == 0 ? count : -1;
}

WeatherManager2::~WeatherManager2() { WaitForLoad(); }

void WeatherManager2::StartLoad(const std::string& path) {
    WaitForLoad();
    loader_ = std::thread([this, path] { LoadWeatherFile(path); });
}

void WeatherManager2::WaitForLoad() {
    if (loader_.joinable()) loader_.join();
}

bool WeatherManager2::LoadWeatherFile(const std::string& path) {
    Publish("", "");
    std::error_code ec;
    int messages = 0;
    if (fs::is_directory(path, ec)) {
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            const int n = it->path().extension() == ".grb" ? CountGribMessages(it->path().string()) : 0;
            if (n > 0) messages += n;
        }
    } else {
        messages = CountGribMessages(path);
    }
    if (messages <= 0) {
        Publish("", "The weather data " + path + " cannot be loaded.");
        return false;
    }
    Publish(path, "");
    return true;
}

void WeatherManager2::Publish(const std::string& loaded, const std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = loaded;
    lastError_ = error;
}

std::string WeatherManager2::LoadedDataPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_;
}

std::string WeatherManager2::LastLoadError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
}

}  // namespace weather
