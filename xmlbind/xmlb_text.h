#pragma once

// Element text: reading it with entities and CDATA sections, and escaping it
// (and attribute values) on output. The acceptor of every family with element
// text forwards to these with its own two error numbers.

#include <cstdint>

namespace xmlbind {

class xmlBBuffer;
class xmlBContext;

// The text content of an element up to the next '<' (or terminator), as a
// new string; null for no content or on error. whitespaceMode 0 keeps every
// character, 1 turns tab, LF and CR into blanks, 2 also trims and collapses
// blanks. Error numbers: after "&a" (badAfterA) and for an unknown entity
// (badEntity).
char* xmlBReadText(xmlBContext* context, int maxLength, int terminator, int whitespaceMode, int badAfterA,
                   int badEntity);

// The character an entity reference stands for, read from just after '&';
// 0 (error recorded) for an unknown one.
int xmlBDecodeEntity(xmlBContext* context, int badAfterA, int badEntity);

// A character reference "&#N;" or "&#xH;" at text (which starts just after
// "&#"): the length read up to and including the ';' and the code it
// names; 0 when it is malformed (no digit, no ';', more than eight digits).
int xmlBCharacterReference(const char* text, int available, uint32_t* code);

// Whether XML 1.0 allows the character in a document: tab, LF, CR,
// 0x20-0xD7FF, 0xE000-0xFFFD and 0x10000-0x10FFFF.
bool xmlBAllowedChar(uint32_t code);

// Checks every character reference in a raw value: 1 when all are well
// formed and name characters XML allows, else 0 with the error recorded at
// the offending reference (valueStart: the value's position in the text).
int xmlBCheckCharacterReferences(xmlBContext* context, const char* value, int length, int valueStart);

// A lenient boolean at the position: 1 for "1", "true", "True", "TRUE", "on",
// "On", "ON", "y", "yes", "Y", "YES" (and "ye", "YE"), 0 for "0", "false",
// "False", "FALSE", "off", "Off", "OFF", "n", "no", "N", "NO". Reading stops
// after the longest of these; what follows is left to the caller. A broken
// word records an error and gives 0. codes: the numbers of "Other character
// expected (n)" after 'o', after 'T', after 'O', after 'F' and for any
// other first character.
int xmlBReadBoolean(xmlBContext* context, const int codes[5]);

// Writes text with the five XML special characters escaped, so that a value
// can neither end its quotes nor open markup.
void xmlBEscapeText(xmlBBuffer* buffer, const char* text);

// Writes an attribute value held as the raw text that stood between its
// quotes: unchanged, except that a double quote (possible in a value read
// between apostrophes) is written as "&quot;" so the printed value keeps its
// double quotes. A null text writes nothing.
void xmlBPrintRawValue(xmlBBuffer* buffer, const char* text);

}  // namespace xmlbind
