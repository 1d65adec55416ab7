#include "platform/net/upload_name.h"

namespace net {

std::optional<std::string> StoredUploadName(std::string_view requested) {
    if (requested.empty() || requested.size() > kMaxUploadNameLength) return std::nullopt;
    if (requested == "." || requested == ".." || requested.front() == '.') return std::nullopt;
    for (const char ch : requested) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':') return std::nullopt;
    }
    if (requested == kTransferArchiveName) return std::string(requested);
    return "Received" + std::string(requested);
}

}  // namespace net
