#pragma once

// The simplified bands kept by their cells' stamps, which the band making
// and the prepared cells' room share, with the first band that is
// simplified and what a band holds in bytes.

#include "platform/chartkernel/render/cell_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QThread>

#include "platform/chartkernel/danger_surroundings.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/plain_list.h"
#include "platform/chartkernel/render/portrayal_table.h"
#include "platform/chartkernel/room_for_need.h"
#include "platform/chartkernel/render/vertex_table.h"

namespace chartkernel::kept_bands {

// Snapping steps are 2^(band - 30) radians; below band 6 (about 10 cm on the
// ground) the exact geometry is drawn.
constexpr int kFirstSimplifiedBand = 6;

inline size_t GeometryBytes(const BandGeometry& g) {
    return g.points.capacity() * sizeof(CellPoint) + g.parts.capacity() * sizeof(uint32_t) +
           g.shapes.capacity() * sizeof(NShape);
}

// The simplified bands of prepared cells by the stamp of the cell's content
// and the band: a band depends on nothing else. An overview of more cells
// than their forms' room keeps decodes each cell anew at every step, and its
// prepared form goes with it; the bands stay here and serve the next form
// of the same content, at the same band (three steps of a zoom by 1.25).
// Within the prepared cells' room: those no prepared cell holds count
// there, and go first when it is full, least recently used first (sweep).
// Never destroyed: the band makers may still run at exit.
struct BandKey {
    uint64_t stamp = 0;
    int band = 0;
    bool operator==(const BandKey&) const = default;
};
struct BandKeyHash {
    size_t operator()(const BandKey& k) const {
        return std::hash<uint64_t>()(k.stamp * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(k.band));
    }
};
struct KeptBand {
    std::shared_ptr<const BandGeometry> geometry;  // none: the exact geometry serves (it gains little)
    size_t bytes = 0;
    uint64_t lastUse = 0;
};
struct KeptBands {
    std::mutex lock;
    std::unordered_map<BandKey, KeptBand, BandKeyHash> entries;
    uint64_t clock = 0;
};
inline KeptBands& keptBands() {
    static auto* kept = new KeptBands;
    return *kept;
}

}  // namespace chartkernel::kept_bands
