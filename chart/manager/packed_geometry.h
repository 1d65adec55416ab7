#pragma once
// The kernel's packed geometry block of a chart object and the conversions
// to a point, 3-D points (soundings), a line and faces with rings. Every
// count in the block is checked against the bytes that remain: a damaged
// block gives an empty result, never a read past its end.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "shell/route_types.h"

namespace chart::manager {

struct attr_t {
    uint8_t a400 = 0;
    uint16_t a401 = 0;
    uint8_t a402 = 0;
};

using geo_block_t = std::array<uint8_t, 16>;

struct node_t {
    attr_t attr;
    geo_block_t block{};
    int32_t x = 0;
    int32_t y = 0;
};

struct edge_t {
    attr_t attr;
    geo_block_t block{};
    int32_t flags = 0;  // bit 0: runs backwards
    node_t start;
    node_t end;
    // Start, interior points and end when the edge has interior points;
    // empty otherwise.
    std::vector<shell::ChartPoint> points;
    bool Backwards() const { return (flags & 1) != 0; }
};

struct ring_t {
    geo_block_t block1{};
    geo_block_t block2{};
    int32_t value = 0;
    std::vector<edge_t> edges;
};

struct face_t {
    geo_block_t block{};
    std::vector<ring_t> rings;
};

struct GeoPoint3D {
    int32_t x = 0;
    int32_t y = 0;
    double depth = 0.0;
};

struct pt3d_t {
    attr_t attr;
    geo_block_t block1{};
    geo_block_t block2{};
    std::vector<GeoPoint3D> points;
};

struct geo_metrics_t {
    int32_t type = 0;
    std::vector<node_t> nodes;  // type 1
    std::vector<ring_t> lines;  // type 2: one ring holding the line's edges
    std::vector<face_t> faces;  // type 3
    std::vector<pt3d_t> sets;   // type 6

    uint32_t ElementCount() const;
    // From the read position (advanced); false when the block ends early
    // (the metrics are then empty).
    bool Parse(const uint8_t* data, size_t size, size_t* position, int32_t geometryType, int32_t form);
    void Clear();
};

// Whole block: header (form, type) then the geometry. False for a form other
// than 0 or 2, an unexpected type (0: any) or a damaged block.
bool ParseGeometryBlock(const std::vector<uint8_t>& block, int32_t expectedType, geo_metrics_t* out);

// Conversions of parsed metrics.
std::vector<shell::ChartPoint> LinePointsOf(const ring_t& line);
std::vector<std::vector<std::vector<shell::ChartPoint>>> AreaRingsOf(const geo_metrics_t& metrics);

// Conversions of an object's geometry.
bool GetPointGeometry(chartkernel::IGeoObject* object, shell::ChartPoint* out);
bool Get3DPointsGeometry(chartkernel::IGeoObject* object, std::vector<GeoPoint3D>* out);
bool GetLinePoints(chartkernel::IGeoObject* object, std::vector<shell::ChartPoint>* out);
bool GetAreaRings(chartkernel::IGeoObject* object, std::vector<std::vector<std::vector<shell::ChartPoint>>>* out);

// A dataset iterator over a copy of the identifiers another iterator
// delivers from its current position (one reference for the caller).
chartkernel::HRESULT CreatePackedGeoDataSetIterator(chartkernel::IGeoDataSetIterator* source,
                                                    chartkernel::IGeoDataSetIterator** out);

}  // namespace chart::manager
