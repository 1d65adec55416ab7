#include "xmlbind/xmlb_context.h"

#include "xmlbind/xmlb_base.h"
#include "xmlbind/xmlb_text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace xmlbind {

xmlBContext::xmlBContext() = default;
xmlBContext::~xmlBContext() = default;

int xmlBContext::CheckNotEnd() {
    if (InRange(GetPos())) return 1;
    SetError("Unexpected end of file");
    return 0;
}

int xmlBContext::SetError(const char* message) {
    if (errorFlag) return errorFlag;
    std::snprintf(errorMessage, 257, "%s", message ? message : "");
    errorPosition = GetPos();
    errorFlag = 1;

    int len = static_cast<int>(std::strlen(errorMessage));
    int start = errorPosition - 40;
    if (start < 0) start = 0;
    int end = errorPosition + 40;
    while (end > 0 && !InRange(end)) --end;  // the position is at most one past the text
    if ((end - start) + len > 256) end = start + 256 - len;

    char* out = errorMessage + len;
    for (int i = start; i < end; ++i) {
        if (i == errorPosition) *out++ = '^';
        int c = CharAt(i);
        if (c) *out++ = static_cast<char>(c);
    }
    *out = 0;
    return errorFlag;
}

int xmlBContext::SetErrorF(const char* format, ...) {
    if (errorFlag) return errorFlag;
    char message[257];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    return SetError(message);
}

int xmlBContext::SkipWhitespace() {
    if (errorFlag) return errorFlag;
    bool skippedMarkup;
    do {
        skippedMarkup = false;
        // Bytes above 127 count as white space here, as control characters do.
        while (!errorFlag && static_cast<signed char>(Peek()) <= 32) {
            Advance();
            CheckNotEnd();
        }
        if (errorFlag) break;
        if (Peek() != '<') break;  // the common case: a value or text follows
        if (MatchString("<!--")) {
            ReadUntil("-->", 0);
            CheckNotEnd();
            if (errorFlag) break;
            skippedMarkup = true;
        } else if (Match2('<', '?') || Match2('<', '!')) {
            // Declarations may nest (a document type with its internal subset).
            int level = 1;
            do {
                int c = Peek();
                if (c == '<')
                    ++level;
                else if (c == '>')
                    --level;
                Advance();
                if (!CheckNotEnd()) break;
            } while (level > 0);
            skippedMarkup = true;
        }
    } while (skippedMarkup && !errorFlag);
    return errorFlag;
}

char* xmlBContext::ReadUntil(const char* terminator, int wantText) {
    int start = GetPos();
    int end;
    for (;;) {
        if (!SkipTo(terminator[0])) return nullptr;
        end = GetPos();
        if (MatchString(terminator)) break;
        Advance();
    }
    if (!wantText || start >= end) return nullptr;
    char* text = Substring(start, end - start);
    // Content up to an end tag is markup kept as written (extensions): its
    // references are checked as those of values are. A CDATA section's
    // content is no markup.
    if (text && terminator[0] == '<' && !xmlBCheckCharacterReferences(this, text, static_cast<int>(std::strlen(text)), start)) {
        delete[] text;
        return nullptr;
    }
    return text;
}

int xmlBContext::MatchStartTag(const char* text) {
    int saved = GetPos();
    if (!MatchString(text)) return 0;
    int c = Peek();
    if (static_cast<signed char>(c) <= 32 || c == '/' || c == '>' || c == '<') return 1;
    SetPos(saved);
    return 0;
}

char* xmlBContext::ReadAttributeValue(int maxLength, int quote) {
    int start = GetPos();
    while (Peek() != quote) {
        Advance();
        if (!CheckNotEnd()) return nullptr;
    }
    int count = GetPos() - start;
    if (maxLength > 0 && count > maxLength)
        SetErrorF("Maximum attribute length exceeded:  %d > %d\n", count, maxLength);
    char* value = Substring(start, count);
    // Values keep their references as written and later passes decode them:
    // one naming a character XML forbids (a NUL cuts the value) is refused
    // here, where every value passes.
    if (value && !xmlBCheckCharacterReferences(this, value, static_cast<int>(std::strlen(value)), start)) {
        delete[] value;
        return nullptr;
    }
    return value;
}

double xmlBContext::ParseDouble() {
    if (errorFlag) return 0.0;
    // The accepted form: [+-] digits [. digits] [eE exponent]; no digit at
    // all reads as 0. The value is converted with correct rounding, so that a
    // printed value reads back as the same double and a document does not
    // drift each time it is printed and read again.
    // The digits go to a local buffer; only an unusually long number takes
    // the heap.
    char local[128];
    std::string longer;
    size_t count = 0;
    auto put = [&](char c) {
        if (count < sizeof local) {
            local[count] = c;
        } else {
            if (longer.empty()) longer.assign(local, count);
            longer += c;
        }
        ++count;
    };
    if (Peek() == '-') {
        put('-');
        Advance();
    } else if (Peek() == '+') {
        Advance();
    }
    size_t intStart = count;
    while (Peek() >= '0' && Peek() <= '9') {
        put(static_cast<char>(Peek()));
        Advance();
    }
    size_t intDigits = count - intStart;
    if (intDigits == 0) put('0');
    size_t fractionStart = count + 1;
    if (Peek() == '.') {
        Advance();
        put('.');
        while (Peek() >= '0' && Peek() <= '9') {
            put(static_cast<char>(Peek()));
            Advance();
        }
    }
    const size_t mantissa = count;
    int64_t exponent = 0;
    if (Peek() == 'e' || Peek() == 'E') {
        Advance();
        exponent = ParseInt();
    }
    if (exponent != 0) {
        put('e');
        for (char c : std::to_string(exponent)) put(c);
    }
    const char* text = count <= sizeof local ? local : longer.data();
    const std::string_view number(text, mantissa);
    double value = 0.0;
    auto result = std::from_chars(text, text + count, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: the place of the first significant digit
        // tells which.
        int64_t magnitude = exponent;
        size_t first = number.find_first_of("123456789");
        if (first == std::string::npos) {
            magnitude = INT64_MIN;
        } else if (first < intStart + intDigits) {
            magnitude += static_cast<int64_t>(intStart + intDigits - first);
        } else {
            magnitude -= static_cast<int64_t>(first - fractionStart);
        }
        value = magnitude > 0 ? HUGE_VAL : 0.0;
        if (number[0] == '-') value = -value;
    }
    return value;
}

int xmlBContext::ParseInt() {
    if (errorFlag) return 0;
    bool negative = false;
    if (Peek() == '-') {
        negative = true;
        Advance();
        CheckNotEnd();
    } else if (Peek() == '+') {
        Advance();
        CheckNotEnd();
    }
    // Wraps in 32 bits like the stored files' writer did, without undefined
    // behaviour.
    uint32_t value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
        value = value * 10u + static_cast<uint32_t>(Peek() - '0');
        Advance();
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

int xmlBContext::ReadOpenQuote() {
    int c = Peek();
    if (c == '\'' || c == '"') {
        Advance();
        CheckNotEnd();
        return c;
    }
    SetError("Quote expected");
    return ' ';
}

int xmlBContext::ReadCloseQuote(int quote) {
    if (Peek() != quote) {
        SetErrorF("Char expected: %c\n", quote);
        return 0;
    }
    Advance();
    return CheckNotEnd() && !errorFlag;
}

int xmlBContext::ReadFixedChar(int c) {
    if (Peek() != c) {
        SetErrorF("Char expected: %c\n", c);
        return 0;
    }
    Advance();
    return CheckNotEnd() && !errorFlag;
}

static void xmlbDecodeInPlace(char* text) {
    struct Entity {
        const char* name;
        int length;
        char c;
    };
    static const Entity entities[] = {
        {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
    };
    char* out = text;
    for (const char* in = text; *in;) {
        if (*in == '&') {
            bool decoded = false;
            for (const Entity& e : entities) {
                if (std::strncmp(in, e.name, static_cast<size_t>(e.length)) == 0) {
                    *out++ = e.c;
                    in += e.length;
                    decoded = true;
                    break;
                }
            }
            // Anything else is kept as written, so values of older files
            // that carry a bare ampersand still read.
            if (decoded) continue;
        }
        *out++ = *in++;
    }
    *out = 0;
}

char* xmlBContext::ReadAttributeText(int quote) {
    char* value = ReadAttributeValue(-1, quote);
    if (value) xmlbDecodeInPlace(value);
    return value;
}

int xmlBContext::SkipUnknownAttribute() {
    SkipTo('=');
    Advance();
    CheckNotEnd();
    if (SkipWhitespace()) return 0;
    int quote = ReadOpenQuote();
    if (errorFlag) return 0;
    SkipTo(static_cast<char>(quote));
    if (errorFlag || !ReadCloseQuote(quote)) return 0;
    return !SkipWhitespace();
}

int xmlBContext::EndStartTag(int allowEmpty) {
    if (errorFlag) return 0;
    if (allowEmpty && Peek() == '/') {
        Advance();
        CheckNotEnd();
        if (Peek() != '>') {
            SetErrorF("Char expected: %c\n", '>');
            return 0;
        }
        Advance();
        CheckNotEnd();
        return errorFlag ? 0 : 2;
    }
    if (Peek() != '>') {
        SetErrorF("Char expected: %c\n", '>');
        return 0;
    }
    Advance();
    CheckNotEnd();
    return errorFlag ? 0 : 1;
}

int xmlBContext::ExpectString(const char* text) {
    if (errorFlag) return 0;
    if (MatchString(text)) return 1;
    SetErrorF("String expected: %s\n", text);
    return 0;
}

int xmlBContext::ExpectRest(const char* rest) {
    if (errorFlag) return 0;
    size_t n = std::strlen(rest);
    if (n == 2) {
        if (Match2(rest[0], rest[1])) return 1;
        SetErrorF("String expected: %c%c\n", rest[0], rest[1]);
        return 0;
    }
    if (n == 3) {
        if (Match3(rest[0], rest[1], rest[2])) return 1;
        SetErrorF("String expected: %c%c%c\n", rest[0], rest[1], rest[2]);
        return 0;
    }
    return ExpectString(rest);
}

int xmlBContext::ExpectStartTag(const char* text) {
    if (!ExpectString(text)) return 0;
    if (IsNameChar(Peek())) {
        SetError("White space expected after TAG");
        return 0;
    }
    return 1;
}

int xmlBContext::BeginTextChild() {
    if (SkipWhitespace()) return 0;
    while (IsNameChar(Peek())) {
        if (!SkipUnknownAttribute()) return 0;
    }
    return EndStartTag(1);
}

int xmlBContext::EnterElement() {
    if (depth >= MaxDepth) {
        SetError("Maximum nesting depth exceeded");
        return 0;
    }
    ++depth;
    return 1;
}

void xmlBContext::LeaveElement() {
    if (depth > 0) --depth;
}

int xmlBContext::IsNameChar(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// ---- xmlBStringContext ----

xmlBStringContext::~xmlBStringContext() = default;

void xmlBStringContext::Advance() {
    if (position < 0x7FFFFFFF) ++position;
}

void xmlBStringContext::Back(int n) { position -= n; }

int xmlBStringContext::SkipTo(char c) {
    while (Peek() != static_cast<unsigned char>(c)) {
        Advance();
        if (!CheckNotEnd()) return 0;
    }
    return CheckNotEnd();
}

int xmlBStringContext::Match2(char a, char b) {
    if (position >= 0 && position + 1 < text.length && text.text[position] == a && text.text[position + 1] == b) {
        position += 2;
        return 1;
    }
    return 0;
}

int xmlBStringContext::Match3(char a, char b, char c) {
    if (Peek() == static_cast<unsigned char>(a) && CharAt(position + 1) == static_cast<unsigned char>(b) &&
        CharAt(position + 2) == static_cast<unsigned char>(c)) {
        position += 3;
        return 1;
    }
    return 0;
}

int xmlBStringContext::MatchString(const char* s) {
    // Compared in place: the element readers try many names at each tag.
    int p = position;
    for (; *s; ++s, ++p)
        if (p < 0 || p >= text.length || text.text[p] != *s) return 0;
    position = p;
    return 1;
}

void xmlBStringContext::Reset() {
    text.Free();
    errorFlag = 0;
    errorPosition = -1;
    SetPos(0);
    errorMessage[0] = 0;
    depth = 0;
}

int xmlBStringContext::LoadFile(const char* path) {
    Reset();
    std::FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char chunk[1025];
    int ok = 1;
    for (;;) {
        size_t n = std::fread(chunk, 1, 1024, f);
        if (n == 0) break;
        chunk[n] = 0;
        if (!AppendText(chunk)) {
            ok = 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) Reset();
    return ok;
}

int xmlBStringContext::CharAt(int index) {
    if (index < 0 || index >= text.length) return 0;
    return static_cast<unsigned char>(text.text[index]);
}

int xmlBStringContext::Peek() { return CharAt(position); }

void xmlBStringContext::SetPos(int p) { position = p; }

int xmlBStringContext::GetPos() { return position; }

int xmlBStringContext::InRange(int index) { return index <= text.length ? 1 : 0; }

char* xmlBStringContext::Substring(int start, int count) {
    // Kept inside the text whatever the caller asks.
    if (start < 0) start = 0;
    if (start > text.length) start = text.length;
    if (count < 0) count = 0;
    if (count > text.length - start) count = text.length - start;
    return xmlBStrDupN(text.text ? text.text + start : "", count);
}

int xmlBStringContext::Reserved() { return 0; }

int xmlBStringContext::AppendText(const char* s) {
    int before = text.DroppedWrites();
    text.PutString(s);
    return text.DroppedWrites() == before ? 1 : 0;
}

}  // namespace xmlbind
