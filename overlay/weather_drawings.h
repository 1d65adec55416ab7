#pragma once

// Weather on the chart layer: the legs of a route coloured by the weather
// found along them (the weather window's analysis or a weather-routing
// result), and the hatching of the chosen model's coverage (outside) and of
// the area a forecast is downloaded for (inside).

#include <QPainter>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>

#include "overlay/overlay_canvas.h"

namespace overlay {

// One point of a weather-coloured route: the state of the leg that starts
// here (0 none, 1 within the limits, 2 over, 3 near).
struct WeatherLegPoint {
    GeoPoint position;
    int32_t state = 0;
};

// Each leg whose first point has a state and whose ends differ on the
// screen: solid, 5 wide, ARPAT / DNGHL / UINFM by state; an unknown state
// keeps the previous leg's colour (DNGHL when there is none yet).
void DrawWeatherLegs(OverlayCanvas& c, std::span<const WeatherLegPoint> points);

// A weather area by its north-east and south-west corners on the screen.
struct WeatherAreaCorners {
    bool shown = false;
    QPoint northEast, southWest;
};

// Areas are hatched only at display scales of 1:500 000 and smaller.
constexpr double kWeatherAreaMinScale = 500000;

// The coverage: everything outside it hatched in SNDG2 with its outline
// 3 wide. When east and west meet at one x (the whole way round) the bands
// above and below are hatched; an area whose west lies right of its east
// wraps past the chart's edge.
void DrawWeatherCoverage(QPainter& p, const QRect& mapRect, const OverlayColours& colours,
                         const WeatherAreaCorners& area);
// The download area: its inside hatched in DNGHL.
void DrawWeatherDownloadArea(QPainter& p, const QRect& mapRect, const OverlayColours& colours,
                             const WeatherAreaCorners& area);

}  // namespace overlay
