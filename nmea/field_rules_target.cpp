// Field rules of the target, radar and AIS sentences: TTM, TLB, TTD, RSD,
// VDM, VDO, ABK, ABM, BBM, MEB.

#include "nmea/field_checks.h"
#include "nmea/field_rules.h"
#include "nmea/formatter_table.h"

namespace nmea::rules {

namespace {

using nmea::formatters::Formatter;

constexpr int kTTM = Formatter("TTM");
constexpr int kTLB = Formatter("TLB");
constexpr int kTTD = Formatter("TTD");
constexpr int kRSD = Formatter("RSD");
constexpr int kVDM = Formatter("VDM");
constexpr int kVDO = Formatter("VDO");
constexpr int kABK = Formatter("ABK");
constexpr int kABM = Formatter("ABM");
constexpr int kBBM = Formatter("BBM");
constexpr int kMEB = Formatter("MEB");

// ABK: the acknowledged message (field 3) decides the other fields. It is
// read here before its own rule has run; a malformed field 3 fails there.
int64_t AbkMessage(const FieldContext& ctx) {
    const std::string_view m = ctx.field(3);
    return IntegerValue(m, 0, m.size());
}

bool AbkMmsiMayBeEmpty(const FieldContext& ctx) {
    const int64_t m = AbkMessage(ctx);
    return m == 8 || m == 14;
}

bool AbkChannelMayBeEmpty(const FieldContext& ctx) {
    const int64_t m = AbkMessage(ctx);
    return m != 7 && m != 13;
}

bool AbkSequence(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    const bool digit09 = v.size() == 1 && v[0] >= '0' && v[0] <= '9';
    const bool digit03 = v.size() == 1 && v[0] >= '0' && v[0] <= '3';
    switch (AbkMessage(ctx)) {
        case 8:
        case 14: return digit09;
        case 6:
        case 7:
        case 12:
        case 13: return digit03;
        case 15: return v.empty();
        default: return v.empty() || digit09;
    }
}

constexpr FieldRule kTtmRules[] = {
    Digits().required().atMost(3),
    Decimal(),
    Angle().then(PairedWithPrevious),
    OneOf("RT").unless(3),
    Decimal(),
    Angle(),
    OneOf("RT").unless(6),
    Decimal(),
    SignedDecimal(),
    OneOf("KNS").unlessAll(Fields({2, 5, 8})),
    Any(),
    OneOf("LQT").required(),
    OneOf("R"),
    Time(),
    OneOf("AMR"),
};

// Pairs of target number and label.
constexpr FieldRule kTlbRules[] = {Digits().required(), Any()};

constexpr FieldRule kTtdRules[] = {
    HexInt(1, 255).len(2).required().then(StoreHexCount),
    HexInt(1, 255).len(2).required().then(StoreHexNumberNotAbove),
    OneOf(kDigit).emptyWhen(SingleSentence).then(StoreMessageId),
    SixBit().required().atMost(60),
    OneOf("012345").required(),
};

constexpr FieldRule kRsdRules[] = {
    Decimal(),    Angle().then(PairedWithPrevious), Decimal(), Angle(),
    Decimal(),    Angle().then(PairedWithPrevious), Decimal(), Angle(),
    Decimal(),    Angle().then(PairedWithPrevious), Decimal(), OneOf("KNS").unlessAll(Fields({1, 3, 5, 7, 9, 11})),
    OneOf("CHN"),
};

constexpr FieldRule kVdmRules[] = {
    OneOf("123456789").required().then(StoreCount),
    OneOf("123456789").required().then(StoreNumberNotAbove),
    OneOf(kDigit).emptyWhen(SingleSentence).then(StoreMessageId),
    OneOf("AB"),
    SixBit().required(),
    OneOf("012345").required(),
};

constexpr FieldRule kAbkRules[] = {
    SignedDigits().len(9).emptyWhen(AbkMmsiMayBeEmpty),
    OneOf("AB").emptyWhen(AbkChannelMayBeEmpty),
    SignedDigits().required(),
    Any().atMost(1).then(AbkSequence),
    OneOf("012345").required(),
};

// ABM, BBM, MEB: three header fields, free message fields, and the fill
// bits in the last field whatever its number.
constexpr FieldRule kAisOutHead[] = {
    OneOf("123456789").required().then(StoreCount),
    OneOf("123456789").required().then(StoreNumberNotAbove),
    OneOf("0123").emptyWhen(SingleSentence).then(StoreMessageId),
};
constexpr FieldRule kBbmMessageId = OneOf(kDigit).emptyWhen(SingleSentence).then(StoreMessageId);
constexpr FieldRule kFillBits = OneOf("012345").required();
constexpr FieldRule kMessageContents = Any();

bool AisOutValidator(const SentenceFields& fields, nmea_sentence_info& info, int formatter_index) {
    const int minFields = formatter_index == kABM ? 8 : formatter_index == kBBM ? 7 : 13;
    FieldContext ctx{fields, info, formatter_index, 0};
    for (int i = 1; i <= fields.count; ++i) {
        ctx.index = i;
        const FieldRule* rule = &kMessageContents;
        if (i == fields.count)
            rule = &kFillBits;
        else if (i == 3 && formatter_index == kBBM)
            rule = &kBbmMessageId;
        else if (i <= 3)
            rule = &kAisOutHead[i - 1];
        if (!CheckField(*rule, ctx)) return false;
    }
    return fields.count >= minFields;
}

constexpr FormatterRules kTtm = Table(kTtmRules, 15);
constexpr FormatterRules kTlb = {.rules = kTlbRules, .ruleCount = 2, .minFields = 2, .step = 2, .repeatFrom = 1};
constexpr FormatterRules kTtd = Table(kTtdRules, 5);
constexpr FormatterRules kRsd = Table(kRsdRules, 13);
constexpr FormatterRules kVdm = Table(kVdmRules, 6);
constexpr FormatterRules kAbk = Table(kAbkRules, 5);
constexpr FormatterRules kAisOut = {.custom = AisOutValidator};

}  // namespace

void AddTargetRules(RulesTable& table) {
    table[kTTM] = &kTtm;
    table[kTLB] = &kTlb;
    table[kTTD] = &kTtd;
    table[kRSD] = &kRsd;
    table[kVDM] = &kVdm;
    table[kVDO] = &kVdm;
    table[kABK] = &kAbk;
    table[kABM] = &kAisOut;
    table[kBBM] = &kAisOut;
    table[kMEB] = &kAisOut;
}

}  // namespace nmea::rules
