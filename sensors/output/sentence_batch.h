#pragma once

// A batch of framed sentences in a fixed buffer: each Add formats one
// sentence at the tail and frames it. A sentence that does not fit is left
// out whole and counted, never cut.

#include <cstddef>
#include <atomic>
#include <cstdint>

namespace sensors::output {

class SentenceBatch {
public:
    static constexpr std::size_t kCapacity = 600;

    void Clear() {
        length_ = 0;
        text_[0] = '\0';
    }
    // printf-style; false when the sentence was left out.
    bool Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Adds an unframed sentence text as it stands (then frames it).
    bool AddText(const char* text);
    // Appends an already framed sentence.
    bool AppendFramed(const char* framed, std::size_t length);

    bool empty() const { return length_ == 0; }
    const char* data() const { return text_; }
    std::size_t size() const { return length_; }
    std::uint64_t leftOut() const { return leftOut_.load(); }

private:
    char text_[kCapacity + 1] = {};
    std::size_t length_ = 0;
    std::atomic<std::uint64_t> leftOut_{0};  // read by other threads for status
};

// Degrees split for "ddmm.mmm" fields: whole degrees and minutes of the
// magnitude, minutes that would print as 60.000 carried into the degrees.
struct DegreesMinutes {
    int degrees = 0;
    double minutes = 0;
    bool negative = false;
};
DegreesMinutes SplitDegrees(double value);

}  // namespace sensors::output
