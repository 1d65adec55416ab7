#pragma once

// The route analyzer: for each route point the alarm state of the
// conditions interpreter over the weather database's values at the point's
// time and position.

#include <cstdint>
#include <vector>

#include "platform/weatherservice/conditions_interpreter.h"
#include "platform/weatherservice/service_result.h"
#include "platform/weatherservice/weather_database.h"

namespace weatherservice {

struct RouteQuery {
    double time = 0.0;  // OLE date, shifted by the database's time offset
    double lat = 0.0;
    double lon = 0.0;
    double speed = 0.0;   // knots
    double course = 0.0;  // degrees
    int32_t alarmState = 0;
};

class RouteAnalyzer {
public:
    // Both must be set before Analyze; neither is owned.
    void SetInterpreter(ConditionsInterpreter* interpreter) { interpreter_ = interpreter; }
    void SetDatabase(const WeatherDatabase* database) { database_ = database; }
    // E_ABORT without interpreter or database; fills every alarmState.
    HRESULT Analyze(std::vector<RouteQuery>& points);

private:
    ConditionsInterpreter* interpreter_ = nullptr;
    const WeatherDatabase* database_ = nullptr;
};

// The alarm state at one time and position.
int32_t AlarmStateAt(ConditionsInterpreter& interpreter, const WeatherDatabase& database, double time, double lat,
                     double lon);

}  // namespace weatherservice
