#pragma once

// A sentence split into its fields without copying, and the common frame of
// the validating parsers: length bounds, reserved characters, address field.

#include <cstddef>
#include <string_view>

namespace targets {

struct SentenceFields {
    static constexpr int kMaxFields = 64;

    std::string_view address;            // "$RATTM"
    std::string_view field[kMaxFields];  // data fields, numbered from 0
    int count = 0;                       // data fields read (at most kMaxFields)
    bool overflow = false;               // the sentence had more fields

    // Splits at ','; the text is cut at '*' (the checksum field) first.
    void Split(std::string_view sentence);
    std::string_view operator[](int i) const { return i >= 0 && i < count ? field[i] : std::string_view(); }
};

// The sentence without its checksum field and line end.
std::string_view SentenceBody(std::string_view sentence);

// True when a character of text[first, end) is reserved: 0..31, '!', '$',
// '*', '\\', '~', 127 and up; '^' must be followed by two hex digits.
bool NmeaCheckTextChars(std::string_view text, std::size_t first, std::size_t end);

// The common frame: length of the body within [minLength, maxLength], no
// reserved characters after the start character, an address field and at
// least neededFields data fields. False (nothing to use) otherwise.
bool SplitValidated(std::string_view sentence, std::size_t minLength, std::size_t maxLength, int neededFields,
                    SentenceFields& out);

}  // namespace targets
