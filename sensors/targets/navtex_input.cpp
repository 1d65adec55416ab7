#include "sensors/targets/navtex_input.h"

#include <cstdio>
#include <cstring>

#include "nmea/field_checks.h"
#include "nmea/tag_block.h"
#include "sensors/targets/field_rules.h"
#include "sensors/targets/sentence_fields.h"
#include "shell/navtex/navtex_positions.h"
#include "shell/text/ship_time.h"

using nmea::HexValue;
using nmea::NmeaHexDigit;
using nmea::NotHex;

namespace targets {

namespace {

constexpr double kRepeatWindowDays = 2.75;
constexpr int kRingMessages = 300;

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool NotMessageCode(std::string_view f) {
    return f.size() != 4 || !IsUpperLetter(f[0]) || !IsUpperLetter(f[1]) || !(IsDigitChar(f[2]) || f[2] == '-') ||
           !IsDigitChar(f[3]);
}

}  // namespace

std::string NavtexMaskKey(int functionCode, int frequencyIndex) {
    char key[24];
    std::snprintf(key, sizeof key, "%01d%01d", functionCode, frequencyIndex);
    return key;
}

bool ParseNRM(std::string_view sentence, shell::NavtexMaskMap& masks) {
    using namespace rules;
    SentenceFields f;
    if (!SplitValidated(sentence, 9, 77, 5, f)) return false;
    if (NotIntIn(f[0], 1, 0, 9) || NotIntIn(f[1], 1, 1, 9) || f[2].size() != 8 || NotHex(f[2], 0, 8) ||
        f[3].size() != 8 || NotHex(f[3], 0, 8) || NotOneOf(f[4], "RC"))
        return false;
    const int function = static_cast<int>(Integer(f[0]));
    if (f[4][0] == 'R' && function > 0) {
        shell::navtexmask& mask = masks[NavtexMaskKey(function, static_cast<int>(Integer(f[1])))];
        mask.stations = static_cast<uint32_t>(HexValue(f[2]));
        mask.subjects = static_cast<uint32_t>(HexValue(f[3]));
    }
    return true;
}

int CheckNRX(std::string_view sentence) {
    using namespace rules;
    SentenceFields f;
    if (!SplitValidated(sentence, 25, 77, 13, f)) return 0;
    if (NotDigits(f[0], 3) || NotIntIn(f[0], 3, 1, 999) || NotDigits(f[1], 3) || NotIntIn(f[1], 3, 1, Integer(f[0])) ||
        NotDigits(f[2], 2))
        return 0;
    const bool first = Integer(f[1]) == 1;
    if ((first || !f[3].empty()) && NotMessageCode(f[3])) return 0;
    if ((first || !f[4].empty()) && NotIntIn(f[4], 1, 0, 9)) return 0;
    if (!f[5].empty() && NotTimeOfDay(f[5])) return 0;
    const bool anyDate = !f[6].empty() || !f[7].empty() || !f[8].empty();
    const bool allDate = !f[6].empty() && !f[7].empty() && !f[8].empty();
    if (anyDate && (!allDate || NotDigits(f[6], 2) || NotIntIn(f[6], 2, 1, 31) || NotDigits(f[7], 2) ||
                    NotIntIn(f[7], 2, 1, 12) || NotDigits(f[8], 4)))
        return 0;
    if ((first || !f[9].empty()) && NotNumber(f[9], false)) return 0;
    if ((first || !f[10].empty()) && NotNumber(f[10], false)) return 0;
    if ((first || !f[11].empty()) && NotOneOf(f[11], "AV")) return 0;
    return 1;
}

void UnescapeNmeaText(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '*') break;
        if (c == '_') {
            out.push_back(' ');
            continue;
        }
        if (c == '^' && i + 2 < text.size()) {
            const std::string_view digits(text.data() + i + 1, 2);
            i += 2;
            if (digits == "0D") continue;
            if (digits == "0A") {
                out.push_back('\n');
                continue;
            }
            const int high = NmeaHexDigit(digits[0]);
            const int low = NmeaHexDigit(digits[1]);
            if (high >= 0 && low >= 0)
                out.push_back(static_cast<char>(high * 16 + low));
            else
                out.push_back('*');
            continue;
        }
        out.push_back(c);
    }
    text.swap(out);
}

int FindNavtexMessage(std::span<const shell::navtexmsgtyp> ring, std::string_view code, int frequencyIndex, double now) {
    const int n = std::min<int>(kRingMessages, static_cast<int>(ring.size()));
    for (int i = 0; i < n; ++i) {
        const shell::navtexmsgtyp& m = ring[std::size_t(i)];
        if (m.freqIndex != frequencyIndex || m.text.empty()) continue;
        if (!(now - m.received < kRepeatWindowDays)) continue;
        if (std::string_view(m.code, strnlen(m.code, 4)) == code) return i;
    }
    return -1;
}

bool NavtexAssembler::HandleNRX(std::string_view sentence, int slot, double now, std::span<shell::navtexmsgtyp> ring,
                                int32_t& newest) {
    using namespace rules;
    if (!CheckNRX(sentence)) {
        ++rejected;
        return false;
    }
    SentenceFields f;
    f.Split(sentence);
    const int total = static_cast<int>(Integer(f[0]));
    const int number = static_cast<int>(Integer(f[1]));
    const int id = static_cast<int>(Integer(f[2]));

    if (id != messageId) {
        if (messageId != -1) ++dropped;
        sentences = total;
        messageId = id;
        received.assign(std::size_t(total), false);
        texts.assign(std::size_t(total), std::string());
        code[0] = '\0';
        frequency = 0;
        receptionTime = 0.0;
        badChars = 0;
        headerSeen = false;
    }
    if (number == 1) {
        if (f[11] != "A" || f[3].empty() || !IsUpperLetter(f[3][0])) return false;
        inputSlot = slot;
        frequency = static_cast<int>(Integer(f[4]));
        std::memcpy(code, f[3].data(), 4);
        code[4] = '\0';
        receptionTime = 0.0;
        const long day = f[6].empty() ? 0 : Integer(f[6]);
        const long month = f[7].empty() ? 0 : Integer(f[7]);
        const long year = f[8].empty() ? 0 : Integer(f[8]);
        if (day > 0 && month > 0 && year > 0 && f[5].size() >= 4) {
            const long hours = Integer(f[5].substr(0, 2));
            const long minutes = Integer(f[5].substr(2, 2));
            shell::text::DateTimeParts t;
            t.year = static_cast<int>(year);
            t.month = static_cast<int>(month);
            t.day = static_cast<int>(day);
            t.hour = static_cast<int>(hours);
            t.minute = static_cast<int>(minutes);
            if (!shell::text::EncodeDateTime(t, receptionTime)) receptionTime = 0.0;
        }
        badChars = static_cast<int>(Number(f[10]));
        headerSeen = true;
    }
    if (number > sentences || std::size_t(number) > received.size()) return false;
    std::string body(f[12]);
    UnescapeNmeaText(body);
    received[std::size_t(number - 1)] = true;
    texts[std::size_t(number - 1)] = std::move(body);
    for (bool got : received)
        if (!got) return true;
    Complete(ring, newest, now);
    return true;
}

void NavtexAssembler::Complete(std::span<shell::navtexmsgtyp> ring, int32_t& newest, double now) {
    const int id = messageId;
    std::string text;
    for (const std::string& part : texts) {
        if (text.size() + part.size() > kMaxText) break;
        text += part;
    }
    messageId = -1;
    received.clear();
    texts.clear();
    if (!headerSeen || ring.size() < std::size_t(kRingMessages)) return;

    std::vector<GeoPoint> found;
    shell::navtex::ExtractTextPositions(text, found);

    const int existing = FindNavtexMessage(ring, std::string_view(code, 4), frequency, now);
    if (existing >= 0) {
        shell::navtexmsgtyp& m = ring[std::size_t(existing)];
        if (badChars < m.badChars) {
            const std::size_t notes = m.text.find("Operator Notes:");
            std::string kept;
            if (notes != std::string::npos) {
                const std::size_t lineStart = m.text.rfind('\n', notes);
                kept = m.text.substr(lineStart == std::string::npos ? notes : lineStart);
            }
            m.text = text + kept;
            m.badChars = badChars;
        }
        lastStoredSlot = existing;
        return;
    }

    int target = (newest >= 0 && newest < kRingMessages) ? newest : kRingMessages - 1;
    bool placed = false;
    for (int step = 0; step < kRingMessages; ++step) {
        target = (target + 1) % kRingMessages;
        if (!ring[std::size_t(target)].kept) {
            placed = true;
            break;
        }
    }
    if (!placed) {
        ++dropped;
        return;
    }
    shell::navtexmsgtyp& m = ring[std::size_t(target)];
    m = shell::navtexmsgtyp{};
    m.seqId = id;
    m.badChars = badChars;
    std::memcpy(m.code, code, sizeof m.code);
    m.received = receptionTime != 0.0 ? receptionTime : now;
    m.freqIndex = static_cast<uint8_t>(frequency);
    if (!found.empty()) {
        m.position[0] = found.front().lon;
        m.position[1] = found.front().lat;
        if (found.size() >= 2)
            for (const GeoPoint& p : found) m.positions.push_back(shell::navtexmsgtyp::Point{p.lon, p.lat});
    }
    m.text = std::move(text);
    newest = target;
    lastStoredSlot = target;
    newMessage = true;
}

}  // namespace targets
