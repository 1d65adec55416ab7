#pragma once

// What the weather display manager needs of the main chart view: whether it
// is ready, a redraw, the weather layer's style properties, its centre and
// the own ship's position. The program implements it over the chart view;
// tests use a recording stand-in.

#include <cstdint>

#include "platform/geodesy/geodesy.h"

namespace weather {

class WeatherView {
public:
    virtual ~WeatherView() = default;
    virtual bool IsInitialised() const = 0;
    // Draws the chart again (the view's begin-update and end-update pair).
    virtual void Redraw() = 0;
    // A weather layer property: a class's point symbol or unit.
    virtual void SetWeatherProperty(int32_t property, int32_t value) = 0;
    virtual bool Centre(GeoPoint* out) const = 0;
    virtual bool OwnShipPosition(GeoPoint* out) const = 0;
};

}  // namespace weather
