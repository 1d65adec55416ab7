#include "shell/settingsfile/field_ref.h"

#include <cstring>

namespace settingsfile {

namespace {

// Fields of the settings block sit at their file offsets, many of them
// unaligned: every multi-byte value goes through memcpy.
template <typename T>
T LoadAt(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void StoreAt(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

double FieldRef::number() const {
    switch (kind_) {
        case Kind::Bool: return *static_cast<bool*>(p_) ? 1.0 : 0.0;
        case Kind::Int8: return *static_cast<int8_t*>(p_);
        case Kind::UInt8: return *static_cast<uint8_t*>(p_);
        case Kind::Int16: return LoadAt<int16_t>(p_);
        case Kind::UInt16: return LoadAt<uint16_t>(p_);
        case Kind::Int32: return LoadAt<int32_t>(p_);
        case Kind::UInt32: return LoadAt<uint32_t>(p_);
        case Kind::Float: return LoadAt<float>(p_);
        case Kind::Double: return LoadAt<double>(p_);
        default: return 0.0;
    }
}

template <typename T>
bool FieldRef::store(double v) const {
    if (v < static_cast<double>(std::numeric_limits<T>::lowest()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    StoreAt<T>(p_, static_cast<T>(v));
    return true;
}

bool FieldRef::setNumber(double v) const {
    if (!std::isfinite(v)) return false;
    switch (kind_) {
        case Kind::Bool: *static_cast<bool*>(p_) = v != 0.0; return true;
        case Kind::Int8: return store<int8_t>(v);
        case Kind::UInt8: return store<uint8_t>(v);
        case Kind::Int16: return store<int16_t>(v);
        case Kind::UInt16: return store<uint16_t>(v);
        case Kind::Int32: return store<int32_t>(v);
        case Kind::UInt32: return store<uint32_t>(v);
        case Kind::Float: return store<float>(v);
        case Kind::Double: StoreAt<double>(p_, v); return true;
        default: return false;
    }
}

std::string FieldRef::text() const {
    if (kind_ == Kind::String) return *static_cast<std::string*>(p_);
    if (kind_ == Kind::Text) {
        const char* s = static_cast<const char*>(p_);
        return std::string(s, strnlen(s, size_));
    }
    return {};
}

bool FieldRef::setText(const std::string& v) const {
    if (kind_ == Kind::String) {
        *static_cast<std::string*>(p_) = v;
        return true;
    }
    if (kind_ != Kind::Text || size_ == 0) return false;
    // Never past the field: the fields that follow stay untouched.
    char* s = static_cast<char*>(p_);
    const std::size_t n = v.size() < size_ - 1 ? v.size() : size_ - 1;
    std::memset(s, 0, size_);
    std::memcpy(s, v.data(), n);
    return n == v.size();
}

bool FieldRef::flag(std::size_t i) const {
    if (kind_ != Kind::Flags || i >= size_) return false;
    return boolElements_ ? static_cast<bool*>(p_)[i] : static_cast<uint8_t*>(p_)[i] != 0;
}

void FieldRef::setFlag(std::size_t i, bool on) const {
    if (kind_ != Kind::Flags || i >= size_) return;
    if (boolElements_)
        static_cast<bool*>(p_)[i] = on;
    else
        static_cast<uint8_t*>(p_)[i] = on ? 1 : 0;
}

}  // namespace settingsfile
