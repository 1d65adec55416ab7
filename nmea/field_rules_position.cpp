// Field rules of the position, time and route sentences:
// GGA, GLL, GNS, RMC, ZDA, DTM, WPL, RTE.

#include "nmea/field_checks.h"
#include "nmea/field_rules.h"
#include "nmea/formatter_table.h"

namespace nmea::rules {

namespace {

using nmea::formatters::Formatter;

constexpr int kGGA = Formatter("GGA");
constexpr int kGLL = Formatter("GLL");
constexpr int kGNS = Formatter("GNS");
constexpr int kRMC = Formatter("RMC");
constexpr int kZDA = Formatter("ZDA");
constexpr int kDTM = Formatter("DTM");
constexpr int kWPL = Formatter("WPL");
constexpr int kRTE = Formatter("RTE");
constexpr int kTalkerGN = 25;

// GGA: a fix (quality other than 0) needs a position.
bool GgaFixHasPosition(FieldContext& ctx) { return ctx.value() == "0" || (ctx.present(2) && ctx.present(4)); }

// GGA: the age of differential data belongs to a differential fix only.
bool GgaAgeOnlyWhenDifferential(FieldContext& ctx) { return ctx.value().empty() || ctx.field(6) == "2"; }

bool GllModeHasPosition(FieldContext& ctx) { return ctx.value() == "N" || (ctx.present(1) && ctx.present(3)); }

bool RmcModeHasPosition(FieldContext& ctx) { return ctx.value() == "N" || (ctx.present(3) && ctx.present(5)); }

// ddmmyy; the year digits may start with a minus.
bool RmcDate(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    if (v.empty()) return true;
    return !IntegerOutOfRange(v, 0, 2, 1, 31) && !IntegerOutOfRange(v, 2, 4, 1, 12) && !NotInteger(v, 4, 6, true);
}

// Whole-sentence rule of GNS, after its thirteen fields.
bool GnsWhole(const FieldContext& ctx) {
    bool positionPart = ctx.info.talker_index == kTalkerGN;
    for (int k : {2, 3, 4, 5, 6, 8, 9, 10}) positionPart = positionPart || ctx.present(k);
    if (!positionPart) return ctx.present(1) && (ctx.present(7) || ctx.present(11) || ctx.present(12));

    if (!ctx.present(6) || !ctx.present(13)) return false;
    const std::string_view mode = ctx.field(6);
    int dCount = 0;
    for (char c : mode) {
        if (c != 'N' && !(ctx.present(2) && ctx.present(4))) return false;
        if (c == 'D') ++dCount;
    }
    if ((ctx.present(11) || ctx.present(12)) && dCount != 1) return false;
    return true;
}

// ZDA local zone hours: 00..13, or -13..-00 written with three characters.
bool ZdaZoneHours(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    if (v.empty()) return true;
    if (v.size() == 2) return !IntegerOutOfRange(v, 0, 2, 0, 13);
    return v.size() == 3 && v[0] == '-' && !IntegerOutOfRange(v, 0, 3, -13, 0);
}

bool DtmNotUserDatum(const FieldContext& ctx) { return ctx.field(1) != "999"; }
bool DtmNoLatitudeOffset(const FieldContext& ctx) { return DtmNotUserDatum(ctx) && !ctx.present(3); }
bool DtmNoLongitudeOffset(const FieldContext& ctx) { return DtmNotUserDatum(ctx) && !ctx.present(5); }

bool RteTotal(FieldContext& ctx) {
    if (IntegerValue(ctx.value(), 0, ctx.value().size()) < 1) return false;
    return StoreCount(ctx);
}

bool RteNumber(FieldContext& ctx) {
    if (IntegerValue(ctx.value(), 0, ctx.value().size()) < 1) return false;
    return StoreNumberNotAbove(ctx);
}

constexpr FieldRule kGgaRules[] = {
    Time(),
    Latitude(),
    OneOf("NS").unless(2),
    Longitude(),
    OneOf("EW").unless(4),
    OneOf("012345678").required().then(GgaFixHasPosition),
    Int(0, 12).atMost(2),
    Decimal(),
    SignedDecimal(),
    OneOf("M").unless(9),
    SignedDecimal(),
    OneOf("M").unless(11),
    Decimal().then(GgaAgeOnlyWhenDifferential),
    Int(0, 1023).atMost(4),
};

constexpr FieldRule kGllRules[] = {
    Latitude(),
    OneOf("NS").unless(1),
    Longitude(),
    OneOf("EW").unless(3),
    Time(),
    OneOf("AV").required(),
    OneOf("ADEMSN").required().then(GllModeHasPosition),
};

constexpr FieldRule kGnsRules[] = {
    Time(),
    Latitude(),
    OneOf("NS").unless(2),
    Longitude(),
    OneOf("EW").unless(4),
    EachOf("ADEFMNPRS"),
    Int(0, 99).atMost(2),
    Decimal(),
    SignedDecimal(),
    SignedDecimal(),
    Decimal(),
    Decimal(),
    OneOf("SCUV"),
};

constexpr FieldRule kRmcRules[] = {
    Time(),
    OneOf("AV").required(),
    Latitude(),
    OneOf("NS").unless(3),
    Longitude(),
    OneOf("EW").unless(5),
    Decimal(),
    Angle(),
    Any().len(6).then(RmcDate),
    Decimal(),
    OneOf("EW").unless(10),
    OneOf("ADEFMNPRS").required().then(RmcModeHasPosition),
    OneOf("SCUV").required(),
};

constexpr FieldRule kZdaRules[] = {
    Time().required(),        Int(1, 31).len(2), Int(1, 12).len(2), Digits().len(4).then(WholeDate),
    Any().then(ZdaZoneHours), Int(0, 59).len(2),
};

constexpr FieldRule kDtmRules[] = {
    UpperAlnum().len(3),
    UpperAlnum().len(1),
    Decimal().emptyWhen(DtmNotUserDatum),
    OneOf("NS").emptyWhen(DtmNoLatitudeOffset),
    Decimal().emptyWhen(DtmNotUserDatum),
    OneOf("EW").emptyWhen(DtmNoLongitudeOffset),
    SignedDecimal().emptyWhen(DtmNotUserDatum),
    Any().len(3),
};

constexpr FieldRule kWplRules[] = {
    Latitude().required(), OneOf("NS").required(), Longitude().required(), OneOf("EW").required(), Any().required(),
};

constexpr FieldRule kRteRules[] = {
    SignedDigits().required().then(RteTotal),
    SignedDigits().required().then(RteNumber),
    OneOf("cw").emptyWhen(NotFirstSentence),
    Any(),
    Any().required(),  // this and every later field: a waypoint
};

constexpr FormatterRules kGga = Table(kGgaRules, 14);
constexpr FormatterRules kGll = Table(kGllRules, 7);
constexpr FormatterRules kGns = [] {
    FormatterRules r = Table(kGnsRules, 13);
    r.whole = GnsWhole;
    return r;
}();
constexpr FormatterRules kRmc = Table(kRmcRules, 13);
constexpr FormatterRules kZda = Table(kZdaRules, 6);
constexpr FormatterRules kDtm = Table(kDtmRules, 8);
constexpr FormatterRules kWpl = Table(kWplRules, 5);
constexpr FormatterRules kRte = [] {
    FormatterRules r = Table(kRteRules, 5);
    r.repeatFrom = 5;
    return r;
}();

}  // namespace

void AddPositionRules(RulesTable& table) {
    table[kGGA] = &kGga;
    table[kGLL] = &kGll;
    table[kGNS] = &kGns;
    table[kRMC] = &kRmc;
    table[kZDA] = &kZda;
    table[kDTM] = &kDtm;
    table[kWPL] = &kWpl;
    table[kRTE] = &kRte;
}

}  // namespace nmea::rules
