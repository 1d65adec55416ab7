#include "tools/s57demo/demo_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tools/s57demo/exchange_set.h"
#include "tools/s57demo/island_chart.h"
#include "tools/s57demo/s57_codes.h"

namespace s57demo {

namespace {

constexpr double kCentreLat = 58.9000;
constexpr double kCentreLon = 10.7000;

// Depths of the modelled contours, shallow to deep; 0 is the coastline.
const double kContourDepths[] = {0.0, 2.0, 5.0, 10.0, 20.0, 30.0, 50.0};

// Harbour inlet on the west side: bearings within 5 degrees of 270 reach
// in to the basin; the walls rise back to the open coast by 9 degrees.
constexpr double kInletBearing = 270.0;
constexpr double kBasinRadius = 520.0;

double rad(double deg) { return deg * std::numbers::pi / 180.0; }

double inletWeight(double bearing) {
    const double d = std::fabs(bearing - kInletBearing);
    if (d <= 5.0) return 1.0;
    if (d >= 9.0) return 0.0;
    return (9.0 - d) / 4.0;
}

double openCoastRadius(double bearing) {
    const double b = rad(bearing);
    return 1150.0 + 200.0 * std::sin(2.0 * (b - rad(30.0))) + 100.0 * std::cos(3.0 * b);
}

double shapeFactor(double bearing) {
    const double b = rad(bearing);
    return 1.0 + 0.1 * std::sin(2.0 * b + 0.7) + 0.05 * std::sin(5.0 * b);
}

// Offshore contours: rounded squares around the island, slightly wavy.
double outerRing(double bearing, double a, double b) {
    const double s = std::fabs(std::sin(rad(bearing))) / a;
    const double c = std::fabs(std::cos(rad(bearing))) / b;
    const double r = 1.0 / std::pow(std::pow(s, 4.0) + std::pow(c, 4.0), 0.25);
    return r * (1.0 + 0.05 * std::sin(3.0 * rad(bearing) + 1.0));
}

// Radius of the ring of the given depth at a sample bearing.
double ringRadius(double depth, double bearing) {
    const double w = inletWeight(bearing);
    const double coast = w * kBasinRadius + (1.0 - w) * openCoastRadius(bearing);
    struct Offsets {
        double depth, open, inlet;
    };
    static const Offsets inner[] = {{0.0, 0.0, 0.0}, {2.0, 150.0, 15.0}, {5.0, 330.0, 45.0}, {10.0, 550.0, 110.0}};
    for (const auto& o : inner)
        if (o.depth == depth) return coast + w * o.inlet + (1.0 - w) * o.open * shapeFactor(bearing);
    if (depth == 20.0) return outerRing(bearing, 3700.0, 3100.0);
    if (depth == 30.0) return outerRing(bearing, 5000.0, 4300.0);
    return outerRing(bearing, 6300.0, 5600.0);
}

const std::vector<double>& sampleBearings() {
    static const std::vector<double> bearings = [] {
        std::vector<double> b;
        for (int d = 0; d < 360; d += 5) b.push_back(d);
        for (double d : {262.0, 264.0, 266.0, 268.0, 272.0, 274.0, 276.0, 278.0}) b.push_back(d);
        std::sort(b.begin(), b.end());
        return b;
    }();
    return bearings;
}

struct XY {
    double x, y;
};

std::vector<XY> ringPoints(double depth) {
    std::vector<XY> points;
    for (const double b : sampleBearings()) {
        const double r = ringRadius(depth, b);
        points.push_back({r * std::sin(rad(b)), r * std::cos(rad(b))});
    }
    return points;
}

// Where the ray from the centre at the bearing meets the ring polygon.
double ringRadiusAlong(double depth, double bearing) {
    const auto& bearings = sampleBearings();
    const size_t n = bearings.size();
    size_t i = n - 1;
    for (size_t k = 0; k + 1 < n; ++k)
        if (bearing >= bearings[k] && bearing < bearings[k + 1]) i = k;
    const double b1 = bearings[i];
    const double b2 = bearings[(i + 1) % n];
    const double r1 = ringRadius(depth, b1);
    const double r2 = ringRadius(depth, b2);
    const XY p{r1 * std::sin(rad(b1)), r1 * std::cos(rad(b1))};
    const XY q{r2 * std::sin(rad(b2)), r2 * std::cos(rad(b2))};
    const XY d{q.x - p.x, q.y - p.y};
    const XY u{std::sin(rad(bearing)), std::cos(rad(bearing))};
    const double cross = u.x * d.y - u.y * d.x;
    return (p.x * d.y - p.y * d.x) / cross;
}

// Sutherland-Hodgman clipping of a polygon to the cell limits.
std::vector<XY> clipToCell(const std::vector<XY>& polygon, const DemoCellLayout& cell) {
    std::vector<XY> out = polygon;
    auto clip = [&](auto inside, auto cut) {
        std::vector<XY> in = std::move(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const XY a = in[i];
            const XY b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cut(a, b));
        }
    };
    auto atX = [](XY a, XY b, double x) { return XY{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](XY a, XY b, double y) { return XY{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    clip([&](XY p) { return p.x >= cell.west; }, [&](XY a, XY b) { return atX(a, b, cell.west); });
    clip([&](XY p) { return p.x <= cell.east; }, [&](XY a, XY b) { return atX(a, b, cell.east); });
    clip([&](XY p) { return p.y >= cell.south; }, [&](XY a, XY b) { return atY(a, b, cell.south); });
    clip([&](XY p) { return p.y <= cell.north; }, [&](XY a, XY b) { return atY(a, b, cell.north); });
    return out;
}

bool inCell(const DemoCellLayout& cell, XY p) {
    return p.x > cell.west && p.x < cell.east && p.y > cell.south && p.y < cell.north;
}

// A closed ring as one edge starting and ending at a connected node.
uint32_t ringEdge(S57Cell& cell, const std::vector<XY>& points) {
    const uint32_t node = cell.addConnectedNode(demoPosition(points.front().x, points.front().y));
    std::vector<LatLon> inner;
    for (size_t i = 1; i < points.size(); ++i) inner.push_back(demoPosition(points[i].x, points[i].y));
    return cell.addEdge(node, node, inner);
}

// A small deterministic jitter so soundings do not sit on a perfect grid.
double jitter(int i, int j, int salt) {
    uint32_t h = static_cast<uint32_t>(i * 73856093) ^ static_cast<uint32_t>(j * 19349663) ^
                 static_cast<uint32_t>(salt * 83492791);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (static_cast<double>(h % 1000) / 1000.0) - 0.5;
}

struct BuoyPair {
    double x;
    double halfWidth;
    int number;  // counted from seaward
};

// Lateral buoys along the fairway, outermost first.
const BuoyPair kBuoys[] = {{-3600.0, 165.0, 1}, {-2800.0, 165.0, 2}, {-2000.0, 165.0, 3}, {-1250.0, 95.0, 4}};

const std::vector<XY>& fairwayOutline() {
    // Clockwise: along the south edge seaward, then back along the north edge.
    static const std::vector<XY> outline = {{-600.0, -40.0},  {-1150.0, -40.0}, {-1400.0, -150.0}, {-3800.0, -150.0},
                                            {-3800.0, 150.0}, {-1400.0, 150.0}, {-1150.0, 40.0},   {-600.0, 40.0}};
    return outline;
}

constexpr XY kLighthouse{-430.0, 0.0};
constexpr XY kWreck{-2300.0, 450.0};
constexpr XY kObstruction{-1800.0, -400.0};
// East of the island, harbour cell only: a tide gauge named after the
// nearest real tide station, and special-purpose buoys the first update
// moves, withdraws and adds.
constexpr XY kTideGauge{1900.0, 1500.0};
constexpr const char* kTideGaugeName = "Viker";
constexpr XY kMetBuoy{1800.0, -1400.0};
constexpr XY kMetBuoyMoved{1950.0, -1300.0};
constexpr XY kSurveyBuoy{1500.0, -1800.0};
constexpr XY kWaveBuoy{2100.0, -1000.0};
constexpr const char* kUpdateDate = "20261210";

}  // namespace

const std::vector<DemoCellLayout>& demoCells() {
    static const std::vector<DemoCellLayout> cells = {
        {"AA4PELV1", 4, 45000, -7000.0, -6500.0, 7000.0, 6500.0, {2.0, 5.0, 10.0, 20.0, 30.0, 50.0}, 100.0, 900.0},
        {"AA5PELV1", 5, 12000, -2500.0, -2200.0, 2500.0, 2200.0, {2.0, 5.0, 10.0}, 20.0, 280.0},
    };
    return cells;
}

LatLon demoPosition(double x, double y) {
    const double phi = rad(kCentreLat);
    const double perDegLat = 111132.954 - 559.822 * std::cos(2.0 * phi) + 1.175 * std::cos(4.0 * phi);
    const double perDegLon = 111412.84 * std::cos(phi) - 93.5 * std::cos(3.0 * phi);
    return {kCentreLat + y / perDegLat, kCentreLon + x / perDegLon};
}

double demoDepth(double x, double y) {
    const double r = std::hypot(x, y);
    double bearing = std::atan2(x, y) * 180.0 / std::numbers::pi;
    if (bearing < 0.0) bearing += 360.0;
    double inner = ringRadiusAlong(0.0, bearing);
    if (r < inner) return -1.0;
    for (size_t k = 1; k < std::size(kContourDepths); ++k) {
        const double outer = ringRadiusAlong(kContourDepths[k], bearing);
        if (r < outer) {
            const double d0 = kContourDepths[k - 1];
            const double d1 = kContourDepths[k];
            return d0 + (d1 - d0) * (r - inner) / (outer - inner);
        }
        inner = outer;
    }
    return std::min(95.0, 50.0 + (r - inner) * 0.02);
}

S57Cell buildDemoCell(const DemoCellLayout& layout) {
    CellHeader header;
    header.cellName = layout.name;
    header.usageBand = layout.usageBand;
    header.compilationScale = layout.compilationScale;
    header.issueDate = kDemoIssueDate;
    header.agency = kDemoAgency;
    S57Cell cell(header);

    // Cell limits, clockwise from the north-west corner.
    const std::vector<XY> limits = {{layout.west, layout.north},
                                    {layout.east, layout.north},
                                    {layout.east, layout.south},
                                    {layout.west, layout.south}};
    const uint32_t limitEdge = ringEdge(cell, limits);

    // Coastline and contours, innermost first.
    std::vector<uint32_t> rings;
    rings.push_back(ringEdge(cell, ringPoints(0.0)));
    for (const double depth : layout.contours) rings.push_back(ringEdge(cell, ringPoints(depth)));
    std::vector<double> depths = {0.0};
    depths.insert(depths.end(), layout.contours.begin(), layout.contours.end());
    addIslandFeatures(cell, limitEdge, rings, depths, layout.outerDepth, "Pelvo");

    // Fairway, cut to the cell.
    const std::vector<XY> fairway = clipToCell(fairwayOutline(), layout);
    if (fairway.size() >= 3) {
        Feature area;
        area.objl = objl::FAIRWY;
        area.prim = Primitive::Area;
        area.attributes = {{attl::DRVAL1, "7"}, {attl::OBJNAM, "Pelvo Havn fairway"}};
        area.spatial = {edgeRef(ringEdge(cell, fairway), Orient::Forward, Usage::Exterior)};
        cell.addFeature(area);
    }

    // Lateral buoys with their lights: port hand red cans to the north,
    // starboard hand green cones to the south when entering eastwards.
    for (const auto& pair : kBuoys) {
        for (const bool port : {true, false}) {
            const XY at{pair.x, port ? pair.halfWidth : -pair.halfWidth};
            if (!inCell(layout, at)) continue;
            const uint32_t node = cell.addIsolatedNode(demoPosition(at.x, at.y));
            Feature light;
            light.objl = objl::LIGHTS;
            light.prim = Primitive::Point;
            light.attributes = {{attl::COLOUR, port ? "3" : "4"},
                                {attl::LITCHR, "2"},
                                {attl::SIGGRP, "(1)"},
                                {attl::SIGPER, port ? "3" : "4"},
                                {attl::VALNMR, "3"}};
            light.spatial = {nodeRef(node)};
            const int lightIndex = cell.addFeature(light);

            Feature buoy;
            buoy.objl = objl::BOYLAT;
            buoy.prim = Primitive::Point;
            buoy.attributes = {{attl::BOYSHP, port ? "2" : "1"},
                               {attl::CATLAM, port ? "1" : "2"},
                               {attl::COLOUR, port ? "3" : "4"},
                               {attl::MARSYS, "1"},
                               {attl::OBJNAM, std::string(port ? "P" : "S") + std::to_string(pair.number)}};
            buoy.spatial = {nodeRef(node)};
            buoy.slaves = {lightIndex};
            cell.addFeature(buoy);
        }
    }

    // Lighthouse at the head of the harbour with a directional sector
    // light on the fairway axis: green to starboard, white on the line,
    // red to port, as seen from seaward.
    {
        const uint32_t node = cell.addIsolatedNode(demoPosition(kLighthouse.x, kLighthouse.y));
        struct Sector {
            const char* colour;
            double from, to, range;
        };
        const Sector sectors[] = {{"4", 60.0, 88.0, 7.0}, {"1", 88.0, 92.0, 10.0}, {"3", 92.0, 120.0, 7.0}};
        Feature tower;
        tower.objl = objl::LNDMRK;
        tower.prim = Primitive::Point;
        tower.attributes = {{attl::CATLMK, "17"},
                            {attl::COLOUR, "1"},
                            {attl::CONVIS, "1"},
                            {attl::HEIGHT, "14"},
                            {attl::OBJNAM, "Pelvo fyr"}};
        tower.spatial = {nodeRef(node)};
        for (const auto& s : sectors) {
            Feature light;
            light.objl = objl::LIGHTS;
            light.prim = Primitive::Point;
            light.attributes = {{attl::COLOUR, s.colour},
                                {attl::HEIGHT, "12"},
                                {attl::LITCHR, "7"},
                                {attl::SECTR1, numberText(s.from)},
                                {attl::SECTR2, numberText(s.to)},
                                {attl::SIGPER, "4"},
                                {attl::VALNMR, numberText(s.range)}};
            light.spatial = {nodeRef(node)};
            tower.slaves.push_back(cell.addFeature(light));
        }
        cell.addFeature(tower);
    }

    if (layout.usageBand == 5 && inCell(layout, kTideGauge)) {
        Feature gauge;
        gauge.objl = objl::T_HMON;
        gauge.prim = Primitive::Point;
        gauge.attributes = {{attl::OBJNAM, kTideGaugeName}};
        gauge.spatial = {nodeRef(cell.addIsolatedNode(demoPosition(kTideGauge.x, kTideGauge.y)))};
        cell.addFeature(gauge);
        for (const auto& [at, name] : {std::pair{kMetBuoy, "Met buoy"}, std::pair{kSurveyBuoy, "Survey buoy"}}) {
            Feature buoy;
            buoy.objl = objl::BOYSPP;
            buoy.prim = Primitive::Point;
            buoy.attributes = {{attl::BOYSHP, "4"}, {attl::CATSPM, "9"}, {attl::COLOUR, "6"}, {attl::OBJNAM, name}};
            buoy.spatial = {nodeRef(cell.addIsolatedNode(demoPosition(at.x, at.y)))};
            cell.addFeature(buoy);
        }
    }

    // Dangers beside the fairway.
    if (inCell(layout, kWreck)) {
        Feature wreck;
        wreck.objl = objl::WRECKS;
        wreck.prim = Primitive::Point;
        wreck.attributes = {{attl::CATWRK, "2"}, {attl::VALSOU, "3.5"}, {attl::WATLEV, "3"}};
        wreck.spatial = {nodeRef(cell.addIsolatedNode(demoPosition(kWreck.x, kWreck.y)))};
        cell.addFeature(wreck);
    }
    if (inCell(layout, kObstruction)) {
        Feature obstruction;
        obstruction.objl = objl::OBSTRN;
        obstruction.prim = Primitive::Point;
        obstruction.attributes = {{attl::CATOBS, "1"}, {attl::VALSOU, "6.2"}, {attl::WATLEV, "3"}};
        obstruction.spatial = {nodeRef(cell.addIsolatedNode(demoPosition(kObstruction.x, kObstruction.y)))};
        cell.addFeature(obstruction);
    }

    // Soundings on a loose grid, each inside the depth band it lies in.
    std::vector<Sounding> soundings;
    const double step = layout.soundingSpacing;
    const int columns = static_cast<int>((layout.east - layout.west) / step);
    const int rows = static_cast<int>((layout.north - layout.south) / step);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const double x = layout.west + (i + 0.5 + 0.5 * jitter(i, j, 1)) * step;
            const double y = layout.south + (j + 0.5 + 0.5 * jitter(i, j, 2)) * step;
            const double depth = demoDepth(x, y);
            if (depth < 0.5) continue;
            // Keep the figure inside its band after rounding.
            double shown = std::round(depth * 10.0) / 10.0;
            for (size_t k = 0; k + 1 < std::size(kContourDepths); ++k) {
                if (depth >= kContourDepths[k] && depth < kContourDepths[k + 1])
                    shown = std::clamp(shown, kContourDepths[k] + 0.1, kContourDepths[k + 1] - 0.1);
            }
            soundings.push_back({demoPosition(x, y), shown});
        }
    }
    addSoundingFeatures(cell, soundings);
    return cell;
}

bool buildDemoUpdate(const DemoCellLayout& layout, S57Update* update) {
    const S57Cell base = buildDemoCell(layout);
    auto named = [&](const char* name) {
        for (int i = 0; i < base.featureCount(); ++i)
            for (const auto& [code, value] : base.features()[static_cast<size_t>(i)].attributes)
                if (code == attl::OBJNAM && value == name) return i;
        return -1;
    };
    const int met = named("Met buoy"), survey = named("Survey buoy");
    if (met < 0 || survey < 0) return false;
    CellHeader header = base.header();
    header.update = "1";
    header.issueDate = kUpdateDate;
    *update = S57Update(header);

    const Feature& metBuoy = base.features()[static_cast<size_t>(met)];
    update->moveIsolatedNode(metBuoy.spatial.front().rcid, demoPosition(kMetBuoyMoved.x, kMetBuoyMoved.y));
    update->changeAttributes(base.featureRecordId(met), metBuoy, {{attl::OBJNAM, "Met buoy (moved)"}});
    update->deleteFeature(base.featureRecordId(survey), base.features()[static_cast<size_t>(survey)]);

    const uint32_t node = base.nextIsolatedNodeId();
    update->insertIsolatedNode(node, demoPosition(kWaveBuoy.x, kWaveBuoy.y));
    Feature wave;
    wave.objl = objl::BOYSPP;
    wave.prim = Primitive::Point;
    wave.attributes = {{attl::BOYSHP, "3"}, {attl::CATSPM, "9"}, {attl::COLOUR, "6"}, {attl::OBJNAM, "Wave buoy"}};
    wave.spatial = {nodeRef(node)};
    wave.fidn = static_cast<uint32_t>(layout.usageBand) * 100000u + static_cast<uint32_t>(base.featureCount() + 1);
    update->insertFeature(static_cast<uint32_t>(base.featureCount() + 1), wave);
    return true;
}

bool writeDemoExchangeSet(const std::filesystem::path& root, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path encRoot = root / "ENC_ROOT";
    std::error_code ec;
    fs::create_directories(encRoot, ec);
    if (ec) {
        if (error) *error = encRoot.string() + ": " + ec.message();
        return false;
    }

    std::vector<CatalogEntry> entries;
    entries.push_back({"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""});
    for (const auto& layout : demoCells()) {
        const fs::path folder = encRoot / layout.name;
        fs::create_directories(folder, ec);
        const fs::path file = folder / (layout.name + ".000");
        const S57Cell cell = buildDemoCell(layout);
        if (ec || !cell.write(file.string(), error)) {
            if (error && error->empty()) *error = folder.string() + ": " + ec.message();
            return false;
        }
        CatalogEntry entry;
        if (!baseCellEntry(file, layout.name, demoPosition(layout.west, layout.south),
                           demoPosition(layout.east, layout.north), &entry, error))
            return false;
        entries.push_back(entry);

        S57Update update{CellHeader{}};
        if (!buildDemoUpdate(layout, &update)) continue;
        const fs::path updateFile = folder / (layout.name + ".001");
        if (!update.write(updateFile.string(), error)) return false;
        CatalogEntry updateEntry;
        updateEntry.file = layout.name + "\\" + layout.name + ".001";
        updateEntry.implementation = "BIN";
        updateEntry.crc = fileCrc(updateFile.string());
        updateEntry.comment = std::string("VERSION=1.0,EDTN=1,UPDN=1,UADT=") + kUpdateDate + ",ISDT=" + kUpdateDate;
        if (updateEntry.crc.empty()) {
            if (error) *error = updateFile.string() + ": cannot be read back";
            return false;
        }
        entries.push_back(updateEntry);
    }
    return writeCatalog((encRoot / "CATALOG.031").string(), entries, error);
}

}  // namespace s57demo
