// A shifted copy of a cell reads back in GDAL as the source moved by the
// given degrees under its new name: same layers, same objects with the same
// attributes, every point moved, nothing else changed.

#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_api.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/s57demo/demo_chart.h"
#include "tools/s57demo/shifted_copy.h"

namespace {

namespace fs = std::filesystem;

struct CopyDatasetCloser {
    void operator()(void* ds) const { GDALClose(ds); }
};
using CopyDataset = std::unique_ptr<void, CopyDatasetCloser>;

struct CopyFeatureDeleter {
    void operator()(OGRFeatureH f) const { OGR_F_Destroy(f); }
};
using CopyFeature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, CopyFeatureDeleter>;

// The base cell alone (an update file beside the source is not applied).
CopyDataset OpenBase(const fs::path& file) {
    const char* drivers[] = {"S57", nullptr};
    const char* options[] = {"UPDATES=IGNORE", nullptr};
    return CopyDataset(GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr));
}

std::vector<CopyFeature> LayerFeatures(OGRLayerH layer) {
    std::vector<CopyFeature> out;
    OGR_L_ResetReading(layer);
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) out.emplace_back(f);
    return out;
}

// Every vertex of a geometry, collections and rings flattened in order.
void AllPoints(OGRGeometryH g, std::vector<std::array<double, 3>>* out) {
    if (!g) return;
    if (const int parts = OGR_G_GetGeometryCount(g); parts > 0) {
        for (int i = 0; i < parts; ++i) AllPoints(OGR_G_GetGeometryRef(g, i), out);
        return;
    }
    for (int i = 0; i < OGR_G_GetPointCount(g); ++i)
        out->push_back({OGR_G_GetX(g, i), OGR_G_GetY(g, i), OGR_G_GetZ(g, i)});
}

class ShiftedCopy : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(s57demo::writeDemoExchangeSet(dir_.path(), &error)) << error;
        source_ = dir_.path() / "ENC_ROOT" / "AA5PELV1" / "AA5PELV1.000";
        ASSERT_TRUE(fs::exists(source_));
    }

    testsupport::TempDir dir_;
    fs::path source_;
};

TEST_F(ShiftedCopy, ReadsBackMovedUnderItsNewNameWithNothingElseChanged) {
    constexpr double kLat = 1.25, kLon = -2.5;
    const fs::path copy = dir_.path() / "ZZ512345.000";
    std::string error;
    ASSERT_TRUE(s57demo::WriteShiftedCopy(source_.string(), copy.string(), "ZZ512345", kLat, kLon, &error)) << error;

    CopyDataset before = OpenBase(source_), after = OpenBase(copy);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(GDALDatasetGetLayerCount(before.get()), GDALDatasetGetLayerCount(after.get()));
    size_t moved = 0;
    for (int li = 0; li < GDALDatasetGetLayerCount(before.get()); ++li) {
        OGRLayerH a = GDALDatasetGetLayer(before.get(), li), b = GDALDatasetGetLayer(after.get(), li);
        const std::string layer = OGR_L_GetName(a);
        SCOPED_TRACE(layer);
        ASSERT_EQ(layer, OGR_L_GetName(b));
        const std::vector<CopyFeature> fa = LayerFeatures(a), fb = LayerFeatures(b);
        ASSERT_EQ(fa.size(), fb.size());
        for (size_t i = 0; i < fa.size(); ++i) {
            ASSERT_EQ(OGR_F_GetFieldCount(fa[i].get()), OGR_F_GetFieldCount(fb[i].get()));
            for (int fi = 0; fi < OGR_F_GetFieldCount(fa[i].get()); ++fi) {
                const std::string field = OGR_Fld_GetNameRef(OGR_F_GetFieldDefnRef(fa[i].get(), fi));
                const std::string va = OGR_F_GetFieldAsString(fa[i].get(), fi),
                                  vb = OGR_F_GetFieldAsString(fb[i].get(), fi);
                if (layer == "DSID" && field == "DSID_DSNM") {
                    EXPECT_EQ(va, "AA5PELV1.000");
                    EXPECT_EQ(vb, "ZZ512345.000");
                } else {
                    EXPECT_EQ(va, vb) << field;
                }
            }
            std::vector<std::array<double, 3>> pa, pb;
            AllPoints(OGR_F_GetGeometryRef(fa[i].get()), &pa);
            AllPoints(OGR_F_GetGeometryRef(fb[i].get()), &pb);
            ASSERT_EQ(pa.size(), pb.size());
            for (size_t p = 0; p < pa.size(); ++p) {
                EXPECT_NEAR(pb[p][0] - pa[p][0], kLon, 1e-7);
                EXPECT_NEAR(pb[p][1] - pa[p][1], kLat, 1e-7);
                EXPECT_EQ(pb[p][2], pa[p][2]);  // sounding depths stay
            }
            moved += pa.size();
        }
    }
    EXPECT_GT(moved, 100u);
}

TEST_F(ShiftedCopy, RefusesANameOfAnotherLengthAndAMissingSource) {
    const fs::path copy = dir_.path() / "copy.000";
    std::string error;
    EXPECT_FALSE(s57demo::WriteShiftedCopy(source_.string(), copy.string(), "ZZ5123", 1, 1, &error));
    EXPECT_NE(error.find("not as long"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(
        s57demo::WriteShiftedCopy((dir_.path() / "none.000").string(), copy.string(), "ZZ512345", 1, 1, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
