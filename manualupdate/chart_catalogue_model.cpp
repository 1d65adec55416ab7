#include "manualupdate/chart_catalogue_model.h"

#include "manualupdate/containers/text.h"

namespace manualupdate {

using namespace chartkernel;

int UsageBandBit(int32_t usage) {
    // S-57 intended usage to the window's eight bands.
    static constexpr int kBit[] = {-1, 0, 2, 3, 5, 6, 7};
    return usage >= 1 && usage <= 6 ? kBit[usage] : -1;
}

bool ReadCatalogueCells(IGeoDatabase* database, std::vector<CatalogueCell>* out, std::string* why) {
    out->clear();
    ComPtr<IGeoDataSetIterator> it;
    if (!database || FAILED(database->GetDataSetIterator(it.Put())) || !it) {
        if (why) *why = "the chart database cannot list its cells";
        return false;
    }
    GUID id;
    uint32_t fetched = 0;
    while (it->NextIds(1, &id, &fetched) == S_OK && fetched == 1) {
        std::vector<uint8_t> block;
        DataSetInfo info;
        if (FAILED(database->GetDataSetHeader(id, &block)) || !ParseHeaderBlock(block, &info)) continue;
        CatalogueCell c;
        c.rect = info.cover;
        c.name = info.cellName;
        c.label = info.cellName;
        c.id = id;
        c.usage = info.usageBand;
        c.producer = info.producer;
        c.edition = info.edition;
        c.update = info.update;
        c.issueDate = info.issueDate;
        c.updateDate = info.updateDate;
        c.status = info.status;
        out->push_back(std::move(c));
    }
    return true;
}

bool RectsMeet(const GeoRect& c, const GeoRect& q) {
    if (q.north < c.south || c.north < q.south) return false;
    uint32_t qw = static_cast<uint32_t>(q.east) - static_cast<uint32_t>(q.west);
    uint32_t cw = static_cast<uint32_t>(c.east) - static_cast<uint32_t>(c.west);
    auto d = [](int32_t a, int32_t b) { return static_cast<uint32_t>(a) - static_cast<uint32_t>(b); };
    if (cw < qw) return d(c.west, q.west) <= qw || d(c.east, q.west) <= qw;
    return d(q.west, c.west) <= cw || d(q.east, c.west) <= cw;
}

namespace {

bool Selected(const CatalogueCell& c, uint32_t mask, int32_t producer) {
    int bit = UsageBandBit(c.usage);
    return bit >= 0 && (mask & (1u << bit)) && (producer == -1 || producer == c.producer);
}

// Longitude measured east of the rectangle's west edge, so that spans
// across 180 degrees compare as plain numbers.
double East(int32_t lon, int32_t west) { return static_cast<double>(static_cast<uint32_t>(lon) - static_cast<uint32_t>(west)); }

bool SegmentEntersRect(double x1, double y1, double x2, double y2, double west, double south, double east, double north,
                       int* crossings) {
    if ((north < y1 && north >= y2) || (north < y2 && north >= y1)) {
        double x = (north - y1) * (x2 - x1) / (y2 - y1) + x1;
        if (west <= x && x <= east) return true;
        if (crossings && x < west) ++*crossings;
    }
    if (y1 < south && south <= y2) {
        double x = (south - y1) * (x2 - x1) / (y2 - y1) + x1;
        if (west <= x && x <= east) return true;
    }
    if (x1 < west && west <= x2) {
        double y = (west - x1) * (y2 - y1) / (x2 - x1) + y1;
        if (south <= y && y <= north) return true;
    }
    if (x2 <= east && east < x1) {
        double y = (east - x1) * (y2 - y1) / (x2 - x1) + y1;
        if (south <= y && y <= north) return true;
    }
    return false;
}

}  // namespace

bool RectMeetsPointList(const GeoRect& r, const std::vector<GeoPoint>& points, bool closed) {
    if (points.empty()) return false;
    // Longitudes measured from half a world west of the rectangle, so that
    // the rectangle and nearby points are continuous across 180 degrees.
    const int32_t origin = static_cast<int32_t>(static_cast<uint32_t>(r.west) - 0x7FFFFFFFu);
    const double west = East(r.west, origin), east = East(r.east, origin) < west ? East(r.east, origin) + 4294967296.0
                                                                                : East(r.east, origin);
    const double south = r.south, north = r.north;
    auto x = [&](const GeoPoint& p) { return East(p.lon, origin); };
    int crossings = 0;
    size_t n = points.size();
    // A closed ring's edges: each point to the next, the last back to the first.
    size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < n; ++i) {
        double px = x(points[i]), py = points[i].lat;
        if (px >= west && px <= east && py >= south && py <= north) return true;
    }
    for (size_t i = 0; i < edges; ++i) {
        const GeoPoint& a = points[i];
        const GeoPoint& b = points[(i + 1) % n];
        if (SegmentEntersRect(x(a), a.lat, x(b), b.lat, west, south, east, north, closed ? &crossings : nullptr))
            return true;
    }
    // An area holding the whole rectangle: its north-west corner is inside.
    if (closed) {
        int inside = 0;
        for (size_t i = 0; i < n; ++i) {
            const GeoPoint& a = points[i];
            const GeoPoint& b = points[(i + 1) % n];
            double ax = x(a), bx = x(b);
            if ((a.lat > north) != (b.lat > north)) {
                double cx = ax + (north - a.lat) * (bx - ax) / (b.lat - a.lat);
                if (cx < west) ++inside;
            }
        }
        return inside % 2 == 1;
    }
    return false;
}

bool ChartCatalogueModel::Load(const std::vector<CatalogueCell>& all, uint32_t mask, int32_t producer) {
    cells_.clear();
    for (const CatalogueCell& c : all)
        if (Selected(c, mask, producer)) cells_.push_back(c);
    return true;
}

bool ChartCatalogueModel::LoadWithList(const std::vector<CatalogueCell>& all, const std::vector<GeoPoint>& points,
                                       uint32_t mask, int32_t producer) {
    cells_.clear();
    if (points.empty()) return false;
    bool closed = points.size() > 2 && points.front() == points.back();
    std::vector<GeoPoint> ring = points;
    if (closed) ring.pop_back();
    for (const CatalogueCell& c : all)
        if (Selected(c, mask, producer) && RectMeetsPointList(c.rect, ring, closed)) cells_.push_back(c);
    return !cells_.empty();
}

bool ChartCatalogueModel::LoadByName(const std::vector<CatalogueCell>& all, std::string_view names) {
    cells_.clear();
    if (names.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t semi = names.find(';', start);
        if (semi == std::string_view::npos) break;  // a last piece without ';' is no name
        std::string_view piece = names.substr(start, semi - start);
        if (piece.size() == 8)
            for (const CatalogueCell& c : all)
                if (c.name == piece) {
                    cells_.push_back(c);
                    break;
                }
        start = semi + 1;
    }
    return true;
}

GeoRect ViewArea(const std::vector<GeoPoint>& corners) {
    TGeoPolygone ring;
    ring.points = corners;
    if (!corners.empty()) ring.points.push_back(corners.front());
    GeoRect area = kWholeWorldGeoRect;
    TGeoPolygone__calcCover_GeoRect(ring, &area);
    return area;
}

int ChartCatalogueModel::FindInRect(int start, const GeoRect& rect) const {
    for (int i = std::max(start, 0); i < static_cast<int>(cells_.size()); ++i)
        if (RectsMeet(cells_[i].rect, rect)) return i;
    return -1;
}

}  // namespace manualupdate
