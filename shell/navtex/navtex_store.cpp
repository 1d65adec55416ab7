#include "shell/navtex/navtex_store.h"

#include "shell/navtex/navtex_positions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

int32_t navtexNewest = 299;

namespace {

// A store larger than this is not a store of 300 messages; only its start is
// read.
constexpr std::size_t kMaxStoreBytes = 64u << 20;
// The longest header line that is accepted.
constexpr std::size_t kMaxHeaderLine = 200;
// A text length field above this is taken as damaged.
constexpr int64_t kMaxTextLength = 1 << 20;

struct NavtexHeader {
    int32_t seqId = 0;
    int32_t badChars = 0;
    char code[5] = {};
    double received = 0.0;
    int32_t kept = 0;
    int32_t read = 0;
    int32_t freqIndex = 0;
    int32_t lat = 0;
    int32_t lon = 0;
    int64_t length = 0;
};

template <typename T>
bool ParseInteger(std::string_view token, T& value) {
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

bool ParseReal(std::string_view token, double& value) {
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size() && std::isfinite(value);
}

// Parses the header line that starts at pos; on success end is the index
// after its line feed.
bool ParseHeaderAt(std::string_view data, std::size_t pos, NavtexHeader& header, std::size_t& end) {
    if (data.size() - pos < 2 || data[pos] != '#' || data[pos + 1] != '#') return false;
    const std::size_t lineFeed = data.find('\n', pos);
    if (lineFeed == std::string_view::npos || lineFeed - pos > kMaxHeaderLine) return false;
    std::string_view line = data.substr(pos + 2, lineFeed - pos - 2);

    std::string_view tokens[10];
    int count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (count == 10) return false;
        tokens[count++] = line.substr(start, i - start);
    }
    if (count != 10 || tokens[2].size() > 4) return false;
    NavtexHeader h;
    if (!ParseInteger(tokens[0], h.seqId) || !ParseInteger(tokens[1], h.badChars) ||
        !ParseReal(tokens[3], h.received) || !ParseInteger(tokens[4], h.kept) || !ParseInteger(tokens[5], h.read) ||
        !ParseInteger(tokens[6], h.freqIndex) || !ParseInteger(tokens[7], h.lat) || !ParseInteger(tokens[8], h.lon) ||
        !ParseInteger(tokens[9], h.length))
        return false;
    std::memcpy(h.code, tokens[2].data(), tokens[2].size());
    header = h;
    end = lineFeed + 1;
    return true;
}

// The first position at or after from where a sound header starts.
std::size_t FindHeader(std::string_view data, std::size_t from) {
    NavtexHeader header;
    std::size_t end = 0;
    for (std::size_t pos = data.find("##", from); pos != std::string_view::npos; pos = data.find("##", pos + 1)) {
        if (ParseHeaderAt(data, pos, header, end)) return pos;
    }
    return std::string_view::npos;
}

// Index after `length` characters of text read in text mode (CR LF counts as
// one character); npos when the data end first.
std::size_t TextModeEnd(std::string_view data, std::size_t start, int64_t length) {
    std::size_t pos = start;
    for (int64_t read = 0; read < length; ++read) {
        if (pos >= data.size()) return std::string_view::npos;
        pos += (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') ? 2 : 1;
    }
    return pos;
}

// True when sound records follow each other from pos and the last of them
// ends exactly at target: records that a wrong text length swallowed.
bool RecordsChainTo(std::string_view data, std::size_t pos, std::size_t target) {
    for (int records = 0; records < 100000 && pos < target; ++records) {
        NavtexHeader header;
        std::size_t textStart = 0;
        if (!ParseHeaderAt(data, pos, header, textStart)) return false;
        if (header.length < 1) {
            pos = textStart;
            continue;
        }
        if (header.length > kMaxTextLength) return false;
        pos = TextModeEnd(data, textStart, header.length);
        if (pos == std::string_view::npos) return false;
    }
    return pos == target;
}

// Where the text of a record ends. The length the header gives is trusted
// when the store ends there or a header follows there, unless sound records
// inside that stretch run exactly up to that point (then the length is wrong
// and swallowed them). Otherwise the text runs to the next sound header and
// the record counts as damaged.
std::size_t FindTextEnd(std::string_view data, std::size_t textStart, int64_t length, int& damaged) {
    const std::size_t nextHeader = FindHeader(data, textStart);
    if (length <= kMaxTextLength) {
        const std::size_t claimedEnd = TextModeEnd(data, textStart, length);
        if (claimedEnd != std::string_view::npos) {
            NavtexHeader header;
            std::size_t ignored = 0;
            if (claimedEnd == data.size() || ParseHeaderAt(data, claimedEnd, header, ignored)) {
                if (nextHeader >= claimedEnd || !RecordsChainTo(data, nextHeader, claimedEnd)) return claimedEnd;
            } else if (nextHeader > claimedEnd && data[claimedEnd] == '#') {
                return claimedEnd;  // a damaged header follows; it is passed over next
            }
        }
    }
    ++damaged;
    return nextHeader == std::string_view::npos ? data.size() : nextHeader;
}

std::string FromTextMode(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return text;
}

// The text as the Windows text mode writes it: each line feed as CR LF. The
// header's length stays the text's own length, as text-mode reading gives it
// back.
void AppendTextMode(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
}

// The code as one header field: control characters and blanks would split or
// end the field, so they are written as '?'.
std::string CodeField(const char (&code)[5]) {
    std::string field;
    for (int i = 0; i < 4 && code[i] != 0; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        field += (c <= ' ' || c == 0x7F) ? '?' : code[i];
    }
    return field.empty() ? "????" : field;
}

void AppendRecord(std::string& out, const navtexmsgtyp& message) {
    const double received = std::isfinite(message.received) ? message.received : 0.0;
    char header[256];
    std::snprintf(header, sizeof header, "## %2d %d %4s %f %d %d %d %ld %ld %d\r\r\n", message.seqId, message.badChars,
                  CodeField(message.code).c_str(), received, message.kept ? 1 : 0, message.read ? 1 : 0,
                  int(message.freqIndex), long(message.position[1]), long(message.position[0]),
                  int(message.text.size()));
    out += header;
    AppendTextMode(out, message.text);
}

bool WriteWholeFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    ok = (std::fflush(out) == 0) && ok;
    ok = (fsync(fileno(out)) == 0) && ok;
    ok = (std::fclose(out) == 0) && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temporary, file, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temporary, ec);
    return ok;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& content) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return false;
    content.clear();
    char buffer[65536];
    std::size_t got = 0;
    while (content.size() < kMaxStoreBytes && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        content.append(buffer, std::min(got, kMaxStoreBytes - content.size()));
    const bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

void CopyMessage(navtexmsgtyp& to, const navtexmsgtyp& from) {
    to.received = from.received;
    to.position[0] = from.position[0];
    to.position[1] = from.position[1];
    to.positions = from.positions;
    to.screenPoints = from.screenPoints;
    to.text = from.text;
    to.seqId = from.seqId;
    to.badChars = from.badChars;
    std::memcpy(to.code, from.code, sizeof to.code);
    to.freqIndex = from.freqIndex;
    to.kept = from.kept;
    to.read = from.read;
    to.flag4 = from.flag4;
}

}  // namespace

std::filesystem::path NavtexStorePath(const std::filesystem::path& programFolder) {
    return programFolder / "Navtex.txt";
}

int32_t StoreNavtexMessage(std::span<navtexmsgtyp> ring, int32_t& newest) {
    if (ring.size() <= std::size_t(kNavtexAssemblySlot)) return -1;
    const navtexmsgtyp& assembled = ring[kNavtexAssemblySlot];
    for (int32_t slot = 0; slot < kNavtexStoredSlots; ++slot) {
        navtexmsgtyp& stored = ring[std::size_t(slot)];
        if (stored.kept || stored.text.empty() || stored.freqIndex != assembled.freqIndex ||
            std::strncmp(stored.code, assembled.code, 4) != 0)
            continue;
        const double age = assembled.received - stored.received;
        if (age >= 0.0 && age <= kNavtexRepeatWindowDays) {
            CopyMessage(stored, assembled);
            return slot;
        }
    }
    int32_t slot = (newest >= 0 && newest < kNavtexStoredSlots) ? newest : kNavtexStoredSlots - 1;
    for (int step = 0; step < kNavtexStoredSlots; ++step) {
        slot = (slot + 1) % kNavtexStoredSlots;
        if (!ring[std::size_t(slot)].kept) {
            newest = slot;
            CopyMessage(ring[std::size_t(slot)], assembled);
            return slot;
        }
    }
    return -1;
}

bool WriteNavtexFile(const std::filesystem::path& file, std::span<const navtexmsgtyp> ring, int32_t& newest) {
    if (ring.size() < std::size_t(kNavtexStoredSlots)) return false;
    if (newest < 0) newest = 0;
    if (newest > kNavtexStoredSlots - 1) newest = kNavtexStoredSlots - 1;
    std::string content;
    int32_t slot = newest;
    for (int step = 0; step < kNavtexStoredSlots; ++step) {
        const navtexmsgtyp& message = ring[std::size_t(slot)];
        if (!message.text.empty()) AppendRecord(content, message);
        slot = (slot == 0) ? kNavtexStoredSlots - 1 : slot - 1;
    }
    return WriteWholeFile(file, content);
}

NavtexReadResult ReadNavtexFile(const std::filesystem::path& file, std::span<navtexmsgtyp> ring) {
    NavtexReadResult result;
    std::string content;
    if (ring.size() < std::size_t(kNavtexStoredSlots) || !ReadWholeFile(file, content)) return result;
    result.opened = true;
    const std::string_view data(content);

    std::size_t pos = 0;
    int32_t slot = kNavtexStoredSlots - 1;
    while (slot >= 0 && pos < data.size()) {
        NavtexHeader header;
        std::size_t textStart = 0;
        if (!ParseHeaderAt(data, pos, header, textStart)) {
            ++result.damaged;
            pos = FindHeader(data, pos + 1);
            if (pos == std::string_view::npos) break;
            continue;
        }
        pos = textStart;
        if (header.length < 1) continue;  // nothing to load; the slot takes the next record

        const std::size_t textEnd = FindTextEnd(data, textStart, header.length, result.damaged);
        pos = textEnd;
        if (textEnd == textStart) continue;  // the text is missing altogether

        navtexmsgtyp& message = ring[std::size_t(slot)];
        message.seqId = header.seqId;
        message.badChars = header.badChars;
        std::memcpy(message.code, header.code, sizeof message.code);
        message.received = header.received;
        message.kept = header.kept == 1;
        message.read = header.read == 1;
        message.freqIndex = static_cast<uint8_t>(header.freqIndex);
        message.position[0] = header.lon;
        message.position[1] = header.lat;
        message.positions.clear();
        message.screenPoints.clear();
        message.text = FromTextMode(data.substr(textStart, textEnd - textStart));

        std::vector<GeoPoint> found;
        if (ExtractTextPositions(message.text, found)) {
            message.position[0] = found.front().lon;
            message.position[1] = found.front().lat;
            if (found.size() >= 2) {
                for (const GeoPoint& point : found)
                    message.positions.push_back(navtexmsgtyp::Point{point.lon, point.lat});
            }
        }
        ++result.loaded;
        --slot;
    }
    return result;
}
