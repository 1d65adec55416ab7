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

// A kernel attribute value as the editor holds it: a list (the kernel gives
// "3,1") a byte array, the meta dates VT_DATE, any other value as it is.
chartkernel::Variant EditorValue(int32_t code, int32_t kernelType, const chartkernel::Variant& value);

// Fills the entry from the chart object as the kernel hands it out:
// identifier, class code, attributes (by code, as EditorValue takes them)
// and the geometry from the object's metrics record. E_POINTER for no
// object; S_FALSE when some attribute value could not be read (it is left
// out). The editor reads every chart object this way.
HRESULT ReadFeatureEntry(chartkernel::IGeoObject* object, FeatureEntry* out);

}  // namespace manualupdate

namespace manualupdate {

// An object kept in an update record (one hidden from the chart) as
// entries, its values taken as ReadFeatureEntry takes a chart object's.
void FeatureEntryFromFeature(const chartkernel::Feature& feature, FeatureEntry* out);

// The entry as a kernel feature (class, acronym, attributes sorted by code,
// geometry). False with the reason when an attribute value cannot be held
// or the geometry cannot be drawn.
bool FeatureFromEntry(const FeatureEntry& entry, chartkernel::Feature* out, std::string* why);

}  // namespace manualupdate
