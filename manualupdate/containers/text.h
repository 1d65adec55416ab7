#pragma once

// Text helpers of the manual-update code, the object catalogue and the chart
// catalogue: 8-bit texts (code page 1252) compared without regard to case
// through one fixed fold table, a tokenizer with separator and quote sets,
// number tests, path folders and bounded formatting.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace manualupdate::containers {

// The fold of one byte: a-z to A-Z, 0x9A to 0x8A, 0x9C to 0x8C, 0xB8 to
// 0xA8 and 0xE0-0xFF to 0xC0-0xDF; every other byte is itself.
unsigned char FoldByte(unsigned char c);

// -1, 0 or 1; bytes compared unsigned after folding. The end of a view
// reads as a terminating 0.
int CompareNoCase(std::string_view a, std::string_view b);
// At most n characters; a ending first gives -1, b ending first 1. With n
// the length of a it asks whether b begins with a.
int CompareNoCaseN(std::string_view a, std::string_view b, size_t n);
// CompareNoCaseN that also wants a word end in b after the n characters: a
// space or the terminator (the end of b counts as terminator 0).
int CompareWordNoCase(std::string_view a, std::string_view b, size_t n, char terminator);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Every character 0-9 (true for an empty text).
bool IsDigits(std::string_view s);
// Not empty, digits and points only ("1.2.3" counts).
bool IsNumber(std::string_view s);
// The leading decimal value of a text that IsNumber, else 0 ("12.7" -> 12).
int ToInt(std::string_view s);

std::string TrimLeft(std::string_view s, char c);
std::string TrimRight(std::string_view s, char c);
// Leading and trailing spaces removed.
std::string TrimSpaces(std::string_view s);

// The path up to and including its last '\' or '/', then name; empty when
// the path has neither separator.
std::string FolderOf(std::string_view path, std::string_view name = {});

// printf-style formatting into a text sized to the result: the output can
// never overrun, whatever the arguments.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Splits a text into tokens at any of the separator characters; a run of
// separators counts as one, so there are no empty tokens. Inside a pair of
// quote characters separators do not split; the quotes stay in the token.
class Tokenizer {
public:
    Tokenizer(std::string text, std::string_view separators, std::string_view quotes = {});

    // Non-empty separators replace the set (and then non-empty quotes the
    // quote set) and restart at the beginning; empty separators change nothing.
    void SetSeparators(std::string_view separators, std::string_view quotes = {});
    int CountTokens() const;
    // The next token after the cursor, empty at the end (cursor unchanged).
    std::string NextToken();
    std::vector<std::string> All() const;

private:
    // Bounds of the token starting at or after `from`: [start, end).
    void Bounds(size_t from, size_t* start, size_t* end) const;
    bool IsSeparator(char c) const;
    bool IsQuote(char c) const;

    std::string text_;
    std::string separators_;
    std::string quotes_;
    size_t cursor_ = 0;
};

// The tokens of a text (no quotes).
std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators);

}  // namespace manualupdate::containers
