// Field rules of the heading, motion, depth, environment and propulsion
// sentences: HDT, THS, ROT, VHW, VBW, VTG, OSD, VDR, DBT, DPT, MTW, MWV, XDR,
// RSA, TRC, TRD.

#include "nmea/field_checks.h"
#include "nmea/field_rules.h"
#include "nmea/formatter_table.h"

namespace nmea::rules {

namespace {

using nmea::formatters::Formatter;

constexpr int kHDT = Formatter("HDT");
constexpr int kTHS = Formatter("THS");
constexpr int kROT = Formatter("ROT");
constexpr int kVHW = Formatter("VHW");
constexpr int kVBW = Formatter("VBW");
constexpr int kVTG = Formatter("VTG");
constexpr int kOSD = Formatter("OSD");
constexpr int kVDR = Formatter("VDR");
constexpr int kDBT = Formatter("DBT");
constexpr int kDPT = Formatter("DPT");
constexpr int kMTW = Formatter("MTW");
constexpr int kMWV = Formatter("MWV");
constexpr int kXDR = Formatter("XDR");
constexpr int kRSA = Formatter("RSA");
constexpr int kTRC = Formatter("TRC");
constexpr int kTRD = Formatter("TRD");

bool ThsModeHasHeading(FieldContext& ctx) { return ctx.value().empty() || ctx.value() == "V" || ctx.present(1); }

// "A" (valid) needs the value in the field before the status.
bool ValidNeedsValue(FieldContext& ctx) { return ctx.value() != "A" || ctx.present(ctx.index - 1); }

double ValueOf(std::string_view v) { return DecimalValue(v, 0, v.size()); }

// RPM mode P: the RPM is a percentage.
bool TrcRpmMode(FieldContext& ctx) {
    if (ctx.value() != "P" || !ctx.present(2)) return true;
    const double rpm = ValueOf(ctx.field(2));
    return rpm >= -100.0 && rpm <= 100.0;
}

// Pitch mode P: a percentage; D: degrees, open interval.
bool TrcPitchMode(FieldContext& ctx) {
    if (!ctx.present(4)) return true;
    const double pitch = ValueOf(ctx.field(4));
    if (ctx.value() == "P") return pitch >= -100.0 && pitch <= 100.0;
    if (ctx.value() == "D") return pitch > -360.0 && pitch < 360.0;
    return true;
}

// XDR quadruples: type, measurement, unit, name. Switch sensors (S) read 0/1.
bool XdrMeasurement(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    if (v.empty()) return true;
    if (ctx.field(ctx.index - 1) == "S") return v == "0" || v == "1";
    return !NotDecimal(v, 0, v.size(), true);
}

char XdrUnitOfType(char type) {
    switch (type) {
        case 'A': return 'D';
        case 'B': return 'K';
        case 'C': return 'C';
        case 'D': return 'M';
        case 'F': return 'H';
        case 'H': return 'P';
        case 'I': return 'A';
        case 'L': return 'S';
        case 'N': return 'N';
        case 'P': return 'P';
        case 'R': return 'l';
        case 'T': return 'R';
        case 'U': return 'V';
        case 'V': return 'M';
        default: return 0;
    }
}

bool XdrUnit(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    if (v.empty()) return true;
    if (v.size() != 1) return false;
    const std::string_view type = ctx.field(ctx.index - 2);
    if (type.empty()) return std::string_view("CDKMHSNPlRVA").find(v[0]) != std::string_view::npos;
    if (type == "G" || type == "S") return v == " ";  // no unit
    return v[0] == XdrUnitOfType(type[0]);
}

constexpr FieldRule kHdtRules[] = {Angle(), OneOf("T").unless(1)};

constexpr FieldRule kThsRules[] = {Angle(), OneOf("AEMSV").unless(1).then(ThsModeHasHeading)};

constexpr FieldRule kRotRules[] = {SignedDecimal(), OneOf("AV").required().then(ValidNeedsValue)};

constexpr FieldRule kVhwRules[] = {
    Angle(),         OneOf("T").unless(1), Angle(),         OneOf("M").unless(3),
    SignedDecimal(), OneOf("N").unless(5), SignedDecimal(), OneOf("K").unless(7),
};

constexpr FieldRule kVbwRules[] = {
    SignedDecimal(),        SignedDecimal(), OneOf("AV").required(), SignedDecimal(), SignedDecimal(),
    OneOf("AV").required(), SignedDecimal(), OneOf("AV").required(), SignedDecimal(), OneOf("AV").required(),
};

constexpr FieldRule kVtgRules[] = {
    Angle(),
    OneOf("T").unless(1),
    Angle(),
    OneOf("M").unless(3),
    Decimal(),
    OneOf("N").unless(5),
    Decimal(),
    OneOf("K").unless(7),
    OneOf("ADEMPSN").required(),
};

constexpr FieldRule kOsdRules[] = {
    Angle(),
    OneOf("AV").unless(1),
    Angle(),
    OneOf("BMWRP").unless(3),
    Decimal(),
    OneOf("BMWRP").unless(5),
    Angle(),
    Decimal(),
    OneOf("KNS").unlessAll(Fields({5, 8})),
};

constexpr FieldRule kVdrRules[] = {
    Angle(), OneOf("T").unless(1), Angle(), OneOf("M").unless(3), Decimal(), OneOf("N").unless(5),
};

constexpr FieldRule kDbtRules[] = {
    SignedDecimal(), OneOf("f").unless(1), SignedDecimal(), OneOf("M").unless(3), SignedDecimal(), OneOf("F").unless(5),
};

constexpr FieldRule kDptRules[] = {SignedDecimal(), SignedDecimal(), SignedDecimal()};

constexpr FieldRule kMtwRules[] = {SignedDecimal(), OneOf("C").unless(1)};

constexpr FieldRule kMwvRules[] = {
    Angle(), OneOf("RT").unless(1), Decimal(), OneOf("KMN").unless(3), OneOf("AV").required(),
};

constexpr FieldRule kRsaRules[] = {
    SignedDecimal(),
    OneOf("AV").required().then(ValidNeedsValue),
    SignedDecimal(),
    OneOf("AV").required().then(ValidNeedsValue),
};

// TRD uses the first six rules of TRC.
constexpr FieldRule kTrcRules[] = {
    OneOf(kDigit),
    SignedDecimal(),
    OneOf("PRV").required().then(TrcRpmMode),
    SignedDecimal(),
    OneOf("PDV").required().then(TrcPitchMode),
    Angle(),
    OneOf("BPSCEW").required(),
    OneOf("RC").required(),
};

constexpr FieldRule kXdrRules[] = {
    OneOf("ABCDFGHILNPRSTUV"),
    Any().then(XdrMeasurement),
    Any().then(XdrUnit),
    Any(),
};

constexpr FormatterRules kDptTable = Table(kDptRules, 3);

// The least number of DPT fields follows a library switch.
bool DptValidator(const SentenceFields& fields, nmea_sentence_info& info, int formatter_index) {
    FormatterRules rules = kDptTable;
    if (allow_short_dpt.load(std::memory_order_relaxed)) rules.minFields = 2;
    return RunRules(rules, fields, info, formatter_index);
}

constexpr FormatterRules kHdt = Table(kHdtRules, 2);
constexpr FormatterRules kThs = Table(kThsRules, 2);
constexpr FormatterRules kRot = Table(kRotRules, 2);
constexpr FormatterRules kVhw = Table(kVhwRules, 8);
constexpr FormatterRules kVbw = Table(kVbwRules, 10);
constexpr FormatterRules kVtg = Table(kVtgRules, 9);
constexpr FormatterRules kOsd = Table(kOsdRules, 9);
constexpr FormatterRules kVdr = Table(kVdrRules, 6);
constexpr FormatterRules kDbt = Table(kDbtRules, 6);
constexpr FormatterRules kDpt = {.custom = DptValidator};
constexpr FormatterRules kMtw = Table(kMtwRules, 2);
constexpr FormatterRules kMwv = Table(kMwvRules, 5);
constexpr FormatterRules kRsa = Table(kRsaRules, 4);
constexpr FormatterRules kTrc = Table(kTrcRules, 8);
constexpr FormatterRules kTrd = {.rules = kTrcRules, .ruleCount = 6, .minFields = 6};
constexpr FormatterRules kXdr = {.rules = kXdrRules, .ruleCount = 4, .minFields = 4, .step = 4, .repeatFrom = 1};

}  // namespace

void AddMotionRules(RulesTable& table) {
    table[kHDT] = &kHdt;
    table[kTHS] = &kThs;
    table[kROT] = &kRot;
    table[kVHW] = &kVhw;
    table[kVBW] = &kVbw;
    table[kVTG] = &kVtg;
    table[kOSD] = &kOsd;
    table[kVDR] = &kVdr;
    table[kDBT] = &kDbt;
    table[kDPT] = &kDpt;
    table[kMTW] = &kMtw;
    table[kMWV] = &kMwv;
    table[kXDR] = &kXdr;
    table[kRSA] = &kRsa;
    table[kTRC] = &kTrc;
    table[kTRD] = &kTrd;
}

}  // namespace nmea::rules
