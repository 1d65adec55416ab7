#pragma once

// The built-in rows of the chart display settings catalogue, in catalogue
// order (the order of the keys in a written section).

#include <cstdint>

namespace display {

struct MapConfigLinkRow {
    int32_t kind;
    int32_t code;
};

struct MapConfigRow {
    int32_t id;
    const char* key;
    int32_t type;  // TMapConfigValueType
    double defaultValue;
    MapConfigLinkRow link;
    MapConfigLinkRow further[5];  // kind 0 ends the list
    const char* captionKey;
    const char* caption;
    const char* description;
};

extern const MapConfigRow kMapConfigRows[34];

}  // namespace display
