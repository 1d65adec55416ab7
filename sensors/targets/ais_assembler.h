#pragma once

// Collects the sentences of multi-sentence AIS messages (VDM/VDO). Parts are
// kept per sequential message id and channel in bounded buffers; parts of
// different messages never mix, and a message whose parts are lost or come
// out of order is dropped and counted.

#include <cstdint>
#include <string_view>

namespace targets {

constexpr int kAisMaxPayload = 200;  // characters of one message (1008 bits need 168)
constexpr int kAisPendingMessages = 8;

// The fields of one VDM/VDO sentence after checking.
struct AisFragment {
    int count = 0;        // 1..9
    int number = 0;       // 1..count
    int sequenceId = -1;  // 0..9, -1 when empty
    char channel = 0;     // 'A', 'B', '1', '2' or 0 when empty
    std::string_view payload;
    int fillBits = 0;  // 0..5
    int stream = -1;   // the source within the input (network receiver queue), -1 none
};

// Checks the fields of "!xxVDM,count,number,seq,channel,payload,fill".
// False for anything malformed (bad counts, armour, fill bits).
bool ParseAisFragment(std::string_view sentence, AisFragment& out);

class AisAssembler {
public:
    enum class Result { Complete, Pending, Dropped };

    // A single-sentence message is complete at once. On Complete, payload
    // and fillBits describe the whole message; the view stays valid until
    // the next call.
    Result Add(const AisFragment& fragment, std::string_view& payload, int& fillBits);

    uint64_t droppedParts = 0;  // parts of messages that never completed
    uint64_t overlong = 0;      // messages longer than kAisMaxPayload

    void Clear();

private:
    struct Pending {
        bool used = false;
        int sequenceId = -1;
        char channel = 0;
        int stream = -1;
        int count = 0;
        int received = 0;  // parts appended, in order
        uint64_t started = 0;
        int length = 0;
        char text[kAisMaxPayload + 1] = {};
    };
    Pending* Find(const AisFragment& fragment);
    Pending& Take();
    void Drop(Pending& p);

    Pending pending[kAisPendingMessages];
    char single[kAisMaxPayload + 1] = {};
    uint64_t clock = 0;
};

}  // namespace targets
