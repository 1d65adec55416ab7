// The demo cells read through GDAL's S-57 driver give the features we wrote.

#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_api.h>
#include <cpl_error.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/s57demo/demo_chart.h"
#include "tools/s57demo/s57_codes.h"

namespace {

using s57demo::DemoCellLayout;

const std::map<uint16_t, std::string>& classNames() {
    namespace o = s57demo::objl;
    static const std::map<uint16_t, std::string> names = {
        {o::BOYLAT, "BOYLAT"}, {o::COALNE, "COALNE"}, {o::DEPARE, "DEPARE"}, {o::DEPCNT, "DEPCNT"},
        {o::FAIRWY, "FAIRWY"}, {o::LNDARE, "LNDARE"}, {o::LNDMRK, "LNDMRK"}, {o::LIGHTS, "LIGHTS"},
        {o::OBSTRN, "OBSTRN"}, {o::SOUNDG, "SOUNDG"}, {o::WRECKS, "WRECKS"}, {o::M_COVR, "M_COVR"},
        {o::BOYSPP, "BOYSPP"}, {o::T_HMON, "T_HMON"}};
    return names;
}

struct DatasetCloser {
    void operator()(void* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

struct FeatureDeleter {
    void operator()(OGRFeatureH f) const { OGR_F_Destroy(f); }
};
using Feature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDeleter>;

// GDAL's complaints while reading (warnings included), so a cell it only
// half understands fails the test.
int gdalComplaints = 0;
std::string lastComplaint;
void CPL_STDCALL countComplaint(CPLErr level, CPLErrorNum, const char* message) {
    if (level >= CE_Warning) {
        ++gdalComplaints;
        lastComplaint = message ? message : "";
    }
}

class DemoReadback : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        gdalComplaints = 0;
        CPLPushErrorHandler(countComplaint);
    }
    void TearDown() override {
        CPLPopErrorHandler();
        EXPECT_EQ(gdalComplaints, 0) << lastComplaint;
    }

    static void SetUpTestSuite() {
        GDALAllRegister();
        dir_ = new testsupport::TempDir();
        std::string error;
        ok_ = s57demo::writeDemoExchangeSet(dir_->path(), &error);
        error_ = error;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    const DemoCellLayout& layout() const { return s57demo::demoCells()[GetParam()]; }

    Dataset open() const {
        const auto path = dir_->path() / "ENC_ROOT" / layout().name / (layout().name + ".000");
        const char* drivers[] = {"S57", nullptr};
        return Dataset(GDALOpenEx(path.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    }

    static std::vector<Feature> features(OGRLayerH layer) {
        std::vector<Feature> out;
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) out.emplace_back(f);
        return out;
    }

    static std::string text(OGRFeatureH f, const char* field) {
        const int i = OGR_F_GetFieldIndex(f, field);
        return i >= 0 && OGR_F_IsFieldSetAndNotNull(f, i) ? OGR_F_GetFieldAsString(f, i) : std::string();
    }
    static double real(OGRFeatureH f, const char* field) {
        const int i = OGR_F_GetFieldIndex(f, field);
        return i >= 0 && OGR_F_IsFieldSetAndNotNull(f, i) ? OGR_F_GetFieldAsDouble(f, i) : NAN;
    }

    static testsupport::TempDir* dir_;
    static bool ok_;
    static std::string error_;
};

testsupport::TempDir* DemoReadback::dir_ = nullptr;
bool DemoReadback::ok_ = false;
std::string DemoReadback::error_;

TEST_P(DemoReadback, LayersAndCountsMatchTheWrittenFeatures) {
    ASSERT_TRUE(ok_) << error_;
    Dataset ds = open();
    ASSERT_TRUE(ds) << CPLGetLastErrorMsg();
    EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(ds.get())), "S57");

    std::map<std::string, int> expected;
    const s57demo::S57Cell cell = s57demo::buildDemoCell(layout());
    for (const auto& f : cell.features()) ++expected[classNames().at(f.objl)];
    for (const auto& [name, count] : expected) {
        SCOPED_TRACE(name);
        OGRLayerH layer = GDALDatasetGetLayerByName(ds.get(), name.c_str());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(OGR_L_GetFeatureCount(layer, TRUE), count);
        for (const auto& f : features(layer)) {
            OGRGeometryH g = OGR_F_GetGeometryRef(f.get());
            ASSERT_NE(g, nullptr);
            EXPECT_FALSE(OGR_G_IsEmpty(g));
        }
    }
    // No class appears that we did not write, apart from the data set record.
    for (int i = 0; i < GDALDatasetGetLayerCount(ds.get()); ++i) {
        const std::string name = OGR_L_GetName(GDALDatasetGetLayer(ds.get(), i));
        EXPECT_TRUE(name == "DSID" || expected.count(name)) << name;
    }

    OGRLayerH dsid = GDALDatasetGetLayerByName(ds.get(), "DSID");
    ASSERT_NE(dsid, nullptr);
    auto header = features(dsid);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(text(header[0].get(), "DSID_DSNM"), layout().name + ".000");
    EXPECT_EQ(real(header[0].get(), "DSID_INTU"), layout().usageBand);
    EXPECT_EQ(real(header[0].get(), "DSPM_CSCL"), layout().compilationScale);
}

TEST_P(DemoReadback, KeyAttributesArriveAsWritten) {
    ASSERT_TRUE(ok_) << error_;
    Dataset ds = open();
    ASSERT_TRUE(ds);

    // Lateral buoys: red port-hand cans and green starboard-hand cones, each with its light.
    int port = 0, starboard = 0;
    for (const auto& f : features(GDALDatasetGetLayerByName(ds.get(), "BOYLAT"))) {
        const std::string catlam = text(f.get(), "CATLAM");
        if (catlam == "1") {
            ++port;
            EXPECT_EQ(text(f.get(), "COLOUR"), "(1:3)");
            EXPECT_EQ(text(f.get(), "BOYSHP"), "2");
        } else {
            EXPECT_EQ(catlam, "2");
            ++starboard;
            EXPECT_EQ(text(f.get(), "COLOUR"), "(1:4)");
            EXPECT_EQ(text(f.get(), "BOYSHP"), "1");
        }
        EXPECT_EQ(OGR_G_GetGeometryType(OGR_F_GetGeometryRef(f.get())), wkbPoint);
    }
    EXPECT_EQ(port, starboard);
    EXPECT_GE(port, 2);

    // The lighthouse: three sectors, white on the fairway line.
    int sectors = 0;
    bool white = false;
    for (const auto& f : features(GDALDatasetGetLayerByName(ds.get(), "LIGHTS"))) {
        if (std::isnan(real(f.get(), "SECTR1"))) continue;
        ++sectors;
        EXPECT_EQ(text(f.get(), "LITCHR"), "7");
        EXPECT_EQ(real(f.get(), "SIGPER"), 4.0);
        EXPECT_FALSE(std::isnan(real(f.get(), "VALNMR")));
        if (text(f.get(), "COLOUR") == "(1:1)") {
            white = true;
            EXPECT_EQ(real(f.get(), "SECTR1"), 88.0);
            EXPECT_EQ(real(f.get(), "SECTR2"), 92.0);
        }
    }
    EXPECT_EQ(sectors, 3);
    EXPECT_TRUE(white);
    auto towers = features(GDALDatasetGetLayerByName(ds.get(), "LNDMRK"));
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ(text(towers[0].get(), "OBJNAM"), "Pelvo fyr");

    auto wrecks = features(GDALDatasetGetLayerByName(ds.get(), "WRECKS"));
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_EQ(real(wrecks[0].get(), "VALSOU"), 3.5);
    EXPECT_EQ(text(wrecks[0].get(), "CATWRK"), "2");
    const s57demo::LatLon wreckAt = s57demo::demoPosition(-2300.0, 450.0);
    OGRGeometryH wreckPoint = OGR_F_GetGeometryRef(wrecks[0].get());
    EXPECT_NEAR(OGR_G_GetY(wreckPoint, 0), wreckAt.lat, 1e-7);
    EXPECT_NEAR(OGR_G_GetX(wreckPoint, 0), wreckAt.lon, 1e-7);

    auto obstructions = features(GDALDatasetGetLayerByName(ds.get(), "OBSTRN"));
    ASSERT_EQ(obstructions.size(), 1u);
    EXPECT_EQ(real(obstructions[0].get(), "VALSOU"), 6.2);

    std::set<double> contours;
    for (const auto& f : features(GDALDatasetGetLayerByName(ds.get(), "DEPCNT")))
        contours.insert(real(f.get(), "VALDCO"));
    EXPECT_EQ(contours, std::set<double>(layout().contours.begin(), layout().contours.end()));

    std::set<std::pair<double, double>> bands;
    for (const auto& f : features(GDALDatasetGetLayerByName(ds.get(), "DEPARE"))) {
        bands.insert({real(f.get(), "DRVAL1"), real(f.get(), "DRVAL2")});
        EXPECT_EQ(wkbFlatten(OGR_G_GetGeometryType(OGR_F_GetGeometryRef(f.get()))), wkbPolygon);
    }
    EXPECT_EQ(bands.size(), layout().contours.size() + 1);
    EXPECT_TRUE(bands.count({0.0, 2.0}));
    EXPECT_TRUE(bands.count({layout().contours.back(), layout().outerDepth}));
}

TEST_P(DemoReadback, SoundingsCarryDepthsInsideTheirDepthArea) {
    ASSERT_TRUE(ok_) << error_;
    Dataset ds = open();
    ASSERT_TRUE(ds);

    struct Area {
        Feature feature;
        double shallow, deep;
    };
    std::vector<Area> areas;
    for (auto& f : features(GDALDatasetGetLayerByName(ds.get(), "DEPARE"))) {
        const double shallow = real(f.get(), "DRVAL1");
        const double deep = real(f.get(), "DRVAL2");
        areas.push_back({std::move(f), shallow, deep});
    }
    auto land = features(GDALDatasetGetLayerByName(ds.get(), "LNDARE"));
    ASSERT_EQ(land.size(), 1u);
    OGRGeometryH island = OGR_F_GetGeometryRef(land[0].get());

    size_t written = 0;
    const s57demo::S57Cell cell = s57demo::buildDemoCell(layout());
    for (const auto& f : cell.features())
        if (f.objl == s57demo::objl::SOUNDG) ++written;
    size_t points = 0;
    auto soundings = features(GDALDatasetGetLayerByName(ds.get(), "SOUNDG"));
    EXPECT_EQ(soundings.size(), written);
    for (const auto& f : soundings) {
        OGRGeometryH multi = OGR_F_GetGeometryRef(f.get());
        ASSERT_EQ(OGR_G_GetGeometryType(multi), wkbMultiPoint25D);
        for (int i = 0; i < OGR_G_GetGeometryCount(multi); ++i) {
            OGRGeometryH p = OGR_G_GetGeometryRef(multi, i);
            const double depth = OGR_G_GetZ(p, 0);
            ++points;
            EXPECT_GT(depth, 0.0);
            EXPECT_FALSE(OGR_G_Within(p, island));
            int containing = 0;
            for (const auto& a : areas) {
                if (OGR_G_Within(p, OGR_F_GetGeometryRef(a.feature.get()))) {
                    ++containing;
                    EXPECT_GE(depth, a.shallow);
                    EXPECT_LE(depth, a.deep);
                }
            }
            EXPECT_EQ(containing, 1) << OGR_G_GetX(p, 0) << " " << OGR_G_GetY(p, 0);
        }
    }
    EXPECT_GT(points, 100u);
}

TEST_P(DemoReadback, LandAndDepthAreasTileTheCell) {
    ASSERT_TRUE(ok_) << error_;
    Dataset ds = open();
    ASSERT_TRUE(ds);
    auto coverage = features(GDALDatasetGetLayerByName(ds.get(), "M_COVR"));
    ASSERT_EQ(coverage.size(), 1u);
    const double cellArea = OGR_G_Area(OGR_F_GetGeometryRef(coverage[0].get()));
    double sum = 0.0;
    for (const char* layer : {"LNDARE", "DEPARE"})
        for (const auto& f : features(GDALDatasetGetLayerByName(ds.get(), layer)))
            sum += OGR_G_Area(OGR_F_GetGeometryRef(f.get()));
    EXPECT_NEAR(sum / cellArea, 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(BothCells, DemoReadback, ::testing::Values(size_t{0}, size_t{1}),
                         [](const auto& info) { return s57demo::demoCells()[info.param].name; });

}  // namespace
