#pragma once

// A chart object read from the chart kernel into entries (identifier, class,
// attributes, geometry), and entry geometry turned back into the kernel's
// feature geometry when an update is written.

#include "manualupdate/geometry_entries.h"
#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/geo_database.h"

namespace manualupdate {

// The geometry of a kernel feature as entries: a node for a point, an edge
// per part (flags 8) for a line, a face per outer ring with its holes
// (edges flags 24) for an area. Soundings and meta objects have none.
MetricsEntry MetricsFromFeature(const chartkernel::Feature& feature);

// The entries' geometry as kernel feature geometry (kind, points, part sizes,
// ring flags and bounds). False, and the feature unchanged, when the
// geometry cannot be drawn: a line without points, an area ring of fewer
// than 3 distinct points, a face without rings.
bool FeatureGeometryFromMetrics(const MetricsEntry& metrics, chartkernel::Feature* feature, std::string* why);

// Fills the entry from the object: identifier, class code, attributes (by
// code) and geometry. E_POINTER for no object; S_FALSE when some attribute
// value could not be read (it is left out).
HRESULT ReadFeatureEntry(chartkernel::IGeoObject* object, FeatureEntry* out);

}  // namespace manualupdate

namespace manualupdate {

// A kernel feature's class and attributes as entries: integers VT_I4, reals
// VT_R8 (the meta dates 45001 and 45006 VT_DATE), texts VT_BSTR, lists a
// byte array (VT_ARRAY | VT_UI1); and its geometry.
void FeatureEntryFromFeature(const chartkernel::Feature& feature, FeatureEntry* out);

// The entry as a kernel feature (class, acronym, attributes sorted by code,
// geometry). False with the reason when an attribute value cannot be held
// or the geometry cannot be drawn.
bool FeatureFromEntry(const FeatureEntry& entry, chartkernel::Feature* out, std::string* why);

}  // namespace manualupdate
