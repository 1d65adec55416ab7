// Drives the runtime's lexer, number and text operations over arbitrary
// bytes. Any crash, hang or sanitizer report is a fault; so is a printed
// number or text that does not read back the same.

#include "xmlbind/xmlbind.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string printNumber(double v) {
    xmlbind::xmlBStringBuffer printed;
    xmlbind::xmlBPrintDouble(&printed, v);
    return printed.c_str();
}

// A printed number reads back to a value that prints the same. (The fixed
// 20 decimals drop the digits of very small values, so the value itself may
// differ once; after that the text is stable.)
void checkNumberRoundTrip(double v) {
    std::string once = printNumber(v);
    xmlbind::xmlBStringContext again;
    again.AppendText(once.c_str());
    double back = again.ParseDouble();
    if (printNumber(back) != once) std::abort();
    if (std::fabs(v) >= 1e-4 && back != v) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int op = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());  // the text ends at a NUL byte, as from a file

    switch (op % 8) {
        case 0:
            while (!ctx.ErrorFlag() && ctx.GetPos() <= ctx.text.Length()) {
                ctx.SkipWhitespace();
                if (ctx.Peek() == 0) break;
                ctx.Advance();
            }
            break;
        case 1: {
            char* s = ctx.ReadUntil("]]>", 1);
            delete[] s;
            break;
        }
        case 2:
            while (!ctx.ErrorFlag() && ctx.Peek()) {
                if (!ctx.MatchStartTag("<Object")) ctx.Advance();
            }
            break;
        case 3: {
            char* s = ctx.ReadAttributeText(op & 0x10 ? '\'' : '"');
            delete[] s;
            break;
        }
        case 4:
            while (!ctx.ErrorFlag() && ctx.Peek()) {
                double v = ctx.ParseDouble();
                if (!std::isnan(v)) checkNumberRoundTrip(v);
                ctx.ParseInt();
                ctx.Advance();
            }
            break;
        case 5:
        case 6: {
            char* s = xmlbind::xmlBReadText(&ctx, op & 0x20 ? 16 : -1, op & 0x40 ? ';' : 0, (op >> 3) % 3, 145, 146);
            if (s) {
                // Escaped text reads back unchanged.
                xmlbind::xmlBStringBuffer escaped;
                xmlbind::xmlBEscapeText(&escaped, s);
                escaped.PutChar('<');
                xmlbind::xmlBStringContext back;
                back.AppendText(escaped.c_str());
                char* t = xmlbind::xmlBReadText(&back, -1, 0, 0, 145, 146);
                if (!t || std::strcmp(s, t) != 0) std::abort();
                delete[] t;
            }
            delete[] s;
            break;
        }
        default:
            ctx.SetPos(static_cast<int>(size % (text.size() + 2)));
            ctx.SetError(text.c_str());
            if (std::strlen(ctx.ErrorMessage()) >= xmlbind::xmlBContext::MessageSize) std::abort();
            break;
    }
    return 0;
}
