#pragma once

// What one read of a network sensor input adds to that input's text, and the
// bound on that text. A TCP input is a character stream like a serial port:
// every read joins the text whole, however short, because a read boundary can
// fall anywhere in a sentence and the dispatcher frames lines itself. A UDP
// datagram stands alone: its text from the first "$" or "!" joins, and a
// datagram without either is dropped. Datagrams from the two radars on the
// radar port go to the radar inputs instead of the listener's own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace net {

constexpr std::size_t kTcpReadBytes = 1024;
constexpr std::size_t kDatagramBytes = 1025;
// Unread text an input holds at most; past it the oldest sentences go.
constexpr std::size_t kInputTextLimit = 0x20000;

enum class RadarSource { kNone = 0, kFirst = 1, kSecond = 2 };

// The radar a datagram's source address belongs to (fixed table of the ship's network).
RadarSource RadarSourceOf(std::string_view address);

// The part of a datagram that joins an input's text; empty when it holds no sentence start.
std::string_view DatagramSentenceText(std::string_view datagram);

// Counts of one input's text.
struct InputTextCounts {
    uint64_t bytesIn = 0;       // bytes that joined the text
    uint64_t bytesDropped = 0;  // unread bytes lost to the bound (oldest first)
    uint64_t rejected = 0;      // reads or datagrams dropped whole
};

// Appends data to an input's text whose first readPos characters are already
// read, keeping at most `limit` characters. When it would grow past the limit
// the oldest characters go, up to the next sentence start, so what stays
// starts with a whole sentence; read characters go before unread ones.
// Returns the unread characters dropped.
std::size_t AppendBounded(std::string& text, std::size_t& readPos, std::string_view data,
                          std::size_t limit = kInputTextLimit);

}  // namespace net
