#pragma once

// One row of a translation table: a key of a language-file section and what
// it sets, in the order the file is read. Rows are data; what a row cannot
// say (lists rebuilt from settings, keys chosen by state) is a special step,
// a function run at its place in the table.

#include <span>

#include "mainwindow/language/text_targets.h"

namespace language {

class ApplyContext;

enum class Op : unsigned char {
    kSet,      // read the key, write the target (and its twins)
    kAdd,      // read the key, append it to the list
    kText,     // read the key into the message text table
    kClear,    // empty the list
    kSpecial,  // run `special`
};

// What a missing key gives.
enum class Fallback : unsigned char {
    kCurrent,  // the target's current text
    kOther,    // the current text of the control `arg`
    kBang,     // "!"
    kFixed,    // the text `arg`
};

struct Row {
    Op op = Op::kSet;
    const char* key = "";
    // A control of the section's window, or "Window.control" for another
    // window's control; the window itself for a title.
    const char* control = "";
    TextKind kind = TextKind::kCaption;
    int index = 0;
    Fallback fallback = Fallback::kCurrent;
    const char* arg = nullptr;
    // Controls of the same window that get the same text afterwards,
    // comma-separated; the copy reads nothing.
    const char* twins = nullptr;
    // The key is read from this section instead of the table's.
    const char* section = nullptr;
    void (*special)(ApplyContext&) = nullptr;

    constexpr Row Or(const char* other) const {
        Row r = *this;
        r.fallback = Fallback::kOther;
        r.arg = other;
        return r;
    }
    constexpr Row Bang() const {
        Row r = *this;
        r.fallback = Fallback::kBang;
        return r;
    }
    constexpr Row Fixed(const char* text) const {
        Row r = *this;
        r.fallback = Fallback::kFixed;
        r.arg = text;
        return r;
    }
    constexpr Row Twins(const char* names) const {
        Row r = *this;
        r.twins = names;
        return r;
    }
    constexpr Row From(const char* otherSection) const {
        Row r = *this;
        r.section = otherSection;
        return r;
    }
};

constexpr Row Caption(const char* key, const char* control) { return {Op::kSet, key, control, TextKind::kCaption}; }
constexpr Row Hint(const char* key, const char* control) { return {Op::kSet, key, control, TextKind::kHint}; }
constexpr Row Item(const char* key, const char* control, int index) {
    return {Op::kSet, key, control, TextKind::kItem, index};
}
constexpr Row Column(const char* key, const char* control, int index) {
    return {Op::kSet, key, control, TextKind::kColumn, index};
}
constexpr Row Title(const char* key, const char* window) { return {Op::kSet, key, window, TextKind::kTitle}; }
// A text the window keeps for a later state (a caption it switches to),
// named like a control.
constexpr Row Stored(const char* key, const char* name) { return {Op::kSet, key, name, TextKind::kStored}; }
constexpr Row Added(const char* key, const char* control) {
    return {Op::kAdd, key, control, TextKind::kItem, 0, Fallback::kBang};
}
constexpr Row Clear(const char* control) { return {Op::kClear, "", control, TextKind::kItem}; }
constexpr Row Text(const char* key) { return {Op::kText, key, "", TextKind::kCaption, 0, Fallback::kBang}; }
constexpr Row Special(void (*run)(ApplyContext&)) {
    Row r{Op::kSpecial};
    r.special = run;
    return r;
}

struct SectionTable {
    const char* name;
    const char* window;  // "" for the main window
    std::span<const Row> rows;
    // The section is skipped while this says no.
    bool (*applies)(const ApplyContext&) = nullptr;
};

}  // namespace language
