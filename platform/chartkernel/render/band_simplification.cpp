// A prepared cell's shapes simplified for a scale band: every point
// snapped to the band's grid, runs on one grid point merged, lines thinned
// within half a grid step; a danger's, landmark's or restriction's shape
// thinned to nothing keeps a grid step of its own.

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
#include "platform/chartkernel/render/kept_bands.h"

namespace chartkernel {

using namespace kept_bands;

namespace {

// From this many points on, a band's shapes are partly thinned on another
// core (a thread costs less than their work).
constexpr size_t kThinBesidePoints = 50000;

// std::llround without the library call: halves away from zero, exact for
// the grid numbers of a cell (far below 2^52). Without branches: which way
// a point's fraction goes is chance, and a mispredicted branch per
// coordinate cost more than the rest of snapping it.
inline int64_t RoundHalfAway(double v) {
    const auto i = static_cast<int64_t>(v);  // towards zero
    const double f = v - static_cast<double>(i);
    return i + static_cast<int64_t>(f >= 0.5) - static_cast<int64_t>(f <= -0.5);
}

// Whether an area of the class shows a symbol inside besides its boundary and
// fill (a danger's, a landmark's, a restriction's); a line shows none.
bool MarksItsPlace(const ClassPortrayal* row, bool area) {
    if (!row || !area) return false;
    switch (row->rule) {
        case DrawRule::Hidden:
        case DrawRule::DepthArea:
        case DrawRule::Land:
        case DrawRule::NoDataArea:
        case DrawRule::Coastline:
        case DrawRule::DepthContour:
        case DrawRule::Soundings: return false;
        case DrawRule::Generic: return row->look.areaSymbol || (row->look.glyph < kGlyphCount && row->look.fill);
        default: return true;
    }
}

// Douglas-Peucker over points[first..last] (both kept), marking the kept
// ones; iterative, so long coastlines do not deepen the stack. The span at
// hand is carried in registers and only the other half waits on the stack:
// a span pushed and at once read back as a whole waited for its two halves
// to be written, and most spans between shared vertices are one step.
void douglasPeucker(const NPoint* points, uint32_t first, uint32_t last, double tolerance, std::vector<uint8_t>& keep,
                    std::vector<std::pair<uint32_t, uint32_t>>& stack) {
    stack.clear();
    const double t2 = tolerance * tolerance;
    uint32_t a = first, b = last;
    for (;;) {
        if (b <= a + 1) {
            if (stack.empty()) return;
            std::tie(a, b) = stack.back();
            stack.pop_back();
            continue;
        }
        const double dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
        const double len2 = dx * dx + dy * dy;
        double worst = -1;
        uint32_t at = a;
        const double ax = points[a].x, ay = points[a].y;
        if (len2 == 0) {
            for (uint32_t k = a + 1; k < b; ++k) {
                const double px = points[k].x - ax, py = points[k].y - ay;
                const double d2 = px * px + py * py;
                if (d2 > worst) {
                    worst = d2;
                    at = k;
                }
            }
        } else {
            for (uint32_t k = a + 1; k < b; ++k) {
                const double px = points[k].x - ax, py = points[k].y - ay;
                const double cross = px * dy - py * dx;
                const double d2 = cross * cross / len2;
                if (d2 > worst) {
                    worst = d2;
                    at = k;
                }
            }
        }
        if (worst > t2) {
            keep[at] = 1;
            stack.emplace_back(at, b);
            b = at;
        } else {
            b = a;  // done: the next span from the stack
        }
    }
}

}  // namespace

BandGeometry PreparedCell::simplify(double grid) const {
    // Lines and rings are snapped to the grid and thinned by Douglas-Peucker
    // within the grid step. Edges shared by neighbouring areas (and by the
    // coastline along the land) are thinned between the same two vertices
    // where their sharing begins and ends, so they stay one edge: no gaps
    // open between areas and the coastline stays on the land's edge.
    // Only the prepared form itself is read: a worker may run this after
    // the cell is gone.
    auto simplified = [&](size_t i) { return shaped_[i] != 0; };
    // A part snapped to the grid, repeats dropped, as the keys of its
    // vertices (their two grid numbers, which also find a vertex among those
    // of other parts); false when too little of it is left. Made once to
    // count the vertices' uses and again to thin it, which costs less than
    // keeping every snapped vertex of the cell in between.
    // The grid is a power of two: multiplying by its inverse is exact, and
    // costs a fraction of a division.
    // A kept point's grid numbers are those of its position, as CellFrame
    // finds it. The band's own points are counted in steps of a power of
    // two radians (a whole number of them to each grid step) over the
    // cell's reach.
    const CellFrame& frame = exact_.frame;
    const CellFrame bandFrame =
        bounds_.empty() ? CellFrame{}
                        : CellFrame::Over(std::max(std::abs(bounds_.x0), std::abs(bounds_.x1)), bounds_.y0, bounds_.y1);
    const double perStep = 1.0 / grid, stepsX = frame.stepX * perStep;
    auto keyOf = [perStep, stepsX, frame](const CellPoint& p) {
        const double y = frame.y0 + p.y * frame.step;
        return (static_cast<uint64_t>(static_cast<uint32_t>(RoundHalfAway(p.x * stepsX))) << 32) |
               static_cast<uint32_t>(RoundHalfAway(y * perStep));
    };
    // Each key is written and the end moves on past it only when it is new:
    // at an overview most vertices repeat their neighbour's, in no order a
    // branch could foretell. The key before is compared as made, not read
    // back from where it went (the last kept, or one like it).
    auto snapPart = [keyOf](const CellPoint* p, uint32_t n, bool area, PlainList<uint64_t>& keys) {
        keys.resize(n);
        uint64_t* out = keys.data();
        size_t kept = 0;
        uint64_t before = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const uint64_t q = keyOf(p[k]);
            out[kept] = q;
            kept += static_cast<size_t>((k == 0) | (q != before));
            before = q;
        }
        keys.resize(kept);
        if (area && kept > 1 && out[0] == out[kept - 1]) keys.resize(kept - 1);  // rings close implicitly
        return keys.size() >= (area ? 3u : 2u);
    };
    auto pointOf = [grid](uint64_t k) {
        return NPoint{static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(k >> 32))) * grid,
                      static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(k))) * grid};
    };
    // Calls f(feature, part's first exact point, its size, area) for every
    // part of the lines and areas.
    auto eachPart = [&](size_t i, auto&& f) {
        const NShape& in = exact_.shapes[i];
        const bool area = shaped_[i] == 2;
        uint32_t at = in.first;
        for (uint32_t r = 0; r < in.partCount; ++r) {
            const uint32_t n = exact_.parts[in.firstPart + r];
            f(&exact_.points[at], n, area);
            at += n;
        }
    };

    // How many parts use each vertex (vertices repeat about four times).
    VertexTable<uint64_t, uint16_t> uses(exact_.points.size() / 4, 0);
    PlainList<uint64_t> keys;
    for (size_t i = 0; i < exact_.shapes.size(); ++i) {
        if (!simplified(i)) continue;
        eachPart(i, [&](const CellPoint* p, uint32_t n, bool area) {
            if (!snapPart(p, n, area, keys)) return;
            for (uint64_t k : keys) {
                uint16_t* count = uses.find(k);
                if (!count)
                    uses.add(k, 1);
                else if (*count < 0xFFFF)
                    ++*count;
            }
        });
    }

    // A line or area smaller than the grid step, all of whose parts went,
    // keeps a part of a grid step at its first vertex where it shows a symbol
    // or a text: those (placed by the exact geometry) are portrayed only for
    // a feature with geometry in the band, and an isolated danger smaller
    // than a pixel is still one. Those drawn as lines and fills alone go.
    auto keepAStandIn = [&](size_t i, LargeVector<CellPoint>& points, LargeVector<uint32_t>& parts) {
        const NShape& in = exact_.shapes[i];
        if (in.count == 0) return;
        if (TextsBegin(static_cast<uint32_t>(i)) == TextsEnd(static_cast<uint32_t>(i)) &&
            !MarksItsPlace(briefs_[i].row, shaped_[i] == 2))
            return;
        const NPoint at = pointOf(keyOf(exact_.points[in.first]));
        points.push_back(bandFrame(at));
        points.push_back(bandFrame(NPoint{at.x + grid, at.y}));
        if (shaped_[i] == 2) points.push_back(bandFrame(NPoint{at.x, at.y + grid}));
        parts.push_back(shaped_[i] == 2 ? 3u : 2u);
    };

    BandGeometry out;
    out.grid = grid;
    out.frame = bandFrame;
    out.shapes.resize(exact_.shapes.size());
    out.points.reserve(exact_.points.size() / 2);
    // Thins shapes [from, to) into points and parts of their own (the
    // shapes' first point and part count from there); the table of uses is
    // only read.
    auto thin = [&](size_t from, size_t to, LargeVector<CellPoint>& points, LargeVector<uint32_t>& parts) {
        PlainList<uint64_t> keys;
        std::vector<uint8_t> keep;
        std::vector<uint16_t> count;
        std::vector<std::pair<uint32_t, uint32_t>> stack;
        std::vector<NPoint> ring;
        for (size_t i = from; i < to; ++i) {
            NShape& s = out.shapes[i];
            s.first = static_cast<uint32_t>(points.size());
            s.firstPart = static_cast<uint32_t>(parts.size());
            if (!simplified(i)) {
                // Positions are kept as they are.
                const NShape& in = exact_.shapes[i];
                for (uint32_t k = 0; k < in.count; ++k) points.push_back(bandFrame(exact_.at(in.first + k)));
                parts.insert(parts.end(), exact_.parts.begin() + in.firstPart,
                             exact_.parts.begin() + in.firstPart + in.partCount);
            } else {
                eachPart(i, [&](const CellPoint* p, uint32_t size, bool area) {
                    if (!snapPart(p, size, area, keys)) return;
                    const auto n = static_cast<uint32_t>(keys.size());
                    // A ring is walked once round and back to its start.
                    const uint32_t m = area ? n + 1 : n;
                    ring.resize(m);
                    count.resize(m);
                    for (uint32_t k = 0; k < n; ++k) {
                        ring[k] = pointOf(keys[k]);
                        count[k] = *uses.find(keys[k]);
                    }
                    if (area) {
                        ring[n] = ring[0];
                        count[n] = count[0];
                    }
                    keep.assign(m, 0);
                    keep[0] = keep[m - 1] = 1;
                    for (uint32_t k = 1; k + 1 < m; ++k) {
                        const uint16_t prev = count[k - 1], next = count[k + 1];
                        // Where sharing begins, ends or changes hands.
                        if (count[k] > 1 && (prev != count[k] || next != count[k])) keep[k] = 1;
                    }
                    if (area) {
                        // A ring shared nowhere is cut at its far side as well.
                        bool fixed = false;
                        for (uint32_t k = 1; k + 1 < m && !fixed; ++k) fixed = keep[k];
                        if (!fixed && m > 3) keep[m / 2] = 1;
                    }
                    uint32_t at = 0;
                    for (uint32_t k = 1; k < m; ++k)
                        if (keep[k]) {
                            douglasPeucker(ring.data(), at, k, grid, keep, stack);
                            at = k;
                        }
                    const size_t start = points.size();
                    for (uint32_t k = 0; k < m; ++k)
                        if (keep[k]) points.push_back(bandFrame(ring[k]));
                    if (area) points.pop_back();  // the start again
                    const size_t kept = points.size() - start;
                    if ((area && kept < 3) || kept < 2) {
                        points.resize(start);
                        return;
                    }
                    parts.push_back(static_cast<uint32_t>(kept));
                });
                if (points.size() == s.first) keepAStandIn(i, points, parts);
            }
            s.count = static_cast<uint32_t>(points.size()) - s.first;
            s.partCount = static_cast<uint32_t>(parts.size()) - s.firstPart;
        }
    };
    // A large cell's later shapes are thinned on another core meanwhile,
    // then put after the others.
    const size_t shapes = exact_.shapes.size();
    size_t split = shapes;
    LargeVector<CellPoint> laterPoints;
    LargeVector<uint32_t> laterParts;
    std::future<void> later;
    if (exact_.points.size() >= kThinBesidePoints) {
        split = 0;
        for (size_t points = 0; split < shapes && points * 2 < exact_.points.size(); ++split)
            points += exact_.shapes[split].count;
        try {
            later = std::async(std::launch::async, [&] {
                laterPoints.reserve((exact_.points.size() - (split < shapes ? exact_.shapes[split].first : 0)) / 2);
                thin(split, shapes, laterPoints, laterParts);
            });
        } catch (const std::system_error&) {  // no thread to be had: all of them here
            split = shapes;
        }
    }
    thin(0, split, out.points, out.parts);
    if (later.valid()) {
        later.get();
        const auto pointBase = static_cast<uint32_t>(out.points.size());
        const auto partBase = static_cast<uint32_t>(out.parts.size());
        for (size_t i = split; i < shapes; ++i) {
            out.shapes[i].first += pointBase;
            out.shapes[i].firstPart += partBase;
        }
        out.points.insert(out.points.end(), laterPoints.begin(), laterPoints.end());
        out.parts.insert(out.parts.end(), laterParts.begin(), laterParts.end());
    }
    // Shrinking copies the band: a little spare is left where it is.
    if (out.points.capacity() - out.points.size() > out.points.size() / 4) out.points.shrink_to_fit();
    out.parts.shrink_to_fit();
    return out;
}

double PreparedCell::GridOfBand(int band) { return band < 0 ? 0.0 : std::ldexp(1.0, band - 30); }

int PreparedCell::bandOf(double pixelsPerRadian) {
    if (!(pixelsPerRadian > 0)) return -1;
    const int band = static_cast<int>(std::floor(std::log2(0.5 / pixelsPerRadian))) + 30;
    return band < kFirstSimplifiedBand ? -1 : std::min(band, kBands - 1);
}

}  // namespace chartkernel
