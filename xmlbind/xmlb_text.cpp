#include "xmlbind/xmlb_text.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "xmlbind/xmlb_buffer.h"
#include "xmlbind/xmlb_context.h"

namespace xmlbind {

char* xmlBReadText(xmlBContext* ctx, int maxLength, int terminator, int whitespaceMode, int badAfterA, int badEntity) {
    xmlBStringBuffer collected;
    int last = '.';
    for (;;) {
        if (ctx->ErrorFlag()) return nullptr;
        for (int c = ctx->Peek(); c != '<' && (c != terminator || c == 0); c = ctx->Peek()) {
            if (c == 0) {  // only the end of the text reads as 0
                ctx->Advance();
                ctx->CheckNotEnd();
                return nullptr;
            }
            ctx->Advance();
            if (c == '&') {
                last = '.';
                c = xmlBDecodeEntity(ctx, badAfterA, badEntity);
            } else {
                if (whitespaceMode >= 1 && (c == 9 || c == 10 || c == 13)) c = ' ';
                if (whitespaceMode == 2) {
                    if (c == ' ' && (last == ' ' || collected.length == 0))
                        c = 0;
                    else
                        last = c;
                } else if (whitespaceMode == 1) {
                    last = c;
                }
            }
            if (c) collected.PutChar(static_cast<char>(c));
            if (ctx->ErrorFlag()) return nullptr;
        }
        if (ctx->MatchString("<![CDATA[")) {
            char* section = ctx->ReadUntil("]]>", 1);
            if (section) {
                collected.PutString(section);
                delete[] section;
            }
            last = '.';
            continue;
        }
        break;
    }
    if (whitespaceMode == 2 && last == ' ' && collected.length > 0) { collected.text[--collected.length] = 0; }
    ctx->CheckNotEnd();
    if (collected.length == 0 || ctx->ErrorFlag()) return nullptr;
    if (maxLength > 0 && collected.length > maxLength) {
        ctx->SetError("Maximum length exceeded");
        return nullptr;
    }
    char* result = new char[static_cast<unsigned>(collected.length) + 1];
    for (int i = 0; i <= collected.length; ++i) result[i] = collected.text[i];
    return result;
}

int xmlBDecodeEntity(xmlBContext* ctx, int badAfterA, int badEntity) {
    int first = ctx->Peek();
    ctx->Advance();
    ctx->CheckNotEnd();
    switch (first) {
        case 'a': {
            int second = ctx->Peek();
            ctx->Advance();
            ctx->CheckNotEnd();
            if (second == 'm') {
                if (!ctx->Match2('p', ';')) ctx->SetErrorF("String expected: %c%c\n", 'p', ';');
                return '&';
            }
            if (second == 'p') {
                if (!ctx->Match3('o', 's', ';')) ctx->SetErrorF("String expected: %c%c%c\n", 'o', 's', ';');
                return '\'';
            }
            ctx->SetErrorF("Other character expected (%d)", badAfterA);
            return 0;
        }
        case 'g':
            if (!ctx->Match2('t', ';')) ctx->SetErrorF("String expected: %c%c\n", 't', ';');
            return '>';
        case 'l':
            if (!ctx->Match2('t', ';')) ctx->SetErrorF("String expected: %c%c\n", 't', ';');
            return '<';
        case 'n':
            if (!ctx->MatchString("bsp;")) ctx->SetErrorF("String expected: %s\n", "bsp;");
            return ' ';
        case 'q':
            if (!ctx->MatchString("uot;")) ctx->SetErrorF("String expected: %s\n", "uot;");
            return '"';
        case '#': {
            // A reference to a character XML does not allow is refused by
            // name; the others are not taken in element text.
            char reference[16];
            int n = 0;
            const int at = ctx->GetPos();
            while (n < static_cast<int>(sizeof reference) - 1) {
                const int c = ctx->CharAt(at + n);
                if (c == 0) break;
                reference[n++] = static_cast<char>(c);
                if (c == ';') break;
            }
            uint32_t code = 0;
            const int length = xmlBCharacterReference(reference, n, &code);
            if (length == 0 || !xmlBAllowedChar(code)) {
                ctx->SetPos(at - 2);
                if (length == 0)
                    ctx->SetError("Malformed character reference");
                else
                    ctx->SetErrorF("Character reference not allowed in XML: &#%.*s", length, reference);
                return 0;
            }
            ctx->SetErrorF("Other character expected (%d)", badEntity);
            return 0;
        }
        default: ctx->SetErrorF("Other character expected (%d)", badEntity); return 0;
    }
}

int xmlBCharacterReference(const char* text, int available, uint32_t* code) {
    int i = 0;
    const bool hex = available > 0 && text[0] == 'x';
    if (hex) ++i;
    const int digitsStart = i;
    uint32_t value = 0;
    for (; i < available && i - digitsStart <= 8; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    const int digits = i - digitsStart;
    if (digits == 0 || digits > 8 || i >= available || text[i] != ';') return 0;
    *code = value;
    return i + 1;
}

bool xmlBAllowedChar(uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

int xmlBCheckCharacterReferences(xmlBContext* ctx, const char* value, int length, int valueStart) {
    // Comments and CDATA sections of kept markup hold no references.
    const auto skipped = [&](int i) {
        for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"}}) {
            const std::size_t openLength = std::strlen(open);
            if (std::strncmp(value + i, open, openLength) != 0) continue;
            const char* end = std::strstr(value + i + openLength, close);
            return end ? static_cast<int>(end - value + static_cast<std::ptrdiff_t>(std::strlen(close))) : length;
        }
        return i;
    };
    for (int i = 0; i < length;) {
        if (value[i] == '<') {
            const int after = skipped(i);
            i = after > i ? after : i + 1;
            continue;
        }
        if (value[i] != '&' || i + 1 >= length || value[i + 1] != '#') {
            ++i;
            continue;
        }
        uint32_t code = 0;
        const int n = xmlBCharacterReference(value + i + 2, length - i - 2, &code);
        if (n > 0 && xmlBAllowedChar(code)) {
            i += n + 2;
            continue;
        }
        ctx->SetPos(valueStart + i);
        if (n == 0)
            ctx->SetError("Malformed character reference");
        else
            ctx->SetErrorF("Character reference not allowed in XML: &#%.*s", n, value + i + 2);
        return 0;
    }
    return 1;
}

int xmlBReadBoolean(xmlBContext* ctx, const int codes[5]) {
    auto other = [&](int code) {
        ctx->SetErrorF("Other character expected (%d)", code);
        return 0;
    };
    auto take = [&](int c) {
        if (ctx->Peek() != c) return false;
        ctx->Advance();
        return true;
    };
    int first = ctx->Peek();
    switch (first) {
        case '0':
        case '1': ctx->Advance(); return first - '0';
        case 'f':
            ctx->Advance();
            ctx->ExpectRest("alse");
            return 0;
        case 't': ctx->Advance(); return ctx->ExpectRest("rue") ? 1 : 0;
        case 'F':
            ctx->Advance();
            if (!take('A') && !take('a')) return other(codes[3]);
            ctx->ExpectRest(ctx->CharAt(ctx->GetPos() - 1) == 'A' ? "LSE" : "lse");
            return 0;
        case 'T':
            ctx->Advance();
            if (take('R')) return ctx->ExpectRest("UE") ? 1 : 0;
            if (take('r')) return ctx->ExpectRest("ue") ? 1 : 0;
            return other(codes[1]);
        case 'N':
        case 'n':
            ctx->Advance();
            take(first == 'N' ? 'O' : 'o');
            return 0;
        case 'Y':
        case 'y': {
            ctx->Advance();
            const bool upper = first == 'Y';
            if (take(upper ? 'E' : 'e')) take(upper ? 'S' : 's');
            return 1;
        }
        case 'O':
        case 'o': {
            ctx->Advance();
            const bool upper = first == 'O';
            if (take('n') || (upper && take('N'))) return 1;
            const int f = upper && ctx->Peek() == 'F' ? 'F' : 'f';
            if (take(f)) {
                if (!take(f)) ctx->SetErrorF("Char expected: %c\n", f);
                return 0;
            }
            return other(upper ? codes[2] : codes[0]);
        }
        default: return other(codes[4]);
    }
}

void xmlBEscapeText(xmlBBuffer* buffer, const char* text) {
    if (!text) return;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '"': buffer->PutString("&quot;"); break;
            case '&': buffer->PutString("&amp;"); break;
            case '\'': buffer->PutString("&apos;"); break;
            case '<': buffer->PutString("&lt;"); break;
            case '>': buffer->PutString("&gt;"); break;
            default: buffer->PutChar(*p); break;
        }
    }
}

void xmlBPrintRawValue(xmlBBuffer* buffer, const char* text) {
    if (!text) return;
    if (!std::strchr(text, '"')) {
        buffer->PutString(text);
        return;
    }
    for (const char* p = text; *p; ++p) {
        if (*p == '"')
            buffer->PutString("&quot;");
        else
            buffer->PutChar(*p);
    }
}

}  // namespace xmlbind
