#pragma once

// The metrics record: a chart object's geometry as the byte block exchanged
// with the chart kernel, and the attribute records inside it. Little-endian,
// packed:
//   metrics   int32 reserved (0), int32 type, then by type a node record,
//             an edge list or a face list
//   node      16 id, int32 lon, int32 lat, attribute list
//   edge      16 id, int32 flags, 4 x int32 bounds, uint32 n (>= 1),
//             n x (lon, lat), attribute list
//   ring      16 id, int32 flags, 4 x int32 bounds, edge list (>= 1 edge)
//   face      16 id, ring list (the first ring the outer one)
//   list      uint32 count, then the records
//   attribute int32 code, uint16 VARIANT type (0 when empty), value: 1, 2,
//             4 or 8 bytes by type; a text as uint32 count and UTF-16 units;
//             an array as uint32 count and the raw elements
// Reading never trusts a count: every record must fit in the bytes that
// remain, else the whole record is refused.

#include <cstdint>
#include <string>
#include <vector>

#include "manualupdate/geometry_entries.h"

namespace manualupdate {

// Appends the record of the geometry; elements that would write nothing
// (an edge without points, a ring without edges) are left out and not counted.
void WriteMetrics(const MetricsEntry& metrics, std::vector<uint8_t>* out);
std::vector<uint8_t> MetricsRecord(const MetricsEntry& metrics);
void WriteAttribute(const AttributeEntry& attribute, std::vector<uint8_t>* out);

// Reads a record into the geometry (which is cleared first). S_OK; E_FAIL
// for a record that is short, has counts beyond its size, a non-zero
// reserved word, an edge without points or a ring without edges, or
// attribute values of unknown size. On failure the geometry is left empty
// of the type read (or none). `consumed` receives the bytes read.
HRESULT ReadMetrics(const uint8_t* data, size_t size, MetricsEntry* out, size_t* consumed = nullptr);

// Element size of the array element types the record knows; 0 for others.
size_t ArrayElementSize(uint16_t elementType);

// The attribute as text lines (each ending in CR LF), as the update
// information shows it.
std::string DumpAttribute(const AttributeEntry& attribute);

// One validation error.
struct ValidationError {
    int32_t level = 1;
    int32_t code = 5;
    std::string message;
    std::string source;
    GUID objectId;
    GUID sourceId;
};
// 0 when the value is acceptable, 1 when not; errors go to the front of the
// list when one is given.
int ValidateAttribute(const AttributeEntry& attribute, const GUID& objectId, std::vector<ValidationError>* errors);

}  // namespace manualupdate
