#include "xmlbind/xmlb_buffer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xmlbind {

void xmlBBuffer::NewLine() { PutChar('\n'); }

xmlBStringBuffer::~xmlBStringBuffer() { Free(); }

void xmlBStringBuffer::Free() {
    std::free(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}

bool xmlBStringBuffer::Reserve(int n) {
    if (n < 0 || n > MaxCapacity) return false;
    if (n < capacity) return true;
    int grown = capacity;
    while (grown < n) {
        if (grown < 2048)
            grown += 2048;
        else if (grown > MaxCapacity / 2)
            grown = MaxCapacity;
        else
            grown *= 2;
    }
    void* block = std::realloc(text, static_cast<size_t>(grown) + 1);
    if (!block) return false;
    if (!text) static_cast<char*>(block)[0] = 0;
    text = static_cast<char*>(block);
    capacity = grown;
    return true;
}

void xmlBStringBuffer::PutChar(char c) {
    if (length >= MaxCapacity || !Reserve(length + 1)) {
        ++dropped;
        return;
    }
    text[length++] = c;
    text[length] = 0;
}

void xmlBStringBuffer::PutString(const char* s) {
    if (!s) return;
    size_t n = std::strlen(s);
    if (n > static_cast<size_t>(MaxCapacity - length) || !Reserve(length + static_cast<int>(n))) {
        ++dropped;
        return;
    }
    std::memcpy(text + length, s, n);
    length += static_cast<int>(n);
    text[length] = 0;
}

void xmlBPrintDouble(xmlBBuffer* buffer, double value) {
    // "inf" or "nan" would make the printed document unreadable: an infinite
    // value (read from an overflowing number) prints as a number that reads
    // back as infinite again, a NaN as zero.
    if (std::isnan(value)) value = 0.0;
    if (std::isinf(value)) {
        buffer->PutString(value > 0 ? "1e999" : "-1e999");
        return;
    }
    // The text of "%20.20f" (exact, 20 decimals; never narrower than 20, so
    // no padding), made without the cost of printf. 384 holds any double:
    // 309 integer digits, sign, point and 20 decimals.
    char local[384];
    auto result = std::to_chars(local, local + sizeof local - 1, value, std::chars_format::fixed, 20);
    size_t n = static_cast<size_t>(result.ptr - local);
    while (n >= 2 && local[n - 1] == '0' && local[n - 2] != '.') --n;
    local[n] = 0;
    buffer->PutString(local);
}

void xmlBPrintInt(xmlBBuffer* buffer, int value) {
    char local[16];
    std::snprintf(local, sizeof local, "%d", value);
    buffer->PutString(local);
}

}  // namespace xmlbind
