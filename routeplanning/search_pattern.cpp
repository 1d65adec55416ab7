#include "routeplanning/search_pattern.h"

#include <algorithm>
#include <cmath>

namespace routeplanning {

namespace {

double Clamp(double v, double lo, double hi, double fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

GeoPoint Move(const GeoPoint& from, double courseDeg, double nm) {
    GeoPoint out = from;
    RL_DirPosComputation(from, &out, deg2rad(std::fmod(courseDeg + 720.0, 360.0)), nm);
    return out;
}

}  // namespace

void SarPlanner::Normalise() {
    course = std::isfinite(course) ? std::fmod(std::fmod(course, 360.0) + 360.0, 360.0) : 0.0;
    distance = Clamp(distance, 0.1, kMaxDistance, 2.0);
    width = Clamp(width, 0.1, kMaxDistance, 0.5);
    const int most = type == SarPatternType::kSectorSearch ? 3 : kMaxIterations;
    iterations = std::clamp(iterations, 1, most);
    colour = std::clamp(colour, 1, 6);
}

std::vector<GeoPoint> SarPlanner::BuildPattern(const GeoPoint& origin) const {
    SarPlanner p = *this;
    p.Normalise();
    std::vector<GeoPoint> points{origin};
    switch (p.type) {
        case SarPatternType::kExpandingSquare: {
            // Legs of 1, 1, 2, 2, 3, 3 ... spacings, each turning 90 degrees to starboard.
            GeoPoint at = origin;
            for (int leg = 0; leg < p.iterations; ++leg) {
                at = Move(at, p.course + 90.0 * leg, p.width * (leg / 2 + 1));
                points.push_back(at);
            }
            break;
        }
        case SarPatternType::kSectorSearch: {
            // Each sector a triangle of sides the radius with 120-degree turns
            // to starboard, back through the start; the next one turned 240 degrees.
            for (int k = 0; k < p.iterations; ++k) {
                const double first = p.course + 240.0 * k;
                points.push_back(Move(origin, first, p.distance));
                points.push_back(Move(origin, first + 60.0, p.distance));
                points.push_back(origin);
            }
            break;
        }
        case SarPatternType::kParallelTrack: {
            // Tracks of the given length, one spacing apart, stepping to starboard.
            GeoPoint at = origin;
            for (int track = 0; track < p.iterations; ++track) {
                at = Move(at, p.course + (track % 2 ? 180.0 : 0.0), p.distance);
                points.push_back(at);
                if (track + 1 < p.iterations) {
                    at = Move(at, p.course + 90.0, p.width);
                    points.push_back(at);
                }
            }
            break;
        }
    }
    return points;
}

void SarPlanner::TakeGrid(int n, const GeoPoint& origin, bool shown) {
    if (n < 1 || n > kGridSets) return;
    SearchGridSet& g = grids[static_cast<size_t>(n - 1)];
    g.shown = shown;
    if (!shown) return;
    SarPlanner p = *this;
    p.Normalise();
    g.origin = origin;
    g.spacing = static_cast<int32_t>(std::lround(p.width * 10.0));
    g.direction = p.course;
}

}  // namespace routeplanning
