#include <gtest/gtest.h>

#include <mutex>

#include "fake_control.h"
#include "platform/win/ole_date.h"
#include "weather/download/received_names.h"
#include "weather_test_support.h"

using weatherdl::WeatherDLManager;
using weatherdl::WeatherFileInfo;
using weathertest::KernelVersion;
using weathertest::ManagerRig;
namespace ws = weatherservice;
namespace fs = std::filesystem;

namespace {

// The display manager's loaded data, as the tests set it.
class LoadedData final : public weatherdl::LoadedWeatherData {
public:
    std::string LoadedDataPath() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return path;
    }
    mutable std::mutex mutex;
    std::string path;
};

// A received model: its data (a file, or a folder with a file) and its
// information file, written where the creators write them.
WeatherFileInfo Model(ManagerRig& rig, const std::string& dataName, double sendTime, bool folder = false,
                      const std::string& infoName = "") {
    WeatherFileInfo info;
    info.fileName = rig.Weather(dataName);
    info.sendTime = sendTime;
    info.name = dataName;
    if (folder) {
        fs::create_directories(info.fileName);
        rig.dir.write("Weather/" + dataName + "/model.grb", "GRIB");
    } else {
        rig.dir.write("Weather/" + dataName, "GRIB");
    }
    fs::create_directories(rig.Weather("winfo"));
    std::string base = infoName;
    if (base.empty()) base = weatherdl::StripDataMarks(dataName);
    EXPECT_TRUE(info.SaveFile(rig.Weather("winfo/" + base + ".winfo")));
    return info;
}

std::vector<std::string> Names(const WeatherDLManager& m) {
    std::vector<std::string> names;
    for (const auto& f : m.weatherFiles) names.push_back(f.name);
    return names;
}

}  // namespace

TEST(DownloadedFiles, TheListIsNewestFirstAndSkipsBadInformationFiles) {
    KernelVersion v(405);
    ManagerRig rig;
    Model(rig, "a.prognosis.grb", 45413.0);  // 1 May 2024
    Model(rig, "c.prognosis.grb", 45415.0);  // 3 May
    Model(rig, "b.prognosis.grb", 45414.0);  // 2 May
    Model(rig, "never.prognosis.grb", -1.0);
    rig.dir.write("Weather/winfo/damaged.winfo", "<Weather_File_Info FileName=");
    rig.dir.write("Weather/winfo/notes.txt", "not an information file");
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"c.prognosis.grb", "b.prognosis.grb", "a.prognosis.grb",
                                                  "never.prognosis.grb"}));
}

TEST(DownloadedFiles, DeletingOneEntryRemovesItsDataThenItsInformation) {
    KernelVersion v(405);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    EXPECT_EQ(m.DeleteWeatherFile(0), ws::E_ABORT);
    EXPECT_EQ(m.errorText, "No weather files are present!");

    m.weatherFiles = {Model(rig, "x_GFS.prognosis.grb", 3.0), Model(rig, "y.prognosis.grb", 2.0),
                      Model(rig, "x_GFS.cyclones.xml", 1.0), Model(rig, "x_GFS.prognosis.grb", 0.5)};
    for (int32_t bad : {-1, 4}) {
        EXPECT_EQ(m.DeleteWeatherFile(bad), ws::E_INVALIDARG);
        EXPECT_EQ(m.errorText, "The parameter is incorrect (HR=0x80070057)");
    }
    EXPECT_EQ(m.weatherFiles.size(), 4u);

    // Two entries of one name: the chosen one goes, the other keeps its place.
    ASSERT_EQ(m.DeleteWeatherFile(3), ws::S_OK) << m.errorText;
    ASSERT_EQ(m.weatherFiles.size(), 3u);
    EXPECT_DOUBLE_EQ(m.weatherFiles[0].sendTime, 3.0);
    EXPECT_DOUBLE_EQ(m.weatherFiles[2].sendTime, 1.0);
    EXPECT_FALSE(fs::exists(rig.Weather("x_GFS.prognosis.grb")));
    EXPECT_FALSE(fs::exists(rig.Weather("winfo/x_GFS.winfo")));  // shared with the cyclone file

    // The twin's data went with it: gone counts as deleted.
    EXPECT_EQ(m.DeleteWeatherFile(0), ws::S_OK) << m.errorText;
    EXPECT_EQ(m.weatherFiles.size(), 2u);

    // An information file that cannot go: the data is gone, the entry too.
    fs::remove(rig.Weather("winfo/y.winfo"));
    fs::create_directories(rig.Weather("winfo/y.winfo/x"));
    ASSERT_EQ(m.weatherFiles[0].name, "y.prognosis.grb");
    EXPECT_EQ(m.DeleteWeatherFile(0), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Failed to erase weather info file!");
    EXPECT_FALSE(fs::exists(rig.Weather("y.prognosis.grb")));
    EXPECT_EQ(m.weatherFiles.size(), 1u);
}

TEST(DownloadedFiles, DataThatCannotBeDeletedKeepsItsInformationAndEntry) {
    for (int32_t version : {404, 500}) {
        KernelVersion v(version);
        ManagerRig rig;
        WeatherDLManager& m = *rig.manager;
        LoadedData display;
        m.SetDisplayManager(&display);
        ASSERT_EQ(m.Init(), ws::S_OK);
        const WeatherFileInfo loaded = Model(rig, "shown.prognosis.grb", 5.0);
        WeatherFileInfo outside = Model(rig, "outside.prognosis.grb", 4.0);
        const fs::path foreign = rig.dir.write("elsewhere/outside.prognosis.grb", "keep me");
        outside.fileName = foreign.string();
        outside.SaveFile(rig.Weather("winfo/outside.winfo"));
        m.weatherFiles = {loaded, outside};
        display.path = loaded.fileName;

        EXPECT_EQ(m.DeleteWeatherFile(0), ws::E_FAIL);
        EXPECT_EQ(m.errorText, "Cannot delete the currently loaded weather data file.");
        EXPECT_TRUE(fs::exists(loaded.fileName));
        EXPECT_TRUE(fs::exists(rig.Weather("winfo/shown.winfo")));

        EXPECT_EQ(m.DeleteWeatherFile(1), ws::E_FAIL);
        EXPECT_EQ(m.errorText, "Failed to erase weather data file!");
        EXPECT_EQ(testsupport::TempDir::read(foreign), "keep me");
        EXPECT_TRUE(fs::exists(rig.Weather("winfo/outside.winfo")));
        EXPECT_EQ(m.weatherFiles.size(), 2u) << version;
    }
}

TEST(DownloadedFiles, DatabaseFoldersAreDeletedWholeOrKept) {
    KernelVersion v(500);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    m.weatherFiles = {Model(rig, "WeatherGeoDBs/Atlantic", 2.0, true, "Atlantic"),
                      Model(rig, "WeatherGeoDBs/Pacific", 1.0, true, "Pacific")};
    rig.dir.write("Weather/WeatherGeoDBs/Pacific/deeper/layer.grb", "GRIB");

    ASSERT_EQ(m.DeleteWeatherFile(0), ws::S_OK) << m.errorText;
    EXPECT_FALSE(fs::exists(rig.Weather("WeatherGeoDBs/Atlantic")));
    EXPECT_FALSE(fs::exists(rig.Weather("winfo/Atlantic.winfo")));

    EXPECT_EQ(m.DeleteWeatherFile(0), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Failed to erase weather data file!");
    EXPECT_TRUE(fs::exists(rig.Weather("winfo/Pacific.winfo")));
    EXPECT_EQ(m.weatherFiles.size(), 1u);
    EXPECT_EQ(m.DeleteFolder(rig.Weather("WeatherGeoDBs/Gone")), 0);
    EXPECT_NE(m.DeleteFolder(rig.dir.path().string()), 0);  // not inside the weather folder
    EXPECT_TRUE(fs::exists(rig.dir.file(win::Registry::kFileName)));
}

TEST(DownloadedFiles, OldForecastsGoExceptTheOneOnShow) {
    for (int32_t version : {404, 500}) {
        KernelVersion v(version);
        ManagerRig rig;
        WeatherDLManager& m = *rig.manager;
        LoadedData display;
        m.SetDisplayManager(&display);
        ASSERT_EQ(m.Init(), ws::S_OK);
        int32_t n = 99;
        EXPECT_EQ(m.DeleteOldWeatherFiles(14.0, n), ws::E_ABORT);
        EXPECT_EQ(n, 99);

        const double now = win::NowLocalDateTime();
        m.weatherFiles = {Model(rig, "recent.prognosis.grb", now - 3.0), Model(rig, "shown.prognosis.grb", now - 20.0),
                          Model(rig, "old.prognosis.grb", now - 20.0), Model(rig, "unknown.prognosis.grb", -1.0)};
        display.path = m.weatherFiles[1].fileName;
        ASSERT_EQ(m.DeleteOldWeatherFiles(14.0, n), ws::S_OK) << m.errorText;
        EXPECT_EQ(n, 2);
        EXPECT_EQ(Names(m), (std::vector<std::string>{"recent.prognosis.grb", "shown.prognosis.grb"}));
        EXPECT_TRUE(fs::exists(rig.Weather("shown.prognosis.grb")));
        EXPECT_FALSE(fs::exists(rig.Weather("winfo/old.winfo")));

        ASSERT_EQ(m.DeleteOldWeatherFiles(14.0, n), ws::S_OK);
        EXPECT_EQ(n, 0);
    }
}

TEST(DownloadedFiles, AFolderThatCannotGoKeepsItsEntryAndFailsTheSweep) {
    KernelVersion v(500);
    ManagerRig rig;
    WeatherDLManager& m = *rig.manager;
    ASSERT_EQ(m.Init(), ws::S_OK);
    m.weatherFiles = {Model(rig, "WeatherGeoDBs/Stuck", 1.0, true, "Stuck"),
                      Model(rig, "WeatherGeoDBs/Old", 1.0, true, "Old")};
    rig.dir.write("Weather/WeatherGeoDBs/Stuck/sub/x", "x");
    int32_t n = 0;
    EXPECT_EQ(m.DeleteOldWeatherFiles(14.0, n), ws::E_FAIL);
    EXPECT_EQ(m.errorText, "Failed to delete one or more files.");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"WeatherGeoDBs/Stuck"}));
    EXPECT_TRUE(fs::exists(rig.Weather("winfo/Stuck.winfo")));
}
