#pragma once

// The metrics record: an object's geometry as the kernel hands it to the
// manual update editor (IGeoObject::GetMetrics) and takes it back when an
// edited object is written (FeatureGeometryFromRecord). A little-endian
// byte block without padding:
//
//   record    int32 reserved (0), int32 type (0 none, 1 point, 2 line, 3 area),
//             then for a point a node, for a line an edge list, for an area a
//             face list
//   node      16-byte id, int32 longitude, int32 latitude, attribute list
//   edge      16-byte id, int32 flags, bounds (west, south, east, north),
//             uint32 n (at least 1), n points (longitude, latitude), attribute list
//   ring      16-byte id, int32 flags, bounds, edge list (at least one edge)
//   face      16-byte id, ring list (the outer ring first)
//   attribute int32 code, uint16 VARIANT type, the value by its type
//   lists     uint32 count, then the records
//
// Attribute values: 2 bytes for VT_I2, VT_BOOL, VT_UI2; 4 for VT_I4, VT_R4,
// VT_UI4, VT_INT; 8 for VT_R8, VT_DATE; 1 for VT_I1, VT_UI1; a text as a
// uint32 count of UTF-16 characters and the characters; an array as a
// uint32 element count and the elements. An empty value, an empty text or
// array and a value of another type are written as type 0 without bytes.
//
// The reader trusts no count: every one is checked against the bytes given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/variant.h"

namespace chartkernel::metrics {

enum RecordType : int32_t { kNone = 0, kPoint = 1, kLine = 2, kArea = 3 };

// The edge flags the kernel gives its own objects' edges: line edges 8, area ring edges 24.
constexpr int32_t kLineEdgeFlags = 8;
constexpr int32_t kAreaEdgeFlags = 24;
// Bit 0 of an edge's flags: its points run backwards.
constexpr int32_t kEdgeBackwards = 0x1;

struct Attribute {
    int32_t code = -1;
    Variant value;
};

struct Edge {
    GUID id;
    int32_t flags = 0;
    GeoRect bounds = kWholeWorldGeoRect;
    std::vector<GeoPoint> points;
    std::vector<Attribute> attributes;
};

struct Ring {
    GUID id;
    int32_t flags = 0;
    GeoRect bounds = kWholeWorldGeoRect;
    std::vector<Edge> edges;
};

struct Face {
    GUID id;
    std::vector<Ring> rings;
};

struct Node {
    GUID id;
    GeoPoint position;
    std::vector<Attribute> attributes;
};

struct Record {
    int32_t type = kNone;
    Node node;                // a point
    std::vector<Edge> edges;  // a line
    std::vector<Face> faces;  // an area
};

// The record's size in bytes; with a destination of at least that size it
// is written there too (measure, allocate, write).
size_t SaveRecord(const Record& record, uint8_t* dest);
std::vector<uint8_t> SaveRecord(const Record& record);
// Reads a record; false with the reason, and `out` emptied, when the
// reserved word is not 0, a count reaches beyond the bytes, an edge has no
// point, a ring no edge, or an array's element type has no known size.
bool LoadRecord(const uint8_t* data, size_t size, Record* out, std::string* why);

// A kernel object's geometry as a record: its point as a node, each line
// part as an edge, each area ring as a ring of one edge, a new face at each
// outer ring. Soundings and objects without geometry give type 0.
Record RecordFromFeature(const Feature& feature);
// The record as the feature's geometry (kind, points, part sizes, ring flags,
// bounds). False, the feature unchanged, when it cannot be drawn: a line
// part of fewer than 2 points, an area ring of fewer than 3 distinct
// points, a face without rings, a line or area without any.
bool FeatureGeometryFromRecord(const Record& record, Feature* feature, std::string* why);
// An edited geometry handed back as a record's bytes: read, then made the
// feature's geometry; false with the reason, the feature unchanged, when
// the record is not sound or cannot be drawn.
bool SetFeatureMetrics(const uint8_t* data, size_t size, Feature* feature, std::string* why);

}  // namespace chartkernel::metrics
