#include "shell/common/str_tok.h"

#include <cstring>

namespace shell::common {

namespace {

bool IsDelimiter(char c, const char* delimiters) { return c != 0 && std::strchr(delimiters, c) != nullptr; }

// Length of the run from text up to the first delimiter character or the end.
std::size_t FieldLength(const char* text, const char* delimiters) { return std::strcspn(text, delimiters); }

bool StartsWith(const char* text, const char* prefix, std::size_t prefixLength) {
    return prefixLength > 0 && std::strncmp(text, prefix, prefixLength) == 0;
}

// Length of the run from text up to the next occurrence of the delimiter
// string, or to the end of the text.
std::size_t WholeFieldLength(const char* text, const char* delimiter) {
    if (*delimiter == 0) return std::strlen(text);
    const char* found = std::strstr(text, delimiter);
    return found ? static_cast<std::size_t>(found - text) : std::strlen(text);
}

}  // namespace

char* CStrTok::First(char* text, const char* delimiters) {
    Release();
    pos = text;
    return Next(delimiters);
}

void CStrTok::Restart(char* newPosition) {
    if (savedChar != 0 && pos != nullptr) *pos = savedChar;
    savedChar = 0;
    pos = newPosition;
}

char* CStrTok::Next(const char* delimiters) {
    if (pos == nullptr) return nullptr;
    if (delimiters == nullptr) delimiters = "";
    // Undo the previous cut; savedChar still tells whether a field ended
    // at a delimiter.
    if (savedChar != 0) *pos = savedChar;

    char* start = pos;
    std::size_t length = 0;

    if (!wholeDelimiter) {
        if (delimsAsTokens) {
            if (*start == 0) {
                pos = nullptr;
                savedChar = 0;
                return nullptr;
            }
            length = IsDelimiter(*start, delimiters) ? 1 : FieldLength(start, delimiters);
        } else {
            if (!keepEmpty) {
                start += std::strspn(start, delimiters);
            } else if (savedChar != 0 && IsDelimiter(*start, delimiters)) {
                ++start;
            }
            length = FieldLength(start, delimiters);
        }
    } else {
        const std::size_t delimiterLength = std::strlen(delimiters);
        if (delimsAsTokens) {
            length =
                StartsWith(start, delimiters, delimiterLength) ? delimiterLength : WholeFieldLength(start, delimiters);
        } else {
            while (StartsWith(start, delimiters, delimiterLength)) {
                start += delimiterLength;
                if (keepEmpty) break;
            }
            length = WholeFieldLength(start, delimiters);
        }
    }

    char* after = start + length;
    if (*after != 0) {
        savedChar = *after;
        *after = 0;
        pos = after;
    } else {
        savedChar = 0;
        pos = nullptr;
    }
    return (length > 0 || keepEmpty) ? start : nullptr;
}

}  // namespace shell::common
