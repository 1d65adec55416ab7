#pragma once

// A small harbour cell built in code around 58 54 N, 010 40 E: land, depth
// areas, a lateral buoy, a wreck in deep water, soundings and the coverage.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/geometry_tests.h"
#include "platform/geodesy/geodesy.h"

namespace chartkernel::testing {

inline GeoPoint Geo(double latDeg, double lonDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }

inline FeatureAttribute IntAttr(uint16_t code, int32_t v) {
    FeatureAttribute a;
    a.code = code;
    a.value.kind = AttributeValue::Kind::Integer;
    a.value.integer = v;
    a.value.text = std::to_string(v);
    return a;
}
inline FeatureAttribute RealAttr(uint16_t code, double v) {
    FeatureAttribute a;
    a.code = code;
    a.value.kind = AttributeValue::Kind::Real;
    a.value.real = v;
    a.value.text = std::to_string(v);
    return a;
}
inline FeatureAttribute TextAttr(uint16_t code, const std::string& v) {
    FeatureAttribute a;
    a.code = code;
    a.value.kind = AttributeValue::Kind::Text;
    a.value.text = v;
    return a;
}

inline void Bound(Feature* f) { ComputeBounds(f); }

// The objects an iterator holds, as class codes.
inline std::vector<int32_t> ClassesOf(IGeoObjectIterator* it) {
    std::vector<int32_t> out;
    for (;;) {
        ComPtr<IGeoObject> o;
        uint32_t n = 0;
        if (it->Next(1, o.Put(), &n) != S_OK) break;
        int32_t c = 0;
        o->GetClass(&c);
        out.push_back(c);
    }
    return out;
}

inline Feature Area(uint16_t cls, const char* acronym, double s, double w, double n, double e) {
    Feature f;
    f.classCode = cls;
    f.acronym = acronym;
    f.kind = GeometryKind::Area;
    f.points = {Geo(s, w), Geo(s, e), Geo(n, e), Geo(n, w), Geo(s, w)};
    f.partSizes = {5};
    f.ringFlags = {1};
    Bound(&f);
    return f;
}

inline Feature PointAt(uint16_t cls, const char* acronym, double lat, double lon) {
    Feature f;
    f.classCode = cls;
    f.acronym = acronym;
    f.kind = GeometryKind::Point;
    f.points = {Geo(lat, lon)};
    Bound(&f);
    return f;
}

// Buoy at 58 54.0 N 010 40.0 E; wreck at 58 53.5 N 010 42.0 E in 20-50 m.
constexpr double kBuoyLat = 58.9, kBuoyLon = 10.6667;
constexpr double kWreckLat = 58.8917, kWreckLon = 10.7;

inline CellData HarbourCell(const std::string& name = "NO5DEMO1", int band = 5, uint32_t scale = 22000) {
    CellData cell;
    cell.info.cellName = name;
    cell.info.compilationScale = scale;
    cell.info.usageBand = band;
    cell.info.edition = 1;
    cell.info.issueDate = 20240110;
    cell.info.updateDate = 20240110;
    cell.info.producer = 1810;

    Feature cover = Area(objclass::M_COVR, "M_COVR", 58.85, 10.55, 58.95, 10.80);
    cover.attributes = {IntAttr(attr::CATCOV, 1)};
    cell.coverage.push_back(cover.points);
    cell.features.push_back(cover);

    Feature land = Area(objclass::LNDARE, "LNDARE", 58.93, 10.55, 58.95, 10.62);
    cell.features.push_back(land);

    Feature shallow = Area(objclass::DEPARE, "DEPARE", 58.905, 10.55, 58.93, 10.62);
    shallow.attributes = {RealAttr(attr::DRVAL1, 0.0), RealAttr(attr::DRVAL2, 5.0)};
    cell.features.push_back(shallow);

    Feature mid = Area(objclass::DEPARE, "DEPARE", 58.85, 10.55, 58.905, 10.65);
    mid.attributes = {RealAttr(attr::DRVAL1, 10.0), RealAttr(attr::DRVAL2, 20.0)};
    cell.features.push_back(mid);

    Feature deep = Area(objclass::DEPARE, "DEPARE", 58.85, 10.65, 58.93, 10.80);
    deep.attributes = {RealAttr(attr::DRVAL1, 20.0), RealAttr(attr::DRVAL2, 50.0)};
    cell.features.push_back(deep);

    Feature buoy = PointAt(objclass::BOYLAT, "BOYLAT", kBuoyLat, kBuoyLon);
    FeatureAttribute colour;
    colour.code = 75;  // COLOUR
    colour.value.kind = AttributeValue::Kind::List;
    colour.value.list = {3};
    colour.value.text = "3";
    buoy.attributes = {IntAttr(36, 1) /* CATLAM port */, colour, TextAttr(attr::OBJNAM, "Fairway No 1")};
    cell.features.push_back(buoy);

    Feature wreck = PointAt(objclass::WRECKS, "WRECKS", kWreckLat, kWreckLon);
    wreck.attributes = {IntAttr(71, 2) /* CATWRK */, RealAttr(attr::VALSOU, 4.5)};
    cell.features.push_back(wreck);

    Feature soundings;
    soundings.classCode = objclass::SOUNDG;
    soundings.acronym = "SOUNDG";
    soundings.kind = GeometryKind::Sounding;
    soundings.soundings = {
        {Geo(58.88, 10.75), 32.0}, {Geo(58.87, 10.76), 28.5}, {Geo(58.90, 10.60), 12.3}, {Geo(58.91, 10.58), 3.2}};
    Bound(&soundings);
    cell.features.push_back(soundings);
    return cell;
}

// A coastline of `points` points zig-zagging north from the harbour
// cell's southern edge: a feature large enough to make a cell's stored
// form a file of its own and to outweigh its other objects.
inline Feature LongCoastline(int points) {
    Feature line;
    line.classCode = objclass::COALNE;
    line.acronym = "COALNE";
    line.kind = GeometryKind::Line;
    for (int i = 0; i < points; ++i) line.points.push_back(Geo(58.85 + i * 1e-6, 10.60 + (i % 2) * 1e-4));
    line.partSizes = {static_cast<uint32_t>(line.points.size())};
    Bound(&line);
    return line;
}

// A new empty database "Demo" in the chart area `area`, which becomes the
// kernel's; the database's folder.
inline std::filesystem::path NewDemoDatabaseIn(const std::filesystem::path& area) {
    SetChartArea(area.string());
    ComPtr<IInstalledDatabases> installed;
    EXPECT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    EXPECT_EQ(installed->Create("Demo"), S_OK);
    return area / "Demo";
}

// "Demo" opened, with its import interface.
inline void OpenDemoForImport(ComPtr<IGeoDatabase>& db, ComPtr<IGeoDatabaseImport>& import) {
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    ASSERT_EQ(db->Open("Demo"), S_OK);
    ASSERT_EQ(db.As(&import), S_OK);
}

}  // namespace chartkernel::testing
