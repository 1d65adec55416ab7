#include "platform/routegen/routing_service.h"

#include <QUuid>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/routegen/route_solver.h"
#include "platform/win/text_files.h"
#include "weatherrouting/document_values.h"
#include "weatherrouting/documents/routing_xml.h"
#include "weatherrouting/request_id.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace routegen {

namespace fs = std::filesystem;
using namespace SWRouting;

namespace {

SWRoutingFactory& Factory() { return *g_swRoutingAcceptor.GetFactory(); }
char* Dup(const std::string& s) { return xmlbind::xmlBStrDup(s.c_str()); }

std::string Printed(const xmlbind::xmlBBase& element) {
    xmlbind::xmlBStringBuffer buffer;
    element.Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

Goal GoalOf(const Request& r) {
    if (r.requestType == kEvaluateRoute || r.requestType == kEvaluateRouteWithDynamics || !r.optSettings)
        return Goal::Evaluate;
    switch (r.optSettings->Priority) {
        case kFixedTargetArrivalTime: return Goal::FixedArrival;
        case kLowestFuelConsumption: return Goal::LowestFuel;
        case kLowestTotalCost: return Goal::LowestCost;
        default: return Goal::ShortestTime;
    }
}

SolverInput InputOf(const Request& r) {
    SolverInput in;
    const Route& route = *r.route;
    in.departure = ParseRoutingTime(route.ETD ? route.ETD : "");
    in.routeSpeed = route.RouteSpeedSetting;
    in.goal = GoalOf(r);
    for (int i = 0; i < route.GetWaypointCount(); ++i) {
        const Waypoint* w = route.GetWaypoint(i);
        PlannedWaypoint p;
        p.lat = w->Lat;
        p.lon = w->Lon;
        p.speedSetting = w->LegSpeedSetting;
        p.speedOptimisable = w->LegIsSpeedOptimizable != kBooleanFalse;
        p.trackOptimisable = w->LegIsTrackOptimizable != kBooleanFalse;
        p.stoppageHours = w->StoppageDuration;
        in.route.push_back(p);
    }
    if (const OptimizerSettings* o = r.optSettings) {
        in.minSpeed = o->MinSpeed;
        in.maxSpeed = o->MaxSpeed;
        in.maxWaveHeight = o->MaxWaveHeightConstraint;
        if (o->TargetArrivalTime) in.targetArrival = ParseRoutingTime(o->TargetArrivalTime);
        in.accuracy = o->Accuracy ? o->Accuracy : 2;
        in.spread = o->GeographicSpread ? o->GeographicSpread : 2;
        if (const OptimizerExplicitCosts* c = o->Costs) {
            in.fuelCost = c->HSFOCost;
            in.dayCost = c->DayCost;
            in.earlyCost = c->EarlyArrivalCost;
            in.lateCost = c->LateArrivalCost;
        }
    }
    return in;
}

Weather* WeatherOf(const WeatherSample& s) {
    Weather* w = Factory().NewWeather(nullptr);
    auto set = [](double* value, int* flag, double v) {
        *value = std::round(v * 100.0) / 100.0;
        *flag = 1;
    };
    set(&w->AirPressure, &w->HasAirPressure, s.pressureHPa);
    set(&w->OceanCurrentDir, &w->HasOceanCurrentDir, s.currentDirDeg);
    set(&w->OceanCurrentSpeed, &w->HasOceanCurrentSpeed, s.currentSpeedKn);
    set(&w->Precipitation, &w->HasPrecipitation, 0.0);
    set(&w->SeaSurfaceTemperature, &w->HasSeaSurfaceTemperature, s.seaTempC);
    set(&w->SwellDir, &w->HasSwellDir, s.swellDirDeg);
    set(&w->SwellHeight, &w->HasSwellHeight, s.swellHeightM);
    set(&w->SwellMeanPeriod, &w->HasSwellMeanPeriod, s.swellPeriodS);
    set(&w->TotalSignWaveHeight, &w->HasTotalSignWaveHeight, s.waveHeightM);
    set(&w->WindDir, &w->HasWindDir, s.windDirDeg);
    set(&w->WindSpeed, &w->HasWindSpeed, s.windSpeedKn);
    set(&w->WindWaveDir, &w->HasWindWaveDir, s.waveDirDeg);
    set(&w->WindWaveHeight, &w->HasWindWaveHeight, s.windWaveHeightM);
    set(&w->WindWaveMeanPeriod, &w->HasWindWaveMeanPeriod, s.windWavePeriodS);
    return w;
}

std::string Duration(double hours) {
    char text[32];
    const long minutes = std::lround(hours * 60.0);
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes / 60, minutes % 60);
    return text;
}

EvaluatedRoute* RouteOf(const Request& r, const Solution& s) {
    EvaluatedRoute* route = Factory().NewEvaluatedRoute(nullptr);
    const std::string name = r.route && r.route->RouteId ? r.route->RouteId : "Route";
    route->SetRouteId(Dup(name + (GoalOf(r) == Goal::Evaluate ? " (evaluated)" : " (optimized)")));
    double power = 0, resistance = 0, hours = 0;
    for (const SolvedWaypoint& sw : s.waypoints) {
        PerformanceWaypoint* w = Factory().NewPerformanceWaypoint(nullptr);
        w->Lat = std::round(sw.lat * 1e6) / 1e6;
        w->Lon = std::round(sw.lon * 1e6) / 1e6;
        w->LegCourse = std::round(sw.legCourseDeg * 100.0) / 100.0;
        w->LegDistance = std::round(sw.legDistance * 1000.0) / 1000.0;
        w->LegDurationHours = std::round(sw.legHours * 1000.0) / 1000.0;
        w->SetLegDuration(Dup(Duration(sw.legHours)));
        w->LegIsSpeedOptimizable = sw.speedOptimisable ? 1 : 0;
        w->LegIsTrackOptimizable = sw.trackOptimisable ? 1 : 0;
        w->LegSpeedSetting = std::round(sw.speedSetting * 100.0) / 100.0;
        w->LegType = kLegRhumbLine;
        w->WaypointType = !sw.fromRequest ? kWaypointOpt : sw.stoppageHours > 0 ? kWaypointStop : kWaypointUser;
        w->SetTime(Dup(FormatRoutingTime(sw.time) + "Z"));
        if (sw.stoppageHours > 0) {
            w->StoppageDuration = sw.stoppageHours;
            w->HasStoppageDuration = 1;
        }
        Performance* p = Factory().NewPerformance(nullptr);
        p->Speed = std::round(sw.performance.speedKn * 100.0) / 100.0;
        p->FORate = std::round(sw.performance.foRateTPerDay * 100.0) / 100.0;
        p->PropellerRPM = std::round(sw.performance.rpm * 10.0) / 10.0;
        p->EnergyConsumption = std::round(sw.performance.shaftPowerKw * sw.legHours / 1000.0 * 10.0) / 10.0;
        w->SetLegPerformance(p);
        w->SetLegWeather(WeatherOf(sw.weather));
        route->AddWaypoint(w);
        power += sw.performance.shaftPowerKw * sw.legHours;
        resistance += sw.performance.resistanceKn * sw.legHours;
        hours += sw.legHours;
    }
    auto total = [](double* value, int* flag, double v) {
        *value = std::round(v * 100.0) / 100.0;
        *flag = 1;
    };
    total(&route->TotalDistance, &route->HasTotalDistance, s.totalDistance);
    total(&route->TotalFuelConsumptionFO, &route->HasTotalFuelConsumptionFO, s.totalFuel);
    total(&route->TotalFuelConsumptionDO, &route->HasTotalFuelConsumptionDO, 0);
    total(&route->TotalFuelConsumptionGas, &route->HasTotalFuelConsumptionGas, 0);
    total(&route->AverageSpeed, &route->HasAverageSpeed, hours > 0 ? s.totalDistance / hours : 0);
    total(&route->AverageShaftPower, &route->HasAverageShaftPower, hours > 0 ? power / hours : 0);
    total(&route->AverageResistance, &route->HasAverageResistance, hours > 0 ? resistance / hours : 0);
    total(&route->TotalEquivalentEnergyConsumption, &route->HasTotalEquivalentEnergyConsumption, power / 1000.0);
    return route;
}

}  // namespace

Answer AnswerRequest(const std::string& requestText, const std::string& fallbackId, const Forecast& forecast) {
    Answer answer;
    std::string parseError;
    std::unique_ptr<Request> request = ParseRequestText(requestText, &parseError);
    std::unique_ptr<Response> response(Factory().NewResponse(nullptr));
    answer.requestId = request && request->requestID ? request->requestID : fallbackId;
    response->SetResponseID(Dup(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString()));
    response->SetRequestID(Dup(answer.requestId));
    response->SetTicketID(Dup("T-" + answer.requestId));
    response->requestType = request && request->requestType ? request->requestType : kEvaluateRoute;
    response->status = kCompletedWithError;
    answer.requestCopy = requestText;
    try {
        if (!request) {
            response->SetErrorMessage(Dup("The request could not be read: " + parseError));
        } else if (!request->route || request->route->GetWaypointCount() < 2) {
            response->SetErrorMessage(Dup("The request holds no route of at least two waypoints."));
        } else {
            const Solution s = Solve(InputOf(*request), forecast);
            if (!s.ok) {
                response->SetErrorMessage(Dup(s.error));
            } else {
                response->status = kCompletedWithSuccess;
                response->SetEvaluatedRoute(RouteOf(*request, s));
                answer.completed = true;
            }
        }
    } catch (const std::exception& e) {
        response->status = kCompletedWithError;
        response->SetErrorMessage(Dup(std::string("The request could not be routed: ") + e.what()));
    }
    answer.response = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + Printed(*response);
    return answer;
}

bool WriteWhole(const fs::path& file, const std::string& bytes) {
    fs::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    return !ec;
}

int ServeOnce(const fs::path& exchangeDir, const Forecast& forecast) {
    int answered = 0;
    std::error_code ec;
    std::vector<fs::path> requests;
    for (const auto& entry : fs::directory_iterator(exchangeDir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".req") requests.push_back(entry.path());
    for (const fs::path& req : requests) {
        const std::string id = req.stem().string();
        // Only names the client can have made; others are left alone.
        if (!IsPlainRequestId(id)) continue;
        std::string text;
        if (!ReadTextFileAnyEncoding(req, &text)) continue;
        const Answer answer = AnswerRequest(text, id, forecast);
        // The files keep the name of the request file they answer.
        if (!WriteWhole(exchangeDir / (id + ".prc"), win::Utf16FileBytes(answer.requestCopy))) continue;
        if (!WriteWhole(exchangeDir / (id + ".rsp"), answer.response)) continue;
        fs::remove(req, ec);
        ++answered;
    }
    return answered;
}

}  // namespace routegen
