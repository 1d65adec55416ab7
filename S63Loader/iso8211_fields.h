#pragma once

// The subfield values of the named fields of one ISO 8211 record, as the
// catalogue and cell-header readers take them.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/iso8211/iso8211.h"

namespace s63loader {

struct SubfieldValue {
    std::string_view field;  // tag
    std::string_view name;   // subfield name
    iso8211::DDFDataType type = iso8211::DDFString;
    std::string text;     // DDFString values
    double number = 0.0;  // DDFInt and DDFFloat values
};

// Visits every subfield of every repeat of the first field of each named
// tag, in record order. 0, or -39 when a field has no definition or no data.
int32_t ForEachSubfield(const iso8211::DDFRecord& record, std::initializer_list<std::string_view> tags,
                        const std::function<void(const SubfieldValue&)>& visit);

}  // namespace s63loader
