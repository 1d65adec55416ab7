#pragma once

// The NAVTEX ring and its store "Navtex.txt" in the program folder.
//
// The ring has 301 records: slots 0 to 299 hold stored messages, slot 300 is
// where the input dispatcher assembles the message being received.
// navtexNewest is the slot of the newest stored message.
//
// The store holds one header line per message, newest first, followed
// directly by exactly L characters of the message text:
//   "## seqId badChars code received kept read freqIndex lat lon L"
// Lines end as the Windows text mode writes them (a line feed becomes CR LF,
// so the header ends with CR CR LF), and L counts the text as read back in
// that mode (CR LF as one character).

#include "shell/navtex_types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace shell::navtex {

constexpr int kNavtexStoredSlots = 300;
constexpr int kNavtexAssemblySlot = 300;
// Two receptions of one message closer than this (days) are one message.
constexpr double kNavtexRepeatWindowDays = 2.75;

extern int32_t navtexNewest;

// "Navtex.txt" in the program folder.
std::filesystem::path NavtexStorePath(const std::filesystem::path& programFolder);

// Stores the message assembled in slot 300: a repeat of a stored message
// (same code and frequency, not kept, received within 2.75 days) updates that
// record; otherwise newest advances (wrapping 299 to 0) past kept messages
// and the message takes that slot. Returns the slot, or -1 when every slot
// holds a kept message. ring holds at least 301 records.
int32_t StoreNavtexMessage(std::span<shell::navtexmsgtyp> ring, int32_t& newest);

// Writes slots 0 to 299 newest first, starting at newest (clamped into 0..299
// and stored back) and going down with wrapping; messages with empty text are
// left out. The file is replaced as a whole (temporary file and rename), so a
// failed write leaves the previous store. False when it could not be written.
bool WriteNavtexFile(const std::filesystem::path& file, std::span<const shell::navtexmsgtyp> ring, int32_t& newest);

struct NavtexReadResult {
    bool opened = false;      // the store exists and could be read
    bool unreadable = false;  // the store exists but could not be read
    bool tooLarge = false;    // only its first 64 MB were read
    int loaded = 0;           // messages placed in the ring
    int damaged = 0;          // damaged records or stretches passed over
    // Bytes looked at while reading: a small multiple of the store's size
    // whatever the store holds.
    std::size_t examined = 0;

    // Part of the store did not reach the ring; rewriting it would lose that.
    bool Incomplete() const { return unreadable || tooLarge || damaged > 0; }
};

// Fills the ring from slot 299 downwards with the stored messages, at most
// 300. A damaged record (bad header, a text length that does not match the
// text) is passed over up to the next sound header; no other record is lost.
// Positions found in a text replace the header's. newest is not changed.
NavtexReadResult ReadNavtexFile(const std::filesystem::path& file, std::span<shell::navtexmsgtyp> ring);

struct NavtexLoadReport {
    NavtexReadResult read;
    std::filesystem::path keptAs;  // where a store that was not read whole was moved
    // It could not be moved: the store must not be written this run, so
    // the unread bytes are never replaced.
    bool writeHeld = false;
};

// Start-up: reads the store into the ring. A store that could not be read
// whole (unreadable, damaged or too large) is set aside as
// "Navtex.txt.damaged" ("-2", ...) and the ring keeps what could be read
// (nothing when the store was unreadable).
NavtexLoadReport LoadNavtexStore(const std::filesystem::path& file, std::span<shell::navtexmsgtyp> ring);

}  // namespace shell::navtex
