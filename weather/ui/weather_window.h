#pragma once

// The weather window as far as it is built: the downloaded forecasts by
// age with "Load" (on the loading thread, taken over when it ends),
// "Import", "Delete", "Delete Old Files" and the details of a forecast, its
// coverage on the chart; the load results and the alarm notice, the time
// line over the loaded forecast, the quick choice of what the chart shows,
// and the graph at the chart's centre. The page rules live in
// WeatherManager2 and forecast_list; this window wires them.

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "shell/route_types.h"
#include "weather/download/weather_file_info.h"
#include "weather/weather_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace weather {

class AlarmEditorPage;
class WeatherGraph;
class WeatherManager2;
class TimeSeriesProviderArray;
class TimeSeriesProviderFixedPoint;

class WeatherWindow : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The downloaded forecasts, newest first.
        std::function<std::vector<weatherdl::WeatherFileInfo>()> forecasts;
        // The chart's centre in degrees; false when there is no chart.
        std::function<bool(double* lat, double* lon)> centre;
        std::function<void()> overlayChanged;
        // The download's catalogue: entry i deleted, or those older than
        // `days`; false with the download's error text.
        std::function<bool(int index, std::string* error)> deleteForecast;
        std::function<bool(double days, int* deleted, std::string* error)> deleteOldForecasts;
        // A forecast's coverage on the chart (degrees), or none.
        std::function<void(bool shown, double west, double south, double east, double north)> showArea;
        // Yes/No (caption, text) and the file for "Import" (empty: none);
        // without them the standard dialogs ask.
        std::function<bool(const std::string& caption, const std::string& text)> confirm;
        std::function<std::string()> chooseImportFile;
        std::filesystem::path weatherFolder;  // where "Import" starts looking
        // Planned route 1 or 2 for the route graphs; null when none is loaded.
        std::function<const R_typ*(int route)> route;
    };

    // The graph's types: at a position, or along a planned route.
    enum GraphType { kMapCentre = 0, kVesselPos = 1, kCursorPos = 2, kRoute1 = 3, kRoute2 = 4 };

    WeatherWindow(WeatherManager2& manager, Hooks hooks, QWidget* parent = nullptr);
    ~WeatherWindow() override;

    void FillForecastList();
    // Starts loading a forecast file or folder; false while a load runs.
    bool Load(const std::string& path);
    // The end of a load, on the main thread.
    void LoadEnded();
    // Refills the time line, the choices and the graph from the manager.
    void RefreshWindow();
    // Moves the display time to the time line's step.
    void SetTimeStep(int step);
    QString StatusText() const;
    QTableWidget* forecastList() const { return forecasts_; }
    // The page's buttons.
    void SelectForecast(int row);  // a data row, from 1
    void LoadSelected();
    void Import();
    void DeleteSelected();
    void DeleteOld();
    void ShowDetails(bool current);
    QGroupBox* details() const { return details_; }
    // The "Alarms" button: the alarm page instead of the graph, or back.
    void ShowAlarms(bool shown);
    AlarmEditorPage* alarmPage() const { return alarms_; }
    QLabel* detailsText() const { return detailsText_; }
    QSlider* timeLine() const { return timeLine_; }
    QLabel* timeLabel() const { return timeLabel_; }
    WeatherGraph* graph() const { return graph_; }
    QComboBox* graphTypeBox() const { return graphType_; }
    int GraphTypeShown() const { return graphTypeShown_; }
    // Shows the chosen graph type; a route graph that cannot be made falls
    // back to the type shown before (a position), or to the map centre.
    void GraphTypeChanged();
    // The graph at a chart position (degrees): the cursor's while the type
    // is "Cursor Pos".
    void ShowGraphAtPosition(double lat, double lon);
    // The ship's places along both routes over the forecast (at most 10 days), with their alarm states.
    void RefreshRoutePoints();
    const std::vector<TWRoutePoint>& routePoints(int route) const { return route == 1 ? route1_ : route2_; }
    QCheckBox* choice(int index) const;  // 0 pressure, 1 wind, 2 waves, 3 alarm zone

signals:
    void loadEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyChoices();
    void RefreshGraph();
    bool Confirm(const std::string& caption, const std::string& text);
    void ShowArea(const weatherdl::WeatherFileInfo& f);

    WeatherManager2& manager_;
    Hooks hooks_;
    bool filling_ = false;
    std::vector<weatherdl::WeatherFileInfo> files_;
    QLabel* status_ = nullptr;
    QLabel* noFiles_ = nullptr;
    QTableWidget* forecasts_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton *delete_ = nullptr, *deleteOld_ = nullptr, *selectedDetails_ = nullptr, *currentDetails_ = nullptr;
    QGroupBox* details_ = nullptr;
    QLabel* detailsText_ = nullptr;
    QSlider* timeLine_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QCheckBox* choices_[4] = {};
    WeatherGraph* graph_ = nullptr;
    QPushButton* alarmsButton_ = nullptr;
    QWidget* graphPage_ = nullptr;
    AlarmEditorPage* alarms_ = nullptr;
    QStackedWidget* rightPages_ = nullptr;
    std::shared_ptr<TimeSeriesProviderFixedPoint> provider_;
    std::shared_ptr<TimeSeriesProviderArray> routeProvider_;
    QComboBox* graphType_ = nullptr;
    int graphTypeShown_ = kMapCentre;
    std::vector<TWRoutePoint> route1_, route2_;
};

}  // namespace weather
