#include "sensors/output/sentence_batch.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "sensors/output/sentence_framing.h"

namespace sensors::output {

bool SentenceBatch::Add(const char* format, ...) {
    char* tail = text_ + length_;
    const std::size_t room = sizeof text_ - length_;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(tail, room, format, args);
    va_end(args);
    if (n <= 0 || static_cast<std::size_t>(n) >= room) {
        text_[length_] = '\0';
        ++leftOut_;
        return false;
    }
    const int framed = FrameSentence(tail, static_cast<std::size_t>(n), room);
    if (framed < 0) {
        text_[length_] = '\0';
        ++leftOut_;
        return false;
    }
    length_ += static_cast<std::size_t>(framed);
    return true;
}

bool SentenceBatch::AddText(const char* text) { return Add("%s", text); }

bool SentenceBatch::AppendFramed(const char* framed, std::size_t length) {
    if (length + 1 > sizeof text_ - length_) {
        ++leftOut_;
        return false;
    }
    std::memcpy(text_ + length_, framed, length);
    length_ += length;
    text_[length_] = '\0';
    return true;
}

DegreesMinutes SplitDegrees(double value) {
    DegreesMinutes out;
    if (!std::isfinite(value)) return out;
    if (value < 0) {
        out.negative = true;
        value = -value;
    }
    out.degrees = static_cast<int>(std::floor(value));
    out.minutes = (value - out.degrees) * 60.0;
    if (out.minutes > 59.9994) {
        out.minutes = 0;
        out.degrees += 1;
    }
    return out;
}

}  // namespace sensors::output
