// The cell across 180 degrees, read back through GDAL's S-57 driver and the
// catalogue through our ISO 8211 layer: objects on both sides, areas and
// lines that cross the meridian, the wreck and its buoy on the far side.

#include <gtest/gtest.h>

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <map>
#include <memory>
#include <string>

#include "platform/iso8211/iso8211.h"
#include "support/temp_dir.h"
#include "tools/s57demo/antimeridian_chart.h"

namespace {

struct CloseDataset {
    void operator()(void* ds) const { GDALClose(ds); }
};

// Which sides of the meridian a geometry's points lie on.
struct Sides {
    bool east = false;  // eastern longitudes, just west of 180
    bool west = false;  // western longitudes, beyond 180
    void Add(OGRGeometryH g) {
        if (OGR_G_GetGeometryCount(g) > 0) {
            for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) Add(OGR_G_GetGeometryRef(g, i));
            return;
        }
        for (int i = 0; i < OGR_G_GetPointCount(g); ++i) {
            const double lon = OGR_G_GetX(g, i);
            EXPECT_GE(lon, -180.0);
            EXPECT_LT(lon, 180.0);
            (lon > 0 ? east : west) = true;
        }
    }
};

TEST(AntimeridianCell, ObjectsLieOnBothSidesOfTheMeridian) {
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(s57demo::writeAntimeridianExchangeSet(dir.path(), &error)) << error;
    const std::string name = s57demo::kAntimeridianCellName;
    const auto path = dir.path() / "ENC_ROOT" / name / (name + ".000");

    GDALAllRegister();
    CPLErrorReset();
    const char* drivers[] = {"S57", nullptr};
    std::unique_ptr<void, CloseDataset> ds(
        GDALOpenEx(path.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    ASSERT_TRUE(ds) << CPLGetLastErrorMsg();

    // class -> (sides of all its objects, object count)
    std::map<std::string, std::pair<Sides, int>> seen;
    for (int li = 0; li < GDALDatasetGetLayerCount(ds.get()); ++li) {
        OGRLayerH layer = GDALDatasetGetLayer(ds.get(), li);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            auto& entry = seen[OGR_L_GetName(layer)];
            if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) entry.first.Add(g);
            ++entry.second;
            OGR_F_Destroy(f);
        }
    }
    EXPECT_EQ(CPLGetLastErrorType(), CE_None) << CPLGetLastErrorMsg();

    struct Case {
        const char* objectClass;
        bool east, west;
    } const cases[] = {
        {"M_COVR", true, true},  {"DEPARE", true, true},  {"DEPCNT", true, true},  {"SOUNDG", true, true},
        {"LNDARE", true, false}, {"WRECKS", false, true}, {"BOYCAR", false, true}, {"LIGHTS", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectClass);
        ASSERT_TRUE(seen.count(c.objectClass));
        EXPECT_EQ(seen[c.objectClass].first.east, c.east);
        EXPECT_EQ(seen[c.objectClass].first.west, c.west);
    }
    EXPECT_EQ(seen["DEPARE"].second, 4);
    EXPECT_EQ(seen["WRECKS"].second, 1);

    // The catalogue gives the coverage with its west limit east of its east limit.
    iso8211::DDFModule catalogue;
    ASSERT_TRUE(catalogue.Open((dir.path() / "ENC_ROOT" / "CATALOG.031").string()));
    bool listed = false;
    while (iso8211::DDFRecord* record = catalogue.ReadRecord()) {
        if (record->GetStringSubfield("CATD", 0, "FILE", 0) != name + "\\" + name + ".000") continue;
        listed = true;
        EXPECT_GT(record->GetFloatSubfield("CATD", 0, "WLON", 0), 179.9);
        EXPECT_LT(record->GetFloatSubfield("CATD", 0, "ELON", 0), -179.9);
    }
    EXPECT_TRUE(listed);
}

}  // namespace
