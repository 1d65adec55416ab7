#include "weatherrouting/request_id.h"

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

}  // namespace SWRouting
