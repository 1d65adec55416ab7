#pragma once

// Routing documents built in code the way the routing client and the routing
// service build them, and small helpers to read and print them. Shared by the
// tests and the benchmark.

#include <cstring>
#include <memory>
#include <string>

#include "weatherrouting/documents/routing_xml.h"

namespace routingtest {

using namespace SWRouting;

inline SWRoutingFactory& factory() { return *g_swRoutingAcceptor.GetFactory(); }

inline std::string printed(const xmlbind::xmlBBase& element, const char* openTag = nullptr, const char* closeTag = nullptr) {
    xmlbind::xmlBStringBuffer buffer;
    element.Print(&buffer, openTag, closeTag, 0);
    return buffer.c_str();
}

// ---- the request, as the routing client composes it ----

inline Waypoint* requestWaypoint(int i, int count) {
    Waypoint* w = factory().NewWaypoint(nullptr);
    // The first waypoint lies on the equator and the prime meridian with a
    // course of 000: zeros the document must still carry.
    w->Lat = i == 0 ? 0.0 : -10.0 + 0.25 * (i % 50);
    w->Lon = i == 0 ? 0.0 : 5.0 + 0.125 * i;
    w->LegCourse = i == 0 ? 0.0 : 45.5;
    w->LegDistance = 12.25 + i;
    w->LegIsSpeedOptimizable = 2;
    w->LegIsTrackOptimizable = i % 2 ? 1 : 2;
    w->LegSpeedSetting = i % 3 ? 14.5 : 0.0;
    w->LegType = i == count - 1 ? 3 : 1 + i % 2;
    w->WaypointType = i == 0 || i == count - 1 ? 1 : 2;
    w->StoppageDuration = i == 1 ? 2.5 : 0.0;
    w->SetName(xmlbind::xmlBStrDup(("WP " + std::to_string(i) + (i == 1 ? " <Pilot & \"Tug\">" : "")).c_str()));
    Nillable_Value* time = factory().NewNillable_Value(nullptr);
    if (i == 0)
        time->SetValue(xmlbind::xmlBStrDup("2026-12-13T06:00:00Z"));
    else
        time->nil = 1;
    w->SetTime(time);
    return w;
}

inline std::unique_ptr<Request> makeRequest(int waypoints, int requestType = 3) {
    std::unique_ptr<Request> r(factory().NewRequest(nullptr));
    r->SetProlog(xmlbind::xmlBStrDup("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"));
    r->SetXmlnsXsi(xmlbind::xmlBStrDup("http://www.w3.org/2001/XMLSchema-instance"));
    r->SetRequestID(xmlbind::xmlBStrDup("{9A1C5E20-7B1D-4C11-9E0B-3D6F2A4B8C01}"));
    r->requestType = requestType;
    Route* route = factory().NewRoute(nullptr);
    route->SetETD(xmlbind::xmlBStrDup("2026-12-13T06:00:00Z"));
    route->SetRouteId(xmlbind::xmlBStrDup("Lisbon-Dakar"));
    route->RouteSpeedSetting = 14.5;
    for (int i = 0; i < waypoints; ++i) route->AddWaypoint(requestWaypoint(i, waypoints));
    r->SetRoute(route);

    BasicLoadingCondition* loading = factory().NewBasicLoadingCondition(nullptr);
    loading->Displacement = 85000.0;
    loading->Lcg = 120.5;
    loading->MeanDraught = 11.25;
    loading->TPI = 75.5;
    loading->Trim = 0.0;  // on even keel
    loading->NoOfContainersInStack = 6.0;
    loading->HasNoOfContainersInStack = 1;
    r->SetBasicLoadingCondition(loading);

    OptimizerSettings* settings = factory().NewOptimizerSettings(nullptr);
    settings->Accuracy = 2;
    settings->GeographicSpread = 3;
    settings->Priority = 4;
    settings->MaxSpeed = 18.0;
    settings->MinSpeed = 8.0;
    settings->MaxWaveHeightConstraint = 6.5;
    settings->SetTargetArrivalTime(xmlbind::xmlBStrDup("2026-12-20T12:00:00Z"));
    OptimizerExplicitCosts* costs = factory().NewOptimizerExplicitCosts(nullptr);
    costs->DayCost = 25000.0;
    costs->EarlyArrivalCost = 1000.0;
    costs->GasCost = 0.0;
    costs->HSDOCost = 650.0;
    costs->HSFOCost = 450.0;
    costs->LSDOCost = 700.0;
    costs->LSFOCost = 520.0;
    costs->LateArrivalCost = 5000.0;
    settings->SetCosts(costs);
    r->SetOptSettings(settings);
    return r;
}

// ---- the response, as the routing service answers ----

inline DoubleMetric* metric(double value) {
    DoubleMetric* m = factory().NewDoubleMetric(nullptr);
    m->Value = value;
    ArrayOfDoubleType* advice = factory().NewArrayOfDoubleType(nullptr);
    for (double v : {value * 0.5, 0.0, -value}) {
        sw_double* d = factory().Newsw_double(nullptr);
        d->value = v;
        advice->AddDouble(d);
    }
    m->AddAdvice(advice);
    return m;
}

inline BoolMetric* boolMetric(bool value) {
    BoolMetric* m = factory().NewBoolMetric(nullptr);
    m->Value = value ? 1 : 0;
    ArrayOfBooleanType* advice = factory().NewArrayOfBooleanType(nullptr);
    for (int v : {1, 0}) {
        boolean_element* b = factory().Newboolean_element(nullptr);
        b->value = v;
        advice->AddBoolean(b);
    }
    m->AddAdvice(advice);
    return m;
}

inline BendingMoment* bendingMoment(double coordinate) {
    BendingMoment* b = factory().NewBendingMoment(nullptr);
    b->Coordinate = coordinate;
    b->SetAmplitude(metric(1.5e5 + coordinate));
    return b;
}

// Leg dynamics with every child and every list filled.
inline Dynamics* fullDynamics(int i) {
    Dynamics* d = factory().NewDynamics(nullptr);
    for (int k = 0; k < 2; ++k) {
        Acceleration* a = factory().NewAcceleration(nullptr);
        a->Position = 10.0 * k;
        a->SetLongitudinal(metric(0.25 + i));
        a->SetTransverse(metric(0.5));
        a->SetVertical(metric(1.25));
        d->AddAcceleration(a);
    }
    for (double v : {90.0, 135.0}) {
        sw_double* c = factory().Newsw_double(nullptr);
        c->value = v;
        d->AddAdviceCourse(c);
        sw_double* s = factory().Newsw_double(nullptr);
        s->value = v / 10.0;
        d->AddAdviceSpeed(s);
    }
    DynamicStability* stability = factory().NewDynamicStability(nullptr);
    stability->SetLossOfStabIndex(metric(0.125));
    stability->SetParamRollIndex(metric(0.375));
    stability->SetSurfAndBroach(boolMetric(false));
    stability->SetSyncRolling(boolMetric(true));
    d->SetDynamicStabilities(stability);
    EffectiveHeelAngle* heel = factory().NewEffectiveHeelAngle(nullptr);
    heel->Position = 0.0;
    heel->SetAmplitude(metric(3.5));
    d->AddEffectiveHeelAngle(heel);
    GirderBendingMoment* girder = factory().NewGirderBendingMoment(nullptr);
    girder->SetMaxMoment(bendingMoment(100.0));
    girder->AddMoment(bendingMoment(50.0));
    girder->AddMoment(bendingMoment(150.0));
    d->SetGirderVerticalBendingMoments(girder);
    LngTankSloshing* sloshing = factory().NewLngTankSloshing(nullptr);
    sloshing->SetLongitudinalIndex(metric(0.2));
    sloshing->SetTankId(xmlbind::xmlBStrDup("Tank 1 & 2"));
    sloshing->SetTransverseIndex(metric(0.3));
    d->AddLngTankSloshing(sloshing);
    RelativeMotion* relative = factory().NewRelativeMotion(nullptr);
    relative->SetBottomSlamming(metric(0.01));
    relative->SetGreenWater(metric(0.02));
    relative->SetPropEmergence(metric(0.03));
    d->SetRelativeMotions(relative);
    BodyMotion* body = factory().NewBodyMotion(nullptr);
    body->SetHeave(metric(1.0));
    body->SetPitch(metric(2.0));
    body->SetRoll(metric(3.0));
    body->SetSurge(metric(4.0));
    body->SetSway(metric(5.0));
    body->SetYaw(metric(6.0));
    d->SetRigidBodyMotions(body);
    return d;
}

inline Weather* legWeather(int i) {
    Weather* w = factory().NewWeather(nullptr);
    double values[14] = {1013.25, 45.0, 0.75, 0.0, 18.5, 270.0, 2.5, 9.0, 3.25, 260.0, 22.0 + i % 7, 255.0, 1.75, 6.0};
    double* members[14] = {&w->AirPressure,           &w->OceanCurrentDir,   &w->OceanCurrentSpeed, &w->Precipitation,
                           &w->SeaSurfaceTemperature, &w->SwellDir,          &w->SwellHeight,       &w->SwellMeanPeriod,
                           &w->TotalSignWaveHeight,   &w->WindDir,           &w->WindSpeed,         &w->WindWaveDir,
                           &w->WindWaveHeight,        &w->WindWaveMeanPeriod};
    int* flags[14] = {
        &w->HasAirPressure,           &w->HasOceanCurrentDir,   &w->HasOceanCurrentSpeed, &w->HasPrecipitation,
        &w->HasSeaSurfaceTemperature, &w->HasSwellDir,          &w->HasSwellHeight,       &w->HasSwellMeanPeriod,
        &w->HasTotalSignWaveHeight,   &w->HasWindDir,           &w->HasWindSpeed,         &w->HasWindWaveDir,
        &w->HasWindWaveHeight,        &w->HasWindWaveMeanPeriod};
    for (int k = 0; k < 14; ++k) {
        *members[k] = values[k];
        *flags[k] = 1;  // given by the service, zero precipitation included
    }
    return w;
}

inline Performance* legPerformance(int i) {
    Performance* p = factory().NewPerformance(nullptr);
    p->DORate = 0.5;
    p->EnergyConsumption = 350.0 + i;
    p->FORate = 42.125;
    p->GasRate = 0.0;  // a ship burning no gas
    p->NBogRate = 0.0;
    p->PropellerRPM = 78.5;
    p->Speed = 14.25;
    return p;
}

inline PerformanceWaypoint* performanceWaypoint(int i, int count) {
    PerformanceWaypoint* w = factory().NewPerformanceWaypoint(nullptr);
    w->Lat = i == 0 ? 0.0 : 38.7 - 0.05 * i;
    w->Lon = i == 0 ? 0.0 : -9.2 - 0.0625 * i;
    w->LegCourse = i == 0 ? 0.0 : 200.5;
    w->LegDistance = i == count - 1 ? 0.0 : 7.5;
    w->LegDurationHours = 0.5 + i % 3;
    w->SetLegDuration(xmlbind::xmlBStrDup("PT30M"));
    w->LegIsSpeedOptimizable = 1;
    w->LegIsTrackOptimizable = i % 2;
    w->LegSpeedSetting = 14.5;
    w->LegPowerSetting = i % 2 ? 12000.0 : 0.0;
    w->LegRpmSetting = 78.0;
    w->LegType = 1 + i % 3;
    w->WaypointType = i == 0 ? 1 : 3;
    w->SetName(xmlbind::xmlBStrDup(("P" + std::to_string(i)).c_str()));
    if (i == 2) {
        w->StoppageDuration = 1.5;
        w->HasStoppageDuration = 1;
        w->StoppageDurationHours = 1.5;
        w->HasStoppageDurationHours = 1;
    }
    w->SetTime(xmlbind::xmlBStrDup("2026-12-13T06:00:00Z"));
    w->SetLegPerformance(legPerformance(i));
    w->SetLegWeather(legWeather(i));
    w->SetLegDynamics(fullDynamics(i));
    return w;
}

// status 3 (CompletedWithSuccess) carries the evaluated route; status 4
// (CompletedWithError) an error message instead.
inline std::unique_ptr<Response> makeResponse(int waypoints, int status = 3) {
    std::unique_ptr<Response> r(factory().NewResponse(nullptr));
    r->SetResponseID(xmlbind::xmlBStrDup("R-0001"));
    r->SetRequestID(xmlbind::xmlBStrDup("{9A1C5E20-7B1D-4C11-9E0B-3D6F2A4B8C01}"));
    r->SetTicketID(xmlbind::xmlBStrDup("T-42"));
    r->requestType = 2;
    r->status = status;
    if (status == 4) {
        r->SetErrorMessage(xmlbind::xmlBStrDup("No route found: land <Cape Verde> & shallows"));
        return r;
    }
    EvaluatedRoute* route = factory().NewEvaluatedRoute(nullptr);
    route->SetRouteId(xmlbind::xmlBStrDup("Lisbon-Dakar"));
    for (int i = 0; i < waypoints; ++i) route->AddWaypoint(performanceWaypoint(i, waypoints));
    route->TotalDistance = 1520.5;
    route->HasTotalDistance = 1;
    route->TotalFuelConsumptionGas = 0.0;  // present and zero
    route->HasTotalFuelConsumptionGas = 1;
    route->AverageSpeed = 14.2;
    route->HasAverageSpeed = 1;
    route->AverageShaftPower = 9999.0;  // not given: never printed
    r->SetEvaluatedRoute(route);
    return r;
}

// Reads a whole document through the root dispatch; the error text when it fails.
inline std::unique_ptr<xmlbind::xmlBBase> readDocument(const std::string& text, std::string* error = nullptr) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<xmlbind::xmlBBase> root(g_swRoutingAcceptor.AcceptDocument(&ctx));
    if (error) *error = ctx.ErrorFlag() ? ctx.ErrorMessage() : "";
    return root;
}

}  // namespace routingtest
