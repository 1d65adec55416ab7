#include "shell/cycles/depth_history.h"

#include <algorithm>

namespace cycles {

bool DepthHistory::Period() {
    if (count_ < 1) return false;
    std::rotate(values_.begin(), values_.begin() + 1, values_.end());
    values_.back() = sum_ / count_;
    sum_ = 0;
    count_ = 0;
    return true;
}

std::vector<DepthHistory::Point> DepthHistory::Graph() const {
    std::vector<Point> points;
    points.reserve(kPeriods);
    for (int i = 0; i < kPeriods; ++i) points.push_back({i / 12.0, values_[static_cast<std::size_t>(kPeriods - 1 - i)]});
    return points;
}

}  // namespace cycles
