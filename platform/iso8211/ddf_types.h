#pragma once

// Shared constants and codes of the ISO/IEC 8211 record layer.

#include <string_view>

namespace iso8211 {

// Field tags and subfield names are matched without regard to case, as the
// chart reader the cells go on to (GDAL) matches them: a file whose
// definitions spell a tag "FRId" is read as having FRID fields there, and
// every check of ours sees what that reader sees.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

constexpr char DDF_UNIT_TERMINATOR = 0x1f;
constexpr char DDF_FIELD_TERMINATOR = 0x1e;
constexpr int DDF_LEADER_SIZE = 24;

// Field controls, first character.
enum DDF_data_struct_code { dsc_elementary, dsc_vector, dsc_array, dsc_concatenated };

// Field controls, second character.
enum DDF_data_type_code {
    dtc_char_string,
    dtc_implicit_point,
    dtc_explicit_point,
    dtc_explicit_point_scaled,
    dtc_char_bit_string,
    dtc_bit_string,
    dtc_mixed_data_type
};

// How a subfield's value is handed out.
enum DDFDataType { DDFInt, DDFFloat, DDFString, DDFBinaryString };

}  // namespace iso8211
