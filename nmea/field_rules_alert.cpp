// Field rules of the alert, status, text and equipment sentences: ALR, ACK,
// ALC, ALF, ACN, ARC, HBT, TXT, TUT, VER, NRM, NRX, NSR, RRT, GEN.

#include "nmea/field_checks.h"
#include "nmea/field_rules.h"
#include "nmea/formatter_table.h"

namespace nmea::rules {

namespace {

using nmea::formatters::Formatter;

constexpr int kALR = Formatter("ALR");
constexpr int kACK = Formatter("ACK");
constexpr int kALC = Formatter("ALC");
constexpr int kALF = Formatter("ALF");
constexpr int kACN = Formatter("ACN");
constexpr int kARC = Formatter("ARC");
constexpr int kHBT = Formatter("HBT");
constexpr int kTXT = Formatter("TXT");
constexpr int kTUT = Formatter("TUT");
constexpr int kVER = Formatter("VER");
constexpr int kNRM = Formatter("NRM");
constexpr int kNRX = Formatter("NRX");
constexpr int kNSR = Formatter("NSR");
constexpr int kRRT = Formatter("RRT");
constexpr int kGEN = Formatter("GEN");

// Standard alerts (below 10000) come without a manufacturer mnemonic,
// proprietary ones with it; the mnemonic is the field before the identifier.
bool AlertIdMatchesMnemonic(FieldContext& ctx) {
    const std::string_view id = ctx.value();
    const bool proprietary = IntegerValue(id, 0, id.size()) >= 10000;
    return proprietary == ctx.present(ctx.index - 1);
}

constexpr FieldRule kMnemonic = Alnum().len(3);
constexpr FieldRule kAlertId = Int(1, 9999999).atMost(7).required().then(AlertIdMatchesMnemonic);
constexpr FieldRule kAlertInstance = Int(1, 999999).atMost(6);
constexpr FieldRule kRevision = Int(1, 99).atMost(2).required();

// Sentence 2 of an ALF repeats only the alert identification and the text.
bool EmptyInLaterSentence(FieldContext& ctx) { return ctx.info.sentence_number == 1 || ctx.value().empty(); }

bool AlfText(FieldContext& ctx) { return ctx.info.sentence_number != 1 || ctx.value().size() <= 16; }

// ALC: the entries counted in field 4 must all be there.
bool AlcEntries(const FieldContext& ctx) {
    const std::string_view n = ctx.field(4);
    return IntegerValue(n, 0, n.size()) == (ctx.fields.count - 4) / 4;
}

// TUT translation code: U or A alone, P and four characters, or 1..16.
bool TutTranslationCode(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    if (v.empty()) return true;
    if (v[0] == 'U' || v[0] == 'A') return v.size() == 1;
    if (v[0] == 'P') return v.size() == 4 && !NotUpperAlnum(v, 0, 4);
    return v.size() <= 2 && !IntegerOutOfRange(v, 0, v.size(), 1, 16);
}

// NAVTEX message code: two letters and two digits (the first may be a minus).
bool NavtexCode(FieldContext& ctx) {
    const std::string_view v = ctx.value();
    return v.empty() || (!NotUpper(v, 0, 2) && !NotInteger(v, 2, 4, true));
}

bool RrtEmptyForTypeA(FieldContext& ctx) { return ctx.field(1) != "A" || ctx.value().empty(); }

constexpr FieldRule kAlrRules[] = {
    Time(), SignedDigits().len(3), OneOf("AV").required(), OneOf("AV").required(), Any(),
};

constexpr FieldRule kAckRules[] = {SignedDigits().len(3)};

constexpr FieldRule kAlcRules[] = {
    Int(1, 99).len(2).required().then(StoreCount),
    Int(1, 99).len(2).required().then(StoreNumberNotAbove),
    Digits().len(2).required().then(StoreMessageId),
    Digits().required(),
    kMnemonic,  // one entry per four fields from here on
    kAlertId,
    kAlertInstance,
    kRevision,
};

constexpr FieldRule kAlfRules[] = {
    OneOf("12").required().then(StoreCount),
    OneOf("12").required().then(StoreNumberNotAbove),
    OneOf(kDigit).required().then(StoreMessageId),
    Time().then(EmptyInLaterSentence),
    OneOf("ABC").emptyWhen(NotFirstSentence).then(EmptyInLaterSentence),
    OneOf("EAWC").emptyWhen(NotFirstSentence).then(EmptyInLaterSentence),
    OneOf("VSAOUN").emptyWhen(NotFirstSentence).then(EmptyInLaterSentence),
    kMnemonic,
    kAlertId,
    kAlertInstance,
    kRevision,
    OneOf(kDigit).required(),
    Any().required().then(AlfText),
};

// ARC uses the first five rules of ACN.
constexpr FieldRule kAcnRules[] = {
    Time(), kMnemonic, kAlertId, kAlertInstance, OneOf("AQOS").required(), OneOf("C").required(),
};

constexpr FieldRule kHbtRules[] = {Decimal(), OneOf("AV"), OneOf(kDigit)};

constexpr FieldRule kTxtRules[] = {
    Int(1, 99).len(2).required().then(StoreCount),
    Int(1, 99).len(2).required().then(StoreNumberNotAbove),
    Int(1, 99).len(2).emptyWhen(SingleSentence).then(StoreMessageId),
    Any(),
};

constexpr FieldRule kTutRules[] = {
    UpperAlnum().len(2),
    HexInt(1, 255).len(2).required().then(StoreHexCount),
    HexInt(1, 255).len(2).required().then(StoreHexNumberNotAbove),
    OneOf(kDigit).emptyWhen(SingleSentence).then(StoreMessageId),
    Any().emptyWhen(NotFirstSentence).then(TutTranslationCode),
    Hex(),
};

constexpr FieldRule kVerRules[] = {
    OneOf("123456789").required().then(StoreCount),
    OneOf("123456789").required().then(StoreNumber),
    UpperAlnum().len(2),
    Alnum().atMost(5),
    Any().atMost(15),
    Any().atMost(32),
    Any().atMost(32),
    Any().atMost(32),
    Any().atMost(32),
    OneOf(kDigit).emptyWhen(SingleSentence).then(StoreMessageId),
};

constexpr FieldRule kNrmRules[] = {
    OneOf(kDigit).required(), OneOf("123456789").required(), Hex().len(8).required(),
    Hex().len(8).required(),  OneOf("RC").required(),
};

constexpr FieldRule kNrxRules[] = {
    Int(1, 999).len(3).required().then(StoreCount),
    Int(1, 999).len(3).required().then(StoreNumberNotAbove),
    Digits().len(2).required().then(StoreMessageId),
    Any().len(4).emptyWhen(NotFirstSentence).then(NavtexCode),
    OneOf(kDigit).emptyWhen(NotFirstSentence),
    Time().emptyWhen(NotFirstSentence),
    Int(1, 31).len(2).emptyWhen(NotFirstSentence),
    Int(1, 12).len(2).emptyWhen(NotFirstSentence),
    Digits().len(4).emptyWhen(NotFirstSentence).then(WholeDate),
    Decimal().emptyWhen(NotFirstSentence),
    Decimal().emptyWhen(NotFirstSentence),
    OneOf("AV").emptyWhen(NotFirstSentence),
    Any(),
};

constexpr FieldRule kNsrRules[] = {
    OneOf("PFDN").required(), OneOf("AVN").required(), OneOf("PFDN").required(), OneOf("AVN").required(),
    OneOf("PFDN").required(), OneOf("AVN").required(), OneOf("PFDN").required(), OneOf("AVN").required(),
    OneOf("PFDN").required(), OneOf("AVN").required(), OneOf("WEMN").required(), OneOf("PFDN").required(),
    OneOf("AVN").required(),
};

constexpr FieldRule kRrtRules[] = {
    OneOf("MAQ").required(), Any().atMost(30), Any().atMost(20), Any().atMost(10).then(RrtEmptyForTypeA), OneOf("AE"),
    OneOf("AVPN"),
};

constexpr FieldRule kGenRules[] = {
    Hex().len(4).required(), Time(),
    Hex().len(4),  // this and every later field: a data word
};

constexpr FormatterRules kAlr = Table(kAlrRules, 5);
constexpr FormatterRules kAck = Table(kAckRules, 1);
constexpr FormatterRules kAlc = {
    .rules = kAlcRules, .ruleCount = 8, .minFields = 4, .step = 4, .repeatFrom = 5, .whole = AlcEntries};
constexpr FormatterRules kAlf = Table(kAlfRules, 13);
constexpr FormatterRules kAcn = Table(kAcnRules, 6);
constexpr FormatterRules kArc = {.rules = kAcnRules, .ruleCount = 5, .minFields = 5};
constexpr FormatterRules kHbt = Table(kHbtRules, 3);
constexpr FormatterRules kTxt = Table(kTxtRules, 4);
constexpr FormatterRules kTut = Table(kTutRules, 6);
constexpr FormatterRules kVer = Table(kVerRules, 10);
constexpr FormatterRules kNrm = Table(kNrmRules, 5);
constexpr FormatterRules kNrx = Table(kNrxRules, 13);
constexpr FormatterRules kNsr = Table(kNsrRules, 13);
constexpr FormatterRules kRrt = Table(kRrtRules, 6);
constexpr FormatterRules kGen = {.rules = kGenRules, .ruleCount = 3, .minFields = 3, .repeatFrom = 3};

}  // namespace

void AddAlertRules(RulesTable& table) {
    table[kALR] = &kAlr;
    table[kACK] = &kAck;
    table[kALC] = &kAlc;
    table[kALF] = &kAlf;
    table[kACN] = &kAcn;
    table[kARC] = &kArc;
    table[kHBT] = &kHbt;
    table[kTXT] = &kTxt;
    table[kTUT] = &kTut;
    table[kVER] = &kVer;
    table[kNRM] = &kNrm;
    table[kNRX] = &kNrx;
    table[kNSR] = &kNsr;
    table[kRRT] = &kRrt;
    table[kGEN] = &kGen;
}

}  // namespace nmea::rules
