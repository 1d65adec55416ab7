#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QSlider>
#include <array>
#include <chrono>
#include <thread>

#include "platform/weatherservice/weather_classes.h"
#include "support/temp_dir.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include "../weather_fixtures.h"

using testsupport::TempDir;
namespace ws = weatherservice;

namespace {

bool WaitForLoadEnd(weather::WeatherManager2& m) {
    for (int i = 0; i < 2000 && m.IsLayerDisabled(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QCoreApplication::processEvents();
    return !m.IsLayerDisabled();
}

}  // namespace

TEST(WeatherWindow, LoadsAForecastOffTheMainThreadAndStepsThroughIt) {
    TempDir dir;
    const auto good = dir.write("Weather/good.grb", weathertest::FixtureForecast());
    const auto bad = dir.write("Weather/bad.grb", "GRIB and then nothing");
    weathertest::RecordingView view;
    weather::WeatherManager2 manager;
    manager.Init(&view);
    weather::WeatherWindow::Hooks hooks;
    hooks.forecasts = [&] {
        weatherdl::WeatherFileInfo a, b;
        a.fileName = good.string();
        a.name = "Fine model";
        b.fileName = bad.string();
        b.name = "Broken";
        return std::vector<weatherdl::WeatherFileInfo>{a, b};
    };
    hooks.centre = [](double* lat, double* lon) {
        *lat = 59;
        *lon = 10;
        return true;
    };
    weather::WeatherWindow window(manager, hooks);
    window.show();
    ASSERT_EQ(window.forecastList()->rowCount(), 2);
    EXPECT_FALSE(window.timeLine()->isEnabled());

    ASSERT_TRUE(window.Load(bad.string()));
    EXPECT_EQ(window.StatusText(), "\n\n\nLoading weather data file...");
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_EQ(window.StatusText(), "Corrupted or wrong format file.");
    EXPECT_FALSE(manager.IsDataLoaded());

    ASSERT_TRUE(window.Load(good.string()));
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_EQ(window.StatusText(), "");
    EXPECT_TRUE(manager.IsShown());
    EXPECT_EQ(window.timeLine()->maximum(), 24);
    window.timeLine()->setValue(6);
    EXPECT_NEAR(manager.GetCurrentTimeValue(), weathertest::Start() + 6 * weathertest::kHour, 1e-9);
    EXPECT_EQ(window.timeLabel()->text(), "01/01/2024 06:00 UTC");
    window.choice(0)->setChecked(true);
    window.choice(1)->setChecked(true);
    ASSERT_FALSE(manager.GetDrawParams().empty());
    // Graph types: no route is planned, so "Route 1" falls back to the position shown before.
    EXPECT_GT(window.graph()->VisibleCurveCount(), 0);
    window.graphTypeBox()->setCurrentIndex(weather::WeatherWindow::kVesselPos);
    window.GraphTypeChanged();
    EXPECT_EQ(window.GraphTypeShown(), weather::WeatherWindow::kVesselPos);
    window.graphTypeBox()->setCurrentIndex(weather::WeatherWindow::kRoute1);
    window.GraphTypeChanged();
    EXPECT_EQ(window.GraphTypeShown(), weather::WeatherWindow::kVesselPos);
    EXPECT_EQ(window.graphTypeBox()->currentIndex(), weather::WeatherWindow::kVesselPos);
    EXPECT_NE(manager.LayerSnapshot(), nullptr);
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    window.grab().save(out.filePath("weather-window.png"));
    window.hide();
    EXPECT_FALSE(manager.IsShown());
}

TEST(WeatherWindow, ForecastFilesAgesDeletionImportAndDetails) {
    TempDir dir;
    const auto good = dir.write("Weather/good.grb", weathertest::FixtureForecast());
    weathertest::RecordingView view;
    weather::WeatherManager2 manager;
    manager.Init(&view);
    const double now = weather::DateTimeToOle(QDateTime::currentDateTimeUtc());
    std::vector<weatherdl::WeatherFileInfo> catalogue(3);
    catalogue[0].fileName = good.string();
    catalogue[0].name = "Fine model";
    catalogue[0].startDate = now - 1;
    catalogue[0].period = 5;
    catalogue[0].north = 60;
    catalogue[0].south = 58;
    catalogue[0].west = 9;
    catalogue[0].east = 12;
    catalogue[1].fileName = dir.file("Weather/old.grb").string();
    catalogue[1].startDate = now - 3;
    catalogue[1].period = 5;
    catalogue[2].fileName = dir.file("Weather/expired.grb").string();
    catalogue[2].startDate = weatherdl::kNoTime;
    catalogue[2].sendTime = now - 20;
    catalogue[2].period = 5;
    std::vector<std::string> asked;
    bool answer = false;
    std::string importFile;
    int oldDeleted = 0;
    std::vector<std::array<double, 4>> areas;
    weather::WeatherWindow::Hooks hooks;
    hooks.forecasts = [&] { return catalogue; };
    hooks.confirm = [&](const std::string& caption, const std::string&) {
        asked.push_back(caption);
        return answer;
    };
    hooks.deleteForecast = [&](int index, std::string*) {
        catalogue.erase(catalogue.begin() + index);
        return true;
    };
    hooks.deleteOldForecasts = [&](double days, int* deleted, std::string* error) {
        EXPECT_EQ(days, 14.0);
        if (oldDeleted < 0) {
            *error = "Weather folder cannot be written.";
            return false;
        }
        *deleted = oldDeleted;
        if (oldDeleted) catalogue.pop_back();
        return true;
    };
    hooks.showArea = [&](bool shown, double w, double s, double e, double n) {
        if (shown) areas.push_back({w, s, e, n});
    };
    hooks.chooseImportFile = [&] { return importFile; };
    weather::WeatherWindow window(manager, hooks);
    window.show();
    QTableWidget* grid = window.forecastList();
    ASSERT_EQ(grid->rowCount(), 3);
    // Ages: current, past half its days, expired by its request's send time.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid->item(r, 0)->data(Qt::UserRole).toInt(), r) << r;
    ASSERT_FALSE(areas.empty());  // the first file's coverage on the chart
    EXPECT_EQ(areas.back(), (std::array<double, 4>{9, 58, 12, 60}));

    window.LoadSelected();
    ASSERT_TRUE(WaitForLoadEnd(manager));
    ASSERT_TRUE(manager.IsDataLoaded());
    window.LoadSelected();
    EXPECT_EQ(window.StatusText(), "This weather data is already loaded.");

    window.ShowDetails(true);
    EXPECT_TRUE(window.details()->isVisible());
    EXPECT_EQ(window.details()->title(), "Currently Displayed Forecast Details");
    EXPECT_TRUE(window.detailsText()->text().contains("Model:  Fine model"));
    EXPECT_TRUE(window.detailsText()->text().contains("North:  60 00.00N"));

    importFile = dir.file("notes.txt").string();
    window.Import();
    EXPECT_EQ(window.StatusText(), "The specified file did not have a .grb or .xml extention.");

    // "Delete" asks first; "No" keeps the file.
    grid->setCurrentCell(1, 0);
    window.DeleteSelected();
    EXPECT_EQ(asked.back(), "Delete weather file?");
    EXPECT_EQ(grid->rowCount(), 3);
    answer = true;
    window.DeleteSelected();
    EXPECT_EQ(grid->rowCount(), 2);

    window.DeleteOld();
    EXPECT_EQ(asked.back(), "WARNING");
    EXPECT_EQ(window.StatusText(), "No weather forecasts were deleted.");
    oldDeleted = 1;
    window.DeleteOld();
    EXPECT_EQ(window.StatusText(), "1 weather forecasts were deleted.");
    EXPECT_EQ(grid->rowCount(), 1);
    oldDeleted = -1;
    window.DeleteOld();
    EXPECT_EQ(window.StatusText(), "Weather folder cannot be written.");

    // Nothing downloaded: the notice instead of the list, only "Import" to press.
    catalogue.clear();
    window.FillForecastList();
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>("WDLbtnLoad")->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("WDLbtnDelOld")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("WDLbtnImport")->isEnabled());
    window.hide();
}
