#include "platform/weatherservice/reply_package.h"

#include <zlib.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

namespace weatherservice {

namespace {

constexpr std::string_view kMagic = "DCAM-REPLY 1\n";
constexpr const char* kStatusName = "status.xml";
// A package larger than this is refused unread.
constexpr size_t kMaxSize = size_t(1) << 31;

bool SafeComponent(std::string_view part) {
    if (part.empty() || part.front() == '.' || part.size() > 200) return false;
    for (char c : part) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '.' || c == '_' || c == '-' || c == '{' || c == '}' || c == '(' || c == ')';
        if (!ok) return false;
    }
    return true;
}

uint32_t Crc(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t done = 0;
    while (done < bytes.size()) {
        const uInt n = static_cast<uInt>(std::min<size_t>(bytes.size() - done, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), n);
        done += n;
    }
    return static_cast<uint32_t>(crc);
}

void PutEntry(std::string& out, std::string_view name, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ' ';
    out += name;
    out += '\n';
    out += bytes;
    out += '\n';
}

bool ReadLine(std::string_view bytes, size_t* pos, std::string_view* line) {
    const size_t end = bytes.find('\n', *pos);
    if (end == std::string_view::npos) return false;
    *line = bytes.substr(*pos, end - *pos);
    *pos = end + 1;
    return true;
}

bool Fail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

}  // namespace

bool SafeReplyName(std::string_view name) {
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        if (!SafeComponent(name.substr(start, slash == std::string_view::npos ? slash : slash - start))) return false;
        if (++parts > 3) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string WriteReplyPackage(const ReplyPackage& package) {
    std::string out(kMagic);
    PutEntry(out, kStatusName, package.status);
    for (const ReplyFile& f : package.files) PutEntry(out, f.name, f.bytes);
    char trailer[40];
    std::snprintf(trailer, sizeof trailer, "END %zu %08x\n", package.files.size() + 1, Crc(out));
    return out + trailer;
}

bool ReadReplyPackage(std::string_view bytes, ReplyPackage* package, std::string* reason) {
    if (bytes.size() > kMaxSize) return Fail(reason, "The reply is too large.");
    if (bytes.substr(0, kMagic.size()) != kMagic) return Fail(reason, "The file is not a reply of the data centre.");
    ReplyPackage result;
    size_t pos = kMagic.size();
    size_t count = 0;
    for (;;) {
        const size_t lineStart = pos;
        std::string_view line;
        if (!ReadLine(bytes, &pos, &line)) return Fail(reason, "The reply is incomplete.");
        if (line.substr(0, 4) == "END ") {
            size_t wantCount = 0;
            unsigned wantCrc = 0;
            const std::string trailer(line.substr(4));
            if (std::sscanf(trailer.c_str(), "%zu %8x", &wantCount, &wantCrc) != 2 || wantCount != count)
                return Fail(reason, "The reply is damaged.");
            if (Crc(bytes.substr(0, lineStart)) != wantCrc) return Fail(reason, "The reply is damaged.");
            if (pos != bytes.size()) return Fail(reason, "The reply is damaged.");
            if (count == 0) return Fail(reason, "The reply holds no status.");
            *package = std::move(result);
            return true;
        }
        const size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank == 0) return Fail(reason, "The reply is damaged.");
        const std::string sizeText(line.substr(0, blank));
        char* end = nullptr;
        const unsigned long long size = std::strtoull(sizeText.c_str(), &end, 10);
        if (*end || sizeText.find_first_not_of("0123456789") != std::string::npos)
            return Fail(reason, "The reply is damaged.");
        const std::string_view name = line.substr(blank + 1);
        if (size > bytes.size() - pos || bytes.size() - pos - size < 1) return Fail(reason, "The reply is incomplete.");
        const std::string_view body = bytes.substr(pos, size);
        pos += size;
        if (bytes[pos] != '\n') return Fail(reason, "The reply is damaged.");
        ++pos;
        if (count == 0) {
            if (name != kStatusName) return Fail(reason, "The reply holds no status.");
            result.status = std::string(body);
        } else {
            if (!SafeReplyName(name)) return Fail(reason, "The reply names a file that may not be written.");
            result.files.push_back({std::string(name), std::string(body)});
        }
        ++count;
    }
}

}  // namespace weatherservice
