#pragma once

// A tokenizer that splits a writable, NUL-terminated 8-bit text into fields in
// place and, unlike strtok, can keep empty fields: with keepEmpty the text
// "a,,b," gives "a", "", "b", "".
//
// No field is copied: each one points into the caller's text and is ended by
// a NUL written over the delimiter that follows it. That character is put
// back before the next field is sought, so the text is whole again after the
// next call or after Release. The text must stay alive and writable for the
// whole parse; the destructor does not restore it.

namespace shell::common {

class CStrTok {
public:
    CStrTok() = default;
    virtual ~CStrTok() = default;

    CStrTok(const CStrTok&) = delete;
    CStrTok& operator=(const CStrTok&) = delete;

    // Releases any previous text and returns its first field, or null.
    char* First(char* text, const char* delimiters);
    // The next field, or null once the text is exhausted. Each call may pass
    // a different delimiter set.
    char* Next(const char* delimiters);
    // Puts the cut character back and continues the search at newPosition.
    void Restart(char* newPosition);
    // Puts the cut character back: the text is as it was before First.
    void Release() { Restart(nullptr); }
    // True when the field last returned was the last one of the text.
    bool AtEnd() const { return pos == nullptr; }

    // Every delimiter is returned as a field of its own.
    bool delimsAsTokens = false;
    // Two delimiters in a row give an empty field, and a delimiter at the end
    // of the text gives a final empty field.
    bool keepEmpty = false;
    // The delimiter argument is one string instead of a set of characters.
    bool wholeDelimiter = false;

private:
    char* pos = nullptr;
    char savedChar = 0;
};

}  // namespace shell::common
