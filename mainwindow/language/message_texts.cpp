// The message texts, the chart notices and the keyboard help, read after
// the dialogs.

#include "mainwindow/language/language_apply.h"

namespace language {

namespace {

constexpr Row kOrdanSync[] = {
    Text("3"),
};

// ---------------------------------------------------------------- Notice

struct NoticeKey {
    const char* key;
    int notice;
    const char* fallback;
};

// The keys and the notice numbers do not run in parallel.
constexpr NoticeKey kNoticeKeys[] = {
    {"1", 1, "No ENC available"},
    {"2", 2, "Not official presentation"},
    {"3", 3, "Better ENC is available"},
    {"4", 4, "REPLAY MODE. Present position and status not monitored !"},
    {"7", 8, "Overlap"},
    {"8", 7, "Non-ENC data"},
    {"9", 9, "Display not real time"},
    {"10", 10, "Chart information not up-to-date"},
    {"11", 15, "ECS : NOT TO BE USED FOR NAVIGATION"},
    {"12", 16, "Uncalibrated brightness (+)"},
    {"13", 17, "Uncalibrated brightness (-)"},
};

void NoticeTexts(ApplyContext& c) {
    for (const NoticeKey& n : kNoticeKeys) {
        const std::string text = c.Read(n.key, n.fallback);
        if (c.hooks().noticeText) c.hooks().noticeText(n.notice, text, std::string());
    }
}

constexpr Row kNotice[] = {
    Special(NoticeTexts),
};

// ---------------------------------------------------------------- AuxText

void SetHints(ApplyContext& c, std::initializer_list<const char*> buttons, const std::string& hint) {
    for (const char* button : buttons) c.targets().Set({"", button, TextKind::kHint}, hint);
}

// The distance unit buttons say what a click switches from; set before the
// line breaks, so they keep their bars until toggled.
void UnitButtonHints(ApplyContext& c) {
    const std::string metres = c.texts().Get("AuxText", "1");
    const std::string miles = c.texts().Get("AuxText", "2");
    SetHints(c, {"btnBrgNm", "btnBrgNmB", "btnBrgNmX", "btnBrgNmY"}, c.inputs().bearingMetres ? metres : miles);
    SetHints(c, {"btnEblNm", "btnEblNmX", "btnEblNmY"}, c.inputs().eblMetres ? metres : miles);
}

void TrueRelativeButtonHints(ApplyContext& c) {
    const std::string relative = c.texts().Get("AuxText", "34");
    const std::string trueText = c.texts().Get("AuxText", "35");
    SetHints(c, {"btnBrgTrue", "btnBrgTrueX", "btnBrgTrueY"}, c.inputs().bearingRelative ? relative : trueText);
    SetHints(c, {"btnEblTrue", "btnEblTrueX", "btnEblTrueY"}, c.inputs().eblRelative ? relative : trueText);
}

constexpr Row kAuxText[] = {
    Text("1"),  Text("2"),  Special(UnitButtonHints),
    Text("3"),  Text("4"),  Text("5"),
    Text("6"),  Text("7"),  Text("8"),
    Text("9"),  Text("10"), Text("11"),
    Text("12"), Text("13"), Text("14"),
    Text("15"), Text("16"), Text("17"),
    Text("18"), Text("19"), Text("20"),
    Text("21"), Text("22"), Text("23"),
    Text("24"), Text("25"), Text("26"),
    Text("27"), Text("28"), Text("29"),
    Text("31"), Text("32"), Text("33"),
    Text("34"), Text("35"), Special(TrueRelativeButtonHints),
    Text("36"), Text("37"), Text("38"),
    Text("39"), Text("40"), Text("41"),
    Text("42"),
};

// ---------------------------------------------------------------- F1Text

// The keyboard help: a group caption and 42 lines.
constexpr Row kF1Text[] = {
    Caption("1", "gbF1"),
    Clear("F1Text"),
    Added("2", "F1Text"),
    Added("3", "F1Text"),
    Added("4", "F1Text"),
    Added("5", "F1Text"),
    Added("6", "F1Text"),
    Added("7", "F1Text"),
    Added("8", "F1Text"),
    Added("9", "F1Text"),
    Added("10", "F1Text"),
    Added("11", "F1Text"),
    Added("12", "F1Text"),
    Added("13", "F1Text"),
    Added("14", "F1Text"),
    Added("15", "F1Text"),
    Added("16", "F1Text"),
    Added("17", "F1Text"),
    Added("18", "F1Text"),
    Added("19", "F1Text"),
    Added("20", "F1Text"),
    Added("21", "F1Text"),
    Added("22", "F1Text"),
    Added("23", "F1Text"),
    Added("24", "F1Text"),
    Added("25", "F1Text"),
    Added("26", "F1Text"),
    Added("27", "F1Text"),
    Added("28", "F1Text"),
    Added("29", "F1Text"),
    Added("30", "F1Text"),
    Added("31", "F1Text"),
    Added("32", "F1Text"),
    Added("33", "F1Text"),
    Added("34", "F1Text"),
    Added("35", "F1Text"),
    Added("36", "F1Text"),
    Added("37", "F1Text"),
    Added("38", "F1Text"),
    Added("39", "F1Text"),
    Added("40", "F1Text"),
    Added("41", "F1Text"),
    Added("42", "F1Text"),
    Added("43", "F1Text"),
    Special([](ApplyContext& c) { c.targets().SetHeight("", "F1Panel", 697); }),
};

constexpr SectionTable kMessages[] = {
    {"OrdanSync", "", kOrdanSync},
    {"Notice", "", kNotice},
    {"AuxText", "", kAuxText},
    {"F1Text", "", kF1Text},
};

}  // namespace

std::span<const SectionTable> MessageTables() { return kMessages; }

}  // namespace language
