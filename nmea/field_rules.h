#pragma once

// The field-rule tables of the sentence validator: one table of rules per
// formatter, a handful of hooks for the rules that refer to other fields, and
// the engine that runs a table over the data fields of a sentence.
// Internal to the nmea library.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "nmea/sentence_validator.h"

namespace nmea::rules {

// A sentence holds at most 80 characters, so at most 78 data fields.
constexpr int kMaxDataFields = 80;

// The data fields of one sentence; field 1 is the first after the address.
// Plain pointers and lengths, so the record costs nothing to set up.
struct SentenceFields {
    const char* text[kMaxDataFields + 1];
    uint8_t length[kMaxDataFields + 1];
    int count = 0;

    std::string_view operator[](int k) const { return {text[k], length[k]}; }
};

struct FieldContext {
    const SentenceFields& fields;
    nmea_sentence_info& info;
    int formatter_index;
    int index;  // field being checked; count + 1 in a sentence-level rule

    std::string_view value() const { return fields[index]; }
    std::string_view field(int k) const { return k >= 1 && k <= fields.count ? fields[k] : std::string_view{}; }
    // An earlier field that was non-empty (and so passed its rule).
    bool present(int k) const { return k >= 1 && k < index && !field(k).empty(); }
};

using FieldHook = bool (*)(const FieldContext&);
// Hooks that store a value into the sentence information may write to it.
using StoreHook = bool (*)(FieldContext&);

enum class Kind : uint8_t {
    Any,
    Time,
    Latitude,
    Longitude,
    Decimal,        // digits with at most one point
    SignedDecimal,  // the same with an optional leading minus
    DecimalRange,   // lo inclusive to hi exclusive
    IntRange,       // lo..hi inclusive
    Digits,         // no sign
    SignedDigits,   // a leading minus passes the character test
    Hex,
    HexRange,  // hex with its value in lo..hi
    OneOf,     // exactly one character of set
    EachOf,    // every character of set
    UpperAlnum,
    Alnum,
    SixBit,
};

enum class Empty : uint8_t {
    Ok,
    Never,
    WhenAbsent,  // allowed only when every field of mask is absent
    Hook,        // allowed when emptyAllowed says so
};

struct FieldRule {
    Kind kind = Kind::Any;
    Empty empty = Empty::Ok;
    uint8_t minLen = 0;  // 0: no limit
    uint8_t maxLen = 0;  // 0: no limit
    const char* set = nullptr;
    double lo = 0;
    double hi = 0;
    uint64_t mask = 0;  // bit k: field k
    FieldHook emptyAllowed = nullptr;
    StoreHook extra = nullptr;  // runs after the field passed, empty or not

    constexpr FieldRule required() const {
        FieldRule r = *this;
        r.empty = Empty::Never;
        return r;
    }
    // Empty only when field k is absent: the field must follow a present k.
    constexpr FieldRule unless(int k) const { return unlessAll(uint64_t{1} << k); }
    constexpr FieldRule unlessAll(uint64_t bits) const {
        FieldRule r = *this;
        r.empty = Empty::WhenAbsent;
        r.mask = bits;
        return r;
    }
    constexpr FieldRule emptyWhen(FieldHook h) const {
        FieldRule r = *this;
        r.empty = Empty::Hook;
        r.emptyAllowed = h;
        return r;
    }
    constexpr FieldRule len(uint8_t exact) const {
        FieldRule r = *this;
        r.minLen = exact;
        r.maxLen = exact;
        return r;
    }
    constexpr FieldRule atMost(uint8_t n) const {
        FieldRule r = *this;
        r.maxLen = n;
        return r;
    }
    constexpr FieldRule atLeast(uint8_t n) const {
        FieldRule r = *this;
        r.minLen = n;
        return r;
    }
    constexpr FieldRule then(StoreHook h) const {
        FieldRule r = *this;
        r.extra = h;
        return r;
    }
};

constexpr uint64_t Fields(std::initializer_list<int> ks) {
    uint64_t bits = 0;
    for (int k : ks) bits |= uint64_t{1} << k;
    return bits;
}

// Rule vocabulary. Every rule is "may be empty" until required() or
// unless() says otherwise.
constexpr FieldRule Any() { return {}; }
constexpr FieldRule Time() { return {.kind = Kind::Time}; }
constexpr FieldRule Latitude() { return {.kind = Kind::Latitude}; }
constexpr FieldRule Longitude() { return {.kind = Kind::Longitude}; }
constexpr FieldRule Decimal() { return {.kind = Kind::Decimal}; }
constexpr FieldRule SignedDecimal() { return {.kind = Kind::SignedDecimal}; }
constexpr FieldRule DecimalRange(double lo, double limit) {
    return {.kind = Kind::DecimalRange, .lo = lo, .hi = limit};
}
constexpr FieldRule Angle() { return DecimalRange(0, 360); }
constexpr FieldRule Int(int64_t lo, int64_t hi) {
    return {.kind = Kind::IntRange, .lo = static_cast<double>(lo), .hi = static_cast<double>(hi)};
}
constexpr FieldRule Digits() { return {.kind = Kind::Digits}; }
constexpr FieldRule SignedDigits() { return {.kind = Kind::SignedDigits}; }
constexpr FieldRule Hex() { return {.kind = Kind::Hex}; }
constexpr FieldRule HexInt(int64_t lo, int64_t hi) {
    return {.kind = Kind::HexRange, .lo = static_cast<double>(lo), .hi = static_cast<double>(hi)};
}
constexpr FieldRule OneOf(const char* set) { return {.kind = Kind::OneOf, .set = set}; }
constexpr FieldRule EachOf(const char* set) { return {.kind = Kind::EachOf, .set = set}; }
constexpr FieldRule UpperAlnum() { return {.kind = Kind::UpperAlnum}; }
constexpr FieldRule Alnum() { return {.kind = Kind::Alnum}; }
constexpr FieldRule SixBit() { return {.kind = Kind::SixBit}; }

constexpr const char* kDigit = "0123456789";

// Rules of one formatter.
struct FormatterRules {
    const FieldRule* rules = nullptr;
    int ruleCount = 0;
    int minFields = 0;
    int step = 0;               // further fields come in steps of this many
    int repeatFrom = 0;         // fields past the table reuse rules repeatFrom..ruleCount
    FieldHook whole = nullptr;  // sentence-level rule after the fields
    // A validator of its own instead of the table (rules a table can't hold).
    bool (*custom)(const SentenceFields&, nmea_sentence_info&, int formatter_index) = nullptr;
};

template <int N>
constexpr FormatterRules Table(const FieldRule (&rules)[N], int minFields) {
    return {.rules = rules, .ruleCount = N, .minFields = minFields};
}

// Runs the rules of one formatter over the data fields.
bool RunRules(const FormatterRules& rules, const SentenceFields& fields, nmea_sentence_info& info, int formatter_index);
// Checks one field against one rule (empty policy, length, form, hook).
bool CheckField(const FieldRule& rule, FieldContext& ctx);

// Shared hooks for multi-sentence fields: they store the value in the
// sentence information once the field is in form.
bool StoreCount(FieldContext& ctx);           // decimal -> sentence_count
bool StoreNumberNotAbove(FieldContext& ctx);  // decimal -> sentence_number <= count
bool StoreNumber(FieldContext& ctx);          // decimal -> sentence_number
bool StoreMessageId(FieldContext& ctx);       // decimal -> message_id (when present)
bool StoreHexCount(FieldContext& ctx);
bool StoreHexNumberNotAbove(FieldContext& ctx);
// A field that must be present exactly when the field before it is.
bool PairedWithPrevious(FieldContext& ctx);
// The last of three date fields (day, month, year): all present or all empty.
bool WholeDate(FieldContext& ctx);
// Empty allowed only in a single-sentence message (count already stored).
bool SingleSentence(const FieldContext& ctx);
// Empty allowed only in a sentence other than the first.
bool NotFirstSentence(const FieldContext& ctx);

// The tables of each formatter group fill the slots of their formatters.
using RulesTable = const FormatterRules * [kFormatterCount + 1];
void AddPositionRules(RulesTable& table);
void AddMotionRules(RulesTable& table);
void AddTargetRules(RulesTable& table);
void AddAlertRules(RulesTable& table);

}  // namespace nmea::rules
