#pragma once

// The key tables of the settings files: one row per key (or per numbered key
// family) with its section, type, access, default rule, limits and the value
// it fills. The reader and writer walk these tables; what a table cannot say
// is a rule function on the row or on the section.

#include <cstdint>
#include <span>
#include <string>

#include "shell/settingsfile/field_ref.h"

namespace shell {
struct SettingsRecord;
}  // namespace shell

namespace settingsfile {

struct SettingsFileValues;
class ReadContext;

// Everything the keys fill.
struct SettingsTargets {
    shell::SettingsRecord& block;
    SettingsFileValues& values;
};

enum class KeyType : uint8_t {
    Int,       // decimal integer
    Bool,      // 1 / 0, any non-zero integer reads as true
    Float,     // decimal number
    DateTime,  // date-time text
    String,
    Flags,    // text of '1' and '0', one character per flag
    HexMask,  // 32 flags as 8 hexadecimal digits, flags 0..3 in the last digit
};

enum Access : uint8_t { kRead = 1, kWrite = 2, kReadWrite = 3 };

enum class DefaultRule : uint8_t {
    Field,     // the current value of the field (the block's, or the start value)
    Fixed,     // a fixed value: a missing key resets the field at every start
    Computed,  // a value worked out from what was read before
};

using FieldFn = FieldRef (*)(SettingsTargets&, int n);
using NumberDefaultFn = double (*)(SettingsTargets&, int n);
using TextDefaultFn = std::string (*)(SettingsTargets&, int n);
// Runs right after the key is read; `taken` is true when the file's value
// was used (present and valid), false when the default was.
using KeyRuleFn = void (*)(ReadContext&, int n, bool taken);
using PredicateFn = bool (*)(const SettingsTargets&);

struct KeyRow {
    const char* key = nullptr;  // "%d" stands for n in numbered families
    KeyType type = KeyType::Int;
    uint8_t access = kReadWrite;
    int count = 0;  // 0: a single key; else n runs 1..count
    FieldFn field = nullptr;
    DefaultRule def = DefaultRule::Field;
    double fixedNumber = 0.0;
    const char* fixedText = "";
    NumberDefaultFn numberDefault = nullptr;
    TextDefaultFn textDefault = nullptr;
    // Stored value = file value x scale + offset (and back when written).
    double scale = 1.0;
    double offset = 0.0;
    // File values outside [validMin, validMax] read as the default.
    bool hasValid = false;
    double validMin = 0.0;
    double validMax = 0.0;
    // Brought to the nearer bound at the end of the start-up.
    bool hasLimit = false;
    int limitMin = 0;
    int limitMax = 0;
    KeyRuleFn rule = nullptr;
    PredicateFn readIf = nullptr;  // read only when this holds
    FieldFn writeFrom = nullptr;   // written from here instead of the field

    constexpr KeyRow Fixed(double v) const {
        KeyRow r = *this;
        r.def = DefaultRule::Fixed;
        r.fixedNumber = v;
        return r;
    }
    constexpr KeyRow FixedText(const char* v) const {
        KeyRow r = *this;
        r.def = DefaultRule::Fixed;
        r.fixedText = v;
        return r;
    }
    constexpr KeyRow Default(NumberDefaultFn f) const {
        KeyRow r = *this;
        r.def = DefaultRule::Computed;
        r.numberDefault = f;
        return r;
    }
    constexpr KeyRow Default(TextDefaultFn f) const {
        KeyRow r = *this;
        r.def = DefaultRule::Computed;
        r.textDefault = f;
        return r;
    }
    constexpr KeyRow Stored(double s, double o) const {
        KeyRow r = *this;
        r.scale = s;
        r.offset = o;
        return r;
    }
    constexpr KeyRow Valid(double lo, double hi) const {
        KeyRow r = *this;
        r.hasValid = true;
        r.validMin = lo;
        r.validMax = hi;
        return r;
    }
    constexpr KeyRow Limit(int lo, int hi) const {
        KeyRow r = *this;
        r.hasLimit = true;
        r.limitMin = lo;
        r.limitMax = hi;
        return r;
    }
    constexpr KeyRow Rule(KeyRuleFn f) const {
        KeyRow r = *this;
        r.rule = f;
        return r;
    }
    constexpr KeyRow ReadIf(PredicateFn f) const {
        KeyRow r = *this;
        r.readIf = f;
        return r;
    }
    constexpr KeyRow WriteFrom(FieldFn f) const {
        KeyRow r = *this;
        r.writeFrom = f;
        return r;
    }
};

constexpr KeyRow Key(const char* key, KeyType type, uint8_t access, FieldFn field) {
    KeyRow r;
    r.key = key;
    r.type = type;
    r.access = access;
    r.field = field;
    return r;
}

constexpr KeyRow Keys(const char* key, int count, KeyType type, uint8_t access, FieldFn field) {
    KeyRow r = Key(key, type, access, field);
    r.count = count;
    return r;
}

using SectionRuleFn = void (*)(ReadContext&);

struct SectionTable {
    const char* name = nullptr;
    std::span<const KeyRow> rows;
    SectionRuleFn afterRead = nullptr;  // rules that need the whole section
    PredicateFn enabled = nullptr;      // section read and written only when this holds
};

// The key name of row `row` for n (n ignored for single keys).
std::string KeyName(const KeyRow& row, int n);

}  // namespace settingsfile
