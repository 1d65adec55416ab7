#include "manualupdate/containers/text.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace manualupdate::containers {

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int i = 0x61; i <= 0x7A; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0xB8] = 0xA8;
    for (int i = 0xE0; i <= 0xFF; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    return t;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

unsigned char At(std::string_view s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

}  // namespace

unsigned char FoldByte(unsigned char c) { return kFold[c]; }

int CompareNoCase(std::string_view a, std::string_view b) {
    for (size_t i = 0;; ++i) {
        unsigned char ca = At(a, i), cb = At(b, i);
        if (ca == cb) {
            if (ca == 0) return 0;
            continue;
        }
        ca = kFold[ca];
        cb = kFold[cb];
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

int CompareNoCaseN(std::string_view a, std::string_view b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = At(a, i), cb = At(b, i);
        if (ca == 0) return -1;
        if (cb == 0) return 1;
        if (ca == cb) continue;
        ca = kFold[ca];
        cb = kFold[cb];
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

int CompareWordNoCase(std::string_view a, std::string_view b, size_t n, char terminator) {
    if (n == 0) return 0;
    int r = CompareNoCaseN(a, b, n);
    if (r != 0) return r;
    unsigned char after = At(b, n);
    return (after == ' ' || after == static_cast<unsigned char>(terminator)) ? 0 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

bool IsDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsNumber(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if ((c < '0' || c > '9') && c != '.') return false;
    return true;
}

int ToInt(std::string_view s) {
    if (!IsNumber(s)) return 0;
    // Digits and points only: the leading digits, capped so that no overflow occurs.
    long long v = 0;
    for (char c : s) {
        if (c == '.') break;
        v = v * 10 + (c - '0');
        if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return static_cast<int>(v);
}

std::string TrimLeft(std::string_view s, char c) {
    if (c == 0) return std::string(s);
    size_t i = 0;
    while (i < s.size() && s[i] == c) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s, char c) {
    if (c == 0) return std::string(s);
    size_t n = s.size();
    while (n > 0 && s[n - 1] == c) --n;
    return std::string(s.substr(0, n));
}

std::string TrimSpaces(std::string_view s) { return TrimRight(TrimLeft(s, ' '), ' '); }

std::string FolderOf(std::string_view path, std::string_view name) {
    size_t back = path.rfind('\\'), slash = path.rfind('/');
    size_t cut = std::string_view::npos;
    if (back != std::string_view::npos) cut = back;
    if (slash != std::string_view::npos && (cut == std::string_view::npos || slash > cut)) cut = slash;
    if (cut == std::string_view::npos) return {};
    std::string out(path.substr(0, cut + 1));
    out += name;
    return out;
}

std::string FormatText(const char* format, ...) {
    if (!format) return {};
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

Tokenizer::Tokenizer(std::string text, std::string_view separators, std::string_view quotes)
    : text_(std::move(text)), separators_(separators), quotes_(quotes) {}

void Tokenizer::SetSeparators(std::string_view separators, std::string_view quotes) {
    if (separators.empty()) return;
    separators_ = separators;
    if (!quotes.empty()) quotes_ = quotes;
    cursor_ = 0;
}

bool Tokenizer::IsSeparator(char c) const { return c != 0 && separators_.find(c) != std::string::npos; }
bool Tokenizer::IsQuote(char c) const { return c != 0 && quotes_.find(c) != std::string::npos; }

void Tokenizer::Bounds(size_t from, size_t* start, size_t* end) const {
    size_t p = from;
    while (p < text_.size() && IsSeparator(text_[p])) ++p;
    *start = p;
    bool quoted = false;
    while (p < text_.size() && (!IsSeparator(text_[p]) || quoted)) {
        if (IsQuote(text_[p])) quoted = !quoted;
        ++p;
    }
    *end = p;
}

int Tokenizer::CountTokens() const {
    if (text_.empty() || separators_.empty()) return 0;
    int count = 0;
    size_t pos = 0;
    while (pos < text_.size()) {
        size_t s, e;
        Bounds(pos, &s, &e);
        if (e > s) ++count;
        pos = e;
    }
    return count;
}

std::string Tokenizer::NextToken() {
    if (text_.empty()) return {};
    size_t s, e;
    Bounds(cursor_, &s, &e);
    if (e <= s) return {};
    cursor_ = e;
    return text_.substr(s, e - s);
}

std::vector<std::string> Tokenizer::All() const {
    Tokenizer copy(text_, separators_, quotes_);
    std::vector<std::string> out;
    for (std::string t = copy.NextToken(); !t.empty(); t = copy.NextToken()) out.push_back(std::move(t));
    return out;
}

std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators) {
    return Tokenizer(std::string(text), separators).All();
}

}  // namespace manualupdate::containers
