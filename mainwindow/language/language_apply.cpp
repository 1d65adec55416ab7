#include "mainwindow/language/language_apply.h"

#include <cstdio>

#include "platform/win/ini_file.h"

namespace language {

namespace {

constexpr char kBang[] = "!";

// "Window.name" names another window's control.
void SplitControl(std::string_view control, std::string_view sectionWindow, std::string_view& window,
                  std::string_view& name) {
    const auto dot = control.find('.');
    if (dot == std::string_view::npos) {
        window = sectionWindow;
        name = control;
    } else {
        window = control.substr(0, dot);
        name = control.substr(dot + 1);
    }
}

template <class Each>
void ForEachName(const char* names, Each each) {
    if (!names) return;
    std::string_view rest(names);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        each(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace

bool ApplyContext::Has(std::string_view key) const {
    return file_.ValueExists(std::string(section_), std::string(key));
}

std::string ApplyContext::Read(std::string_view key, const std::string& fallback) const {
    return ReadIn(section_, key, fallback);
}

std::string ApplyContext::ReadIn(std::string_view section, std::string_view key, const std::string& fallback) const {
    return file_.ReadString(std::string(section), std::string(key), fallback);
}

TextRef ApplyContext::Ref(std::string_view control, TextKind kind, int index) const {
    TextRef ref;
    ref.kind = kind;
    ref.index = index;
    if (kind == TextKind::kTitle) {
        ref.window = control.empty() ? window_ : control;
        return ref;
    }
    SplitControl(control, window_, ref.window, ref.control);
    return ref;
}

std::string ApplyContext::Current(const TextRef& ref) const { return targets_.Get(ref).value_or(std::string()); }

void ApplyContext::RunSection(const SectionTable& table) {
    if (table.applies && !table.applies(*this)) return;
    section_ = table.name;
    window_ = table.window;
    for (const Row& row : table.rows) RunRow(row);
}

void ApplyContext::RunRow(const Row& row) {
    const std::string_view section = row.section ? std::string_view(row.section) : section_;
    auto fallbackFor = [&](const TextRef& target) -> std::string {
        switch (row.fallback) {
            case Fallback::kCurrent: return Current(target);
            case Fallback::kOther: return Current(Ref(row.arg, target.kind, target.index));
            case Fallback::kBang: return kBang;
            case Fallback::kFixed: return row.arg;
        }
        return {};
    };
    switch (row.op) {
        case Op::kSet: {
            const TextRef target = Ref(row.control, row.kind, row.index);
            const std::string text = ReadIn(section, row.key, fallbackFor(target));
            targets_.Set(target, text);
            ForEachName(row.twins, [&](std::string_view twin) {
                TextRef copy = Ref(twin, row.kind, row.index);
                targets_.Set(copy, text);
            });
            return;
        }
        case Op::kAdd: {
            const TextRef list = Ref(row.control, TextKind::kItem);
            targets_.AddItem(list.window, list.control, ReadIn(section, row.key, fallbackFor(list)));
            return;
        }
        case Op::kText: {
            // The entry's own fallback, so the table of message texts is its one source.
            const MessageTextEntry* entry = LngTextTable::Find(section, row.key);
            texts_.Set(section, row.key, ReadIn(section, row.key, entry ? entry->fallback : kBang));
            return;
        }
        case Op::kClear: {
            const TextRef list = Ref(row.control, TextKind::kItem);
            targets_.ClearItems(list.window, list.control);
            return;
        }
        case Op::kSpecial:
            if (row.special) row.special(*this);
            return;
    }
}

namespace {

void RunTables(ApplyContext& context, std::span<const SectionTable> tables) {
    for (const SectionTable& table : tables) context.RunSection(table);
}

}  // namespace

void ApplyLanguageFile(const win::IniFile& file, TextTargets& targets, const LanguageInputs& inputs,
                       const LanguageHooks& hooks, LngTextTable& texts) {
    ApplyContext context(file, targets, inputs, hooks, texts);
    RunTables(context, MainWindowTablesBeforeChart());
    if (hooks.chartSettingsTexts) hooks.chartSettingsTexts(file);
    RunTables(context, MainWindowTablesAfterChart());
    RunTables(context, DialogTables());
    RunTables(context, MessageTables());

    texts.BreakLines();
    if (hooks.languageChanged) hooks.languageChanged();

    // Dialogs whose layout follows their texts.
    if (hooks.refreshWindow) {
        for (const char* window : {"QueryDlg", "WpDlg", "CRoutesDlg"})
            if (targets.IsShown(window)) hooks.refreshWindow(window);
    }

    // The ETA speed panel shows which speed the ETAs use.
    targets.Set({"", "btnWpSpd", TextKind::kCaption}, texts.Get("AuxText", inputs.plannedSpeed ? "32" : "31"));
    if (hooks.speedPanelColours) hooks.speedPanelColours(inputs.plannedSpeed);

    // Not from the language file.
    char note[48];
    std::snprintf(note, sizeof note, "Safety contour %d m", inputs.safetyContourMetres);
    targets.Set({"", "AlarmOffTxt", TextKind::kCaption}, note);
}

void ApplyLanguageToDialogs(const win::IniFile& file, TextTargets& targets, const LanguageInputs& inputs,
                            const LanguageHooks& hooks, LngTextTable& texts) {
    ApplyContext context(file, targets, inputs, hooks, texts);
    RunTables(context, DialogTables());
}

}  // namespace language
