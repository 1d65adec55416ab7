#pragma once

// The two orders the weather download sends to the data centre, together
// with the last status the data centre reported for each: the subscription
// request and the data request with its products. Each is written as a
// request document (generate) and read back from status and answer
// documents (parse), in the dialect of the installed chart kernel: below
// version 405 the first, from 405 on the second.

#include <cstdint>
#include <string>
#include <vector>

#include "weather/download/document_times.h"

namespace weatherdl {

// The first dialect below this chart kernel version, the second from it on.
inline constexpr int32_t kSecondDialectVersion = 405;
// From this version on data arrive as weather databases ("cm93v3").
inline constexpr int32_t kDatabaseVersion = 500;

bool SecondDialect();
bool DatabaseFormat();

// The subscription request; default-constructed it is blank.
struct WeatherSubRequest {
    int32_t state = -1;       // the control's state number; -1 none
    int32_t percentage = -1;  // 0..100; -1 none
    std::string error;
    double sendTime = kNoTime;  // set by the second-dialect generator when not set
    double startDate = kNoTime;
    double scheduledTime = kNoTime;
    std::string id;  // a GUID text; made by the second-dialect generator when empty
    bool parsed = false;

    // The generators fill in id and sendTime and replace text only on success.
    bool GenerateXml(std::string* text);
    bool GenerateXml42(std::string* text);
    bool GenerateXml45(std::string* text);
    // The second dialect rewrites text's root name in place.
    bool ParseXml(std::string* text);
    bool ParseXml42(std::string* text);
    bool ParseXml45(std::string* text);
    bool SaveToFile(const std::string& path);
    bool LoadFromFile(const std::string& path);
};

// One product (forecast model) of a data request.
struct WeatherRequestProduct {
    int32_t period = 0;    // days
    int32_t timeStep = 0;  // hours
    int32_t productId = 0;
    double north = 0.0;
    double south = 0.0;
    double west = 0.0;
    double east = 0.0;
    std::vector<int32_t> objects;  // the ordered parameters, in order

    bool operator==(const WeatherRequestProduct&) const = default;
};

// The data request; constructed in its reset state.
struct WeatherRequest {
    int32_t percentage = -1;
    int32_t requestId = -1;  // the data centre's number for the request
    std::string error;
    int32_t state = -1;
    double sendTime = kNoTime;
    double startDate = kNoTime;
    double scheduledTime = kNoTime;
    double historicalDate = kNoTime;  // second dialect only
    std::string format;               // "grib", from version 500 "cm93v3"; second dialect only
    std::string id;
    std::vector<WeatherRequestProduct> products;
    bool parsed = false;

    WeatherRequest() { Reset(); }
    // Every member to its reset value; the format follows the kernel version.
    void Reset();

    bool GenerateXml(std::string* text);
    bool GenerateXml42(std::string* text);
    bool GenerateXml45(std::string* text);
    bool ParseXml(std::string* text);
    // Adds the document's products to those held.
    bool ParseXml42(std::string* text);
    // Resets the record first, also for an empty text.
    bool ParseXml45(std::string* text);
    bool SaveToFile(const std::string& path);
    bool LoadFromFile(const std::string& path);
};

// The administrative part of a second-dialect document. No document of the
// weather download carries one yet.
struct WeatherRequestAdmin {
    std::string systemId;
    std::string osName;
    std::string osVersion;
    std::string swName;
    std::string swVersion;
    std::string protocol;
    int32_t attachmentMaxSize = 0;
    std::string createdDate;
};

}  // namespace weatherdl
