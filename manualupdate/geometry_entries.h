#pragma once

// Chart-object geometry held in memory while the mariner edits it, after the
// kernel's topology: a point object has one node, a line object a list of
// edges, an area object a list of faces, each a list of rings (the first the
// outer ring), each ring a list of edges. Every level owns what is below it.
// Attributes are kept by S-57 attribute code with VARIANT-typed values.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/variant.h"
#include "platform/geodesy/geodesy.h"

namespace manualupdate {

using chartkernel::GUID;
using chartkernel::HRESULT;
using chartkernel::Variant;

// Geometry types of an object.
enum MetricsType : int32_t { kMetricsNone = 0, kMetricsPoint = 1, kMetricsLine = 2, kMetricsArea = 3 };

// Edge flags: bit 0 the edge runs backwards; the program makes line edges
// with 8, area ring edges with 24 and coverage outlines with 0.
constexpr int32_t kEdgeBackwards = 0x1;
constexpr int32_t kEdgeFlag2 = 0x2;
constexpr int32_t kEdgeFlag4 = 0x4;
constexpr int32_t kEdgeFlag8 = 0x8;
constexpr int32_t kLineEdgeFlags = 8;
constexpr int32_t kAreaEdgeFlags = 24;

// The bounds new edges and rings start with.
constexpr GeoRect kWorldRect{static_cast<int32_t>(0x80000001), static_cast<int32_t>(0xC0000000), 0x7FFFFFFF,
                             0x40000000};

// One error found in a value: level 1 and code 5 for those of the
// attribute checks, which name themselves as the source.
struct ErrorListEntry {
    int32_t level = 1;
    std::string message;
    std::string source;
    int32_t code = 5;
    GUID objectId;
    GUID sourceId;
};
// The errors found, the newest first.
using ErrorList = std::deque<ErrorListEntry>;

struct AttributeEntry {
    int32_t code = -1;
    Variant value;

    // The value as text lines, each ended by CR LF, appended to `out`
    // ("  Code: 12  Type: 2  Value: -2"); the number of bytes appended.
    size_t Dump(std::string* out) const;
    // 0 when the kernel can take the value, 1 when it cannot. Its errors go
    // to the front of the list when one is given, naming the object; an
    // empty text is told as an error but still taken.
    int Validate(const GUID* objectId, ErrorList* errors) const;
};

// Attributes in the order they were added.
class AttributeList {
public:
    const AttributeEntry* Find(int32_t code) const;
    AttributeEntry* Find(int32_t code);
    // A new code is appended with the value; an existing one takes the value
    // only when its type is the same, else it stays as it is.
    void Set(int32_t code, const Variant& value);
    // Replaces the value whatever its type (an edit of the mariner).
    void Replace(int32_t code, const Variant& value);
    bool Remove(int32_t code);
    void Append(AttributeEntry entry) { items_.push_back(std::move(entry)); }
    void Clear() { items_.clear(); }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const std::vector<AttributeEntry>& Items() const { return items_; }
    std::vector<AttributeEntry>& Items() { return items_; }

private:
    std::vector<AttributeEntry> items_;
};

struct NodeEntry {
    GeoPoint position;
    AttributeList attributes;
    GUID id;
};

struct EdgeEntry {
    EdgeEntry() = default;
    // Bounds from the points unless given.
    EdgeEntry(int32_t flags, std::vector<GeoPoint> points, const GUID* id = nullptr, const GeoRect* bounds = nullptr,
              int32_t tag = 0);

    bool IsForward() const { return (flags & kEdgeBackwards) == 0; }
    bool IsFlag8Clear() const { return (flags & kEdgeFlag8) == 0; }
    bool IsFlag4Clear() const { return (flags & kEdgeFlag4) == 0; }
    // Points between the first and the last (0 for edges of 1 or 2 points).
    int32_t InnerPointCount() const { return points.size() >= 3 ? static_cast<int32_t>(points.size()) - 2 : 0; }
    void CalcBounds();

    int32_t flags = 0;
    GeoRect bounds = kWorldRect;
    std::vector<GeoPoint> points;
    AttributeList attributes;
    GUID id;
    int32_t tag = 0;  // in memory only, never stored
};

struct RingEntry {
    // True when the ring has no edges or its first edge's bit 1 is clear.
    bool IsFlag2Clear() const { return edges.empty() || (edges.front().flags & kEdgeFlag2) == 0; }
    // Bounds from the edges; unchanged when there is no edge or the first or
    // last edge has no points.
    void CalcBounds();

    int32_t flags = 0;
    GeoRect bounds = kWorldRect;
    std::vector<EdgeEntry> edges;
    GUID id;
};

struct FaceEntry {
    // The outer ring's bounds; false (nothing written) without rings.
    bool GetBounds(GeoRect* out) const;

    GUID id;
    std::vector<RingEntry> rings;
};

class MetricsEntry {
public:
    explicit MetricsEntry(int32_t type = kMetricsNone) { SetType(type); }

    int32_t Type() const { return type_; }
    // Discards the old geometry and makes the empty root of the type: a node
    // at (0, 0) for a point, empty lists for lines and areas, nothing else.
    void SetType(int32_t type);
    // Deletes everything below the root; the type stays.
    void Clear();

    NodeEntry* Node() { return node_ ? &*node_ : nullptr; }
    const NodeEntry* Node() const { return node_ ? &*node_ : nullptr; }
    std::vector<EdgeEntry>& Edges() { return edges_; }
    const std::vector<EdgeEntry>& Edges() const { return edges_; }
    std::vector<FaceEntry>& Faces() { return faces_; }
    const std::vector<FaceEntry>& Faces() const { return faces_; }

    // The metrics record of this geometry, as the kernel takes it
    // (platform/chartkernel/metrics_record.h): its size, and with a
    // destination of that size the record written there.
    size_t Save(uint8_t* dest) const;
    std::vector<uint8_t> Save() const;
    // Replaces the geometry by the record's; false with the reason, the
    // geometry left empty of its type's content, when the record is not a
    // sound one.
    bool Load(const uint8_t* data, size_t size, std::string* why);

private:
    int32_t type_ = kMetricsNone;
    std::optional<NodeEntry> node_;
    std::vector<EdgeEntry> edges_;
    std::vector<FaceEntry> faces_;
};

struct FeatureEntry {
    GUID id;
    int32_t classCode = -1;
    AttributeList attributes;
    MetricsEntry geometry;
};

// A feature with child features (the parts of a complex object).
struct GeoFeature : FeatureEntry {
    std::vector<std::unique_ptr<GeoFeature>> children;
};

// The object being edited.
struct GeoTree {
    GeoFeature root;
};

// Bounds of a point sequence, the shorter way round between neighbours (so a
// chain over 180 degrees has west greater than east). 0, 1 when the
// longitudes go all the way round (west = east = 0x80000000), E_INVALIDARG
// for no points.
int32_t CalcChainBounds(const GeoPoint* points, uint32_t count, GeoRect* out);

// 1 clockwise (north up), 0 anticlockwise, 2 when it cannot tell (fewer
// than 3 points, or all on one meridian).
int32_t RingOrientation(const GeoPoint* points, int32_t count);

}  // namespace manualupdate
