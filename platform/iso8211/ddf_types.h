#pragma once

// Shared constants and codes of the ISO/IEC 8211 record layer.

namespace iso8211 {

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
