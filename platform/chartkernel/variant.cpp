#include "platform/chartkernel/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/win/civil_date.h"

namespace chartkernel {

Variant Variant::I4(int32_t v) {
    Variant r;
    r.vt_ = VT_I4;
    r.int_ = v;
    return r;
}
Variant Variant::UI4(uint32_t v) {
    Variant r;
    r.vt_ = VT_UI4;
    r.int_ = v;
    return r;
}
Variant Variant::I2(int16_t v) {
    Variant r;
    r.vt_ = VT_I2;
    r.int_ = v;
    return r;
}
Variant Variant::Bool(bool v) {
    Variant r;
    r.vt_ = VT_BOOL;
    r.int_ = v ? -1 : 0;
    return r;
}
Variant Variant::R4(float v) {
    Variant r;
    r.vt_ = VT_R4;
    r.real_ = v;
    return r;
}
Variant Variant::R8(double v) {
    Variant r;
    r.vt_ = VT_R8;
    r.real_ = v;
    return r;
}
Variant Variant::Date(double oleDate) {
    Variant r;
    r.vt_ = VT_DATE;
    r.real_ = oleDate;
    return r;
}
Variant Variant::Text(std::string v) {
    Variant r;
    r.vt_ = VT_BSTR;
    r.text_ = std::move(v);
    return r;
}
Variant Variant::Bytes(std::vector<uint8_t> v) {
    Variant r;
    r.vt_ = VT_ARRAY | VT_UI1;
    r.bytes_ = std::move(v);
    return r;
}

Variant Variant::SignedBytes(std::vector<uint8_t> v) {
    Variant r;
    r.vt_ = VT_ARRAY | VT_I1;
    r.bytes_ = std::move(v);
    return r;
}
Variant Variant::UInt32Array(const std::vector<uint32_t>& v) {
    Variant r;
    r.vt_ = VT_ARRAY | VT_UI4;
    r.bytes_.resize(v.size() * 4);
    for (size_t i = 0; i < v.size(); ++i)
        for (int b = 0; b < 4; ++b) r.bytes_[i * 4 + b] = static_cast<uint8_t>(v[i] >> (8 * b));
    return r;
}
Variant Variant::Int32Array(const std::vector<int32_t>& v) {
    std::vector<uint32_t> u(v.begin(), v.end());
    Variant r = UInt32Array(u);
    r.vt_ = VT_ARRAY | VT_I4;
    return r;
}
Variant Variant::Integer(uint16_t vt, int64_t v) {
    Variant r;
    r.vt_ = vt;
    r.int_ = v;
    return r;
}
Variant Variant::Array(uint16_t elementType, std::vector<uint8_t> bytes) {
    Variant r;
    r.vt_ = static_cast<uint16_t>(VT_ARRAY | (elementType & 0x0FFF));
    r.bytes_ = std::move(bytes);
    return r;
}
Variant Variant::Unknown(IUnknown* v) {
    Variant r;
    r.vt_ = VT_UNKNOWN;
    r.unknown_ = ComPtr<IUnknown>(v);
    return r;
}

std::vector<uint32_t> Variant::UInt32Elements() const {
    std::vector<uint32_t> out;
    if (vt_ != (VT_ARRAY | VT_UI4) && vt_ != (VT_ARRAY | VT_I4)) return out;
    out.resize(bytes_.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= uint32_t(bytes_[i * 4 + b]) << (8 * b);
        out[i] = v;
    }
    return out;
}

namespace {

// The types whose value is held as a whole number (VT_BOOL aside).
bool HoldsInteger(uint16_t vt) {
    switch (vt) {
        case VT_I2:
        case VT_I4:
        case VT_UI4:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_I8: return true;
        default: return false;
    }
}

}  // namespace

bool Variant::ToDouble(double* out) const {
    if (!out) return false;
    if (HoldsInteger(vt_) || vt_ == VT_BOOL) {
        *out = static_cast<double>(int_);
        return true;
    }
    if (vt_ == VT_R4 || vt_ == VT_R8 || vt_ == VT_DATE) {
        *out = real_;
        return true;
    }
    return false;
}

bool Variant::ToInt32(int32_t* out) const {
    if (!out) return false;
    if (!HoldsInteger(vt_) && vt_ != VT_BOOL) return false;
    if (int_ < std::numeric_limits<int32_t>::min() || int_ > std::numeric_limits<int32_t>::max()) return false;
    *out = static_cast<int32_t>(int_);
    return true;
}

bool Variant::ToUInt32(uint32_t* out) const {
    if (!out || !HoldsInteger(vt_)) return false;
    if (int_ < 0 || int_ > std::numeric_limits<uint32_t>::max()) return false;
    *out = static_cast<uint32_t>(int_);
    return true;
}

namespace {

bool ParseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ') ++end;
    if (*end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

HRESULT Variant::ChangeType(uint16_t vt, Variant* out) const {
    if (!out) return E_POINTER;
    if (vt == vt_) {
        *out = *this;
        return S_OK;
    }
    double number = 0.0;
    bool numeric = ToDouble(&number);
    if (!numeric && vt_ == VT_BSTR) {
        if (vt == VT_DATE && OleDateFromS57(text_, &number)) {
            *out = Date(number);
            return S_OK;
        }
        numeric = ParseNumber(text_, &number);
    }
    switch (vt) {
        case VT_BSTR: {
            if (!numeric) return DISP_E_TYPEMISMATCH;
            char buf[64];
            if (vt_ == VT_R4 || vt_ == VT_R8 || vt_ == VT_DATE || vt_ == VT_BSTR)
                std::snprintf(buf, sizeof buf, "%.15g", number);
            else
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(int_));
            *out = Text(buf);
            return S_OK;
        }
        case VT_R8:
            if (!numeric) return DISP_E_TYPEMISMATCH;
            *out = R8(number);
            return S_OK;
        case VT_R4:
            if (!numeric) return DISP_E_TYPEMISMATCH;
            *out = R4(static_cast<float>(number));
            return S_OK;
        case VT_DATE:
            if (!numeric) return DISP_E_TYPEMISMATCH;
            *out = Date(number);
            return S_OK;
        case VT_I4: {
            if (!numeric) return DISP_E_TYPEMISMATCH;
            double r = std::nearbyint(number);
            if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
                return DISP_E_TYPEMISMATCH;
            *out = I4(static_cast<int32_t>(r));
            return S_OK;
        }
        case VT_UI4: {
            if (!numeric) return DISP_E_TYPEMISMATCH;
            double r = std::nearbyint(number);
            if (r < 0 || r > std::numeric_limits<uint32_t>::max()) return DISP_E_TYPEMISMATCH;
            *out = UI4(static_cast<uint32_t>(r));
            return S_OK;
        }
        default: return DISP_E_TYPEMISMATCH;
    }
}

namespace {

constexpr int64_t kOleEpochDays = -25569;  // 1899-12-30 from 1970-01-01

}  // namespace

double OleDateFromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = win::DaysFromCivil(year, month, day) - kOleEpochDays;
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

bool CivilFromOleDate(double date, int* year, int* month, int* day) {
    if (!std::isfinite(date) || std::fabs(date) > 3.0e6) return false;
    int y = 0, m = 0, d = 0;
    win::CivilFromDays(static_cast<int64_t>(std::floor(date)) + kOleEpochDays, &y, &m, &d);
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = d;
    return true;
}

bool OleDateFromS57(const std::string& text, double* out) {
    if (!out) return false;
    if (text.size() != 8 && text.size() != 6 && text.size() != 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int year = std::atoi(text.substr(0, 4).c_str());
    int month = text.size() >= 6 ? std::atoi(text.substr(4, 2).c_str()) : 1;
    int day = text.size() == 8 ? std::atoi(text.substr(6, 2).c_str()) : 1;
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    *out = OleDateFromCivil(year, month, day);
    return true;
}

HRESULT GetMappedProperty(const PropertyMap& properties, int32_t id, Variant* out) {
    if (!out) return E_POINTER;
    auto it = properties.find(id);
    if (it == properties.end()) {
        out->Clear();
        return S_FALSE;
    }
    *out = it->second;
    return S_OK;
}

}  // namespace chartkernel
