#include "platform/win/ini_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/win/file_replace.h"
#include "platform/win/text_fold.h"

namespace win {

namespace {

// Section marker of lines above the first section header; no folded section
// name can contain a line break.
const std::string kNoSection = "\n";

// A profile file is a few kilobytes; anything beyond this is not one we
// should hold in memory or rewrite.
constexpr std::uintmax_t kMaxIniFileSize = 64u * 1024u * 1024u;

std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Names that would not read back as the same section or key are refused.
bool UsableSectionName(std::string_view name) {
    return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool UsableKeyName(std::string_view key) {
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';';
}

// A value with a line break would split into lines that read back as other
// keys or sections; the break becomes a blank.
std::string OneLineValue(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    std::string_view t = text;
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // Hexadecimal is a 32-bit pattern (colours such as 0x80000005).
        std::uint32_t v = 0;
        const auto r = std::from_chars(t.data() + 2, t.data() + t.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
        if (negative) v = 0u - v;
        out = static_cast<int>(v);
        return true;
    }
    if (t.empty() || t.front() < '0' || t.front() > '9') return false;
    long long v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(std::string_view text, double& out) {
    if (text.empty()) return false;
    std::string t(text);
    for (char& c : t)
        if (c == ',') c = '.';
    std::size_t start = t.front() == '+' ? 1 : 0;
    if (start >= t.size()) return false;
    const char first = t[start] == '-' && start + 1 < t.size() ? t[start + 1] : t[start];
    if (!((first >= '0' && first <= '9') || first == '.')) return false;  // no "inf", "nan"
    double v = 0.0;
    const auto r = std::from_chars(t.data() + start, t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxIniFileSize) {
        unreadable_ = true;
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        unreadable_ = true;
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        unreadable_ = true;
        return;
    }
    existed_ = true;
    // A file's own line break is kept when it is rewritten.
    if (bytes.find("\r\n") != std::string::npos)
        lineBreak_ = "\r\n";
    else if (bytes.find('\n') != std::string::npos)
        lineBreak_ = "\n";
    else if (bytes.find('\r') != std::string::npos)
        lineBreak_ = "\r";
    std::string section = kNoSection;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        std::size_t next = end + 1;
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++next;
        Line line = ParseLine(bytes.substr(pos, end - pos), section, pos == 0);
        section = line.section;
        lines_.push_back(std::move(line));
        pos = next;
    }
}

IniFile::~IniFile() { UpdateFile(); }

IniFile::Line IniFile::ParseLine(const std::string& text, const std::string& currentSection, bool firstLine) {
    Line line;
    line.text = text;
    line.section = currentSection;
    std::string_view t = text;
    if (firstLine && t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);  // byte-order mark
    t = TrimBlanks(t);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) return line;
        line.kind = Kind::Section;
        line.name = std::string(TrimBlanks(t.substr(1, close - 1)));
        line.section = FoldCase(line.name);
        return line;
    }
    if (currentSection == kNoSection) return line;  // keys above every section are not read
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    const auto key = TrimBlanks(t.substr(0, eq));
    if (key.empty()) return line;
    line.kind = Kind::Key;
    line.name = std::string(key);
    line.key = FoldCase(key);
    line.value = std::string(TrimBlanks(t.substr(eq + 1)));
    return line;
}

std::ptrdiff_t IniFile::FindKey(const std::string& foldedSection, const std::string& foldedKey) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Key && l.key == foldedKey && l.section == foldedSection)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const auto i = FindKey(FoldCase(TrimBlanks(section)), FoldCase(TrimBlanks(key)));
    return i < 0 ? def : lines_[static_cast<std::size_t>(i)].value;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    const auto i = FindKey(FoldCase(TrimBlanks(section)), FoldCase(TrimBlanks(key)));
    int v = 0;
    return i >= 0 && ParseInt(lines_[static_cast<std::size_t>(i)].value, v) ? v : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
    const auto i = FindKey(FoldCase(TrimBlanks(section)), FoldCase(TrimBlanks(key)));
    double v = 0.0;
    return i >= 0 && ParseFloat(lines_[static_cast<std::size_t>(i)].value, v) ? v : def;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    const auto sectionName = TrimBlanks(section);
    const auto keyName = TrimBlanks(key);
    if (!UsableSectionName(sectionName) || !UsableKeyName(keyName)) return;
    const std::string fs = FoldCase(sectionName);
    const std::string fk = FoldCase(keyName);
    const std::string v = OneLineValue(value);

    const auto found = FindKey(fs, fk);
    if (found >= 0) {
        Line& l = lines_[static_cast<std::size_t>(found)];
        const std::string text = l.name + "=" + v;
        if (l.text == text) return;
        l.text = text;
        l.value = std::string(TrimBlanks(v));
        dirty_ = true;
        return;
    }

    Line line;
    line.kind = Kind::Key;
    line.section = fs;
    line.name = std::string(keyName);
    line.key = fk;
    line.text = line.name + "=" + v;
    line.value = std::string(TrimBlanks(v));

    // After the last non-blank line of the section's first block, so that
    // the blank line that separates it from the next section stays put.
    std::size_t i = 0;
    while (i < lines_.size() && !(lines_[i].kind == Kind::Section && lines_[i].section == fs)) ++i;
    if (i < lines_.size()) {
        std::size_t insertAt = i + 1;
        for (std::size_t j = i + 1; j < lines_.size() && lines_[j].kind != Kind::Section; ++j)
            if (!TrimBlanks(lines_[j].text).empty()) insertAt = j + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
    } else {
        if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) {
            Line blank;
            blank.section = lines_.back().section;
            lines_.push_back(std::move(blank));
        }
        Line header;
        header.kind = Kind::Section;
        header.section = fs;
        header.name = std::string(sectionName);
        header.text = "[" + header.name + "]";
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(line));
    }
    dirty_ = true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back
    WriteString(section, key, std::string(buf, r.ptr));
}

bool IniFile::SectionExists(const std::string& section) const {
    const std::string fs = FoldCase(TrimBlanks(section));
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && l.section == fs) return true;
    return false;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    return FindKey(FoldCase(TrimBlanks(section)), FoldCase(TrimBlanks(key))) >= 0;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    std::vector<std::string> folded;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section) continue;
        bool seen = false;
        for (const auto& f : folded) seen = seen || f == l.section;
        if (seen) continue;
        folded.push_back(l.section);
        names.push_back(l.name);
    }
    return names;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    const std::string fs = FoldCase(TrimBlanks(section));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Key && l.section == fs && FindKey(fs, l.key) == static_cast<std::ptrdiff_t>(i))
            keys.push_back(l.name);
    }
    return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> values;
    const std::string fs = FoldCase(TrimBlanks(section));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Key && l.section == fs && FindKey(fs, l.key) == static_cast<std::ptrdiff_t>(i))
            values.push_back(l.name + "=" + l.value);
    }
    return values;
}

void IniFile::EraseSection(const std::string& section) {
    const std::string fs = FoldCase(TrimBlanks(section));
    const auto before = lines_.size();
    std::erase_if(lines_, [&](const Line& l) { return l.section == fs; });
    dirty_ = dirty_ || lines_.size() != before;
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    const std::string fs = FoldCase(TrimBlanks(section));
    const std::string fk = FoldCase(TrimBlanks(key));
    const auto before = lines_.size();
    std::erase_if(lines_, [&](const Line& l) { return l.kind == Kind::Key && l.section == fs && l.key == fk; });
    dirty_ = dirty_ || lines_.size() != before;
}

bool IniFile::UpdateFile() {
    if (!dirty_) return true;
    // A file we could not read would lose its contents if rewritten.
    if (unreadable_) return false;

    std::string bytes;
    for (const Line& l : lines_) {
        bytes += l.text;
        bytes += lineBreak_;
    }
    if (!ReplaceFileContents(file_, bytes)) return false;
    dirty_ = false;
    existed_ = true;
    return true;
}

}  // namespace win
