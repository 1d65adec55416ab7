#include "harbour_fixture.h"

#include <algorithm>

namespace harbour {

namespace {

using chartkernel::AttributeValue;
using chartkernel::Feature;
using chartkernel::FeatureAttribute;
using chartkernel::GeometryKind;

GeoPoint pt(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

AttributeValue real(double v) {
    AttributeValue a;
    a.kind = AttributeValue::Kind::Real;
    a.real = v;
    return a;
}
AttributeValue integer(int v) {
    AttributeValue a;
    a.kind = AttributeValue::Kind::Integer;
    a.integer = v;
    return a;
}
AttributeValue listOf(std::vector<int32_t> v) {
    AttributeValue a;
    a.kind = AttributeValue::Kind::List;
    a.list = std::move(v);
    return a;
}
AttributeValue text(std::string v) {
    AttributeValue a;
    a.kind = AttributeValue::Kind::Text;
    a.text = std::move(v);
    return a;
}

class Builder {
public:
    explicit Builder(chartkernel::CellData& cell) : cell_(cell) {}

    Feature& add(uint16_t code, const char* acronym, GeometryKind kind, std::vector<GeoPoint> points) {
        Feature f;
        f.guid.Data1 = ++serial_;
        f.classCode = code;
        f.acronym = acronym;
        f.kind = kind;
        f.points = std::move(points);
        if (kind == GeometryKind::Area) {
            f.partSizes = {static_cast<uint32_t>(f.points.size())};
            f.ringFlags = {1};
        } else if (kind == GeometryKind::Line) {
            f.partSizes = {static_cast<uint32_t>(f.points.size())};
        }
        bound(f);
        cell_.features.push_back(std::move(f));
        return cell_.features.back();
    }

    static void attr(Feature& f, uint16_t code, AttributeValue v) {
        f.attributes.push_back({code, std::move(v)});
        std::sort(f.attributes.begin(), f.attributes.end(),
                  [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
    }

    static void bound(Feature& f) {
        GeoRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        auto take = [&](const GeoPoint& p) {
            r.west = std::min(r.west, p.lon);
            r.east = std::max(r.east, p.lon);
            r.south = std::min(r.south, p.lat);
            r.north = std::max(r.north, p.lat);
        };
        for (const auto& p : f.points) take(p);
        for (const auto& s : f.soundings) take(s.position);
        f.bounds = r;
    }

private:
    chartkernel::CellData& cell_;
    uint32_t serial_ = 0;
};

std::vector<GeoPoint> box(double w, double s, double e, double n) {
    return {pt(w, s), pt(e, s), pt(e, n), pt(w, n), pt(w, s)};
}

}  // namespace

chartkernel::CellData BuildHarbourCell(int soundingsPerRow) {
    chartkernel::CellData cell;
    cell.info.cellName = "NO5HARB1";
    cell.info.id = chartkernel::DataSetIdFromCellName(cell.info.cellName);
    cell.info.compilationScale = 22000;
    cell.info.usageBand = 5;
    cell.info.cover = {deg2nrm(kWestLon), deg2nrm(kSouthLat), deg2nrm(kEastLon), deg2nrm(kNorthLat)};
    Builder b(cell);
    using namespace chartkernel;

    // Depth areas, shallow to deep.
    const double bands[][3] = {{kCoastLon, kContour5Lon, 0},
                               {kContour5Lon, kContour10Lon, 5},
                               {kContour10Lon, kContour20Lon, 10},
                               {kContour20Lon, kEastLon, 20}};
    const double upper[] = {5, 10, 20, 50};
    for (int i = 0; i < 4; ++i) {
        Feature& d =
            b.add(objclass::DEPARE, "DEPARE", GeometryKind::Area, box(bands[i][0], kSouthLat, bands[i][1], kNorthLat));
        Builder::attr(d, attr::DRVAL1, real(bands[i][2]));
        Builder::attr(d, attr::DRVAL2, real(upper[i]));
    }
    // Land with a small headland, and its coastline.
    b.add(objclass::LNDARE, "LNDARE", GeometryKind::Area,
          {pt(kWestLon, kSouthLat), pt(kCoastLon, kSouthLat), pt(kCoastLon, 58.915), pt(kCoastLon + 0.004, 58.92),
           pt(kCoastLon, 58.925), pt(kCoastLon, kNorthLat), pt(kWestLon, kNorthLat), pt(kWestLon, kSouthLat)});
    b.add(objclass::COALNE, "COALNE", GeometryKind::Line,
          {pt(kCoastLon, kSouthLat), pt(kCoastLon, 58.915), pt(kCoastLon + 0.004, 58.92), pt(kCoastLon, 58.925),
           pt(kCoastLon, kNorthLat)});
    // Contours.
    const double contours[][2] = {{kContour5Lon, 5}, {kContour10Lon, 10}, {kContour20Lon, 20}};
    for (const auto& c : contours) {
        Feature& f = b.add(objclass::DEPCNT, "DEPCNT", GeometryKind::Line, {pt(c[0], kSouthLat), pt(c[0], kNorthLat)});
        Builder::attr(f, attr::VALDCO, real(c[1]));
    }
    // Fairway and its lateral buoys (IALA A: red can to port, green cone to starboard).
    Feature& fairway = b.add(51, "FAIRWY", GeometryKind::Area, box(10.674, 58.885, 10.686, 58.935));
    Builder::attr(fairway, attr::OBJNAM, text("Innseilingen"));
    Feature& red = b.add(objclass::BOYLAT, "BOYLAT", GeometryKind::Point, {pt(kRedBuoyLon, kRedBuoyLat)});
    Builder::attr(red, 4, integer(2));    // BOYSHP can
    Builder::attr(red, 36, integer(1));   // CATLAM port
    Builder::attr(red, 75, listOf({3}));  // COLOUR red
    Builder::attr(red, attr::OBJNAM, text("R1"));
    Feature& green = b.add(objclass::BOYLAT, "BOYLAT", GeometryKind::Point, {pt(kGreenBuoyLon, kGreenBuoyLat)});
    Builder::attr(green, 4, integer(1));    // conical
    Builder::attr(green, 36, integer(2));   // starboard
    Builder::attr(green, 75, listOf({4}));  // green
    // Lighthouse: three sectors, red - white - green, seen from seaward.
    const int sectorColours[] = {3, 1, 4};
    const double sectorLimits[] = {200, 250, 270, 330};
    for (int i = 0; i < 3; ++i) {
        Feature& l = b.add(objclass::LIGHTS, "LIGHTS", GeometryKind::Point, {pt(kLightLon, kLightLat)});
        Builder::attr(l, 75, listOf({sectorColours[i]}));
        Builder::attr(l, 107, integer(2));  // LITCHR Fl
        Builder::attr(l, 136, real(sectorLimits[i]));
        Builder::attr(l, 137, real(sectorLimits[i + 1]));
        Builder::attr(l, 142, real(5));
    }
    // A north cardinal buoy (black over yellow) off the obstruction.
    Feature& cardinal = b.add(14, "BOYCAR", GeometryKind::Point, {pt(kObstructionLon, kObstructionLat - 0.006)});
    Builder::attr(cardinal, 4, integer(4));       // pillar
    Builder::attr(cardinal, 13, integer(1));      // CATCAM north
    Builder::attr(cardinal, 75, listOf({2, 6}));  // black, yellow
    Builder::attr(cardinal, 76, listOf({1}));     // horizontal bands
    // A beacon off the coast, a rock in shallow water.
    Feature& beacon = b.add(objclass::BCNLAT, "BCNLAT", GeometryKind::Point, {pt(kBeaconLon, kBeaconLat)});
    Builder::attr(beacon, 2, integer(1));          // BCNSHP stake
    Builder::attr(beacon, 75, listOf({3, 1, 3}));  // red-white-red
    Feature& rock = b.add(objclass::UWTROC, "UWTROC", GeometryKind::Point, {pt(kRockLon, kRockLat)});
    Builder::attr(rock, attr::VALSOU, real(1.5));
    Builder::attr(rock, attr::WATLEV, integer(3));
    // A wreck and an obstruction in deep water.
    Feature& wreck = b.add(objclass::WRECKS, "WRECKS", GeometryKind::Point, {pt(kWreckLon, kWreckLat)});
    Builder::attr(wreck, 71, integer(2));  // dangerous
    Builder::attr(wreck, attr::VALSOU, real(3.2));
    Feature& obstruction =
        b.add(objclass::OBSTRN, "OBSTRN", GeometryKind::Point, {pt(kObstructionLon, kObstructionLat)});
    Builder::attr(obstruction, attr::VALSOU, real(32.0));
    // Soundings: a grid over the water, depth growing eastwards.
    Feature& soundings = b.add(objclass::SOUNDG, "SOUNDG", GeometryKind::Sounding, {});
    const int n = std::max(2, soundingsPerRow);
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const double lon = kCoastLon + 0.004 + (kEastLon - kCoastLon - 0.008) * col / (n - 1);
            const double lat = kSouthLat + 0.004 + (kNorthLat - kSouthLat - 0.008) * row / (n - 1);
            const double depth = 1.0 + 45.0 * (lon - kCoastLon) / (kEastLon - kCoastLon) + 0.3 * row;
            soundings.soundings.push_back({pt(lon, lat), depth});
        }
    }
    Builder::bound(soundings);
    for (auto& f : cell.features) f.scamin = 0;
    return cell;
}

}  // namespace harbour
