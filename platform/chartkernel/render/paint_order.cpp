// The order a display list is painted in: by priority, layer and the
// fewest clip changes, sorted once the list is complete (a counting sort
// where the list holds few priorities and layers).

#include "platform/chartkernel/render/display_items.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/sprite_cache.h"
#include "platform/chartkernel/render/style_marks.h"
#include "platform/chartkernel/render/item_painting_tools.h"

namespace chartkernel {

using namespace item_painting;

void DisplayItems::sortIfNeeded() const {
    if (sorted_) return;
    if (countingSort()) {
        sorted_ = true;
        return;
    }
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const DisplayItem& x = items_[a];
        const DisplayItem& y = items_[b];
        if (x.priority != y.priority) return x.priority < y.priority;
        if (x.layer != y.layer) return x.layer < y.layer;
        // Few clip changes (each one costs); the unclipped, most detailed
        // cell last, as it was drawn.
        if (x.clip != y.clip) return x.clip > y.clip;
        return a < b;
    });
    sorted_ = true;
}

bool DisplayItems::countingSort() const {
    // The order above as a count of each (priority, layer, clip) and the
    // items placed by ascending index: a pass over hundreds of kept cells
    // holds hundreds of thousands of items, which the comparison sort took
    // much of the pass to order. Their keys are read and the items placed
    // in runs of their indices at once, each run's items after those of the
    // runs before it in each key.
    constexpr uint32_t kPriorities = 10, kLayers = 4;
    const size_t n = items_.size();
    const auto clipSlots = static_cast<uint32_t>(clips_.size()) + 1;  // -1 (none) last
    if (order_.size() != n || n >= UINT32_MAX || clipSlots > 4096) return false;
    const size_t buckets = static_cast<size_t>(kPriorities * kLayers * clipSlots);
    const size_t runs = ScanRuns(n);
    std::vector<uint32_t> keys(n);
    std::vector<std::vector<uint32_t>> starts(runs, std::vector<uint32_t>(buckets, 0));
    std::vector<uint8_t> keyed(runs, 1);
    auto runOf = [&](size_t r) { return std::pair{n * r / runs, n * (r + 1) / runs}; };
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, r] {
            std::vector<uint32_t>& count = starts[r];
            const auto [from, to] = runOf(r);
            for (size_t i = from; i < to; ++i) {
                const DisplayItem& item = items_[i];
                if (item.priority >= kPriorities || item.layer >= kLayers || item.clip < -1 ||
                    item.clip >= static_cast<int>(clipSlots) - 1) {
                    keyed[r] = 0;
                    return;
                }
                const auto clipRank = static_cast<uint32_t>(static_cast<int>(clipSlots) - 2 - item.clip);
                const uint32_t key = (item.priority * kLayers + item.layer) * clipSlots + clipRank;
                keys[i] = key;
                ++count[key];
            }
        });
    PaintWorkers::Shared().Run(jobs);
    if (std::find(keyed.begin(), keyed.end(), uint8_t{0}) != keyed.end()) return false;
    // Each run's counts become where its items of each key start.
    uint32_t at = 0;
    for (size_t b = 0; b < buckets; ++b)
        for (size_t r = 0; r < runs; ++r) {
            const uint32_t count = starts[r][b];
            starts[r][b] = at;
            at += count;
        }
    for (size_t r = 0; r < runs; ++r)
        jobs[r] = [&, r] {
            std::vector<uint32_t>& next = starts[r];
            const auto [from, to] = runOf(r);
            for (size_t i = from; i < to; ++i) order_[next[keys[i]]++] = static_cast<uint32_t>(i);
        };
    PaintWorkers::Shared().Run(jobs);
    return true;
}

}  // namespace chartkernel
