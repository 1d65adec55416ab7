#pragma once

// The weather along the selected result over time: each shown series as a
// line over the departure-based time axis, the alarm state as a step band
// along the bottom. A plain painter view standing in for the weather
// display's shared graph control until the page is moved onto it.

#include <QWidget>
#include <vector>

#include "weatherrouting/weather_records.h"

namespace SWRouting::ui {

class WeatherGraphView : public QWidget {
public:
    explicit WeatherGraphView(QWidget* parent = nullptr);

    // Series with their attributes; only those whose attribute is in `shown` are drawn.
    void SetData(std::vector<TWAttribute> attributes, std::vector<TimeSeries> series, std::vector<int> shown);
    int ShownSeries() const;
    double StartTime() const { return start_; }
    double EndTime() const { return end_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TWAttribute> attributes_;
    std::vector<TimeSeries> series_;
    std::vector<int> shown_;  // indices into series_
    double start_ = 0, end_ = 1;
};

}  // namespace SWRouting::ui
