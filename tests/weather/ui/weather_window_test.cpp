#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <array>
#include <chrono>
#include <thread>

#include "platform/weatherservice/weather_classes.h"
#include "support/temp_dir.h"
#include "platform/win/registry.h"
#include "weather/download/weather_dl_manager.h"
#include "weather/forecast_list.h"
#include "weather/ui/legend_pictures.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include "../download/datacentre_process.h"
#include "../download/weather_test_support.h"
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
    hooks.legendFolder = dir.file("Weatherlegend");
    weather::WriteLegendPictures(hooks.legendFolder);
    std::function<std::string(const std::string&)> hooksForSave;
    hooks.chooseGraphFile = [&](const std::string& name) { return hooksForSave ? hooksForSave(name) : std::string(); };
    weather::WeatherWindow window(manager, hooks);
    window.show();
    // Nothing loaded, nothing to tell: the main sheet with its display controls disabled.
    EXPECT_FALSE(window.MessageShown());
    EXPECT_FALSE(window.timeLine()->isEnabled());
    EXPECT_FALSE(window.easyButton(weather::kEasyPressure)->isEnabled());
    EXPECT_FALSE(window.pageButton(weather::WeatherWindow::kGraphPage)->isEnabled());
    window.OpenPage(weather::WeatherWindow::kDataPage);
    ASSERT_EQ(window.forecastList()->rowCount(), 2);

    ASSERT_TRUE(window.Load(bad.string()));
    EXPECT_EQ(window.StatusText(), "\n\n\nLoading weather data file...");
    ASSERT_TRUE(WaitForLoadEnd(manager));
    // The kernel's text, then the file's name and why it was refused.
    EXPECT_TRUE(window.StatusText().startsWith(
        "No weather data has been loaded.\n\nWeather Data error: Corrupted or wrong format file. bad.grb"))
        << window.StatusText().toStdString();
    EXPECT_FALSE(manager.IsDataLoaded());
    EXPECT_EQ(window.PageShown(), weather::WeatherWindow::kNoPage);

    // A file read in part is shown, and the mariner told what was not read.
    const auto part = dir.write("Weather/part.grb", weathertest::FixtureForecast({gribgen::Field::Pressure,
                                                                                  gribgen::Field::WindU}));
    ASSERT_TRUE(window.Load(part.string()));
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_TRUE(manager.IsDataLoaded());
    EXPECT_EQ(window.StatusText(),
              "Weather Data Error: Part of part.grb was not read: 5 of 10 messages (5 wind or current components "
              "without their other component).\n");

    ASSERT_TRUE(window.Load(good.string()));
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_EQ(window.StatusText(), "");
    EXPECT_TRUE(manager.IsShown());
    EXPECT_EQ(window.timeLine()->maximum(), 24);
    window.timeLine()->setValue(6);
    EXPECT_NEAR(manager.GetCurrentTimeValue(), weathertest::Start() + 6 * weathertest::kHour, 1e-9);
    EXPECT_EQ(window.timeLabel()->text(), "01/01/2024 06:00 UTC");
    window.easyButton(weather::kEasyPressure)->click();
    window.easyButton(weather::kEasyWind)->click();
    ASSERT_FALSE(manager.GetDrawParams().empty());
    // The custom view shows what the easy view chose: isobars in the first lines list.
    window.ToggleViewMode();
    EXPECT_TRUE(window.CustomViewShown());
    EXPECT_EQ(window.viewModeButton()->text(), "Easy");
    EXPECT_EQ(window.customList(weather::kCustomLines1)->currentData().toInt(), ws::kClassPressure);
    EXPECT_TRUE(window.customBox(weather::kCustomWind)->isChecked());
    window.ToggleViewMode();
    EXPECT_FALSE(window.CustomViewShown());

    // The graph page: its rows, wind ticked, the curves of the ticked rows.
    window.pageButton(weather::WeatherWindow::kGraphPage)->click();
    ASSERT_EQ(window.PageShown(), weather::WeatherWindow::kGraphPage);
    const auto& rows = window.graphRows();
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(window.paramGrid(), window.findChild<QTableWidget*>("sgParams"));
    EXPECT_EQ(window.paramGrid()->rowCount(), static_cast<int>(rows.size()));
    int relDir = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].caption == "(Rel.Dir)") relDir = static_cast<int>(i);
    ASSERT_GE(relDir, 0);
    EXPECT_GT(window.graph()->VisibleCurveCount(), 0);
    window.paramGrid()->item(relDir, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(window.RelativeDirections());
    window.UpdateCursorValues(59, 10);
    int withText = 0;
    for (int r = 0; r < window.paramGrid()->rowCount(); ++r)
        if (window.paramGrid()->item(r, 2) && !window.paramGrid()->item(r, 2)->text().isEmpty()) ++withText;
    EXPECT_GT(withText, 0);
    window.GraphCursorMoved(2e300);  // off the graph: the values go
    for (int r = 0; r < window.paramGrid()->rowCount(); ++r) EXPECT_EQ(window.paramGrid()->item(r, 2)->text(), "");
    // The full-window graph takes the left half; Ctrl+S saves the graph as a picture.
    window.fullGraphButton()->click();
    EXPECT_FALSE(window.findChild<QWidget*>("PageControlLeft")->isVisible());
    EXPECT_EQ(window.graph()->GraphProperty(0).toInt(), 3);
    EXPECT_EQ(window.graph()->GraphProperty(10).toInt(), 2);
    window.fullGraphButton()->click();
    EXPECT_EQ(window.graph()->GraphProperty(10).toInt(), 2);
    window.SetGraphDays(5);
    EXPECT_EQ(window.graph()->GraphProperty(10).toInt(), 4);
    std::string proposed;
    const auto picture = dir.file("graph.jpg");
    hooksForSave = [&](const std::string& name) {
        proposed = name;
        return picture.string();
    };
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(&window, &save);
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_NE(proposed.find("Weather Graph "), std::string::npos);
    // Graph types: no route is planned, so "Route 1" falls back to the position shown before.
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
    window.pageButton(weather::WeatherWindow::kUnitsPage)->click();
    EXPECT_EQ(window.PageShown(), weather::WeatherWindow::kUnitsPage);
    EXPECT_FALSE(window.pageButton(weather::WeatherWindow::kGraphPage)->isChecked());
    window.grab().save(out.filePath("weather-window-units.png"));
    // The legend of the first loaded class, from the pictures the program ships.
    window.pageButton(weather::WeatherWindow::kLegendPage)->click();
    EXPECT_EQ(window.PageShown(), weather::WeatherWindow::kLegendPage);
    EXPECT_GT(window.legendList()->count(), 0);
    EXPECT_FALSE(window.LegendShown().empty());
    window.grab().save(out.filePath("weather-window-legend.png"));
    window.pageButton(weather::WeatherWindow::kUnitsPage)->click();
    window.pageButton(weather::WeatherWindow::kUnitsPage)->click();
    EXPECT_EQ(window.PageShown(), weather::WeatherWindow::kNoPage);
    window.grab().save(out.filePath("weather-window-main.png"));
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
    window.OpenPage(weather::WeatherWindow::kDataPage);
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

    window.OpenPage(weather::WeatherWindow::kDataPage);
    window.ShowDetails(true);
    EXPECT_TRUE(window.details()->isVisible());
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    window.grab().save(out.filePath("weather-window-data.png"));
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

TEST(WeatherWindow, OrdersASubscriptionAndAForecastAndLoadsItOnReturn) {
    weathertest::KernelVersion version(500);  // forecasts arrive as weather databases
    TempDir dir, centreRoot;
    win::Registry registry(dir.file(win::Registry::kFileName));
    registry.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "SystemID", "VESSEL-9");
    weathertest::DataCentreProcess centre(centreRoot.path().string(), {"--polls", "3"});
    ASSERT_GT(centre.port(), 0);
    weatherdl::WeatherDLEnvironment env;
    env.programFolder = dir.path().string();
    env.log = [](const std::string&) {};
    weatherdl::WeatherDLManager download(env);
    ASSERT_EQ(download.Init(), 0) << download.errorText;
    download.config.protocolType = 1;
    download.config.httpHost = centre.Address();
    download.config.timeout = 10;
    ASSERT_EQ(download.SetConfig(), 0) << download.errorText;

    weathertest::RecordingView view;
    weather::WeatherManager2 manager;
    manager.Init(&view);
    weather::WeatherWindow::Hooks hooks;
    hooks.download = [&] { return &download; };
    hooks.forecasts = [&] { return download.weatherFiles; };
    std::vector<std::array<double, 4>> areas;
    hooks.showArea = [&](bool shown, double w, double s, double e, double n) {
        if (shown) areas.push_back({w, s, e, n});
    };
    // The chart shows 6 to 15 E, 57 to 61 N at 1:1 000 000.
    hooks.chartArea = [](weather::DegreeRect* visible, double* scale, double* lat, double* lon) {
        *visible = {6, 57, 15, 61};
        *scale = 1e6;
        *lat = 59;
        *lon = 10;
        return true;
    };
    weather::WeatherWindow window(manager, hooks);
    window.show();
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    auto pollToEnd = [&] {
        for (int i = 0; i < 400 && window.DataPageShown() == weather::WeatherWindow::kDataRequestActive; ++i) {
            window.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return window.DataPageShown() == weather::WeatherWindow::kDataRequestComplete;
    };

    // No subscription yet: the one thing to order is the subscription.
    window.OpenPage(weather::WeatherWindow::kDataPage);
    window.DownloadNew();
    ASSERT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataSetupRequest);
    ASSERT_EQ(window.modelList()->count(), 1);
    EXPECT_EQ(window.sizeLabel()->text(), "Estimated Size: 27 kb");
    window.startButton()->click();
    ASSERT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataRequestActive) << window.StatusText().toStdString();
    EXPECT_EQ(window.requestCaption()->text(), "Subscription request sent to server, waiting for response...");
    window.pollTimer()->stop();
    ASSERT_TRUE(pollToEnd()) << window.StatusText().toStdString();
    EXPECT_EQ(window.findChild<QLabel*>("WDRClblFilesCaption")->text(), "The subscription data was successfully downloaded.");
    EXPECT_FALSE(window.loadReturnButton()->isVisible());

    // The connection: what the download holds, written back by "Save Config".
    window.DownloadNew();
    window.findChild<QPushButton*>("WDSbtnConfig")->click();
    ASSERT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataConfig);
    auto* timeout = window.findChild<QLineEdit*>("WDCedtTimeout");
    ASSERT_TRUE(timeout->isVisibleTo(&window));
    EXPECT_EQ(timeout->text(), "10");
    EXPECT_FALSE(window.findChild<QLabel*>("WDClblManual")->isVisibleTo(&window));
    EXPECT_EQ(window.findChild<QLineEdit*>("WDCedtPassword")->echoMode(), QLineEdit::Password);
    timeout->setText("20");
    window.grab().save(out.filePath("weather-window-connection.png"));
    window.findChild<QPushButton*>("WDCbtnSave")->click();
    EXPECT_EQ(download.config.timeout, 20);
    EXPECT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataSetupRequest);

    // What the subscription holds.
    window.DownloadNew();
    window.findChild<QPushButton*>("WDSbtnShowSub")->click();
    EXPECT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataSubscription);
    EXPECT_TRUE(window.SubscriptionText().startsWith("GFS\n")) << window.SubscriptionText().toStdString();
    EXPECT_TRUE(window.SubscriptionText().contains("Available Parameters:"));
    window.grab().save(out.filePath("weather-window-subscription.png"));
    window.findChild<QPushButton*>("WDSSbtnBack")->click();

    // A forecast of GFS over the visible chart.
    window.DownloadNew();
    const int gfs = window.modelList()->findData(9);
    ASSERT_GE(gfs, 0);
    window.modelList()->setCurrentIndex(gfs);
    window.ModelChosen();
    EXPECT_FALSE(areas.empty());
    EXPECT_FALSE(window.startButton()->isEnabled());  // no parameter ticked
    for (int i = 0; i < window.paramList()->count() && i < 2; ++i) window.paramList()->item(i)->setCheckState(Qt::Checked);
    EXPECT_TRUE(window.startButton()->isEnabled());
    EXPECT_TRUE(window.sizeLabel()->text().startsWith("Estimated Size:")) << window.sizeLabel()->text().toStdString();
    EXPECT_EQ(window.downloadArea().north, 61);
    EXPECT_EQ(window.cornerLabel(0)->text().toStdString(), weather::LatitudeText(61));
    // An area picked on the chart stays while the chart moves; "Select Screen" lets it follow again.
    window.mapCoverageButton()->click();
    EXPECT_TRUE(window.AreaSelecting());
    EXPECT_EQ(window.mapCoverageButton()->text(), "Selecting...");
    EXPECT_FALSE(window.startButton()->isEnabled());
    window.SetCoverageArea({8, 58, 10, 60});
    window.SetAreaSelectMode(true);
    EXPECT_EQ(window.mapCoverageButton()->text(), "Select Screen");
    window.UpdateDownloadArea();
    EXPECT_EQ(window.downloadArea().north, 60);
    EXPECT_EQ(window.downloadArea().west, 8);
    EXPECT_TRUE(window.startButton()->isEnabled());
    window.mapCoverageButton()->click();
    EXPECT_EQ(window.mapCoverageButton()->text(), "Select on Map");
    EXPECT_EQ(window.downloadArea().north, 61);
    window.grab().save(out.filePath("weather-window-request.png"));
    window.startButton()->click();
    ASSERT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataRequestActive) << window.StatusText().toStdString();
    window.pollTimer()->stop();
    window.grab().save(out.filePath("weather-window-request-active.png"));
    ASSERT_TRUE(pollToEnd()) << window.StatusText().toStdString();
    EXPECT_TRUE(window.fileLine(0)->text().startsWith("GFS  (Start Date ")) << window.fileLine(0)->text().toStdString();
    EXPECT_TRUE(window.loadReturnButton()->isVisible());
    window.grab().save(out.filePath("weather-window-request-complete.png"));
    window.loadReturnButton()->click();
    EXPECT_EQ(window.PageShown(), weather::WeatherWindow::kNoPage);
    ASSERT_TRUE(WaitForLoadEnd(manager));
    EXPECT_TRUE(manager.IsDataLoaded());
    EXPECT_TRUE(manager.IsShown());
    EXPECT_FALSE(window.MessageShown()) << window.StatusText().toStdString();

    // The next request starts from this one's choices.
    window.OpenPage(weather::WeatherWindow::kDataPage);
    window.DownloadNew();
    EXPECT_EQ(window.modelList()->currentData().toInt(), 9);
    window.hide();
    download.Shutdown();
}

TEST(WeatherWindow, RequestsCarriedByEmail) {
    weathertest::KernelVersion version(500);
    TempDir dir, centreRoot;
    win::Registry registry(dir.file(win::Registry::kFileName));
    registry.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "SystemID", "VESSEL-9");
    weatherdl::WeatherDLEnvironment env;
    env.programFolder = dir.path().string();
    env.log = [](const std::string&) {};
    weatherdl::WeatherDLManager download(env);
    ASSERT_EQ(download.Init(), 0) << download.errorText;
    download.config.protocolType = 5;
    ASSERT_EQ(download.SetConfig(), 0) << download.errorText;
    weathertest::RecordingView view;
    weather::WeatherManager2 manager;
    manager.Init(&view);
    weather::WeatherWindow::Hooks hooks;
    hooks.download = [&] { return &download; };
    const auto outbox = dir.file("outbox"), inbox = dir.file("inbox");
    std::filesystem::create_directories(outbox);
    std::filesystem::create_directories(inbox);
    hooks.chooseFolder = [&](const std::string& caption) {
        return (caption.find("reply") != std::string::npos ? inbox : outbox).string();
    };
    weather::WeatherWindow window(manager, hooks);
    download.SetWeatherWindow(&window);
    window.show();
    window.OpenPage(weather::WeatherWindow::kDataPage);
    window.DownloadNew();
    EXPECT_EQ(window.startButton()->text(), "Save Request File");
    window.startButton()->click();
    ASSERT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataRequestActive) << window.StatusText().toStdString();
    EXPECT_EQ(window.requestCaption()->text(), "Subscription request genererated, waiting for response file(s)...");
    EXPECT_TRUE(window.instructions()->text().startsWith("Send the request file by email to  '"));
    // The request file lies in the chosen folder.
    std::string request;
    for (const auto& e : std::filesystem::directory_iterator(outbox)) request = e.path().string();
    ASSERT_FALSE(request.empty());
    EXPECT_EQ(window.RequestFolder(), outbox.string() + "/");
    ASSERT_EQ(weathertest::AnswerRequestFile(centreRoot.path().string(), request, (inbox / "answer.jwp").string()), 0);
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    window.grab().save(out.filePath("weather-window-request-email.png"));
    window.findChild<QPushButton*>("WDAbtnLoadContinue")->click();
    ASSERT_EQ(window.DataPageShown(), weather::WeatherWindow::kDataRequestComplete) << window.StatusText().toStdString();
    EXPECT_EQ(window.findChild<QLabel*>("WDRClblFilesCaption")->text(), "The subscription data was successfully downloaded.");
    EXPECT_TRUE(download.subscription.loaded);
    download.SetWeatherWindow(nullptr);
    window.hide();
    download.Shutdown();
}
