#include "manualupdate/containers/sort_order.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "manualupdate/containers/table.h"
#include "manualupdate/containers/text.h"

namespace manualupdate::containers {

bool SortOrder::Build(const Table& table, int column) {
    order_.clear();
    hasOrder_ = false;
    std::vector<std::string> texts;
    std::vector<uint32_t> numbers;
    if (!table.SortKeys(column, &texts, &numbers)) return false;
    size_t n = std::max(texts.size(), numbers.size());
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0);
    if (!texts.empty())
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int a, int b) { return CompareNoCase(texts[a], texts[b]) < 0; });
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return numbers[a] < numbers[b]; });
    hasOrder_ = true;
    return true;
}

int SortOrder::Map(int position) const {
    if (hasOrder_ && position >= 0 && position < static_cast<int>(order_.size())) return order_[position];
    return position;
}

int SortOrder::PositionOf(int row) const {
    if (!hasOrder_) return row;
    auto it = std::find(order_.begin(), order_.end(), row);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void SortOrder::RemoveRow(int row) {
    if (!hasOrder_) return;
    auto it = std::find(order_.begin(), order_.end(), row);
    if (it != order_.end()) order_.erase(it);
    for (int& r : order_)
        if (r > row) --r;
}

}  // namespace manualupdate::containers
