#include "shell/navtex/navtex_store.h"

#include "shell/common/file_aside.h"
#include "shell/navtex/navtex_positions.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace shell::navtex {

int32_t navtexNewest = 299;

namespace {

// A store larger than this is not a store of 300 messages; only its start is
// read.
constexpr std::size_t kMaxStoreBytes = 64u << 20;
// The longest header line that is accepted.
constexpr std::size_t kMaxHeaderLine = 200;
// Received times (days) beyond this are no dates.
constexpr double kMaxReceivedDays = 1e7;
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

// The reading of one store. Every search is bounded so that the work stays
// linear in the size of the store whatever it holds; `examined` counts the
// bytes looked at.
class StoreScan {
public:
    explicit StoreScan(std::string_view data) : data_(data), chainBudget_(4 * data.size() + 4096) {
        // CR LF pairs that start before each block boundary.
        pairsBefore_.reserve(data.size() / kBlock + 2);
        uint32_t pairs = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i % kBlock == 0) pairsBefore_.push_back(pairs);
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++pairs;
        }
        pairsBefore_.push_back(pairs);  // the boundary at or after the end
        examined = data.size();
    }

    std::size_t examined = 0;

    // Parses the header line that starts at pos; on success end is the index
    // after its line feed. The line is read no further than the first
    // character that no header could hold there, so a store full of near
    // headers is not read over and over.
    bool ParseHeaderAt(std::size_t pos, NavtexHeader& header, std::size_t& end) {
        if (pos >= data_.size() || data_.size() - pos < 2 || data_[pos] != '#' || data_[pos + 1] != '#') return false;
        // The line feed stands within the longest header line.
        const std::size_t limit = std::min(data_.size(), pos + kMaxHeaderLine + 1);
        std::string_view tokens[10];
        int count = 0;
        std::size_t i = pos + 2;
        for (;;) {
            while (i < limit && IsSeparator(data_[i])) ++i;
            if (i >= limit) {
                examined += i - pos;
                return false;
            }
            if (data_[i] == '\n') break;
            const std::size_t start = i;
            bool fits = count < 10;
            while (fits && i < limit && data_[i] != '\n' && !IsSeparator(data_[i])) {
                fits = TokenCharacterFits(count, data_[i], i - start);
                ++i;
            }
            if (!fits) {
                examined += i - pos;
                return false;
            }
            tokens[count++] = data_.substr(start, i - start);
        }
        examined += i + 1 - pos;
        if (count != 10) return false;
        NavtexHeader h;
        if (!ParseInteger(tokens[0], h.seqId) || !ParseInteger(tokens[1], h.badChars) ||
            !ParseReal(tokens[3], h.received) || !ParseInteger(tokens[4], h.kept) || !ParseInteger(tokens[5], h.read) ||
            !ParseInteger(tokens[6], h.freqIndex) || !ParseInteger(tokens[7], h.lat) ||
            !ParseInteger(tokens[8], h.lon) || !ParseInteger(tokens[9], h.length))
            return false;
        std::memcpy(h.code, tokens[2].data(), tokens[2].size());
        header = h;
        end = i + 1;
        return true;
    }

    // The first position at or after from where a sound header starts.
    std::size_t FindHeader(std::size_t from) {
        NavtexHeader header;
        std::size_t end = 0;
        std::size_t pos = Find("##", from);
        while (pos != std::string_view::npos) {
            if (ParseHeaderAt(pos, header, end)) return pos;
            std::size_t next = pos + 1;
            // Of a run of '#' only the last two can start a header.
            if (pos + 2 < data_.size() && data_[pos + 2] == '#') {
                const std::size_t runEnd = data_.find_first_not_of('#', pos + 2);
                examined += (runEnd == std::string_view::npos ? data_.size() : runEnd) - pos;
                if (runEnd == std::string_view::npos) return std::string_view::npos;
                next = runEnd - 2;
            }
            pos = Find("##", next);
        }
        return std::string_view::npos;
    }

    // Index after `length` characters of text read in text mode (CR LF
    // counts as one character) from start; npos when the data end first.
    std::size_t TextModeEnd(std::size_t start, int64_t length) {
        if (length <= 0) return start;
        if (static_cast<uint64_t>(length) > data_.size() - std::min(start, data_.size()))
            return std::string_view::npos;  // each character takes at least one byte
        std::size_t pos = start;
        int64_t left = length;
        // Whole blocks are skipped by their counts of CR LF pairs.
        if (length > static_cast<int64_t>(2 * kBlock)) {
            const uint64_t pairsAtStart = PairsBefore(start);
            const auto charsTo = [&](std::size_t block) {  // characters from start to the block boundary
                const std::size_t boundary = block * kBlock;
                return static_cast<int64_t>(boundary - start) -
                       static_cast<int64_t>(pairsBefore_[block] - pairsAtStart);
            };
            std::size_t low = start / kBlock + 1;  // first boundary after start
            std::size_t high = (data_.size() - 1) / kBlock;
            if (low <= high && charsTo(low) < length) {
                // The last boundary that the text passes.
                while (low < high) {
                    const std::size_t middle = low + (high - low + 1) / 2;
                    examined += 1;
                    if (charsTo(middle) < length)
                        low = middle;
                    else
                        high = middle - 1;
                }
                left = length - charsTo(low);
                pos = low * kBlock;
            }
        }
        for (; left > 0; --left) {
            if (pos >= data_.size()) return std::string_view::npos;
            pos += (data_[pos] == '\r' && pos + 1 < data_.size() && data_[pos + 1] == '\n') ? 2 : 1;
            ++examined;
        }
        return pos;
    }

    // True when sound records follow each other from pos and the last of
    // them ends exactly at target: records that a wrong text length
    // swallowed. A store built to make these walks long runs out of budget;
    // the length is then trusted.
    bool RecordsChainTo(std::size_t pos, std::size_t target) {
        const std::size_t before = examined;
        for (int records = 0; records < 100000 && pos < target && examined - before < chainBudget_; ++records) {
            NavtexHeader header;
            std::size_t textStart = 0;
            if (!ParseHeaderAt(pos, header, textStart) || header.length > kMaxTextLength) {
                pos = std::string_view::npos;
                break;
            }
            pos = header.length < 1 ? textStart : TextModeEnd(textStart, header.length);
        }
        chainBudget_ -= std::min(examined - before, chainBudget_);
        return pos == target;
    }

    // Where the text of a record ends. The length the header gives is
    // trusted when the store ends there or a header follows there, unless
    // sound records inside that stretch run exactly up to that point (then
    // the length is wrong and swallowed them). Otherwise the text runs to the
    // next sound header and the record counts as damaged.
    std::size_t FindTextEnd(std::size_t textStart, int64_t length, int& damaged) {
        const std::size_t nextHeader = FindHeader(textStart);
        if (length <= kMaxTextLength) {
            const std::size_t claimedEnd = TextModeEnd(textStart, length);
            if (claimedEnd != std::string_view::npos) {
                NavtexHeader header;
                std::size_t ignored = 0;
                if (claimedEnd == data_.size() || ParseHeaderAt(claimedEnd, header, ignored)) {
                    if (nextHeader >= claimedEnd || !RecordsChainTo(nextHeader, claimedEnd)) return claimedEnd;
                } else if (nextHeader > claimedEnd && data_[claimedEnd] == '#') {
                    return claimedEnd;  // a damaged header follows; it is passed over next
                }
            }
        }
        ++damaged;
        return nextHeader == std::string_view::npos ? data_.size() : nextHeader;
    }

private:
    static constexpr std::size_t kBlock = 256;

    static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    // Whether character c at offset `at` of header field `field` can belong
    // to a field that parses: the code has at most four characters, the
    // time is a decimal number, every other field an integer.
    static bool TokenCharacterFits(int field, char c, std::size_t at) {
        const bool digit = c >= '0' && c <= '9';
        if (field == 2) return at < 4;
        if (field == 3) return digit || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        return digit || (at == 0 && c == '-');
    }

    std::size_t Find(std::string_view what, std::size_t from) {
        if (from >= data_.size()) return std::string_view::npos;
        const std::size_t found = data_.find(what, from);
        examined += (found == std::string_view::npos ? data_.size() : found) - from;
        return found;
    }

    // CR LF pairs that start before pos.
    uint64_t PairsBefore(std::size_t pos) {
        const std::size_t block = pos / kBlock;
        uint64_t pairs = pairsBefore_[block];
        for (std::size_t i = block * kBlock; i < pos; ++i) {
            if (data_[i] == '\r' && i + 1 < data_.size() && data_[i + 1] == '\n') ++pairs;
            ++examined;
        }
        return pairs;
    }

    std::string_view data_;
    std::vector<uint32_t> pairsBefore_;
    std::size_t chainBudget_;
};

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
    // A time that is no date (beyond 27,000 years) would make a header line
    // longer than the reader takes: the message would be lost at the next
    // start. It is written as 0.
    const double received =
        std::isfinite(message.received) && std::fabs(message.received) < kMaxReceivedDays ? message.received : 0.0;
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

enum class StoreRead { Missing, Unreadable, Read };

// Reads at most kMaxStoreBytes; whole is false when more follow.
StoreRead ReadWholeFile(const std::filesystem::path& file, std::string& content, bool& whole) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return errno == ENOENT ? StoreRead::Missing : StoreRead::Unreadable;
    content.clear();
    char buffer[65536];
    std::size_t got = 0;
    while (content.size() <= kMaxStoreBytes && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        content.append(buffer, got);
    const bool ok = !std::ferror(in);
    std::fclose(in);
    whole = content.size() <= kMaxStoreBytes;
    if (!whole) content.resize(kMaxStoreBytes);
    return ok ? StoreRead::Read : StoreRead::Unreadable;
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

int32_t StoreNavtexMessage(std::span<shell::navtexmsgtyp> ring, int32_t& newest) {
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

bool WriteNavtexFile(const std::filesystem::path& file, std::span<const shell::navtexmsgtyp> ring, int32_t& newest) {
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

NavtexReadResult ReadNavtexFile(const std::filesystem::path& file, std::span<shell::navtexmsgtyp> ring) {
    NavtexReadResult result;
    if (ring.size() < std::size_t(kNavtexStoredSlots)) return result;
    std::string content;
    bool whole = true;
    const StoreRead read = ReadWholeFile(file, content, whole);
    if (read != StoreRead::Read) {
        result.unreadable = read == StoreRead::Unreadable;
        return result;
    }
    result.opened = true;
    result.tooLarge = !whole;
    const std::string_view data(content);
    StoreScan scan(data);

    std::size_t pos = 0;
    int32_t slot = kNavtexStoredSlots - 1;
    while (slot >= 0 && pos < data.size()) {
        NavtexHeader header;
        std::size_t textStart = 0;
        if (!scan.ParseHeaderAt(pos, header, textStart)) {
            ++result.damaged;
            pos = scan.FindHeader(pos + 1);
            if (pos == std::string_view::npos) break;
            continue;
        }
        pos = textStart;
        if (header.length < 1) continue;  // nothing to load; the slot takes the next record

        const std::size_t textEnd = scan.FindTextEnd(textStart, header.length, result.damaged);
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
    result.examined = scan.examined;
    return result;
}

NavtexLoadReport LoadNavtexStore(const std::filesystem::path& file, std::span<shell::navtexmsgtyp> ring) {
    NavtexLoadReport report;
    report.read = ReadNavtexFile(file, ring);
    if (report.read.Incomplete()) {
        report.keptAs = shell::common::SetDamagedFileAside(file);
        report.writeHeld = report.keptAs.empty();
    }
    return report;
}

}  // namespace shell::navtex
