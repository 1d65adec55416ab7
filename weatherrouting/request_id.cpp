#include "weatherrouting/request_id.h"

#include <cctype>

namespace SWRouting {

bool IsPlainRequestId(std::string_view id) {
    if (id.empty() || id.size() > 80) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '{' || c == '}';
        if (!ok) return false;
    }
    return true;
}

std::string LstFieldText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ',') continue;
        out += c == '\r' || c == '\n' ? ' ' : c;
    }
    return out;
}

std::string LowerText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void EraseAllNoCase(std::string* text, const std::string& what) {
    for (size_t at = LowerText(*text).find(what); at != std::string::npos; at = LowerText(*text).find(what))
        text->erase(at, what.size());
}

}  // namespace SWRouting
