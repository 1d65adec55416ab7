#pragma once

// A typed reference to one stored value (a settings-block field, a
// program-wide setting, a window value), so that one table row can read and
// write any of them without knowing its width.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace settingsfile {

class FieldRef {
public:
    enum class Kind : uint8_t {
        None,
        Bool,
        Int8,
        UInt8,
        Int16,
        UInt16,
        Int32,
        UInt32,
        Float,
        Double,
        Text,
        String,
        Flags
    };

    FieldRef() = default;
    FieldRef(bool& v) : kind_(Kind::Bool), p_(&v) {}
    FieldRef(int8_t& v) : kind_(Kind::Int8), p_(&v) {}
    FieldRef(uint8_t& v) : kind_(Kind::UInt8), p_(&v) {}
    FieldRef(int16_t& v) : kind_(Kind::Int16), p_(&v) {}
    FieldRef(uint16_t& v) : kind_(Kind::UInt16), p_(&v) {}
    FieldRef(int32_t& v) : kind_(Kind::Int32), p_(&v) {}
    FieldRef(uint32_t& v) : kind_(Kind::UInt32), p_(&v) {}
    FieldRef(float& v) : kind_(Kind::Float), p_(&v) {}
    FieldRef(double& v) : kind_(Kind::Double), p_(&v) {}
    FieldRef(std::string& v) : kind_(Kind::String), p_(&v) {}
    // A zero-terminated text field of N bytes (at most N-1 characters).
    template <std::size_t N>
    FieldRef(char (&v)[N]) : kind_(Kind::Text), p_(v), size_(N) {}
    // An array of flags (bool, or bytes holding 0 or 1), written to the file
    // as a text of '1' and '0'.
    template <std::size_t N>
    static FieldRef Flags(bool (&v)[N]) {
        return FieldRef(Kind::Flags, v, N, true);
    }
    template <std::size_t N>
    static FieldRef Flags(uint8_t (&v)[N]) {
        return FieldRef(Kind::Flags, v, N, false);
    }

    // A field at an address that may be unaligned (a member of the packed
    // settings record): no reference to it is ever formed.
    template <typename T>
    static FieldRef At(void* p) {
        if constexpr (std::is_array_v<T>) {
            static_assert(std::is_same_v<std::remove_extent_t<T>, char>, "only text arrays");
            return FieldRef(Kind::Text, p, std::extent_v<T>, false);
        } else {
            return FieldRef(KindOf<T>(), p, 0, false);
        }
    }

    Kind kind() const { return kind_; }
    bool valid() const { return kind_ != Kind::None; }
    std::size_t size() const { return size_; }
    // Flag i of a flag array (false past its end).
    bool flag(std::size_t i) const;
    void setFlag(std::size_t i, bool on) const;

    // The value as a number (bools 0/1, texts 0).
    double number() const;
    // Stores a number; false (and nothing stored) when it does not fit the
    // field: out of the integer type's range, not finite, or a text field.
    bool setNumber(double v) const;
    // Text of a text or string field (empty for numbers).
    std::string text() const;
    // Stores a text, cut to what the field holds; false when it was cut.
    bool setText(const std::string& v) const;

private:
    template <typename T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, bool>)
            return Kind::Bool;
        else if constexpr (std::is_same_v<T, int8_t>)
            return Kind::Int8;
        else if constexpr (std::is_same_v<T, uint8_t>)
            return Kind::UInt8;
        else if constexpr (std::is_same_v<T, int16_t>)
            return Kind::Int16;
        else if constexpr (std::is_same_v<T, uint16_t>)
            return Kind::UInt16;
        else if constexpr (std::is_same_v<T, int32_t>)
            return Kind::Int32;
        else if constexpr (std::is_same_v<T, uint32_t>)
            return Kind::UInt32;
        else if constexpr (std::is_same_v<T, float>)
            return Kind::Float;
        else if constexpr (std::is_same_v<T, double>)
            return Kind::Double;
        else
            static_assert(sizeof(T) == 0, "unsupported field type");
    }

    FieldRef(Kind k, void* p, std::size_t n, bool boolElements)
        : kind_(k), p_(p), size_(n), boolElements_(boolElements) {}
    template <typename T>
    bool store(double v) const;

    Kind kind_ = Kind::None;
    void* p_ = nullptr;
    std::size_t size_ = 0;
    bool boolElements_ = false;
};

// The field `f` of a packed settings record, without a reference to it.
#define SETTINGS_FIELD(record, f)                                                                  \
    ::settingsfile::FieldRef::At<decltype(shell::SettingsRecord::f)>(reinterpret_cast<char*>(&(record)) + \
                                                              offsetof(shell::SettingsRecord, f))

// Element i (from 0) of the array field `f` of a packed settings record.
#define SETTINGS_FIELD_ELEMENT(record, f, i)                                         \
    ::settingsfile::FieldRef::At<std::remove_extent_t<decltype(shell::SettingsRecord::f)>>( \
        reinterpret_cast<char*>(&(record)) + offsetof(shell::SettingsRecord, f) +           \
        (i) * sizeof(std::remove_extent_t<decltype(shell::SettingsRecord::f)>))

}  // namespace settingsfile
