#include "tools/s57demo/antimeridian_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "tools/s57demo/exchange_set.h"
#include "tools/s57demo/island_chart.h"
#include "tools/s57demo/s57_codes.h"

namespace s57demo {

namespace {

using namespace antimeridian;

constexpr double kDatelineLat = -16.75;

constexpr uint16_t kBoyCar = 14;  // BOYCAR
constexpr uint16_t kCatCam = 13;  // CATCAM
constexpr uint16_t kColPat = 76;  // COLPAT

// Rings around the island: the coastline, then the contours (metres).
struct Ring {
    double depth;
    double radius;
};
const Ring kRings[] = {{0.0, kIslandRadius}, {5.0, 1800.0}, {10.0, 2800.0}, {20.0, 4200.0}};
constexpr double kOuterDepth = 50.0;

constexpr double kDegree = std::numbers::pi / 180.0;

struct Metres {
    double x, y;
};

// A closed ring as one edge starting and ending at a connected node;
// slightly wavy so that it is no perfect circle.
uint32_t ringEdge(S57Cell& cell, double radius) {
    std::vector<Metres> points;
    for (int b = 0; b < 360; b += 5) {
        const double r = radius * (1.0 + 0.04 * std::sin(3.0 * b * kDegree + 0.5));
        points.push_back({kIslandX + r * std::sin(b * kDegree), r * std::cos(b * kDegree)});
    }
    const uint32_t node = cell.addConnectedNode(antimeridianPosition(points.front().x, points.front().y));
    std::vector<LatLon> inner;
    for (size_t i = 1; i < points.size(); ++i) inner.push_back(antimeridianPosition(points[i].x, points[i].y));
    return cell.addEdge(node, node, inner);
}

uint32_t limitEdge(S57Cell& cell) {
    const std::vector<Metres> corners = {{-kCellHalfWidth, kCellHalfHeight},
                                         {kCellHalfWidth, kCellHalfHeight},
                                         {kCellHalfWidth, -kCellHalfHeight},
                                         {-kCellHalfWidth, -kCellHalfHeight}};
    const uint32_t node = cell.addConnectedNode(antimeridianPosition(corners[0].x, corners[0].y));
    // Points along the north and south edges, so the ring follows the
    // parallels across the meridian rather than jumping over it.
    std::vector<LatLon> inner;
    for (int i = 1; i < 4; ++i) {
        const Metres a = corners[static_cast<size_t>(i - 1)], b = corners[static_cast<size_t>(i)];
        for (int k = 1; k < 4; ++k) {
            const double t = k / 4.0;
            inner.push_back(antimeridianPosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
        }
        inner.push_back(antimeridianPosition(b.x, b.y));
    }
    for (int k = 1; k < 4; ++k) {
        const double t = k / 4.0;
        inner.push_back(antimeridianPosition(corners[3].x, corners[3].y + (corners[0].y - corners[3].y) * t));
    }
    return cell.addEdge(node, node, inner);
}

// The modelled depth: linear between the rings, slowly deeper outside.
double depthAt(double x, double y) {
    const double r = std::hypot(x - kIslandX, y);
    if (r < kRings[0].radius) return -1.0;
    for (size_t k = 1; k < std::size(kRings); ++k)
        if (r < kRings[k].radius)
            return kRings[k - 1].depth + (kRings[k].depth - kRings[k - 1].depth) * (r - kRings[k - 1].radius) /
                                             (kRings[k].radius - kRings[k - 1].radius);
    return std::min(kOuterDepth - 5.0, kRings[std::size(kRings) - 1].depth + (r - 4200.0) * 0.01);
}

}  // namespace

LatLon antimeridianPosition(double x, double y) {
    const double phi = kDatelineLat * kDegree;
    const double perDegLat = 111132.954 - 559.822 * std::cos(2.0 * phi) + 1.175 * std::cos(4.0 * phi);
    const double perDegLon = 111412.84 * std::cos(phi) - 93.5 * std::cos(3.0 * phi);
    double lon = 180.0 + x / perDegLon;
    if (lon >= 180.0) lon -= 360.0;
    return {kDatelineLat + y / perDegLat, lon};
}

S57Cell buildAntimeridianCell() {
    CellHeader header;
    header.cellName = kAntimeridianCellName;
    header.usageBand = 4;
    header.compilationScale = 45000;
    header.issueDate = kDemoIssueDate;
    header.agency = kDemoAgency;
    S57Cell cell(header);

    const uint32_t limit = limitEdge(cell);
    std::vector<uint32_t> rings;
    std::vector<double> depths;
    for (const Ring& ring : kRings) {
        rings.push_back(ringEdge(cell, ring.radius));
        depths.push_back(ring.depth);
    }
    addIslandFeatures(cell, limit, rings, depths, kOuterDepth, "Tavola");

    // The wreck beyond the meridian, and the east cardinal buoy that marks it
    // with its light Q(3) 10s.
    Feature wreck;
    wreck.objl = objl::WRECKS;
    wreck.prim = Primitive::Point;
    wreck.attributes = {{attl::CATWRK, "2"}, {attl::VALSOU, "3.5"}, {attl::WATLEV, "3"}};
    wreck.spatial = {nodeRef(cell.addIsolatedNode(antimeridianPosition(kWreckX, kWreckY)))};
    cell.addFeature(wreck);

    const uint32_t buoyNode = cell.addIsolatedNode(antimeridianPosition(kBuoyX, kBuoyY));
    Feature light;
    light.objl = objl::LIGHTS;
    light.prim = Primitive::Point;
    light.attributes = {
        {attl::COLOUR, "1"}, {attl::LITCHR, "4"}, {attl::SIGGRP, "(3)"}, {attl::SIGPER, "10"}, {attl::VALNMR, "5"}};
    light.spatial = {nodeRef(buoyNode)};
    const int lightIndex = cell.addFeature(light);
    Feature buoy;
    buoy.objl = kBoyCar;
    buoy.prim = Primitive::Point;
    buoy.attributes = {
        {attl::BOYSHP, "4"}, {kCatCam, "2"}, {attl::COLOUR, "2,6,2"}, {kColPat, "1"}, {attl::OBJNAM, "Meridian East"}};
    buoy.spatial = {nodeRef(buoyNode)};
    buoy.slaves = {lightIndex};
    cell.addFeature(buoy);

    // Soundings row by row, 900 m apart; a feature of 40 runs across the meridian.
    std::vector<Sounding> soundings;
    constexpr double kStep = 900.0;
    for (double y = -kCellHalfHeight + kStep / 2; y < kCellHalfHeight; y += kStep) {
        for (double x = -kCellHalfWidth + kStep / 2; x < kCellHalfWidth; x += kStep) {
            const double depth = depthAt(x, y);
            if (depth < 0.5) continue;
            soundings.push_back({antimeridianPosition(x, y), std::round(depth * 10.0) / 10.0});
        }
    }
    addSoundingFeatures(cell, soundings);
    return cell;
}

bool writeAntimeridianExchangeSet(const std::filesystem::path& root, std::string* error) {
    // The catalogue's west limit lies east of its east limit: the cell
    // crosses 180 degrees.
    return writeSingleCellExchangeSet(root, kAntimeridianCellName, buildAntimeridianCell(),
                                      antimeridianPosition(-kCellHalfWidth, -kCellHalfHeight),
                                      antimeridianPosition(kCellHalfWidth, kCellHalfHeight), error);
}

}  // namespace s57demo
