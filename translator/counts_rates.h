#pragma once

// The running rates of the log window: datagrams ignored and forwarded per
// second, averaged over the last ten one-second refreshes.

#include <cstdint>
#include <deque>
#include <string>

namespace translator {

class counts_rates {
public:
    static constexpr size_t kHistory = 10;

    // One refresh with the current counter values; a value below the
    // previous one (counters were reset) skips this refresh.
    void Update(uint32_t ignored, uint32_t forwarded);
    void Reset();
    // "%.0f" of the average, empty until a difference exists.
    std::string IgnoredText() const { return Text(ignored_); }
    std::string ForwardedText() const { return Text(forwarded_); }

private:
    static std::string Text(const std::deque<uint32_t>& h);
    bool havePrevious_ = false;
    uint32_t previousIgnored_ = 0;
    uint32_t previousForwarded_ = 0;
    std::deque<uint32_t> ignored_;
    std::deque<uint32_t> forwarded_;
};

}  // namespace translator
