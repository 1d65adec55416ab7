#pragma once

// What the weather download knows of one received model: what was ordered
// and where the data lies. Stored beside the data as an information document
// (".winfo") in the "winfo" folder of the weather folder.

#include <cstdint>
#include <string>
#include <vector>

#include "weather/download/document_times.h"
#include "weather/download/weather_subscription.h"

namespace weatherdl {

struct WeatherFileInfo {
    std::string fileName;  // the data file, or (kernel 500 and above) the request's folder
    double sendTime = kNoTime;
    double startDate = kNoTime;
    std::string name;  // product name; for a request's folder the names of all its products
    std::string description;
    int32_t period = -1;    // days
    int32_t timeStep = -1;  // hours
    double north = 0.0;
    double south = 0.0;
    double west = 0.0;
    double east = 0.0;
    bool loaded = false;  // filled from a parsed information document
    std::vector<WeatherSub_Object> objects;

    // The document text: one tag on each line, every line ended by CR LF.
    bool WriteXml(std::string* text) const;
    bool SaveFile(const std::string& path) const;
    // Objects of the document are appended to those held.
    bool ReadXml(const std::string& text);
    bool LoadFile(const std::string& path);
};

// Latest send time first.
bool WeatherInfoTimeGreater(const WeatherFileInfo& a, const WeatherFileInfo& b);

}  // namespace weatherdl
