#pragma once

// Usage-band lists: which usage bands have charts at a point and at what
// compilation scales. Entries are made by the view's band queries; the
// reduction and the order here are plain rules kept apart for tests.

#include <cstdint>
#include <string>
#include <vector>

namespace chart::view {

// One entry of a band list (in memory, in this order).
struct TMapViewScaleLevel {
    int32_t band = 0;          // usage band, larger is more detailed
    uint32_t scale = 0;        // compilation scale denominator
    uint8_t enc = 0;           // official ENC data
    uint8_t productChart = 0;  // from the World or Professional+ database
    uint8_t primary = 0;       // from JeppesenPRIMAR, ENC+ or "(S63-49)"
    uint8_t removed = 0;       // only while a list is reduced
    uint8_t hasData = 0;       // the dataset filter accepts the cell (always for bands below 2)
};

// Band, then scale; on equal band and scale non-ENC before ENC, then
// non-primary before primary. A strict weak order (sorting relies on it).
struct TMapViewScaleLevelLess {
    bool operator()(const TMapViewScaleLevel& x, const TMapViewScaleLevel& y) const;
};

// Database-name flags of an entry.
bool IsBandProductChartDatabase(const std::string& name);
bool IsBandPrimaryDatabase(const std::string& name);

// Header words of a dataset to its ENC flag: marker word 0 and a producer
// that is none of -1, 0xFFFF, 3000, 3001, 3005, 3008, 3011.
bool IsEncDatasetHeader(int32_t marker, int32_t producer);

// Within each band drops the entries a better one makes useless (no data
// beside one with data, non-ENC beside ENC, a less detailed ENC beside a
// more detailed one), sorts the rest and appends them to out.
void AppendReducedScaleLevels(std::vector<TMapViewScaleLevel> levels, std::vector<TMapViewScaleLevel>* out);

// The query scale a pass uses over these levels: with the display scale h
// and base scale f, when the next more detailed level is closer in ratio
// than the next less detailed one and within a factor 2.5, the query scale
// moves to it; else `queryScale` stays.
uint32_t QueryScaleForLevels(const std::vector<TMapViewScaleLevel>& levels, uint32_t h, uint32_t f,
                             uint32_t queryScale);

}  // namespace chart::view
