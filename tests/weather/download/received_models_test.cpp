#include <gtest/gtest.h>

#include <sys/time.h>

#include "fake_control.h"
#include "weather_test_support.h"

using weatherdl::WeatherDLManager;
using weatherdl::WeatherRequestProduct;
using weatherdl::WeatherSub_Product;
using weathertest::KernelVersion;
using weathertest::ManagerRig;
namespace ws = weatherservice;
namespace fs = std::filesystem;

namespace {

constexpr double kMay1Noon = 45413.5;  // 2024-05-01 12:00:00

WeatherSub_Product SubProduct(int32_t id, const std::string& name) {
    WeatherSub_Product p;
    p.id = id;
    p.name = name;
    p.description = name + " model";
    p.objects[1] = {"Pressure", "MSL", 420.0, 180.0, 1};
    p.objects[2] = {"Wind", "10 m", 840.0, 360.0, 2};
    return p;
}

WeatherRequestProduct Ordered(int32_t id, std::vector<int32_t> objects) {
    WeatherRequestProduct p;
    p.productId = id;
    p.period = 2;
    p.timeStep = 6;
    p.north = 62.0;
    p.south = 55.0;
    p.west = 3.0;
    p.east = 17.0;
    p.objects = std::move(objects);
    return p;
}

// An initialised manager with a subscription of GFS (9), HIRLAM (1) and
// WAM (5) and a data request answered at noon, 1 May 2024.
WeatherDLManager& Ready(ManagerRig& rig) {
    WeatherDLManager& m = *rig.manager;
    EXPECT_EQ(m.Init(), ws::S_OK);
    m.subscription.products = {{9, SubProduct(9, "GFS")}, {1, SubProduct(1, "HIRLAM")}, {5, SubProduct(5, "WAM")}};
    m.sentRequest.id = "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}";
    m.reportedRequest.sendTime = kMay1Noon;
    m.reportedRequest.startDate = 45413.0;
    return m;
}

void SetWriteTime(const std::string& path, time_t seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    utimes(path.c_str(), times);
}

}  // namespace

TEST(ReceivedModels, FirstGenerationMatchesFilesByNameTimeAndProduct) {
    KernelVersion v(404);
    ManagerRig rig;
    WeatherDLManager& m = Ready(rig);
    m.sentRequest.products = {Ordered(42, {1}), Ordered(9, {2, 7, 1})};
    rig.dir.write("Weather/2024-05-01_11-59-01_GFS.prognosis.grb", "GRIB");  // 59 s before the send time
    rig.dir.write("Weather/2024-05-01_11-59-01_GFS.cyclones.xml", "<Cyclones/>");
    rig.dir.write("Weather/2024-05-01_11-58-00_GFS.prognosis.grb", "GRIB");  // two minutes: an earlier request
    rig.dir.write("Weather/short_GFS.prognosis.grb", "GRIB");
    rig.dir.write("Weather/2024-05-01_12-00-00_WAM.prognosis.grb", "GRIB");  // not ordered
    rig.dir.write("Weather/notes.txt", "x");
    ASSERT_EQ(m.CreateInfoFromRequest42(), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.receivedFiles.size(), 2u);
    EXPECT_EQ(m.weatherFiles.size(), 2u);
    const auto& grib = m.receivedFiles[1];
    EXPECT_EQ(grib.fileName, rig.Weather("2024-05-01_11-59-01_GFS.prognosis.grb"));
    EXPECT_EQ(grib.name, "GFS");
    EXPECT_EQ(grib.description, "GFS model");
    EXPECT_DOUBLE_EQ(grib.sendTime, kMay1Noon);
    ASSERT_EQ(grib.objects.size(), 2u);  // 7 is not in the subscription
    EXPECT_EQ(grib.objects[0].id, 2);
    EXPECT_TRUE(fs::exists(rig.Weather("winfo/2024-05-01_11-59-01_GFS.winfo")));

    // Listed files are no candidates any more.
    m.receivedFiles.clear();
    m.errorText = "kept";
    EXPECT_EQ(m.CreateInfoFromRequest42(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "kept");

    // A matched file whose information cannot be saved ends the listing.
    rig.dir.write("Weather/2024-05-01_12-00-10_GFS.prognosis.grb", "GRIB");
    rig.dir.write("Weather/2024-05-01_12-00-20_GFS.prognosis.grb", "GRIB");
    fs::create_directories(rig.Weather("winfo/2024-05-01_12-00-10_GFS.winfo/x"));
    EXPECT_EQ(m.CreateInfoFromRequest42(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Failed to create .winfo file for downloaded model.");
    EXPECT_TRUE(m.receivedFiles.empty());
}

TEST(ReceivedModels, SecondGenerationTakesTheNewestFileOfEachProduct) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = Ready(rig);
    m.sentRequest.products = {Ordered(9, {1}), Ordered(9, {2}), Ordered(5, {2}), Ordered(77, {1})};
    const auto older = rig.dir.write("Weather/2024-04-01_00-00-00_GFS.prognosis.grb", "GRIB");
    const auto newer = rig.dir.write("Weather/2024-05-01_12-00-00_GFS.prognosis.grb", "GRIB");
    const auto oldest = rig.dir.write("Weather/2024-03-01_00-00-00_GFS.prognosis.grb", "GRIB");
    SetWriteTime(older.string(), 1'700'000'000);
    SetWriteTime(newer.string(), 1'700'000'100);
    SetWriteTime(oldest.string(), 1'600'000'000);
    ASSERT_EQ(m.CreateInfoFromRequest45(), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.receivedFiles.size(), 2u);  // WAM has no file, 77 no product
    EXPECT_EQ(m.receivedFiles[0].fileName, newer.string());
    EXPECT_EQ(m.receivedFiles[1].fileName, older.string());
    EXPECT_EQ(m.receivedFiles[1].objects[0].id, 2);
    EXPECT_FALSE(fs::exists(rig.Weather("winfo/2024-03-01_00-00-00_GFS.winfo")));
}

TEST(ReceivedModels, SecondGenerationListsTheForecastRatherThanItsCycloneFile) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = Ready(rig);
    m.sentRequest.products = {Ordered(9, {1})};
    const auto grib = rig.dir.write("Weather/2024-05-01_12-00-00_GFS.prognosis.grb", "GRIB");
    const auto cyclones = rig.dir.write("Weather/2024-05-01_12-00-00_GFS.cyclones.xml", "<Cyclones/>");
    SetWriteTime(grib.string(), 1'700'000'000);
    SetWriteTime(cyclones.string(), 1'700'000'001);
    ASSERT_EQ(m.CreateInfoFromRequest45(), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.receivedFiles.size(), 1u);
    EXPECT_EQ(m.receivedFiles[0].fileName, grib.string());
}

TEST(ReceivedModels, SecondGenerationGoesOnAfterAFailedSaveAndReportsIt) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = Ready(rig);
    m.sentRequest.products = {Ordered(9, {1}), Ordered(1, {2})};
    rig.dir.write("Weather/2024-05-01_12-00-00_GFS.prognosis.grb", "GRIB");
    rig.dir.write("Weather/2024-05-01_12-00-00_HIRLAM.prognosis.grb", "GRIB");
    // The GFS information file cannot be written: a folder stands in its place.
    fs::create_directories(rig.Weather("winfo/2024-05-01_12-00-00_GFS.winfo/x"));
    EXPECT_EQ(m.CreateInfoFromRequest45(), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Failed to generate .winfo file xml data for downloaded model.");
    ASSERT_EQ(m.receivedFiles.size(), 1u);
    EXPECT_EQ(m.receivedFiles[0].name, "HIRLAM");
    EXPECT_TRUE(fs::exists(rig.Weather("winfo/2024-05-01_12-00-00_HIRLAM.winfo")));
}

TEST(ReceivedModels, DatabaseFormatDescribesTheWholeRequest) {
    KernelVersion v(500);
    ManagerRig rig;
    WeatherDLManager& m = Ready(rig);
    m.errorText = "kept";
    EXPECT_EQ(m.CreateInfoFromRequest50(), ws::E_FAIL);  // no folder yet
    EXPECT_EQ(m.errorText, "kept");

    const std::string folder = rig.Weather("WeatherGeoDBs/" + m.sentRequest.id);
    fs::create_directories(folder);
    m.sentRequest.products = {Ordered(9, {1}), Ordered(42, {1}), Ordered(1, {2, 1}), Ordered(5, {2})};
    ASSERT_EQ(m.CreateInfoFromRequest50(), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.receivedFiles.size(), 1u);
    const auto& info = m.receivedFiles[0];
    EXPECT_EQ(info.fileName, folder);
    EXPECT_EQ(info.name, "GFS, HIRLAM, WAM");
    EXPECT_EQ(info.description, "GFS model");
    ASSERT_EQ(info.objects.size(), 4u);
    EXPECT_EQ(info.objects[1].id, 2);
    EXPECT_TRUE(fs::exists(rig.Weather("winfo/" + m.sentRequest.id + ".winfo")));

    // None of the products in the subscription: a document of empty values.
    m.sentRequest.products = {Ordered(42, {1})};
    ASSERT_EQ(m.CreateInfoFromRequest50(), ws::S_OK);
    EXPECT_EQ(m.receivedFiles[1].name, "");
    EXPECT_EQ(m.receivedFiles[1].period, -1);

    // An id that is no plain name never becomes a path.
    m.sentRequest.id = "../../escape";
    EXPECT_EQ(m.CreateInfoFromRequest50(), ws::E_FAIL);
    EXPECT_FALSE(fs::exists(rig.dir.path() / "escape.winfo"));
}
