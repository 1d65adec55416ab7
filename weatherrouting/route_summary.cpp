// The comparison of the two routing results: schedule, consumption with
// savings, distance, duration, speed, power and resistance, then the
// loading condition and the optimiser settings of their requests.

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "weatherrouting/document_values.h"
#include "weatherrouting/request_id.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace SWRouting {

namespace {

std::string Printf(const char* format, double value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

struct Figures {
    double distance = 0, mdo = 0, hfo = 0, gas = 0, boilOff = 0, energy = 0;
    double departure = 0, arrival = 0;
};

// The figures of a route; nothing when a waypoint's time is missing or does not exist.
std::optional<Figures> FiguresOf(const EvaluatedRoute& route) {
    Figures f;
    const int n = route.GetWaypointCount();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* t = route.GetWaypoint(i)->Time;
        const std::optional<double> time = t ? TryParseRoutingTime(t) : std::nullopt;
        if (!time) return std::nullopt;
        times.push_back(*time);
    }
    auto timeOf = [&](int i) { return times[static_cast<size_t>(i)]; };
    for (int i = 0; i + 1 < n; ++i) {
        const PerformanceWaypoint* a = route.GetWaypoint(i);
        const PerformanceWaypoint* b = route.GetWaypoint(i + 1);
        const GeoPoint pa = ChartPointOf(a->Lat, a->Lon), pb = ChartPointOf(b->Lat, b->Lon);
        double distance = 0, course = 0;
        if (a->LegType == kLegGreatCircle)
            InvPosComputation(pa, pb, &distance, &course, 0);
        else
            RL_InvPosComputation(pa, pb, &distance, &course);
        f.distance += distance;
        if (const Performance* p = a->LegPerformance) {
            const double days = timeOf(i + 1) - timeOf(i);
            if (p->DORate != 0) f.mdo += p->DORate * days;
            if (p->FORate != 0) f.hfo += p->FORate * days;
            if (p->GasRate != 0) f.gas += p->GasRate * days;
            if (p->NBogRate != 0) f.boilOff += p->NBogRate * days;
            if (p->EnergyConsumption != 0) f.energy += p->EnergyConsumption;
        }
    }
    if (route.HasTotalDistance) f.distance = route.TotalDistance;
    if (route.HasTotalFuelConsumptionDO) f.mdo = route.TotalFuelConsumptionDO;
    if (route.HasTotalFuelConsumptionFO) f.hfo = route.TotalFuelConsumptionFO;
    if (route.HasTotalFuelConsumptionGas) f.gas = route.TotalFuelConsumptionGas;
    if (route.HasTotalEquivalentEnergyConsumption) f.energy = route.TotalEquivalentEnergyConsumption;
    f.departure = timeOf(0);
    f.arrival = timeOf(n - 1);
    return f;
}

// One result as the summary reads it.
struct Result {
    const Response* response = nullptr;
    const Request* request = nullptr;
    const EvaluatedRoute* route = nullptr;
    const OptimizerSettings* settings = nullptr;
    int priority = 0;
    Figures figures;
};

std::string RouteNameOf(const Result& r) {
    std::string name = r.route->RouteId ? r.route->RouteId : "Unnamed";
    EraseAllNoCase(&name, r.response->requestType == kEvaluateRoute ? " (evaluated)" : " (optimized)");
    return name;
}

// A rate or an average over a duration; nothing over no time at all.
bool Over(double amount, double days, double* out) {
    if (!(days > 0)) return false;
    *out = amount / days;
    return std::isfinite(*out);
}

class Rows {
public:
    Rows(std::vector<std::string>* titles, std::vector<std::string>* first, std::vector<std::string>* second,
         std::vector<int>* marks, bool two)
        : titles_(titles), first_(first), second_(second), marks_(marks), two_(two) {}
    void Add(const std::string& title, const std::string& a, const std::string& b, int mark) {
        titles_->push_back(title);
        first_->push_back(a);
        if (two_) second_->push_back(b);
        marks_->push_back(mark);
    }

private:
    std::vector<std::string>*titles_, *first_, *second_;
    std::vector<int>* marks_;
    bool two_;
};

int LowerIsBetter(double v1, double v2) {
    if (v1 > 0 && v2 > 0) return v1 < v2 ? 1 : v2 < v1 ? 2 : 0;
    return 0;
}

}  // namespace

bool SWRoutingManager::GetRouteSummary(std::vector<std::string>* titles, std::vector<std::string>* first,
                                       std::vector<std::string>* second, std::vector<int>* marks) const {
    if (!titles || !first || !second || !marks) return false;
    if (!HasRoute(1) && !HasRoute(2)) return false;
    titles->clear();
    first->clear();
    second->clear();
    marks->clear();
    Result r1, r2;
    const bool firstIsSlot1 = slot1_.response != nullptr;
    const RoutingResultSlot& s1 = firstIsSlot1 ? slot1_ : slot2_;
    const bool two = firstIsSlot1 && slot2_.response;
    r1.response = s1.response.get();
    r1.request = s1.request.get();
    if (two) {
        r2.response = slot2_.response.get();
        r2.request = slot2_.request.get();
    }
    if (!r1.response) return false;
    r1.route = r1.response->evaluatedRoute;
    if (!r1.route || r1.route->GetWaypointCount() == 0) return false;
    if (two) {
        r2.route = r2.response->evaluatedRoute;
        if (!r2.route || r2.route->GetWaypointCount() == 0) return false;
    }
    Rows rows(titles, first, second, marks, two);
    if (r1.response->requestType == 0) {
        rows.Add("Error", "Unexpected request type",
                 two && r2.response->requestType == 0 ? "Unexpected request type" : "", 0);
        return false;
    }
    const std::optional<Figures> figures1 = FiguresOf(*r1.route);
    const std::optional<Figures> figures2 = two ? FiguresOf(*r2.route) : Figures{};
    if (!figures1 || !figures2) {
        titles->clear();
        first->clear();
        second->clear();
        marks->clear();
        return false;
    }
    r1.figures = *figures1;
    r2.figures = *figures2;

    for (Result* r : {&r1, &r2}) {
        if (!r->response) continue;
        const int type = r->response->requestType;
        if (r->request && (type == kOptimizeRoute || type == kOptimizeRouteWithDynamics))
            r->settings = r->request->optSettings;
        if (r->settings && r->settings->Priority >= 1 && r->settings->Priority <= 4)
            r->priority = r->settings->Priority;
    }
    const Result* effective = nullptr;
    if (r1.priority && r2.priority)
        effective = GetSelectedRoute() == 1 ? &r1 : &r2;
    else if (r1.priority)
        effective = &r1;
    else if (r2.priority)
        effective = &r2;
    const int priority = effective ? effective->priority : 0;
    // A request without its target time still gets its summary, only
    // without the arrival mark and the target row's text.
    double target = 0;
    if (priority == kFixedTargetArrivalTime && effective->settings->TargetArrivalTime)
        target = TryParseRoutingTime(effective->settings->TargetArrivalTime).value_or(0);

    // ---- main part ----
    auto heading = [](const Result& r, const char* route) {
        return std::string(route) + (r.response->requestType == kEvaluateRoute ? " (Evaluated)" : " (Optimized)");
    };
    rows.Add("", heading(r1, firstIsSlot1 ? "Route 1" : "Route 2"), two ? heading(r2, "Route 2") : "", 0);
    if (r1.route->RouteId || (two && r2.route->RouteId))
        rows.Add("Route name", RouteNameOf(r1), two ? RouteNameOf(r2) : "", 0);
    const Figures& f1 = r1.figures;
    const Figures& f2 = r2.figures;
    rows.Add("Departure", FormatLongDateTime(f1.departure), two ? FormatLongDateTime(f2.departure) : "", 0);
    int arrivalMark = 0;
    if (two && priority == kFixedTargetArrivalTime && target != 0)
        arrivalMark = std::fabs(f2.arrival - target) <= std::fabs(f1.arrival - target) ? 2 : 1;
    rows.Add("Arrival", FormatLongDateTime(f1.arrival), two ? FormatLongDateTime(f2.arrival) : "", arrivalMark);

    struct Group {
        double x1, x2;
        const char *cons, *rate, *saved;
    } groups[] = {
        {f1.mdo, f2.mdo, "MDO cons.", "MDO rate", "MDO saved"}, {f1.hfo, f2.hfo, "HFO cons.", "HFO rate", "HFO saved"},
        {f1.gas, f2.gas, "Gas cons.", "Gas rate", "Gas saved"}, {f1.boilOff, f2.boilOff, "Boil-off", " ", " saved"},
        {f1.energy, f2.energy, "Energy", nullptr, " saved"},
    };
    const double days1 = f1.arrival - f1.departure, days2 = f2.arrival - f2.departure;
    for (const Group& g : groups) {
        const double x1 = g.x1, x2 = two ? g.x2 : 0;
        if (x1 == 0 && x2 == 0) continue;
        double rate1 = 0, rate2 = 0;
        const bool hasRate1 = Over(x1, days1, &rate1);
        const bool hasRate2 = Over(x2, days2, &rate2);
        const std::string cons1 = x1 != 0 ? Printf("%.1f t", x1) : "";
        const std::string rateText1 = x1 != 0 && hasRate1 ? Printf("%.1f t/24h (avg)", rate1) : "";
        if (x2 != 0) {
            rows.Add(g.cons, cons1, Printf("%.1f t", x2), x1 >= x2 ? 2 : 1);
            if (g.rate)
                rows.Add(g.rate, rateText1, hasRate2 ? Printf("%.1f t/24h (avg)", rate2) : "",
                         hasRate1 && hasRate2 ? (rate2 > rate1 ? 1 : 2) : 0);
            char saving[96];
            if (x1 > x2) {
                std::snprintf(saving, sizeof saving, "%.1f t  (%.1f %%)", x1 - x2, (x1 - x2) / x1 * 100.0);
                rows.Add(g.saved, "", saving, 2);
            } else {
                std::snprintf(saving, sizeof saving, "%.1f t  (%.1f %%)", x2 - x1, (x2 - x1) / x2 * 100.0);
                rows.Add(g.saved, saving, "", 1);
            }
        } else {
            rows.Add(g.cons, cons1, "", 0);
            if (g.rate) rows.Add(g.rate, rateText1, "", 0);
        }
    }
    rows.Add("Distance", Printf("%.2f NM", f1.distance), two ? Printf("%.2f NM", f2.distance) : "", 0);
    int durationMark = 0;
    if (two && priority == kShortestSailingTime) durationMark = days1 < days2 ? 1 : 2;
    rows.Add("Duration", FormatRoutingDuration(f1.departure, f1.arrival),
             two ? FormatRoutingDuration(f2.departure, f2.arrival) : "", durationMark);
    auto speedText = [](const Result& r) -> std::string {
        if (r.route->HasAverageSpeed) return Printf("%.1f kn", r.route->AverageSpeed);
        double speed = 0;
        return Over(r.figures.distance, (r.figures.arrival - r.figures.departure) * 24.0, &speed)
                   ? Printf("%.1f kn", speed)
                   : "";
    };
    rows.Add("Avg. speed", speedText(r1), two ? speedText(r2) : "", 0);
    const bool power = r1.route->HasAverageShaftPower || (two && r2.route->HasAverageShaftPower);
    if (power) {
        const double v1 = r1.route->HasAverageShaftPower ? r1.route->AverageShaftPower : 0;
        const double v2 = two && r2.route->HasAverageShaftPower ? r2.route->AverageShaftPower : 0;
        rows.Add("Avg. shaft", r1.route->HasAverageShaftPower ? Printf("%.2f", v1) : "",
                 two && r2.route->HasAverageShaftPower ? Printf("%.2f", v2) : "", two ? LowerIsBetter(v1, v2) : 0);
    }
    const bool resist = r1.route->HasAverageResistance || (two && r2.route->HasAverageResistance);
    if (resist) {
        const double v1 = r1.route->HasAverageResistance ? r1.route->AverageResistance : 0;
        const double v2 = two && r2.route->HasAverageResistance ? r2.route->AverageResistance : 0;
        rows.Add("Avg.resist", r1.route->HasAverageResistance ? Printf("%.2f", v1) : "",
                 two && r2.route->HasAverageResistance ? Printf("%.2f", v2) : "", two ? LowerIsBetter(v1, v2) : 0);
    }

    // ---- loading condition ----
    const BasicLoadingCondition* l1 = r1.request ? r1.request->basicLoadingCondition : nullptr;
    const BasicLoadingCondition* l2 = two && r2.request ? r2.request->basicLoadingCondition : nullptr;
    if (!l1 || (two && r2.request && !l2)) return true;
    auto loading = [&](const char* title, const char* format, double BasicLoadingCondition::*member) {
        rows.Add(title, Printf(format, l1->*member), l2 ? Printf(format, l2->*member) : "", 0);
    };
    rows.Add("", "Loading conditions", l2 ? "Loading conditions" : "", -1);
    loading("Draught", "%.2f m", &BasicLoadingCondition::MeanDraught);
    loading("Trim", "%.2f m", &BasicLoadingCondition::Trim);
    loading("Displacem.", "%.2f m3", &BasicLoadingCondition::Displacement);
    loading("LCG", "%.2f m", &BasicLoadingCondition::Lcg);
    loading("TPI", "%.2f m", &BasicLoadingCondition::TPI);
    if (l1->NoOfContainersInStack != 0) loading("Containers", "%.0f", &BasicLoadingCondition::NoOfContainersInStack);

    // ---- optimiser settings ----
    if (priority == 0) return true;
    const OptimizerSettings* o1 = r1.settings;
    const OptimizerSettings* o2 = two ? r2.settings : nullptr;
    const int p1 = r1.priority, p2 = two ? r2.priority : 0;
    static const char* const kPriorities[] = {"", "Target arrival time", "Shortest sailing time",
                                              "Lowest fuel consumption", "Lowest total cost"};
    rows.Add("", p1 ? "Optimizer settings" : "", p2 ? "Optimizer settings" : "", -1);
    rows.Add("Priority", kPriorities[p1], kPriorities[p2], 0);
    auto targetText = [](const OptimizerSettings* o, int p) -> std::string {
        if (!o || (p != 1 && p != 4) || !o->TargetArrivalTime) return "";
        const std::optional<double> t = TryParseRoutingTime(o->TargetArrivalTime);
        return t ? FormatLongDateTime(*t) : "";
    };
    if (p1 == 1 || p1 == 4 || p2 == 1 || p2 == 4) rows.Add("Target ETA", targetText(o1, p1), targetText(o2, p2), 0);
    if (p1 == 4 || p2 == 4) {
        auto cost = [](const OptimizerSettings* o, int p, double OptimizerExplicitCosts::*member,
                       const char* format) -> std::string {
            return o && p == 4 && o->Costs ? Printf(format, o->Costs->*member) : "";
        };
        auto row = [&](const char* title, double OptimizerExplicitCosts::*member, const char* format) {
            rows.Add(title, cost(o1, p1, member, format), cost(o2, p2, member, format), 0);
        };
        row("Day cost", &OptimizerExplicitCosts::DayCost, "%.1f cost/24hr");
        row("Early cost", &OptimizerExplicitCosts::EarlyArrivalCost, "%.1f cost/24hr");
        row("Late cost", &OptimizerExplicitCosts::LateArrivalCost, "%.1f cost/24hr");
        auto positive = [&](double OptimizerExplicitCosts::*member) {
            return (o1 && o1->Costs && o1->Costs->*member > 0) || (o2 && o2->Costs && o2->Costs->*member > 0);
        };
        if (positive(&OptimizerExplicitCosts::GasCost))
            row("Gas cost", &OptimizerExplicitCosts::GasCost, "%.1f cost/tonne");
        if (positive(&OptimizerExplicitCosts::HSDOCost))
            row("MDO cost", &OptimizerExplicitCosts::HSDOCost, "%.1f cost/tonne");
        if (positive(&OptimizerExplicitCosts::HSFOCost))
            row("HFO cost", &OptimizerExplicitCosts::HSFOCost, "%.1f cost/tonne");
    }
    auto setting = [&](const char* title, double OptimizerSettings::*member, const char* format) {
        if (!((o1 && o1->*member > 0) || (o2 && o2->*member > 0))) return;
        rows.Add(title, o1 && o1->*member > 0 ? Printf(format, o1->*member) : "",
                 o2 && o2->*member > 0 ? Printf(format, o2->*member) : "", 0);
    };
    setting("Max speed", &OptimizerSettings::MaxSpeed, "%.1f kn");
    setting("Min speed", &OptimizerSettings::MinSpeed, "%.1f kn");
    setting("Max waves", &OptimizerSettings::MaxWaveHeightConstraint, "%.1f m");
    auto named = [](const OptimizerSettings* o, int OptimizerSettings::*member, const char* one, const char* two_,
                    const char* other) -> std::string {
        if (!o || o->*member == 0) return "";
        return o->*member == 1 ? one : o->*member == 2 ? two_ : other;
    };
    if ((o1 && o1->Accuracy) || (o2 && o2->Accuracy))
        rows.Add("Accuracy", named(o1, &OptimizerSettings::Accuracy, "High", "Normal", "Low"),
                 named(o2, &OptimizerSettings::Accuracy, "High", "Normal", "Low"), 0);
    if ((o1 && o1->GeographicSpread) || (o2 && o2->GeographicSpread))
        rows.Add("Geo. spread", named(o1, &OptimizerSettings::GeographicSpread, "Wide", "Normal", "Narrow"),
                 named(o2, &OptimizerSettings::GeographicSpread, "Wide", "Normal", "Narrow"), 0);
    return true;
}

}  // namespace SWRouting
