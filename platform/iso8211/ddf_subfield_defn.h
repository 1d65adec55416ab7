#pragma once

// One subfield of a field definition: its name and format control, and the
// decoding and encoding of values in that format.
//
// Formats: A, C (text), I (integer text), R, S (real text), each either
// variable (ended by the unit terminator) or with a fixed width "A(8)";
// B(n) a bit string of n bits (n a multiple of 8, most significant byte
// first); bXY binary of Y bytes, least significant byte first, X = 1 unsigned,
// 2 signed, 4 IEEE float (Y = 4 or 8).
//
// Every extraction is bounded by maxBytes; a value that does not fit gives 0
// (or empty), consumes what is left and clears *ok.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/iso8211/ddf_types.h"

namespace iso8211 {

class DDFSubfieldDefn {
public:
    enum DDFBinaryFormat { NotBinary = 0, UInt = 1, SInt = 2, FPReal = 3, FloatReal = 4, FloatComplex = 5 };

    void SetName(std::string_view name) { name_ = name; }
    const std::string& GetName() const { return name_; }

    // False (with the reason in *error) when the format is not understood.
    bool SetFormat(std::string_view format, std::string* error = nullptr);
    const std::string& GetFormat() const { return format_; }

    DDFDataType GetType() const { return type_; }
    DDFBinaryFormat GetBinaryFormat() const { return binaryFormat_; }
    bool IsVariable() const { return variable_; }
    // Bytes of a fixed-width value; 0 for a variable one.
    int GetWidth() const { return width_; }

    // Bytes of the value at data (without its terminator); *consumed also
    // counts the terminator when there is one.
    int GetDataLength(const char* data, int maxBytes, int* consumed) const;

    std::string ExtractStringData(const char* data, int maxBytes, int* consumed, bool* ok = nullptr) const;
    int64_t ExtractIntData(const char* data, int maxBytes, int* consumed, bool* ok = nullptr) const;
    double ExtractFloatData(const char* data, int maxBytes, int* consumed, bool* ok = nullptr) const;

    // Append the encoded value (with its terminator when variable). False when
    // the value cannot be represented in this format (too long, out of range).
    bool FormatStringValue(std::string& out, std::string_view value) const;
    bool FormatIntValue(std::string& out, int64_t value) const;
    bool FormatFloatValue(std::string& out, double value) const;
    // The value of a freshly created instance: blanks, zeros or an empty text.
    void FormatDefaultValue(std::string& out) const;

private:
    std::string name_;
    std::string format_;
    DDFDataType type_ = DDFString;
    DDFBinaryFormat binaryFormat_ = NotBinary;
    bool variable_ = true;
    bool bigEndian_ = false;
    int width_ = 0;
};

}  // namespace iso8211
