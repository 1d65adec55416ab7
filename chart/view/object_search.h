#pragma once

// What the view's object search hands out and reads: object references in
// their byte-array form, the tide-station reference, the kernel's geometry
// summary of an object and the GUID helpers of the selection.

#include <cstdint>
#include <vector>

#include "chart/dangers/zone_danger_objects.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/variant.h"
#include "platform/geodesy/geodesy.h"

namespace chart::view {

// Tide or tidal-stream station found under a point (tides window).
struct TideStationRef {
    uint8_t reserved[8] = {};
    chartkernel::GUID object;
    uint8_t kind = 0;  // 0 tide station (class 53362), 1 stream station
};

// Kernel object classes the filter searches look for.
constexpr int32_t kClassCompilationScale = 301;  // M_CSCL
constexpr int32_t kClassPiracyReport = 58600;
bool IsStationClass(int32_t classCode);

// True when the pointer is absent or the GUID is GUID_NULL.
bool IsNullGuid(const chartkernel::GUID* guid);

// One object reference in a byte array: the database pointer (one counted
// reference per record) followed by the 16-byte object GUID.
constexpr size_t kObjectReferenceSize = sizeof(void*) + sizeof(chartkernel::GUID);

// The references as a VT_ARRAY | VT_UI1 value; each record keeps the
// reference its goGUID held (the list is emptied).
chartkernel::Variant ObjectReferencesToBytes(std::vector<chart::dangers::goGUID>* references);
// Takes the references back out of such a value (adopting the counted
// references) and empties it. False for any other value or a length that is
// not a whole number of records.
bool ObjectReferencesFromBytes(chartkernel::Variant* bytes, std::vector<chart::dangers::goGUID>* out);

// The geometry summary of an object as the kernel returns it.
struct GeometrySummary {
    bool hasBox = false;
    GeoRect box{};
    int32_t type = 0;  // 1 point, 2 line, 3 area, 6 multi-point
    GeoPoint point{};  // type 1
    bool hasRect = false;
    GeoRect rect{};  // types 2, 3 and 6
};
// False when the bytes are too short for what they say they hold.
bool ParseGeometrySummary(const std::vector<uint8_t>& bytes, GeometrySummary* out);

// Centre of a rectangle: integer halves towards zero.
GeoPoint RectCentre(const GeoRect& rect);

// The position and kind an object reports: the box centre (kind 0) when a
// box is given, else by type (a multi-point counts as an area).
void SummaryPosition(const GeometrySummary& summary, GeoPoint* position, int32_t* kind);

// The first 8 bytes of a dataset identifier's second half read
// "Extrascl" (any case): a data set of the extra-scale charts.
bool IsExtraScaleDataSetId(const chartkernel::GUID& id);

}  // namespace chart::view
