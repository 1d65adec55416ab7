#include "tools/s57demo/ocean_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/s57demo/exchange_set.h"
#include "tools/s57demo/island_chart.h"

namespace s57demo {

namespace {

constexpr double kOceanDegree = std::numbers::pi / 180.0;

struct OceanRing {
    double depth;
    double radius;
};
const OceanRing kOceanRings[] = {{0.0, ocean::kIslandRadius}, {200.0, 95000.0}, {1000.0, 160000.0}, {3000.0, 250000.0}};
constexpr double kOceanOuterDepth = 5000.0;

uint32_t oceanRingEdge(S57Cell& cell, double radius) {
    std::vector<LatLon> points;
    for (int b = 0; b < 360; b += 5) {
        const double r = radius * (1.0 + 0.05 * std::sin(4.0 * b * kOceanDegree + 0.3));
        points.push_back(oceanPosition(r * std::sin(b * kOceanDegree), r * std::cos(b * kOceanDegree)));
    }
    const uint32_t node = cell.addConnectedNode(points.front());
    return cell.addEdge(node, node, std::vector<LatLon>(points.begin() + 1, points.end()));
}

uint32_t oceanLimitEdge(S57Cell& cell) {
    const uint32_t node = cell.addConnectedNode(oceanPosition(-ocean::kCellHalfWidth, ocean::kCellHalfHeight));
    return cell.addEdge(node, node,
                        {oceanPosition(ocean::kCellHalfWidth, ocean::kCellHalfHeight),
                         oceanPosition(ocean::kCellHalfWidth, -ocean::kCellHalfHeight),
                         oceanPosition(-ocean::kCellHalfWidth, -ocean::kCellHalfHeight)});
}

double oceanDepthAt(double x, double y) {
    const double r = std::hypot(x, y);
    if (r < kOceanRings[0].radius) return -1.0;
    for (size_t k = 1; k < std::size(kOceanRings); ++k)
        if (r < kOceanRings[k].radius)
            return kOceanRings[k - 1].depth + (kOceanRings[k].depth - kOceanRings[k - 1].depth) *
                                                  (r - kOceanRings[k - 1].radius) /
                                                  (kOceanRings[k].radius - kOceanRings[k - 1].radius);
    return std::min(kOceanOuterDepth - 100.0,
                    kOceanRings[std::size(kOceanRings) - 1].depth + (r - kOceanRings[3].radius) * 0.01);
}

}  // namespace

LatLon oceanPosition(double x, double y) {
    const double phi = ocean::kCentreLat * kOceanDegree;
    const double perDegLat = 111132.954 - 559.822 * std::cos(2.0 * phi) + 1.175 * std::cos(4.0 * phi);
    const double perDegLon = 111412.84 * std::cos(phi) - 93.5 * std::cos(3.0 * phi);
    return {ocean::kCentreLat + y / perDegLat, ocean::kCentreLon + x / perDegLon};
}

S57Cell buildOceanCell() {
    CellHeader header;
    header.cellName = kOceanCellName;
    header.usageBand = 1;
    header.compilationScale = kOceanCompilationScale;
    header.issueDate = kDemoIssueDate;
    header.agency = kDemoAgency;
    S57Cell cell(header);

    const uint32_t limit = oceanLimitEdge(cell);
    std::vector<uint32_t> rings;
    std::vector<double> depths;
    for (const OceanRing& ring : kOceanRings) {
        rings.push_back(oceanRingEdge(cell, ring.radius));
        depths.push_back(ring.depth);
    }
    addIslandFeatures(cell, limit, rings, depths, kOceanOuterDepth, "Oceana");

    std::vector<Sounding> soundings;
    constexpr double kStep = 60000.0;
    for (double y = -ocean::kCellHalfHeight + kStep / 2; y < ocean::kCellHalfHeight; y += kStep)
        for (double x = -ocean::kCellHalfWidth + kStep / 2; x < ocean::kCellHalfWidth; x += kStep) {
            const double depth = oceanDepthAt(x, y);
            if (depth > 0.5) soundings.push_back({oceanPosition(x, y), std::round(depth)});
        }
    addSoundingFeatures(cell, soundings);
    return cell;
}

bool writeOceanExchangeSet(const std::filesystem::path& root, std::string* error) {
    return writeSingleCellExchangeSet(root, kOceanCellName, buildOceanCell(),
                                      oceanPosition(-ocean::kCellHalfWidth, -ocean::kCellHalfHeight),
                                      oceanPosition(ocean::kCellHalfWidth, ocean::kCellHalfHeight), error);
}

}  // namespace s57demo
