#pragma once

// Where each setting stands in the configuration document of each
// generation: one row per field, groups by their IDs.

#include <vector>

#include "weather/download/weather_dl_config.h"

namespace weatherdl {

enum class ValueKind {
    Integer,          // taken when 0 or more
    PositiveInteger,  // taken when more than 0
    Flag,             // true exactly for "true"
    Text,
};

struct FieldRule {
    const char* id;
    ValueKind kind;
    int32_t WeatherDLConfig::*integer = nullptr;
    bool WeatherDLConfig::*flag = nullptr;
    std::string WeatherDLConfig::*text = nullptr;
};

struct GroupRule {
    enum class Nested {
        None,
        First,  // only the first nested group counts, when its ID is nested[0]'s
        Each,   // every nested group whose ID has a rule
    };
    const char* id;
    std::vector<FieldRule> fields = {};
    Nested nestedMode = Nested::None;
    std::vector<GroupRule> nested = {};
    bool firstFieldOnly = false;  // only the group's first field counts
};

struct ConfigLayout {
    std::vector<FieldRule> topFields;
    std::vector<GroupRule> groups;
    const char* prolog;
};

const ConfigLayout& FirstGenerationLayout();
const ConfigLayout& SecondGenerationLayout();

}  // namespace weatherdl
