#pragma once

// The six-minute depth history: the 200 ms timer adds a depth sample, the
// five-second cycle averages the samples of its period into the newest of
// 73 values (the oldest falls out). Periods without a sample leave the
// history as it was.

#include <array>
#include <cstdint>
#include <vector>

namespace cycles {

class DepthHistory {
public:
    static constexpr int kPeriods = 73;

    void Sample(double depth) {
        sum_ += depth;
        ++count_;
    }
    // The five-second step; true when the history moved (the graph is redrawn).
    bool Period();

    // Oldest first.
    const std::array<double, kPeriods>& Values() const { return values_; }
    // The graph's points from the newest to the oldest: x in minutes
    // (0, 1/12, 2/12 ...), y the depth.
    struct Point {
        double minutes, depth;
    };
    std::vector<Point> Graph() const;
    int32_t PendingSamples() const { return count_; }

private:
    std::array<double, kPeriods> values_{};
    double sum_ = 0;
    int32_t count_ = 0;
};

}  // namespace cycles
