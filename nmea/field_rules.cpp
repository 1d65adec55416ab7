#include "nmea/field_rules.h"

#include <cstring>

#include "nmea/field_checks.h"

namespace nmea::rules {

namespace {

bool InSet(char c, const char* set) { return c != 0 && set != nullptr && std::strchr(set, c) != nullptr; }

bool FormOk(const FieldRule& rule, std::string_view v) {
    const std::size_t n = v.size();
    switch (rule.kind) {
        case Kind::Any: return true;
        case Kind::Time: return !NotTime(v);
        case Kind::Latitude: return !NotLatitude(v);
        case Kind::Longitude: return !NotLongitude(v);
        case Kind::Decimal: return !NotDecimal(v, 0, n, false);
        case Kind::SignedDecimal: return !NotDecimal(v, 0, n, true);
        case Kind::DecimalRange: return !DecimalOutOfRange(v, 0, n, rule.lo, rule.hi);
        case Kind::IntRange:
            return !IntegerOutOfRange(v, 0, n, static_cast<int64_t>(rule.lo), static_cast<int64_t>(rule.hi));
        case Kind::Digits: return !NotInteger(v, 0, n, false);
        case Kind::SignedDigits: return !NotInteger(v, 0, n, true);
        case Kind::Hex: return !NotHex(v, 0, n);
        case Kind::HexRange: {
            if (NotHex(v, 0, n)) return false;
            const int64_t value = HexValue(v);
            return value >= static_cast<int64_t>(rule.lo) && value <= static_cast<int64_t>(rule.hi);
        }
        case Kind::OneOf: return n == 1 && InSet(v[0], rule.set);
        case Kind::EachOf:
            for (char c : v)
                if (!InSet(c, rule.set)) return false;
            return true;
        case Kind::UpperAlnum: return !NotUpperAlnum(v, 0, n);
        case Kind::Alnum: return !NotAlnum(v, 0, n);
        case Kind::SixBit: return !NotSixBit(v, n);
    }
    return false;
}

bool EmptyAllowed(const FieldRule& rule, const FieldContext& ctx) {
    switch (rule.empty) {
        case Empty::Ok: return true;
        case Empty::Never: return false;
        case Empty::WhenAbsent:
            for (int k = 1; k < 64; ++k)
                if ((rule.mask >> k & 1) != 0 && ctx.present(k)) return false;
            return true;
        case Empty::Hook: return rule.emptyAllowed != nullptr && rule.emptyAllowed(ctx);
    }
    return false;
}

const FieldRule* RuleFor(const FormatterRules& rules, int index) {
    if (index <= rules.ruleCount) return &rules.rules[index - 1];
    if (rules.repeatFrom < 1 || rules.repeatFrom > rules.ruleCount) return nullptr;
    const int period = rules.ruleCount - rules.repeatFrom + 1;
    return &rules.rules[rules.repeatFrom - 1 + (index - rules.repeatFrom) % period];
}

int32_t DecimalOf(std::string_view v) { return static_cast<int32_t>(IntegerValue(v, 0, v.size())); }

}  // namespace

bool CheckField(const FieldRule& rule, FieldContext& ctx) {
    const std::string_view v = ctx.value();
    if (v.empty()) {
        if (!EmptyAllowed(rule, ctx)) return false;
    } else {
        if (rule.minLen != 0 && v.size() < rule.minLen) return false;
        if (rule.maxLen != 0 && v.size() > rule.maxLen) return false;
        if (!FormOk(rule, v)) return false;
    }
    return rule.extra == nullptr || rule.extra(ctx);
}

bool RunRules(const FormatterRules& rules, const SentenceFields& fields, nmea_sentence_info& info,
              int formatter_index) {
    if (rules.custom != nullptr) return rules.custom(fields, info, formatter_index);
    FieldContext ctx{fields, info, formatter_index, 0};
    for (int i = 1; i <= fields.count; ++i) {
        const FieldRule* rule = RuleFor(rules, i);
        if (rule == nullptr) break;  // fields past the table are not examined
        ctx.index = i;
        if (!CheckField(*rule, ctx)) return false;
    }
    if (fields.count < rules.minFields) return false;
    if (rules.step > 0 && (fields.count - rules.minFields) % rules.step != 0) return false;
    ctx.index = fields.count + 1;
    return rules.whole == nullptr || rules.whole(ctx);
}

bool StoreCount(FieldContext& ctx) {
    if (!ctx.value().empty()) ctx.info.sentence_count = DecimalOf(ctx.value());
    return true;
}

bool StoreNumberNotAbove(FieldContext& ctx) {
    if (ctx.value().empty()) return true;
    const int32_t number = DecimalOf(ctx.value());
    if (number > ctx.info.sentence_count) return false;
    ctx.info.sentence_number = number;
    return true;
}

bool StoreNumber(FieldContext& ctx) {
    if (!ctx.value().empty()) ctx.info.sentence_number = DecimalOf(ctx.value());
    return true;
}

bool StoreMessageId(FieldContext& ctx) {
    if (!ctx.value().empty()) ctx.info.message_id = DecimalOf(ctx.value());
    return true;
}

bool StoreHexCount(FieldContext& ctx) {
    if (!ctx.value().empty()) ctx.info.sentence_count = static_cast<int32_t>(HexValue(ctx.value()));
    return true;
}

bool StoreHexNumberNotAbove(FieldContext& ctx) {
    if (ctx.value().empty()) return true;
    const int32_t number = static_cast<int32_t>(HexValue(ctx.value()));
    if (number > ctx.info.sentence_count) return false;
    ctx.info.sentence_number = number;
    return true;
}

bool PairedWithPrevious(FieldContext& ctx) { return ctx.present(ctx.index - 1) == !ctx.value().empty(); }

bool WholeDate(FieldContext& ctx) {
    const bool year = !ctx.value().empty();
    return ctx.present(ctx.index - 2) == year && ctx.present(ctx.index - 1) == year;
}

bool SingleSentence(const FieldContext& ctx) { return ctx.info.sentence_count == 1; }

bool NotFirstSentence(const FieldContext& ctx) { return ctx.info.sentence_number != 1; }

}  // namespace nmea::rules
