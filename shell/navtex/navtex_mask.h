#pragma once

// The NAVTEX receiver masks: which transmitter and subject letters are
// wanted, as 32 flags (letters A to Z are flags 0 to 25) or as a text of
// hexadecimal digits whose last digit holds flags 0 to 3.

#include <string>

namespace shell::navtex {

constexpr int kNavtexMaskFlags = 32;

// Sets flags 0 to 25 to defaultValue, then from the last character of the
// mask backwards: the k-th character from the end (k from 0) sets flags 4k
// to 4k+3 to its bits 0 to 3. Characters other than '0'-'9' and 'A'-'F'
// leave their four flags; characters beyond flag 31 are ignored. flags holds
// kNavtexMaskFlags entries.
void NavtexMaskToFlags(const std::string& mask, bool* flags, bool defaultValue);

// One upper-case hexadecimal digit per complete group of four flags, flags 0
// to 3 in the last digit: 32 flags give eight digits.
std::string NavtexFlagsToMask(const bool* flags, int count);

// The letters of a mask read with default true, runs of three or more
// joined: «A, C-E, G»; «<empty>» when no letter is set.
std::string NavtexMaskText(const std::string& mask);

}  // namespace shell::navtex
