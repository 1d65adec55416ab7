#include "platform/weatherservice/route_analyzer.h"

namespace weatherservice {

int32_t AlarmStateAt(ConditionsInterpreter& interpreter, const WeatherDatabase& database, double time, double lat,
                     double lon) {
    interpreter.ResetEvaluation();
    int32_t state = kAlarmNone;
    for (const auto& [paramClass, metric] : interpreter.TestedQuantities()) {
        const double v = database.Value(paramClass, metric, time, lat, lon);
        if (v == kNoValue) continue;
        interpreter.Evaluate(paramClass, metric, v, &state);
    }
    return interpreter.State();
}

HRESULT RouteAnalyzer::Analyze(std::vector<RouteQuery>& points) {
    if (!interpreter_ || !database_) return E_ABORT;
    for (RouteQuery& p : points) p.alarmState = AlarmStateAt(*interpreter_, *database_, p.time, p.lat, p.lon);
    return S_OK;
}

}  // namespace weatherservice
