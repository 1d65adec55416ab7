#pragma once

// Text sinks the element classes print into.

namespace xmlbind {

class xmlBBuffer {
public:
    virtual void NewLine();
    virtual void PutChar(char c) = 0;
    virtual void PutString(const char* text) = 0;

protected:
    xmlBBuffer() = default;
    ~xmlBBuffer() = default;  // never deleted through the base
};

// A growing NUL-terminated text. Capacity grows by 2048 up to 2048 and then
// doubles, so printing a document reallocates only a few times.
class xmlBStringBuffer : public xmlBBuffer {
public:
    // Largest text a buffer holds; writes beyond it are dropped and counted.
    static const int MaxCapacity = 0x7FFFFFF0;

    xmlBStringBuffer() = default;
    xmlBStringBuffer(const xmlBStringBuffer&) = delete;
    xmlBStringBuffer& operator=(const xmlBStringBuffer&) = delete;
    virtual ~xmlBStringBuffer();

    void PutChar(char c) override;
    void PutString(const char* text) override;
    // Makes room for n characters plus the NUL; false when that is impossible.
    bool Reserve(int n);
    // Frees the block: back to the empty state.
    void Free();

    // The text, "" while nothing was written.
    const char* c_str() const { return text ? text : ""; }
    int Length() const { return length; }
    // Writes dropped because memory or the size limit ran out.
    int DroppedWrites() const { return dropped; }

    char* text = nullptr;
    int capacity = 0;
    int length = 0;

private:
    int dropped = 0;
};

// Writes a double in the program's number form: fixed point, trailing zeros
// trimmed but one digit kept after the point (3 -> "3.0", -1.25 -> "-1.25").
void xmlBPrintDouble(xmlBBuffer* buffer, double value);
// Writes a 32-bit integer in decimal.
void xmlBPrintInt(xmlBBuffer* buffer, int value);

}  // namespace xmlbind
