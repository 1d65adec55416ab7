#include "sensors/sentence_dispatch.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <vector>

#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "shell/globals.h"

namespace sensors {

namespace {

// One sentence being assembled on one input. The converted line can grow by
// one "0" per empty field beyond the bytes received, so it has room to spare.
struct SentenceAssembler {
    bool inSentence = false;
    bool proprietaryMatched = false;
    char line[256] = {};
    int lineLength = 0;
    char rawLine[kRawLineSize] = {};
    int rawLength = 0;
    char previousChar = 0;
    uint8_t checksum = 0;
    int starPosition = -1;
    int sentenceCode = 0;
    int talkerIndex = 99;
    char talkerSecond = 0;
};

SentenceAssembler assemblers[kInputSlots];
char readBuffers[kInputSlots][kReadBufferSize];
InputCounters counters[kInputSlots];
// When the last HDG came in on each slot.
std::chrono::steady_clock::time_point lastMagneticHeading[kInputSlots];
std::vector<SentenceHandler> handlers[kMaxSentenceCode + 1];

}  // namespace

bool ownShipHandlersInstalled = false;

namespace {

// Handlers scan numbers with the C library; they must read '.' as the
// decimal point whatever locale the application set.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Characters that need nothing but a copy inside a sentence: not a start,
// the checksum mark, a line end, a field separator, a blank or NUL.
struct PlainCharacters {
    bool plain[256] = {};
    constexpr PlainCharacters() {
        for (int c = 1; c < 256; ++c) plain[c] = true;
        for (unsigned char c : {'$', '!', '*', '\r', '\n', ',', ' '}) plain[c] = false;
    }
};
constexpr PlainCharacters kPlain;
bool IsPlain(char c) { return kPlain.plain[static_cast<unsigned char>(c)]; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Proprietary sentences, tried when the formatter is not in the table.
int ProprietaryCode(const SentenceAssembler& a, int slot, int queueIndex, bool& drop) {
    const uint64_t address = AddressKey(std::string_view(a.line, 6));
    const auto is = [address](std::string_view id) { return address == AddressKey(id); };
    const InputSettings s = CurrentInputSettings();
    // The type 3 autopilot has no track control but still reports its
    // status on the track-control input.
    const bool trackControl =
        (TrackControlAvailable() || s.tcApType == 3) && AcceptedFor(kFnTrackControl, slot, queueIndex);
    const bool secondAutopilot = AcceptedFor(kFnAutopilot, slot, queueIndex, 46);
    if (trackControl || secondAutopilot) {
        if (secondAutopilot || s.tcApType == 0 || s.tcApType == 2) {
            if (is("$PANZS")) return kPANZS;
            if (is("$PADRT")) return kPADRT;
            if (is("$IICTS")) return kIICTS;
            if (trackControl && is("$PANZR")) return kPANZR;
        } else if (s.tcApType == 1) {
            if (is("$PESSD")) return kPESSD;
        } else if (s.tcApType == 3) {
            if (is("$PRTNT")) return kPRTNT;
        }
        return 0;
    }
    if (AcceptedFor(kFnAutopilot, slot, queueIndex, 45)) {
        if (is("$PESSD")) return kPESSD;
        if (is("$PESSA")) return kPESSA;
        drop = true;
        return 0;
    }
    if (is("$PRTNS")) return kPRTNS;
    if (is("$POBLN")) return kPOBLN;
    if (is("$POLOP")) return kPOLOP;
    if (is("$PODNP") || is("$PODNS")) return kPODNP;
    if (s.enableIntegrityMonitor && is("$PGIST")) return kPGIST;
    if (is("$PODNC")) return kPODNC;
    return 0;
}

void OpenSentence(SentenceAssembler& a) {
    a.inSentence = true;
    a.proprietaryMatched = false;
    a.lineLength = 0;
    a.line[0] = '\0';
    a.sentenceCode = 0;
    a.checksum = 0;
    a.starPosition = -1;
    a.rawLength = 0;
    a.talkerIndex = 99;
    a.talkerSecond = 0;
}

unsigned EndSentence(SentenceAssembler& a, int slot, int queueIndex) {
    InputCounters& count = counters[slot];
    a.inSentence = false;
    // The raw copy without "*hh" and the line end.
    int rawEnd = a.rawLength - (a.starPosition >= 0 ? 4 : 1);
    if (rawEnd < 0) rawEnd = 0;
    a.rawLine[rawEnd] = '\0';

    int code = a.sentenceCode;
    if (a.starPosition > 0) {
        const int hi = HexValue(a.line[a.starPosition + 1]);
        const int lo = a.starPosition + 2 < a.lineLength ? HexValue(a.line[a.starPosition + 2]) : -1;
        if (hi < 0 || lo < 0 || static_cast<uint8_t>(hi * 16 + lo) != a.checksum) {
            ++count.checksumErrors;
            return 0;
        }
        a.line[a.starPosition] = '\0';
        a.lineLength = a.starPosition;
    } else if (TrackControlAvailable()) {
        const int tc = CurrentInputSettings().tcApType;
        const bool allowed = code == kPRTNS || code == kDNxx || ((code == kIICTS || code == kPADRT) && tc == 0);
        if (!allowed) {
            ++count.missingChecksum;
            return 0;
        }
    }
    if (code == 0) {
        ++count.unknown;
        if (a.lineLength >= 6 && a.line[0] == '$' && std::strncmp(a.line + 3, "HDG", 3) == 0) {
            ++count.magneticHeadings;
            lastMagneticHeading[slot] = std::chrono::steady_clock::now();
        }
        return 0;
    }
    // Live input is assembled but not used during a replay.
    if (inputFlags.replayMode) return 0;
    ++count.sentences;

    SentenceContext ctx;
    ctx.slot = slot;
    ctx.queueIndex = queueIndex;
    ctx.line = a.line;
    ctx.lineLength = a.lineLength;
    ctx.rawLine = a.rawLine;
    ctx.rawLength = rawEnd;
    ctx.talkerIndex = a.talkerIndex;
    ctx.talkerSecond = a.talkerSecond;
    ctx.code = code;
    unsigned result = 0;
    for (const SentenceHandler& h : handlers[code]) result |= h(ctx);
    return result;
}

}  // namespace

bool AddSentenceHandler(int code, SentenceHandler handler) {
    if (code < 1 || code > kMaxSentenceCode || !handler) return false;
    handlers[code].push_back(std::move(handler));
    return true;
}

void ClearSentenceHandlers(int code) {
    if (code >= 1 && code <= kMaxSentenceCode) handlers[code].clear();
}

void ResetSentenceHandlers() {
    for (auto& list : handlers) list.clear();
    ownShipHandlersInstalled = false;
}

const InputCounters& SlotCounters(int slot) {
    static const InputCounters none{};
    if (slot < 0 || slot >= kInputSlots) return none;
    return counters[slot];
}

bool MagneticHeadingArriving(int slot, int seconds) {
    if (slot < 0 || slot >= kInputSlots || counters[slot].magneticHeadings == 0) return false;
    return std::chrono::steady_clock::now() - lastMagneticHeading[slot] <= std::chrono::seconds(seconds);
}

void CountRejectedValues(int slot) {
    if (slot >= 0 && slot < kInputSlots) ++counters[slot].rejectedValues;
}

void ResetInputCounters() {
    for (InputCounters& c : counters) c = InputCounters{};
}

char* ReadBuffer(int slot) {
    if (slot < 0 || slot >= kInputSlots) return nullptr;
    return readBuffers[slot];
}

void ResetAssemblers() {
    for (SentenceAssembler& a : assemblers) a = SentenceAssembler{};
}

void SetSensorTimeout(int id, int seconds) {
    if (id < 0 || id >= shell::kSensorTimeoutSlots) return;
    if (seconds > 0 && Hooks().setSensorStatus) Hooks().setSensorStatus(id, 1);
    shell::sensorTimeouts[id] = seconds;
}

unsigned ParseInputBytes(int slot, int queueIndex, const char* data, int count) {
    if (slot < 0 || slot >= kInputSlots || count <= 0) return 0;
    if (count > kMaxReadBytes) count = kMaxReadBytes;
    std::memcpy(readBuffers[slot], data, static_cast<std::size_t>(count));
    readBuffers[slot][count] = '\0';
    return ParseInput(slot, queueIndex, count);
}

unsigned ParseInput(int slot, int queueIndex, int count) {
    if (slot < 0 || slot >= kInputSlots) return 0;
    if (count > kMaxReadBytes) count = kMaxReadBytes;
    if (count <= 0) return 0;
    const locale_t previousLocale = uselocale(CLocale());
    SentenceAssembler& a = assemblers[slot];
    InputCounters& cnt = counters[slot];
    const char* buf = readBuffers[slot];
    cnt.bytes += static_cast<uint32_t>(count);
    const uint32_t sentencesBefore = cnt.sentences;
    unsigned result = 0;

    // A read that starts a sentence drops what was left of the last one.
    if (buf[0] == '$' || (count > 1 && buf[0] == '!' && (buf[1] == 'A' || buf[1] == 'B'))) {
        if (a.inSentence) ++cnt.interrupted;
        a.inSentence = false;
    }
    // Any byte on the monitor-control input keeps that link alive.
    if (OnPort(kFnMonitorControl, slot)) SetSensorTimeout(shell::kTimeoutDisplayMonitor, 30);

    for (int i = 0; i < count; ++i) {
        // Most bytes are plain field text of an identified sentence: they
        // are copied in a run of their own.
        if (a.inSentence && a.starPosition < 0 && a.lineLength > 6 && IsPlain(buf[i])) {
            const int room = kMaxLineLength - 1 - a.lineLength;
            const int last = std::min(count, i + room);
            int j = i;
            uint8_t sum = a.checksum;
            while (j < last && IsPlain(buf[j])) sum ^= static_cast<uint8_t>(buf[j++]);
            const int n = j - i;
            if (n > 0) {
                std::memcpy(a.line + a.lineLength, buf + i, static_cast<std::size_t>(n));
                a.lineLength += n;
                a.line[a.lineLength] = '\0';
                const int raw = std::min(n, kRawLineSize - 2 - a.rawLength);
                if (raw > 0) {
                    std::memcpy(a.rawLine + a.rawLength, buf + i, static_cast<std::size_t>(raw));
                    // The raw copy stops growing at its limit but keeps taking the
                    // latest character there.
                    a.rawLength += raw;
                }
                if (raw < n) a.rawLine[a.rawLength] = buf[j - 1];
                a.checksum = sum;
                a.previousChar = buf[j - 1];
                i = j;
                if (i >= count) break;
            }
        }
        char c = buf[i];
        if (a.inSentence && a.starPosition >= 0 && a.lineLength - a.starPosition >= 3 && (c == '$' || c == '!')) {
            // The next sentence follows the checksum without a line end:
            // the one before is complete all the same.
            a.rawLine[a.rawLength] = '\r';
            if (a.rawLength < kRawLineSize - 2) ++a.rawLength;
            result |= EndSentence(a, slot, queueIndex);
        }
        if (a.inSentence) {
            if (c == '$' || c == '!') {
                // A start character never occurs inside a sentence: the one
                // being assembled was cut short, the new one begins here.
                ++cnt.interrupted;
                a.inSentence = false;
            } else if (a.starPosition >= 0 && a.lineLength - a.starPosition >= 3) {
                // The sentence ends after the two checksum characters,
                // whatever the sender put there.
                c = '\r';
            } else if (c == '*') {
                a.starPosition = a.lineLength;
            }
        }
        if (!a.inSentence) {
            if (c != '$' && c != '!') {
                if (c != '\r' && c != '\n') ++cnt.noise;
                continue;
            }
            OpenSentence(a);
        } else if (a.starPosition == -1) {
            a.checksum ^= static_cast<uint8_t>(c);
        }

        // Identification by the text before this character.
        if (a.lineLength == 3) {
            a.talkerIndex = TalkerIndex(a.line);
        } else if (a.lineLength == 5) {
            const uint64_t address = AddressKey(std::string_view(a.line, 5));
            if (address == AddressKey("$PRHO")) {
                a.sentenceCode = kPRHO;
                a.proprietaryMatched = true;
            } else if (address == AddressKey("$DNCN") || address == AddressKey("$DNPS") ||
                       address == AddressKey("$DNPE")) {
                a.sentenceCode = kDNxx;
                a.proprietaryMatched = true;
            }
        } else if (a.lineLength == 6 && !a.proprietaryMatched) {
            a.talkerSecond = a.line[2];
            a.sentenceCode = FormatterCode(a.line);
            if (a.sentenceCode == 0) {
                bool drop = false;
                a.sentenceCode = ProprietaryCode(a, slot, queueIndex, drop);
                if (drop) {
                    ++cnt.unknown;
                    a.inSentence = false;
                    continue;
                }
            }
        }

        a.rawLine[a.rawLength] = c;
        if (a.rawLength < kRawLineSize - 2) ++a.rawLength;

        char stored = c;
        if (c == ' ' && a.sentenceCode != kROT) {
            stored = '_';
        } else if (c == ',') {
            stored = ' ';
            if (a.previousChar == ',') { a.line[a.lineLength++] = '0'; }
        }
        a.previousChar = c;

        if (c == '\r' || c == '\n') {
            result |= EndSentence(a, slot, queueIndex);
            continue;
        }
        a.line[a.lineLength++] = stored;
        a.line[a.lineLength] = '\0';
        if (a.lineLength >= kMaxLineLength) {
            ++cnt.overlong;
            a.inSentence = false;
            a.lineLength = 0;
        }
    }
    uselocale(previousLocale);
    if (cnt.sentences != sentencesBefore) PublishOwnShip();
    return result;
}

}  // namespace sensors
