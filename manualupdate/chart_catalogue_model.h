#pragma once

// The chart catalogue: the cells of one chart database with their
// rectangles, names, labels, usage bands and producers, selected by usage
// band and producer, by a route or area, or by name, and the rectangle
// queries across 180 degrees. A loaded selection is handed to drawing as an
// immutable snapshot, so the view never reads a catalogue being changed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/geodesy/geodesy.h"

namespace manualupdate {

// Usage bands of the catalogue window, by bit.
struct UsageBand {
    const char* caption;
    const char* scales;
};
constexpr UsageBand kUsageBands[8] = {
    {"Overview", "40 000 000 - 5 000 000"}, {"World", "5 000 000 - 1 500 000"},
    {"General", "1 500 000 - 500 000"},     {"Coastal", "500 000 - 150 000"},
    {"Coastal / Approach", "150 000 - 50 000"}, {"Approach", "50 000 - 15 000"},
    {"Harbor", "15 000 - 5 000"},           {"Plan", "5000"},
};
// The band bit of an S-57 intended usage (1 overview .. 6 berthing); -1 for none.
int UsageBandBit(int32_t intendedUsage);

struct CatalogueCell {
    GeoRect rect;
    std::string name;   // the cell name ("AA5PELV1")
    std::string label;  // the cell's title, or its name when it has none
    chartkernel::GUID id;
    int32_t usage = 0;     // S-57 intended usage
    int32_t producer = 0;  // producing agency code
    uint16_t edition = 0;
    uint16_t update = 0;
    int32_t issueDate = 0;   // yyyymmdd
    int32_t updateDate = 0;  // yyyymmdd
    int32_t status = 0;      // 0 usable
};

// Every dataset of the database as catalogue cells; false with the reason
// when the database cannot be read.
bool ReadCatalogueCells(chartkernel::IGeoDatabase* database, std::vector<CatalogueCell>* out, std::string* why);

// True when the rectangles meet; longitudes wrap.
bool RectsMeet(const GeoRect& a, const GeoRect& b);

class ChartCatalogueModel {
public:
    ChartCatalogueModel() = default;
    explicit ChartCatalogueModel(std::vector<CatalogueCell> cells) : cells_(std::move(cells)) {}
    void Clear() { cells_.clear(); }
    // The cells whose usage band is in the mask and whose producer matches (-1 any).
    bool Load(const std::vector<CatalogueCell>& all, uint32_t bandMask, int32_t producer);
    // The cells a route (open list) or an area (closed list: last point equals
    // the first) meets; false when the list is empty or no cell is taken.
    bool LoadWithList(const std::vector<CatalogueCell>& all, const std::vector<GeoPoint>& points, uint32_t bandMask,
                      int32_t producer);
    // The names of 8 characters, each followed by ';'.
    bool LoadByName(const std::vector<CatalogueCell>& all, std::string_view names);
    // The first cell at or after start meeting the rectangle; -1 when none.
    int FindInRect(int start, const GeoRect& rect) const;
    const std::vector<CatalogueCell>& Cells() const { return cells_; }

private:
    std::vector<CatalogueCell> cells_;
};

// What the chart draws: the selected cells, searched by the view's rectangle.
using CoverageSnapshot = std::shared_ptr<const ChartCatalogueModel>;

// The geographic rectangle a view shows, from its corner points in order
// round the view (each step the shorter way round, so a view across 180
// degrees gives west > east rather than the rest of the world).
GeoRect ViewArea(const std::vector<GeoPoint>& corners);

// True when the rectangle meets the route or the area of the points.
bool RectMeetsPointList(const GeoRect& rect, const std::vector<GeoPoint>& points, bool closed);

}  // namespace manualupdate
