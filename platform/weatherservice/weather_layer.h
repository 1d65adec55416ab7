#pragma once

// The weather layer: draws what the draw-parameter list asks of the loaded
// weather data over a chart picture with QPainter: values (numbers, or
// arrows for wind, current and waves), isolines, area fills, the alarm zone
// where the conditions hold, and the cyclone tracks with the cyclones'
// present positions. It runs on the chart view's drawing thread from a
// snapshot (WeatherLayerInput) that nothing else changes.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/weatherservice/weather_database.h"

namespace weatherservice {

// One entry of the draw-parameter list.
struct DrawParam {
    enum Id : int32_t { kTime = 1, kAlarmExpression = 6, kValues = 100, kLines = 101, kAreaFill = 102 };
    int32_t id = 0;
    double time = 0.0;     // kTime
    int32_t paramClass = 0;  // kValues, kLines, kAreaFill
    std::string text;       // kAlarmExpression
};

// What the layer draws from: the data, the list and each class's style.
struct WeatherLayerInput {
    WeatherDatabase database;
    std::vector<DrawParam> params;
    // By class (index 1 to 17): 1 numbers, 2 symbols; the display unit code.
    std::array<int32_t, 18> pointSymbol{};
    std::array<int32_t, 18> units{};
};

enum class LayerScheme { Day, Dusk, Night };

// The picture to draw on: its size and the conversions between its pixels
// and degrees.
struct LayerFrame {
    QSize size;
    std::function<bool(double lat, double lon, QPointF* pixel)> toPixel;
    std::function<bool(double x, double y, double* lat, double* lon)> toGeo;
    LayerScheme scheme = LayerScheme::Day;
};

// Counts of what one pass drew, for tests and the bench.
struct LayerStats {
    int values = 0;
    int arrows = 0;
    int lineSegments = 0;
    int filledCells = 0;
    int alarmCells = 0;
    int cyclones = 0;
};

LayerStats DrawWeatherLayer(QPainter& painter, const LayerFrame& frame, const WeatherLayerInput& input);

// A value in base units as the layer labels it in a display unit code
// (conversions of the alarm conditions' unit table).
double LayerDisplayValue(int32_t paramClass, double baseValue, int32_t units);

// The legend of a class as the layer fills it: its colour ramp with values
// in a display unit code (unit name `unitName`), on a picture of `size`.
// A cyclone legend shows the track and the present position. False for a
// class the layer does not fill.
bool DrawWeatherLegend(QPainter& painter, const QSize& size, int32_t paramClass, int32_t units,
                       const std::string& title, const std::string& unitName);

}  // namespace weatherservice
