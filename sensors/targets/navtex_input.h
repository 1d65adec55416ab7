#pragma once

// NAVTEX receiver sentences: receiver masks (NRM) and received messages
// (NRX), assembled into the NAVTEX ring.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/navtex_types.h"

namespace targets {

// "%01d%01d" of function code and frequency index.
std::string NavtexMaskKey(int functionCode, int frequencyIndex);

// Valid NRM: true. A valid "R" sentence with a function code above 0 stores
// both masks under its key; "C" or function code 0 store nothing.
bool ParseNRM(std::string_view sentence, shell::NavtexMaskMap& masks);

// 1 when the NRX sentence's fields are valid.
int CheckNRX(std::string_view sentence);

// Undoes the NMEA text escapes in place: '_' a blank, "^0D" removed, "^0A"
// a line feed, "^hh" that character; '*' ends the text.
void UnescapeNmeaText(std::string& text);

// The first ring entry (of 300) with that identifier and frequency index
// received less than 2.75 days before now; -1 when none.
int FindNavtexMessage(std::span<const shell::navtexmsgtyp> ring, std::string_view code, int frequencyIndex, double now);

// The message being assembled from NRX sentences and where it goes.
class NavtexAssembler {
public:
    static constexpr int kMaxSentences = 999;
    static constexpr std::size_t kMaxText = 64 * 1024;

    // Handles one NRX sentence from an input slot. The ring holds at least
    // 300 entries; newest is the slot written last. now: date-time (days).
    // True when the sentence was taken (valid and part of a message).
    bool HandleNRX(std::string_view sentence, int slot, double now, std::span<shell::navtexmsgtyp> ring, int32_t& newest);

    bool newMessage = false;  // a message was added to the ring
    int lastStoredSlot = -1;
    int inputSlot = -1;  // input of the last first sentence
    uint64_t rejected = 0;
    uint64_t dropped = 0;  // messages abandoned incomplete, or no free slot

private:
    void Complete(std::span<shell::navtexmsgtyp> ring, int32_t& newest, double now);

    int sentences = 0;
    int messageId = -1;
    std::vector<bool> received;
    std::vector<std::string> texts;
    char code[5] = {};
    int frequency = 0;
    double receptionTime = 0.0;
    int badChars = 0;
    bool headerSeen = false;
};

}  // namespace targets
