#pragma once

// Kernel property values: a tagged value with the VARIANT type numbers the
// callers test (VT_I4, VT_UI4, VT_R8, VT_DATE, VT_BSTR, arrays ...). Texts are
// held as 8-bit strings; dates are OLE dates (days since 1899-12-30).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"

namespace chartkernel {

enum VarType : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_ARRAY = 0x2000,
};

class Variant {
public:
    Variant() = default;

    static Variant I4(int32_t v);
    static Variant UI4(uint32_t v);
    static Variant I2(int16_t v);
    static Variant Bool(bool v);
    static Variant R4(float v);
    static Variant R8(double v);
    static Variant Date(double oleDate);
    static Variant Text(std::string v);
    // VT_ARRAY | VT_UI1.
    static Variant Bytes(std::vector<uint8_t> v);
    // VT_ARRAY | VT_I1 (a block of raw bytes as callers pass regions).
    static Variant SignedBytes(std::vector<uint8_t> v);
    // VT_ARRAY | VT_UI4 (held as little-endian bytes).
    static Variant UInt32Array(const std::vector<uint32_t>& v);
    // VT_ARRAY | VT_I4.
    static Variant Int32Array(const std::vector<int32_t>& v);
    static Variant Unknown(IUnknown* v);
    // A whole number of any integer type (VT_I1, VT_UI1, VT_UI2, VT_I2 ...).
    static Variant Integer(uint16_t vt, int64_t v);
    // VT_ARRAY | elementType over raw little-endian element bytes.
    static Variant Array(uint16_t elementType, std::vector<uint8_t> bytes);

    uint16_t Type() const { return vt_; }
    bool IsEmpty() const { return vt_ == VT_EMPTY; }
    bool IsArray() const { return (vt_ & VT_ARRAY) != 0; }
    void Clear() { *this = Variant(); }

    // Numeric value of the integer, boolean, real and date types.
    bool ToDouble(double* out) const;
    // Integer types only (no rounding of reals), range-checked.
    bool ToInt32(int32_t* out) const;
    bool ToUInt32(uint32_t* out) const;
    // Like VariantChangeType: numbers between the numeric types; VT_BSTR to a
    // number; VT_BSTR "CCYYMMDD" (S-57 date form) or a number to VT_DATE;
    // anything to VT_BSTR. DISP_E_TYPEMISMATCH when it cannot be done.
    HRESULT ChangeType(uint16_t vt, Variant* out) const;

    const std::string& TextValue() const { return text_; }
    const std::vector<uint8_t>& ByteArray() const { return bytes_; }
    // Elements of a VT_ARRAY | VT_UI4 or VT_I4 array; empty for other types.
    std::vector<uint32_t> UInt32Elements() const;
    IUnknown* UnknownValue() const { return unknown_.Get(); }
    int64_t IntegerValue() const { return int_; }
    double RealValue() const { return real_; }

    friend bool operator==(const Variant& a, const Variant& b) {
        return a.vt_ == b.vt_ && a.int_ == b.int_ && a.real_ == b.real_ && a.text_ == b.text_ && a.bytes_ == b.bytes_ &&
               a.unknown_ == b.unknown_;
    }

private:
    uint16_t vt_ = VT_EMPTY;
    int64_t int_ = 0;
    double real_ = 0.0;
    std::string text_;
    std::vector<uint8_t> bytes_;
    ComPtr<IUnknown> unknown_;
};

// OLE date of a civil date and time (UTC, no zone); and back.
double OleDateFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
bool CivilFromOleDate(double date, int* year, int* month, int* day);
// S-57 "CCYYMMDD" (also "CCYYMM" and "CCYY", taken as the first day); false
// for anything else.
bool OleDateFromS57(const std::string& text, double* out);

// The property bags of the kernel objects: a set value, or S_FALSE and an
// empty variant when the id was never set.
using PropertyMap = std::map<int32_t, Variant>;
HRESULT GetMappedProperty(const PropertyMap& properties, int32_t id, Variant* out);

}  // namespace chartkernel
