#pragma once

// The weather window as far as it is built: the downloaded forecasts with
// "Load" (on the loading thread, taken over when it ends), the load
// results and the alarm notice, the time line over the loaded forecast,
// the quick choice of what the chart shows, and the graph at the chart's
// centre. The page logic lives in WeatherManager2; this window wires it.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "weather/download/weather_file_info.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace weather {

class WeatherGraph;
class WeatherManager2;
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
    };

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
    QListWidget* forecastList() const { return forecasts_; }
    QSlider* timeLine() const { return timeLine_; }
    QLabel* timeLabel() const { return timeLabel_; }
    WeatherGraph* graph() const { return graph_; }
    QCheckBox* choice(int index) const;  // 0 pressure, 1 wind, 2 waves, 3 alarm zone

signals:
    void loadEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyChoices();
    void RefreshGraph();

    WeatherManager2& manager_;
    Hooks hooks_;
    bool filling_ = false;
    std::vector<weatherdl::WeatherFileInfo> files_;
    QLabel* status_ = nullptr;
    QListWidget* forecasts_ = nullptr;
    QPushButton* load_ = nullptr;
    QSlider* timeLine_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QCheckBox* choices_[4] = {};
    WeatherGraph* graph_ = nullptr;
    std::shared_ptr<TimeSeriesProviderFixedPoint> provider_;
};

}  // namespace weather
