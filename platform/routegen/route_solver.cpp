#include "platform/routegen/route_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/geodesy/geodesy.h"

namespace routegen {

namespace {

constexpr double kRoutePi = 3.14159265358979323846;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

GeoPoint Point(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

void RhumbLine(const GeoPoint& a, const GeoPoint& b, double* distance, double* courseDeg) {
    double course = 0;
    RL_InvPosComputation(a, b, distance, &course);
    *courseDeg = rad2deg(course);
}

double WrapDeg(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

double SignedDeg(double d) {
    d = WrapDeg(d);
    return d > 180.0 ? d - 360.0 : d;
}

// Sails from a along the course at the setting for up to `hours` or until
// `distance` is covered, in steps of at most three hours so that the
// weather met on the way counts. Answers the hours taken.
double SailLeg(const Forecast& forecast, GeoPoint a, double courseDeg, double distance, double setting, double start,
               double* fuel) {
    double hours = 0, done = 0;
    if (setting <= 0) return 0;
    const double course = deg2rad(courseDeg);
    while (done < distance - 1e-9) {
        const WeatherSample w = forecast.At(nrm2deg(a.lat), nrm2deg(a.lon), start + hours / 24.0);
        const LegPerformanceFigures f = Perform(setting, courseDeg, w);
        const double step = std::min(distance - done, f.speedKn * 3.0);
        const double dt = step / f.speedKn;
        GeoPoint next;
        RL_DirPosComputation(a, &next, course, step);
        a = next;
        hours += dt;
        done += step;
        if (fuel) *fuel += f.foRateTPerDay * dt / 24.0;
    }
    return hours;
}

struct FrontPoint {
    GeoPoint position;
    int parent = -1;  // index in the previous front
};

// The isochrone track from a to b at the setting: positions after each
// step, b last; empty when no track keeps within the wave limit.
std::vector<GeoPoint> IsochroneTrack(const Forecast& forecast, const GeoPoint& a, const GeoPoint& b, double setting,
                                     double start, double maxWave, int headings, double spreadDeg, double* hours) {
    double direct = 0, axis = 0;
    RhumbLine(a, b, &direct, &axis);
    const double dt = std::max(1.0, direct / setting / 40.0);
    const int sectors = static_cast<int>(spreadDeg * 2.4);
    const int maxSteps = static_cast<int>(4.0 * direct / (setting * dt)) + 10;
    std::vector<std::vector<FrontPoint>> fronts{{FrontPoint{a, -1}}};
    for (int step = 0; step < maxSteps; ++step) {
        const double t = start + step * dt / 24.0;
        const std::vector<FrontPoint>& front = fronts.back();
        std::vector<FrontPoint> next(sectors);
        std::vector<double> remaining(sectors, kInfinity);
        double bestArrival = kInfinity;
        int arrivedFrom = -1;
        for (int i = 0; i < static_cast<int>(front.size()); ++i) {
            const GeoPoint& p = front[i].position;
            double toGo = 0, bearing = 0;
            RhumbLine(p, b, &toGo, &bearing);
            const WeatherSample w = forecast.At(nrm2deg(p.lat), nrm2deg(p.lon), t);
            if (maxWave > 0 && w.waveHeightM > maxWave) continue;
            // Arrival within this step on the direct line.
            const double directSpeed = Perform(setting, bearing, w).speedKn;
            if (toGo <= directSpeed * dt) {
                const double arrival = toGo / directSpeed;
                if (arrival < bestArrival) {
                    bestArrival = arrival;
                    arrivedFrom = i;
                }
                continue;
            }
            for (int h = 0; h < headings; ++h) {
                const double offset = headings == 1 ? 0 : -spreadDeg + 2.0 * spreadDeg * h / (headings - 1);
                const double course = WrapDeg(bearing + offset);
                const double speed = Perform(setting, course, w).speedKn;
                GeoPoint q;
                RL_DirPosComputation(p, &q, deg2rad(course), speed * dt);
                double fromStart = 0, angle = 0, left = 0, unused = 0;
                RhumbLine(a, q, &fromStart, &angle);
                RhumbLine(q, b, &left, &unused);
                const double off = SignedDeg(angle - axis);
                if (std::fabs(off) > spreadDeg * 1.2) continue;
                const int sector = std::clamp(static_cast<int>((off / (spreadDeg * 1.2) + 1.0) / 2.0 * sectors), 0,
                                              sectors - 1);
                if (left < remaining[sector]) {
                    remaining[sector] = left;
                    next[sector] = FrontPoint{q, i};
                }
            }
        }
        if (arrivedFrom >= 0) {
            *hours = step * dt + bestArrival;
            std::vector<GeoPoint> track{b};
            int index = arrivedFrom;
            for (int f = static_cast<int>(fronts.size()) - 1; f > 0; --f) {
                track.push_back(fronts[f][index].position);
                index = fronts[f][index].parent;
            }
            std::reverse(track.begin(), track.end());
            return track;
        }
        std::vector<FrontPoint> kept;
        for (int s = 0; s < sectors; ++s)
            if (remaining[s] < kInfinity) kept.push_back(next[s]);
        if (kept.empty()) return {};
        fronts.push_back(std::move(kept));
    }
    return {};
}

int Headings(int accuracy) { return accuracy == 1 ? 21 : accuracy == 3 ? 7 : 13; }
double Spread(int spread) { return spread == 1 ? 60.0 : spread == 3 ? 25.0 : 40.0; }

// The answer at one engine setting for the optimisable legs.
Solution Run(const SolverInput& in, const Forecast& forecast, double optimisedSetting, bool optimise) {
    Solution s;
    double time = in.departure;
    const int n = static_cast<int>(in.route.size());
    for (int i = 0; i < n; ++i) {
        const PlannedWaypoint& w = in.route[i];
        SolvedWaypoint out;
        out.lat = w.lat;
        out.lon = w.lon;
        out.time = time;
        out.stoppageHours = w.stoppageHours;
        out.speedOptimisable = w.speedOptimisable;
        out.trackOptimisable = w.trackOptimisable;
        if (i == n - 1) {
            out.weather = forecast.At(w.lat, w.lon, time);
            s.waypoints.push_back(out);
            break;
        }
        time += w.stoppageHours / 24.0;
        const double own = w.speedSetting > 0 ? w.speedSetting : in.routeSpeed > 0 ? in.routeSpeed : 12.0;
        const double setting = optimise && w.speedOptimisable ? optimisedSetting : own;
        const GeoPoint a = Point(w.lat, w.lon);
        const GeoPoint b = Point(in.route[i + 1].lat, in.route[i + 1].lon);
        std::vector<GeoPoint> track{b};
        if (optimise && w.trackOptimisable) {
            double hours = 0;
            track = IsochroneTrack(forecast, a, b, setting, time, in.maxWaveHeight, Headings(in.accuracy),
                                   Spread(in.spread), &hours);
            if (track.empty()) {
                s.error = "No route within the wave height limit of " + std::to_string(in.maxWaveHeight) + " m.";
                return s;
            }
        }
        // The legs of this stretch: from a through the track's points to b.
        GeoPoint from = a;
        for (size_t k = 0; k < track.size(); ++k) {
            SolvedWaypoint leg = out;
            if (k > 0) {
                leg = SolvedWaypoint{};
                leg.lat = nrm2deg(from.lat);
                leg.lon = nrm2deg(from.lon);
                leg.time = time;
                leg.fromRequest = false;
                leg.speedOptimisable = out.speedOptimisable;
                leg.trackOptimisable = true;
            }
            leg.speedSetting = setting;
            RhumbLine(from, track[k], &leg.legDistance, &leg.legCourseDeg);
            leg.weather = forecast.At(nrm2deg(from.lat), nrm2deg(from.lon), time);
            double fuel = 0;
            leg.legHours = SailLeg(forecast, from, leg.legCourseDeg, leg.legDistance, setting, time, &fuel);
            leg.performance = Perform(setting, leg.legCourseDeg, leg.weather);
            if (leg.legHours > 0) leg.performance.speedKn = leg.legDistance / leg.legHours;
            s.totalDistance += leg.legDistance;
            s.totalFuel += fuel;
            time += leg.legHours / 24.0;
            s.waypoints.push_back(leg);
            from = track[k];
        }
    }
    s.ok = true;
    return s;
}

double Cost(const SolverInput& in, const Solution& s) {
    const double arrival = s.waypoints.back().time;
    double cost = s.totalFuel * in.fuelCost + (arrival - in.departure) * in.dayCost;
    if (in.targetArrival > 0) {
        if (arrival < in.targetArrival) cost += (in.targetArrival - arrival) * in.earlyCost;
        if (arrival > in.targetArrival) cost += (arrival - in.targetArrival) * in.lateCost;
    }
    return cost;
}

}  // namespace

Solution Solve(const SolverInput& in, const Forecast& forecast) {
    if (in.route.size() < 2) {
        Solution s;
        s.error = "The route has fewer than two waypoints.";
        return s;
    }
    if (in.goal == Goal::Evaluate) return Run(in, forecast, 0, false);
    const double base = in.routeSpeed > 0 ? in.routeSpeed : 12.0;
    const double low = in.minSpeed > 0 ? in.minSpeed : base * 0.8;
    const double high = std::max(low, in.maxSpeed > 0 ? in.maxSpeed : base * 1.2);
    switch (in.goal) {
        case Goal::ShortestTime: return Run(in, forecast, high, true);
        case Goal::LowestFuel: return Run(in, forecast, low, true);
        case Goal::FixedArrival: {
            if (in.targetArrival <= in.departure) return Run(in, forecast, high, true);
            // The lowest setting that still arrives in time.
            double lo = low, hi = high;
            Solution best = Run(in, forecast, hi, true);
            if (!best.ok || best.waypoints.back().time > in.targetArrival) return best;
            for (int k = 0; k < 8; ++k) {
                const double mid = (lo + hi) / 2;
                Solution s = Run(in, forecast, mid, true);
                if (s.ok && s.waypoints.back().time <= in.targetArrival) {
                    best = std::move(s);
                    hi = mid;
                } else {
                    lo = mid;
                }
            }
            return best;
        }
        case Goal::LowestCost:
        default: {
            Solution best;
            double bestCost = kInfinity;
            for (int k = 0; k <= 5; ++k) {
                Solution s = Run(in, forecast, low + (high - low) * k / 5.0, true);
                if (!s.ok) {
                    if (!best.ok) best = std::move(s);
                    continue;
                }
                const double cost = Cost(in, s);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = std::move(s);
                }
            }
            return best;
        }
    }
}

}  // namespace routegen
