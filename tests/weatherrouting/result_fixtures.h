#pragma once

// Small routing results built in code and printed as the service writes
// them: a response with chosen waypoints, times and weather, and the request
// copy beside it.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "weatherrouting/documents/routing_xml.h"

namespace resultfixture {

using namespace SWRouting;

inline SWRoutingFactory& factory() { return *g_swRoutingAcceptor.GetFactory(); }

inline std::string printed(const xmlbind::xmlBBase& element) {
    xmlbind::xmlBStringBuffer buffer;
    element.Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

struct Wp {
    double lat = 0, lon = 0;
    std::string time;                      // "2026-12-13T12:00:00Z"
    std::optional<double> wind = std::nullopt;  // knots
    std::optional<double> wave = std::nullopt;  // metres
    std::optional<double> windDir = std::nullopt;
    double speed = 12;                     // sailed speed (knots); 0 = no performance
    double stoppage = 0;                   // hours
    bool weather = true;
    int legType = 1;
    double legDistance = 10;
    double legSpeedSetting = 0;
    double doRate = 0, nbogRate = 0;  // t/24h
    std::optional<double> swellDir = std::nullopt;
};

inline std::unique_ptr<Response> makeResponse(const std::vector<Wp>& wps, const char* routeId = "Lisbon-Dakar",
                                              int status = 3, const char* requestId = "REQ-1", int requestType = 3) {
    std::unique_ptr<Response> r(factory().NewResponse(nullptr));
    r->SetResponseID(xmlbind::xmlBStrDup("RSP-1"));
    r->SetRequestID(xmlbind::xmlBStrDup(requestId));
    r->requestType = requestType;
    r->status = status;
    r->SetTicketID(xmlbind::xmlBStrDup("T-1"));
    if (status != 3) r->SetErrorMessage(xmlbind::xmlBStrDup("Route crosses land near waypoint 2"));
    EvaluatedRoute* route = factory().NewEvaluatedRoute(nullptr);
    if (routeId) route->SetRouteId(xmlbind::xmlBStrDup(routeId));
    for (const Wp& wp : wps) {
        PerformanceWaypoint* w = factory().NewPerformanceWaypoint(nullptr);
        w->Lat = wp.lat;
        w->Lon = wp.lon;
        w->LegType = wp.legType;
        w->LegDistance = wp.legDistance;
        w->LegSpeedSetting = wp.legSpeedSetting;
        w->WaypointType = 1;
        w->SetTime(xmlbind::xmlBStrDup(wp.time.c_str()));
        if (wp.stoppage > 0) {
            w->StoppageDuration = wp.stoppage;
            w->HasStoppageDuration = 1;
        }
        if (wp.speed > 0) {
            Performance* p = factory().NewPerformance(nullptr);
            p->Speed = wp.speed;
            p->DORate = wp.doRate;
            p->NBogRate = wp.nbogRate;
            w->SetLegPerformance(p);
        }
        if (wp.weather) {
            Weather* weather = factory().NewWeather(nullptr);
            if (wp.wind) {
                weather->WindSpeed = *wp.wind;
                weather->HasWindSpeed = 1;
            }
            if (wp.windDir) {
                weather->WindDir = *wp.windDir;
                weather->HasWindDir = 1;
            }
            if (wp.swellDir) {
                weather->SwellDir = *wp.swellDir;
                weather->HasSwellDir = 1;
            }
            if (wp.wave) {
                weather->TotalSignWaveHeight = *wp.wave;
                weather->HasTotalSignWaveHeight = 1;
            }
            w->SetLegWeather(weather);
        }
        route->AddWaypoint(w);
    }
    r->SetEvaluatedRoute(route);
    return r;
}

inline std::unique_ptr<Request> makeRequestCopy(double routeSpeed = 14.5, int priority = 4) {
    std::unique_ptr<Request> r(factory().NewRequest(nullptr));
    r->SetXmlnsXsi(xmlbind::xmlBStrDup("http://www.w3.org/2001/XMLSchema-instance"));
    r->SetRequestID(xmlbind::xmlBStrDup("REQ-1"));
    r->requestType = 3;
    Route* route = factory().NewRoute(nullptr);
    route->SetETD(xmlbind::xmlBStrDup("2026-12-13T12:00:00Z"));
    route->RouteSpeedSetting = routeSpeed;
    r->SetRoute(route);
    BasicLoadingCondition* loading = factory().NewBasicLoadingCondition(nullptr);
    loading->MeanDraught = 9.29;
    loading->Displacement = 40594;
    r->SetBasicLoadingCondition(loading);
    if (priority) {
        OptimizerSettings* settings = factory().NewOptimizerSettings(nullptr);
        settings->Priority = priority;
        if (priority == 1 || priority == 4) settings->SetTargetArrivalTime(xmlbind::xmlBStrDup("2026-12-15T12:00:00"));
        r->SetOptSettings(settings);
    }
    return r;
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A response file and, unless told otherwise, its request copy.
inline std::filesystem::path writeResult(const std::filesystem::path& dir, const std::string& name,
                                         const Response& response, bool withCopy = true) {
    const std::filesystem::path rsp = dir / (name + ".rsp");
    writeFile(rsp, printed(response));
    if (withCopy) writeFile(dir / (name + ".prc"), printed(*makeRequestCopy()));
    return rsp;
}

}  // namespace resultfixture
