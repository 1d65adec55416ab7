#pragma once

// Forecast and cyclone files for the weather tests, cut from the demo
// depression of the GRIB generator, and a chart view stand-in.

#include <map>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "platform/win/ole_date.h"
#include "tools/gribgen/grib_forecast.h"
#include "weather/weather_view.h"

namespace weathertest {

inline constexpr double kHour = 1.0 / 24.0;

// 2024-01-01 00:00 UTC, the start of every fixture forecast.
inline double Start() {
    double t = 0;
    win::EncodeDateTime(2024, 1, 1, 0, 0, 0, 0, &t);
    return t;
}

inline const std::vector<gribgen::Field>& AllFields() {
    static const std::vector<gribgen::Field> all = {gribgen::Field::Pressure,   gribgen::Field::WindU,
                                                     gribgen::Field::WindV,      gribgen::Field::Temperature,
                                                     gribgen::Field::WaveHeight, gribgen::Field::CloudCover};
    return all;
}

// 62N..54N, 2E..16E, half a degree, 24 hours every 6.
inline std::string FixtureForecast(const std::vector<gribgen::Field>& fields = AllFields(), int periodHours = 24) {
    gribgen::ForecastPlan plan;
    plan.north = 62.0;
    plan.south = 54.0;
    plan.west = 2.0;
    plan.east = 16.0;
    plan.resolution = 0.5;
    plan.periodHours = periodHours;
    plan.stepHours = 6;
    plan.fields = fields;
    std::string bytes, error;
    gribgen::WriteForecast(plan, &bytes, &error);
    return bytes;
}

// One observed hurricane crossing the fixture area on the first day.
inline std::string Cyclones() {
    return "<Cyclones><Cyclone name=\"ALPHA\" category=\"3\" wmoHeader=\"WTNT31 KNHC\">"
           "<Point time=\"2024-01-01T00:00:00Z\" kind=\"3\" lat=\"57\" lon=\"5\" course=\"270\" speed=\"5\"/>"
           "<Point time=\"2024-01-02T00:00:00Z\" kind=\"2\" lat=\"58\" lon=\"8\"/>"
           "</Cyclone></Cyclones>";
}

inline GeoPoint At(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

class RecordingView : public weather::WeatherView {
public:
    bool IsInitialised() const override { return true; }
    void Redraw() override { ++redraws; }
    void SetWeatherProperty(int32_t property, int32_t value) override { properties[property] = value; }
    bool Centre(GeoPoint* out) const override {
        *out = At(58, 9);
        return true;
    }
    bool OwnShipPosition(GeoPoint*) const override { return false; }
    int redraws = 0;
    std::map<int32_t, int32_t> properties;
};

}  // namespace weathertest
