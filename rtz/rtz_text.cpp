#include "rtz/rtz_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win/code_page.h"
#include "platform/win/text_fold.h"

namespace rtz {

namespace {

// The six letters that route texts of the Scandinavian market carry, as
// code page bytes, as UTF-8 second bytes (after 0xC3) and as HTML names.
struct Letter {
    unsigned char cp;
    unsigned char utf8Second;
    const char* entity;
};
constexpr Letter kLetters[] = {
    {0xC6, 0x86, "&AElig;"}, {0xD8, 0x98, "&Oslash;"}, {0xC5, 0x85, "&Aring;"},
    {0xE6, 0xA6, "&aelig;"}, {0xF8, 0xB8, "&oslash;"}, {0xE5, 0xA5, "&aring;"},
};

}  // namespace

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty() || text.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
        out.append(text, at, hit - at);
        out.append(to);
    }
    out.append(text, at, std::string::npos);
    text.swap(out);
}

std::string EncodeAttributeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '&': out += "&amp;"; continue;
            case '"': out += "&quot;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    out += "&#13;&#10;";
                    ++i;
                    continue;
                }
                break;
            case '\xC3':
                if (i + 1 < text.size()) {
                    const unsigned char next = static_cast<unsigned char>(text[i + 1]);
                    bool letter = false;
                    for (const Letter& l : kLetters) {
                        if (l.utf8Second == next) {
                            out += static_cast<char>(l.cp);
                            letter = true;
                            break;
                        }
                    }
                    if (letter) {
                        ++i;
                        continue;
                    }
                }
                break;
            default: break;
        }
        out += c;
    }
    return out;
}

std::string DecodeAttributeText(std::string_view text) {
    std::string out(text);
    if (out.find_first_of("&\xC3") == std::string::npos) return out;
    for (const Letter& l : kLetters) {
        const char pair[3] = {'\xC3', static_cast<char>(l.utf8Second), 0};
        const char single[2] = {static_cast<char>(l.cp), 0};
        ReplaceAll(out, pair, single);
    }
    for (const Letter& l : kLetters) {
        const char single[2] = {static_cast<char>(l.cp), 0};
        ReplaceAll(out, l.entity, single);
    }
    ReplaceAll(out, "&quot;", "\"");
    ReplaceAll(out, "&lt;", "<");
    ReplaceAll(out, "&gt;", ">");
    // Line breaks and tabs as conforming writers (and our saves) write them.
    for (const auto& [reference, c] : {std::pair{"&#13;", "\r"}, {"&#10;", "\n"}, {"&#9;", "\t"}, {"&#xD;", "\r"},
                                       {"&#xA;", "\n"}, {"&#x9;", "\t"}, {"&#xd;", "\r"}, {"&#xa;", "\n"}})
        ReplaceAll(out, reference, c);
    ReplaceAll(out, "&amp;", "&");  // last, so "&amp;lt;" stays "&lt;"
    return out;
}

std::string DocumentTextFromFile(std::string text) {
    static const char kBom[] = "\xEF\xBB\xBF";
    size_t start = text.compare(0, 3, kBom) == 0 ? 3 : 0;
    // The encoding the XML declaration names, if any.
    if (text.compare(start, 5, "<?xml") == 0) {
        const size_t end = text.find("?>", start);
        const size_t enc = text.find("encoding=", start);
        if (end != std::string::npos && enc != std::string::npos && enc < end && enc + 10 < end) {
            const char quote = text[enc + 9];
            const size_t close = text.find(quote, enc + 10);
            if (close != std::string::npos && close < end) {
                const std::string name = win::FoldCase(std::string_view(text).substr(enc + 10, close - enc - 10));
                if (name != "UTF-8" && name != "UTF8") return text;
            }
        }
    }
    if (!win::IsValidUtf8(text)) return text;
    return win::Utf8ToCp1252(std::string_view(text).substr(start), true);
}

namespace {

// Whitespace inside values goes through Tidy as private-use characters: Tidy
// folds, trims and drops a value's blanks and line breaks, read raw or as
// references, but passes these as they stand. UTF-8 of U+F8F0..U+F8F3.
constexpr char kMarkLead[] = "\xEF\xA3";
constexpr unsigned char kMarkFirst = 0xB0;
constexpr const char* kMarkedAs[] = {"&#13;", "&#10;", "&#9;", " "};
constexpr char kMarkedChars[] = "\r\n\t ";
constexpr uint32_t kMarkCodeFirst = 0xF8F0;

int MarkAt(std::string_view text, size_t i) {
    if (text.compare(i, 2, kMarkLead) != 0 || i + 2 >= text.size()) return -1;
    const int k = static_cast<unsigned char>(text[i + 2]) - kMarkFirst;
    return k >= 0 && k < 4 ? k : -1;
}

void AppendMark(std::string& out, int k) {
    out += kMarkLead;
    out += static_cast<char>(kMarkFirst + k);
}

// "&#d;" or "&#xh;" at i: its length and code point (0x110000 when out of
// range), or 0 when there is none.
size_t CharacterReference(std::string_view text, size_t i, uint32_t* code) {
    if (text.compare(i, 2, "&#") != 0) return 0;
    const bool hex = i + 2 < text.size() && text[i + 2] == 'x';
    size_t at = i + (hex ? 3 : 2);
    uint64_t v = 0;
    const size_t digits = at;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) break;
        v = std::min<uint64_t>(v * (hex ? 16 : 10) + d, 0x110000);
    }
    if (at == digits || at >= text.size() || text[at] != ';') return 0;
    *code = static_cast<uint32_t>(v);
    return at + 1 - i;
}

// Each character inside an attribute value goes through value(i, out),
// which appends what stands for it and returns how many characters it
// took; the rest is copied. Comments, CDATA sections and processing
// instructions are passed over.
template <class ValueChars>
std::string MapAttributeValues(std::string_view text, ValueChars value) {
    // The length of markup without attributes that starts at i, else 0.
    auto markupWithoutValues = [&](size_t i) -> size_t {
        for (const auto& [open, close] : {std::pair{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
            if (text.compare(i, std::strlen(open), open) != 0) continue;
            const size_t end = text.find(close, i + std::strlen(open));
            return end == std::string_view::npos ? text.size() - i : end + std::strlen(close) - i;
        }
        return 0;
    };
    std::string out;
    out.reserve(text.size() + 64);
    bool inTag = false;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote && c != quote) {
            i += value(i, out) - 1;
            continue;
        }
        if (quote) {
            quote = 0;
        } else if (inTag) {
            if (c == '"' || c == '\'') quote = c;
            if (c == '>') inTag = false;
        } else if (c == '<') {
            if (const size_t skip = markupWithoutValues(i)) {
                out.append(text, i, skip);
                i += skip - 1;
                continue;
            }
            inTag = true;
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string MarkValueWhitespace(std::string_view text) {
    return MapAttributeValues(text, [&](size_t i, std::string& out) -> size_t {
        if (const char* w = std::strchr(kMarkedChars, text[i]); w && *w) {
            AppendMark(out, static_cast<int>(w - kMarkedChars));
            return 1;
        }
        if (MarkAt(text, i) >= 0) return 3;  // a mark of the text itself would come back as whitespace
        uint32_t code = 0;
        if (const size_t length = CharacterReference(text, i, &code)) {
            if (const char* w = code > 0 && code < 0x80 ? std::strchr(kMarkedChars, static_cast<char>(code)) : nullptr;
                w && *w) {
                AppendMark(out, static_cast<int>(w - kMarkedChars));
                return length;
            }
            if ((code >= kMarkCodeFirst && code < kMarkCodeFirst + 4) || code > 0x10FFFF) return length;
        }
        out += text[i];
        return 1;
    });
}

std::string ValueWhitespaceAsReferences(std::string_view text) {
    return MapAttributeValues(text, [&](size_t i, std::string& out) -> size_t {
        if (const int k = MarkAt(text, i); k >= 0) {
            out += kMarkedAs[k];
            return 3;
        }
        out += text[i];
        return 1;
    });
}

void RemoveForbiddenControls(std::string& text) {
    const auto forbidden = [](char c) { return c >= 0 && c < 0x20 && c != '\t' && c != '\r' && c != '\n'; };
    text.erase(std::remove_if(text.begin(), text.end(), forbidden), text.end());
}

namespace {

bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }
bool IsMarkupBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads markup of raw content left to right; each step false on a fault.
class MarkupReader {
public:
    explicit MarkupReader(std::string_view text) : t_(text) {}

    bool WellFormed() {
        std::vector<std::string_view> open;
        while (at_ < t_.size()) {
            const char c = t_[at_];
            if (c == '&') {
                if (!Reference()) return false;
            } else if (c != '<') {
                ++at_;
            } else if (Starts("<!--")) {
                const size_t end = t_.find("--", at_ + 4);
                if (end == std::string_view::npos || t_.compare(end, 3, "-->") != 0) return false;
                at_ = end + 3;
            } else if (Starts("<![CDATA[")) {
                if (!SkipPast("]]>", 9)) return false;
            } else if (Starts("<?")) {
                at_ += 2;
                const std::string_view target = Name();
                if (target.empty() || (target.size() == 3 && (target[0] | 0x20) == 'x' &&
                                       (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l'))
                    return false;
                if (!SkipPast("?>", 0)) return false;
            } else if (Starts("</")) {
                at_ += 2;
                const std::string_view name = Name();
                SkipBlanks();
                if (name.empty() || open.empty() || open.back() != name || !Take('>')) return false;
                open.pop_back();
            } else {
                ++at_;
                const std::string_view name = Name();
                if (name.empty() || !Attributes()) return false;
                if (Take('>')) {
                    open.push_back(name);
                } else if (!(Take('/') && Take('>'))) {
                    return false;
                }
            }
        }
        return open.empty();
    }

private:
    bool Starts(std::string_view s) const { return t_.compare(at_, s.size(), s) == 0; }
    bool Take(char c) {
        if (at_ >= t_.size() || t_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool SkipPast(std::string_view end, size_t from) {
        const size_t hit = t_.find(end, at_ + from);
        if (hit == std::string_view::npos) return false;
        at_ = hit + end.size();
        return true;
    }
    void SkipBlanks() {
        while (at_ < t_.size() && IsMarkupBlank(t_[at_])) ++at_;
    }
    std::string_view Name() {
        const size_t start = at_;
        if (at_ < t_.size() && IsNameStart(static_cast<unsigned char>(t_[at_]))) ++at_;
        else return {};
        while (at_ < t_.size() && IsNameChar(static_cast<unsigned char>(t_[at_]))) ++at_;
        return t_.substr(start, at_ - start);
    }
    // "&name;" of the five named references, "&#digits;" or "&#xhex;".
    bool Reference() {
        const size_t end = t_.find(';', at_);
        if (end == std::string_view::npos) return false;
        const std::string_view ref = t_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        for (const char* named : {"amp", "lt", "gt", "quot", "apos"})
            if (ref == named) return true;
        if (ref.size() < 2 || ref[0] != '#') return false;
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        for (const char d : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(d)) : std::isdigit(static_cast<unsigned char>(d))))
                return false;
        return true;
    }
    // Blank-separated name="value" pairs up to the end of a start tag.
    bool Attributes() {
        std::vector<std::string_view> names;
        for (;;) {
            const size_t before = at_;
            SkipBlanks();
            if (at_ >= t_.size()) return false;
            if (t_[at_] == '>' || t_[at_] == '/') return true;
            if (at_ == before) return false;  // a name needs a blank before it
            const std::string_view name = Name();
            if (name.empty()) return false;
            for (const std::string_view seen : names)
                if (seen == name) return false;
            names.push_back(name);
            SkipBlanks();
            if (!Take('=')) return false;
            SkipBlanks();
            if (at_ >= t_.size() || (t_[at_] != '"' && t_[at_] != '\'')) return false;
            const char quote = t_[at_++];
            for (;;) {
                if (at_ >= t_.size() || t_[at_] == '<') return false;
                if (t_[at_] == quote) break;
                if (t_[at_] == '&') {
                    if (!Reference()) return false;
                } else {
                    ++at_;
                }
            }
            ++at_;
        }
    }

    std::string_view t_;
    size_t at_ = 0;
};

}  // namespace

bool IsWellFormedMarkup(std::string_view content) { return MarkupReader(content).WellFormed(); }

std::string FileTextFromDocument(std::string_view text) { return win::Cp1252ToUtf8(text); }

}  // namespace rtz
