#pragma once

// The framing of every sentence the output side sends (the port layer's
// one rule): "*hh" (the XOR of
// all characters after the leading "$" or "!", upper-case hexadecimal) and
// CR LF. Works in place on fixed buffers so that composing allocates nothing.

#include <cstddef>
#include <string>

namespace sensors::output {

// Appends the checksum and line end to the sentence text[0..length) held in
// a buffer of `capacity` bytes and keeps a terminating zero after it.
// Returns the new length, or -1 (text untouched) when it would not fit.
int FrameSentence(char* text, std::size_t length, std::size_t capacity);

// The same on a zero-terminated text in place.
int FrameSentence(char* text, std::size_t capacity);

// A framed copy of a sentence text (for queues and tests).
std::string FramedSentence(const std::string& text);

// True when `framed` is one whole sentence with a correct "*hh\r\n" tail.
bool HasValidFrame(const std::string& framed);

}  // namespace sensors::output
