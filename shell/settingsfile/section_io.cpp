#include "shell/settingsfile/section_io.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <limits>
#include <optional>

#include "shell/common/text_trim.h"
#include "shell/settingsfile/mask_text.h"
#include "shell/settingsfile/value_text.h"

namespace settingsfile {

namespace {

std::string Folded(const std::string& section, const std::string& key) {
    std::string s = section + '\n' + key;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* TypeName(KeyType type) {
    switch (type) {
        case KeyType::Int: return "an integer";
        case KeyType::Bool: return "0 or 1";
        case KeyType::Float: return "a number";
        case KeyType::DateTime: return "a date-time";
        default: return "a value";
    }
}

constexpr int kMaxListedLines = 100;

bool IsNumeric(KeyType type) {
    return type == KeyType::Int || type == KeyType::Bool || type == KeyType::Float || type == KeyType::DateTime;
}

// The file's value of a numeric key, or nothing when it is not of the key's
// type. The INI class gives the default for text it cannot read; reading with
// two different defaults tells such text from a real value.
std::optional<double> ParseNumber(const win::IniFile& ini, const std::string& section, const std::string& key,
                                  KeyType type) {
    switch (type) {
        case KeyType::Int: {
            const int a = ini.ReadInteger(section, key, INT_MIN);
            const int b = ini.ReadInteger(section, key, INT_MAX);
            if (a != b) return std::nullopt;
            return a;
        }
        case KeyType::Bool: {
            const bool a = ini.ReadBool(section, key, false);
            const bool b = ini.ReadBool(section, key, true);
            if (a != b) return std::nullopt;
            return a ? 1.0 : 0.0;
        }
        case KeyType::Float: {
            const double v = ini.ReadFloat(section, key, std::numeric_limits<double>::quiet_NaN());
            if (!std::isfinite(v)) return std::nullopt;
            return v;
        }
        case KeyType::DateTime: return DateTimeFromText(ini.ReadString(section, key, ""));
        default: return std::nullopt;
    }
}

std::string NumberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void ReadNumberKey(ReadContext& ctx, const KeyRow& row, int n, const std::string& key, const FieldRef& f, bool& taken) {
    double def = 0.0;
    switch (row.def) {
        case DefaultRule::Field: def = (f.number() - row.offset) / row.scale; break;
        case DefaultRule::Fixed: def = row.fixedNumber; break;
        case DefaultRule::Computed: def = row.numberDefault ? row.numberDefault(ctx.t, n) : 0.0; break;
    }
    double v = def;
    const std::string text = shell::common::TrimWhiteSpace(ctx.ini.ReadString(ctx.section, key, ""));
    // "key=" with nothing after it reads as a missing key.
    if (!text.empty()) {
        const std::optional<double> parsed = ParseNumber(ctx.ini, ctx.section, key, row.type);
        if (!parsed) {
            ctx.issue(key, "'" + text + "' is not " + TypeName(row.type) + "; the default is used");
        } else if (row.hasValid && (*parsed < row.validMin || *parsed > row.validMax)) {
            ctx.issue(key, "'" + text + "' is outside " + NumberText(row.validMin) + ".." + NumberText(row.validMax) +
                               "; the default is used");
        } else {
            v = *parsed;
            taken = true;
        }
    }
    if (!f.setNumber(v * row.scale + row.offset)) {
        // Never wraps into a different value: the default takes its place.
        ctx.issue(key, "'" + text + "' does not fit the setting; the default is used");
        f.setNumber(def * row.scale + row.offset);
        taken = false;
    }
}

void ReadTextKey(ReadContext& ctx, const KeyRow& row, int n, const std::string& key, const FieldRef& f, bool& taken) {
    std::string def;
    switch (row.def) {
        case DefaultRule::Field: def = f.text(); break;
        case DefaultRule::Fixed: def = row.fixedText; break;
        case DefaultRule::Computed: def = row.textDefault ? row.textDefault(ctx.t, n) : std::string(); break;
    }
    const bool present = ctx.ini.ValueExists(ctx.section, key);
    const std::string v = ctx.ini.ReadString(ctx.section, key, def);
    if (row.hasValid) {
        // A text of the wrong length is ignored; the field keeps its value.
        if (v.size() < row.validMin || v.size() > row.validMax) {
            if (present)
                ctx.issue(key, "'" + v + "' does not have " + NumberText(row.validMin) + " characters; ignored", false);
            return;
        }
    }
    if (!f.setText(v)) ctx.issue(key, "'" + v + "' is cut to " + std::to_string(f.size() - 1) + " characters", false);
    taken = present;
}

void ReadKey(ReadContext& ctx, const KeyRow& row, int n) {
    const std::string key = KeyName(row, n);
    const FieldRef f = row.field ? row.field(ctx.t, n) : FieldRef();
    bool taken = false;
    if (f.valid()) {
        if (IsNumeric(row.type)) {
            ReadNumberKey(ctx, row, n, key, f, taken);
        } else if (row.type == KeyType::String) {
            ReadTextKey(ctx, row, n, key, f, taken);
        } else if (row.type == KeyType::Flags) {
            const std::string def = row.def == DefaultRule::Fixed ? row.fixedText : FlagsToText(f);
            FlagsFromText(ctx.ini.ReadString(ctx.section, key, def), f);
            taken = ctx.ini.ValueExists(ctx.section, key);
        } else if (row.type == KeyType::HexMask) {
            MaskTextToFlags(ctx.ini.ReadString(ctx.section, key, row.fixedText), f);
            taken = ctx.ini.ValueExists(ctx.section, key);
        }
    }
    if (taken) ctx.markTaken(ctx.section, key);
    if (row.rule) row.rule(ctx, n, taken);
}

void WriteKey(win::IniFile& ini, SettingsTargets& t, const char* section, const KeyRow& row, int n) {
    const std::string key = KeyName(row, n);
    const FieldRef f = row.writeFrom ? row.writeFrom(t, n) : row.field ? row.field(t, n) : FieldRef();
    const double fileValue = (f.number() - row.offset) / row.scale;
    switch (row.type) {
        case KeyType::Int: ini.WriteInteger(section, key, static_cast<int>(std::lround(fileValue))); break;
        case KeyType::Bool: ini.WriteBool(section, key, f.number() != 0.0); break;
        case KeyType::Float: ini.WriteFloat(section, key, fileValue); break;
        case KeyType::DateTime: ini.WriteString(section, key, DateTimeToText(f.number())); break;
        case KeyType::String: ini.WriteString(section, key, f.valid() ? f.text() : std::string(row.fixedText)); break;
        case KeyType::Flags: ini.WriteString(section, key, FlagsToText(f)); break;
        case KeyType::HexMask: ini.WriteString(section, key, FlagsToMaskText(f)); break;
    }
}

}  // namespace

std::string KeyName(const KeyRow& row, int n) {
    if (row.count == 0) return row.key;
    char buf[96];
    std::snprintf(buf, sizeof buf, row.key, n);
    return buf;
}

bool ReadContext::taken(const std::string& section, const std::string& key) const {
    return taken_.count(Folded(section, key)) != 0;
}

void ReadContext::markTaken(const std::string& section, const std::string& key) { taken_.insert(Folded(section, key)); }

void ReadContext::issue(const std::string& key, const std::string& text, bool error) {
    result.issues.push_back(SettingsIssue{0, section, key, text, error});
}

void ReadSection(ReadContext& ctx, const SectionTable& table) {
    if (table.enabled && !table.enabled(ctx.t)) return;
    ctx.section = table.name;
    for (const KeyRow& row : table.rows) {
        if (!(row.access & kRead) || (row.readIf && !row.readIf(ctx.t))) continue;
        for (int n = 1; n <= (row.count > 0 ? row.count : 1); ++n) ReadKey(ctx, row, n);
    }
    if (table.afterRead) table.afterRead(ctx);
}

void WriteSection(win::IniFile& ini, SettingsTargets& t, const SectionTable& table) {
    if (table.enabled && !table.enabled(t)) return;
    for (const KeyRow& row : table.rows) {
        if (!(row.access & kWrite)) continue;
        for (int n = 1; n <= (row.count > 0 ? row.count : 1); ++n) WriteKey(ini, t, table.name, row, n);
    }
}

void CheckFileLines(const win::IniFile& ini, SettingsReadResult& result) {
    bool inSection = false;
    int listed = 0;
    int more = 0;
    for (std::size_t i = 0; i < ini.LineCount(); ++i) {
        const int number = static_cast<int>(i) + 1;
        std::string_view line = ini.LineText(i);
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // UTF-8 byte-order mark
        const std::string s = shell::common::TrimWhiteSpace(line);
        if (s.empty() || s[0] == ';' || s[0] == '#') continue;
        const char* problem = nullptr;
        if (s[0] == '[') {
            if (s.find(']') == std::string::npos)
                problem = "not a section or key=value line";
            else
                inSection = true;
        } else if (s.find('=') == std::string::npos || s[0] == '=') {
            problem = "not a section or key=value line";
        } else if (!inSection) {
            problem = "key outside any section";
        }
        if (!problem) continue;
        // A file full of rubbish is summed up, not listed line by line.
        if (listed == kMaxListedLines) {
            ++more;
            continue;
        }
        ++listed;
        std::string shown = s.substr(0, 60);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        result.issues.push_back(SettingsIssue{number, "", "", std::string(problem) + ": '" + shown + "'", true});
    }
    if (more > 0)
        result.issues.push_back(SettingsIssue{0, "", "", std::to_string(more) + " further lines not understood", true});
}

}  // namespace settingsfile
