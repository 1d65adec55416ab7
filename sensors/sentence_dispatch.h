#pragma once

// The input dispatcher: assembles sentences byte by byte per input slot
// (0..11 serial, 12..17 TCP, 18 network), checks the checksum, identifies
// talker and sentence and runs the handlers registered for the sentence.
// Main thread only; not re-entrant.

#include <cstdint>
#include <functional>

#include "sensors/sentence_identity.h"

namespace sensors {

constexpr int kInputSlots = 19;
constexpr int kFirstTcpSlot = 12;
constexpr int kNetworkSlot = 18;
constexpr int kReadBufferSize = 1036;
constexpr int kMaxReadBytes = 1024;
constexpr int kMaxLineLength = 160;
constexpr int kRawLineSize = 161;

// Result flags of ParseInput and of every handler.
enum InputResult : unsigned {
    kResultPosition = 1,
    kResultTargets = 2,
    kResultHeading = 4,
};

// What a handler gets for one complete sentence.
struct SentenceContext {
    int slot = 0;
    int queueIndex = -1;    // receiver queue on slot 18, else -1
    const char* line = "";  // converted text (comma -> blank, empty field -> "0"), cut at '*'
    int lineLength = 0;
    const char* rawLine = "";  // as received, without "*hh" and CR
    int rawLength = 0;
    int talkerIndex = 99;   // 1..20, 99 not in the talker table
    char talkerSecond = 0;  // second talker letter
    int code = 0;
};

using SentenceHandler = std::function<unsigned(const SentenceContext&)>;

// Adds a handler for a sentence code; several handlers of one code run in
// the order they were added. Returns false for a code outside 1..99.
bool AddSentenceHandler(int code, SentenceHandler handler);
// Removes every handler of the code.
void ClearSentenceHandlers(int code);
// Removes every handler of every code (tests; the start-up installs anew).
void ResetSentenceHandlers();
// Installs the own-ship handlers (position, time, datum, heading, speed,
// depth, environment, autopilot). Called once at start-up.
void InstallOwnShipHandlers();

// Counts of what each input rejected, for the status window and tests.
struct InputCounters {
    uint32_t bytes = 0;
    uint32_t sentences = 0;        // complete and identified
    uint32_t checksumErrors = 0;   // wrong or non-hexadecimal checksum
    uint32_t missingChecksum = 0;  // refused for lack of a checksum
    uint32_t overlong = 0;         // dropped at the 160th character
    uint32_t unknown = 0;          // formatter matched nothing
    uint32_t interrupted = 0;      // a new sentence began before the end of the last
    uint32_t rejectedValues = 0;   // taken by a handler but refused for its values
    uint32_t noise = 0;            // bytes outside any sentence (CR and LF not counted)
    // HDG: a magnetic heading, which the own ship does not take (its heading
    // is true: HDT, THS, OSD, VHW). Counted among `unknown` too.
    uint32_t magneticHeadings = 0;
};

const InputCounters& SlotCounters(int slot);
// A magnetic heading (HDG) came in on the slot in the last `seconds`: what
// the sensor window tells of a heading sensor that sends no true heading.
bool MagneticHeadingArriving(int slot, int seconds = 10);
// Handlers call this when they refuse a sentence for its values.
void CountRejectedValues(int slot);
void ResetInputCounters();

// The read buffer of a slot: a reader puts at most 1024 bytes at its start
// and then calls ParseInput with the count.
char* ReadBuffer(int slot);

// Processes `count` bytes of the slot's read buffer. A slot outside 0..18
// returns 0 and changes nothing.
unsigned ParseInput(int slot, int queueIndex, int count);
// Copies `data` into the slot's buffer (at most 1024 bytes) and parses it.
unsigned ParseInputBytes(int slot, int queueIndex, const char* data, int count);

// Forgets every partial sentence (also for tests).
void ResetAssemblers();

// Restarts a sensor countdown; a positive value first reports the sensor
// present to the alert manager.
void SetSensorTimeout(int id, int seconds);

}  // namespace sensors
