#include "routemonitor/route_monitor.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/geodesy/geodesy.h"
#include "routemonitor/route_activation.h"
#include "routemonitor/route_math.h"

namespace routemonitor {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kFinalWaypointRadius = 0.1;  // NM

double Sin(double degrees) { return std::sin(degrees * kDegToRad); }

bool StrictlyBetween(double v, double lo, double hi) { return v > lo && v < hi; }

// The closing factor of the off-track check at activation.
int ActivationLaneFactor(const MonitorSettings& settings) {
    if (!settings.trackControlAvailable) return 33;
    static constexpr int kFactors[] = {100, 66, 50, 33, 25, 20};
    return settings.laneDelta >= 0 && settings.laneDelta <= 5 ? kFactors[settings.laneDelta] : 100;
}

}  // namespace

bool WaypointAlarmWanted(const shell::R_typ& route, const MonitorState& state, const MonitorSettings& settings) {
    if (route.mode != 1 || state.activationCountdown != 0) return false;
    if (settings.trackControlAvailable) return settings.autopilotMode == 'T' || settings.waypointAlarm;
    return settings.waypointAlarm;
}

CycleOutcome RouteMonitor::Monitor(shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings,
                                   const CycleGate& gate, RouteAlerts* alerts, const MonitorHooks& hooks) {
    CycleOutcome outcome;
    if (!gate.programRunning || gate.routeChangePending || gate.redrawPending) return outcome;
    if (!state_.monitoring || route.count < 2) return outcome;
    outcome.ran = true;
    state_.positionLost = false;
    results_.distanceToGo = 0;
    results_.timeToGo = 0;
    FillRouteDefaults(route);
    const int last = std::min(route.count, shell::kRouteMaxWaypoints) - 1;
    state_.fromWaypoint = std::clamp(state_.fromWaypoint, 1, last);

    const double w = settings.wheelOverDistance * 0.01;
    Passing passing;
    if (PassingTest(route, own, w, settings, passing, outcome, hooks)) {
        if (WaypointPassed(route, own, settings, alerts, hooks, outcome)) {
            Publish(route);
            return outcome;
        }
    }
    CrossTrack(route, own);
    CourseToSteer(route, own, settings, w, passing);
    DistanceToGo(route, own, w, passing);
    Eta(route, own, settings, w);

    // The arrival minute at the wheel-over line: its change redraws.
    int arrival = -1;
    if (own.sog > 0) {
        const std::time_t at = static_cast<std::time_t>(own.now + settings.timeZone * 600 +
                                                        results_.distanceToWheelOver / own.sog * 3600.0);
        std::tm tm{};
        gmtime_r(&at, &tm);
        arrival = tm.tm_hour * 100 + tm.tm_min;
    }
    if (arrival != state_.arrivalMinute) {
        state_.arrivalMinute = arrival;
        if (hooks.requestRedraw) hooks.requestRedraw(redraw::kArrivalMinute);
    }

    OffTrackAtActivation(route, settings, own, hooks);
    ApproachWarnings(route, settings, alerts);
    OffTrackAlert(route, settings, own, alerts);
    CourseDifferenceAlert(route, settings, own, alerts);
    Publish(route);
    return outcome;
}

void RouteMonitor::PositionLost(const shell::R_typ& route, const MonitorSettings& settings, RouteAlerts* alerts) {
    state_.positionLost = true;
    OwnShipInput none;
    none.positionValid = false;
    OffTrackAlert(route, settings, none, alerts);
    if (state_.courseDifferenceAlert) {
        state_.courseDifferenceAlert = false;
        if (alerts) alerts->Clear(alertcode::kCourseDifferenceInstance, alertcode::kCourseDifference);
    }
    Publish(route);
}

void RouteMonitor::Publish(const shell::R_typ& route) {
    if (store_) store_->Publish(MakeSnapshot(route, state_, results_));
}

bool RouteMonitor::PassingTest(const shell::R_typ& route, const OwnShipInput& own, double w,
                               const MonitorSettings& settings, Passing& passing, CycleOutcome& outcome,
                               const MonitorHooks& hooks) {
    const int last = std::min(route.count, shell::kRouteMaxWaypoints) - 1;
    for (int round = 0; round < 2; ++round) {
        const int idx = state_.fromWaypoint;
        const shell::WP_typ& passed = WaypointAt(route, idx - 1);
        const shell::WP_typ& target = WaypointAt(route, idx);
        const double current = passed.legCourse;
        // 2.1: on the turn arc once the turn start lies behind.
        if (state_.inTurn) {
            if (PointBehind(own.position, passed.turnStart, WaypointAt(route, idx - 2).legCourse))
                state_.turnStartPassed = true;
        } else if (PointBehind(own.position, passed.turnEnd, current)) {
            state_.turnStartPassed = false;
        }
        state_.abeamPassed = state_.wheelOverReached = state_.lineCrossed = false;
        double abeamBearing = 0, advance = 0;
        if (state_.inTurn) {
            const DistBearing t = Toward(own.position, passed.turnEnd);
            passing.d = t.distance;
            passing.b = t.bearing;
            abeamBearing = t.bearing;
        } else if (const PassingPoint point = MonitorPassingPoint(route, idx, settings.wheelOverDistance); point.set) {
            // The last leg or a small turn: passing the passing point abeam.
            const DistBearing t = Toward(own.position, target.turnStart);
            passing.d = t.distance;
            passing.b = t.bearing;
            abeamBearing = Toward(own.position, point.point).bearing;
            advance = w;
        } else {
            const DistBearing t = Toward(own.position, target.turnStart);
            passing.d = t.distance;
            passing.b = t.bearing;
            const double next = target.legCourse;
            state_.wheelOverReached =
                std::fabs(passing.d * Sin(next - passing.b)) <= std::fabs(w * Sin(next - current));
            // The line through the turn start along the next leg.
            const double n = next > 180.0 ? next - 180.0 : next;
            state_.lineCrossed =
                StrictlyBetween(passing.b, n, n + 180.0) != StrictlyBetween(current, n, n + 180.0);
            abeamBearing = Toward(own.position, PositionOf(target)).bearing;
            advance = w;
        }
        state_.abeamPassed = BearingBehind(abeamBearing, current);
        if (w < 0) state_.wheelOverReached = state_.lineCrossed = false;
        results_.distanceToWheelOver = static_cast<float>(passing.d - (idx != last ? advance : 0.0));

        if (!(state_.abeamPassed || state_.wheelOverReached || state_.lineCrossed)) return false;
        // A pass far before the waypoint is a ship on another leg, except
        // right after activation.
        if (!(results_.distanceToWheelOver < passed.legDistance || state_.activationCountdown > 0)) return false;
        if (!state_.inTurn) return true;
        if (!state_.turnStartPassed) return false;
        state_.inTurn = false;
        outcome.turnEnded = true;
        if (hooks.requestRedraw) hooks.requestRedraw(redraw::kWaypointPassed);
        if (settings.autopilotType == 2 && state_.autopilotTurnCounter == 0) state_.autopilotTurnCounter = 1;
    }
    return false;
}

bool RouteMonitor::WaypointPassed(shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings,
                                  RouteAlerts* alerts, const MonitorHooks& hooks, CycleOutcome& outcome) {
    const bool alarm = WaypointAlarmWanted(route, state_, settings);
    const int last = std::min(route.count, shell::kRouteMaxWaypoints) - 1;
    const int idx = state_.fromWaypoint;
    if (idx < last) {
        if (route.wp[idx].chartScale > 0 && hooks.setChartScale)
            hooks.setChartScale(static_cast<uint32_t>(route.wp[idx].chartScale));
        const int now = ++state_.fromWaypoint;
        state_.inTurn = true;
        state_.toWaypointShown = -1;
        if (hooks.resetRouteSentenceTimer) hooks.resetRouteSentenceTimer();
        if (alarm && alerts) {
            if (settings.trackControlAvailable) {
                const int secondInstance = settings.autopilotType < 2 ? now - 1 : 1541;
                if (settings.autopilotType != 2 && alerts->IsPending(secondInstance, alertcode::kApproachSecond))
                    alerts->Escalate(now - 1, alertcode::kApproachFirst, 3, alertcode::kWaypointAlarm, now - 1,
                                     "Waypoint alarm");
            } else {
                alerts->Raise(now, alertcode::kWaypointAlarm, "New WP, Change course");
            }
        }
        state_.firstWarning = state_.secondWarning = state_.finalWarning = false;
        if (settings.trackControlAvailable && hooks.sendAutopilotCommand) hooks.sendAutopilotCommand(5);
        if (hooks.requestRedraw) hooks.requestRedraw(redraw::kWaypointPassed);
        if (state_.toWaypoint < state_.fromWaypoint) state_.toWaypoint = FindNextActiveWaypoint(route, state_);
        outcome.waypointPassed = true;
        return true;
    }
    if (!state_.finalPassed && Toward(own.position, PositionOf(route.wp[last])).distance < kFinalWaypointRadius) {
        if (Toward(PositionOf(route.wp[0]), PositionOf(route.wp[last])).distance < kFinalWaypointRadius) {
            // A closed route starts again.
            state_.fromWaypoint = 1;
            state_.toWaypoint = FindNextActiveWaypoint(route, state_);
        } else {
            state_.finalPassed = true;
            outcome.finalPassed = true;
            state_.sentenceResendCounter = 3;
            if (alarm && alerts) {
                if (settings.autopilotType >= 2 && settings.autopilotMode == 'T') {
                    alerts->Clear(1562, alertcode::kTrackEndWarning);
                    alerts->Raise(1560, alertcode::kTrackEnd, "");
                } else {
                    alerts->Raise(idx, alertcode::kFinalWaypoint, "Final WP passed");
                }
            }
        }
    }
    return false;
}

void RouteMonitor::CrossTrack(const shell::R_typ& route, const OwnShipInput& own) {
    if (state_.graceCountdown > 0) --state_.graceCountdown;
    const int idx = state_.fromWaypoint;
    const double previous = WaypointAt(route, idx - 2).legCourse;
    const double current = WaypointAt(route, idx - 1).legCourse;
    turnAngle_ = idx >= 2 ? Normalize360(previous - current) : 0.0;
    if (state_.turnStartPassed && state_.inTurn) {
        const shell::WP_typ& turn = WaypointAt(route, idx - 1);
        const double r = Toward(turn.turnStart, turn.turnCentre).distance;
        const DistBearing c = Toward(own.position, turn.turnCentre);
        results_.crossTrack = r - c.distance;
        if (turnAngle_ > 180.0) results_.crossTrack = -results_.crossTrack;
        results_.arcCourse = static_cast<float>(Normalize360(turnAngle_ < 180.0 ? c.bearing + 90 : c.bearing - 90));
    } else {
        const int k = state_.inTurn ? idx - 2 : idx - 1;
        if (k >= 0) {
            const shell::ChartPoint legStart = route.wp[k].turnEnd;
            const shell::ChartPoint legEnd = route.wp[k + 1].turnStart;
            shell::ChartPoint a = legStart, b = legEnd;
            shell::geometry::SplitRhumbLeg(legStart, legEnd, &a, &pieceCache_, own.position, &b);
            const DistBearing toA = Toward(own.position, a);
            const double legBearing = Toward(a, b).bearing;
            results_.crossTrack = Sin(toA.bearing - legBearing) * toA.distance;
        }
    }
    double b = Toward(own.position, WaypointAt(route, idx).turnStart).bearing;
    if (b > 359.9) b = 0;
    results_.bearingToTurnStart = static_cast<float>(b);
}

void RouteMonitor::CourseToSteer(const shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings,
                                 double w, const Passing& passing) {
    const int idx = state_.fromWaypoint;
    const double current = WaypointAt(route, idx - 1).legCourse;
    double cts = passing.b;
    if (state_.inTurn) {
        const shell::WP_typ& turn = WaypointAt(route, idx - 1);
        if (std::fabs(results_.crossTrack) < 1.5 * LaneNm(route, idx - 1)) {
            GeoPoint q;
            DirPosComputation_f(GeoPoint{turn.turnCentre.lon, turn.turnCentre.lat}, &q,
                                static_cast<float>(Normalize360(own.steeringCourse + 180.0) * kDegToRad),
                                static_cast<float>(w));
            const double bq = Toward(own.position, shell::ChartPoint{q.lon, q.lat}).bearing;
            cts = Normalize360(turnAngle_ < 180.0 ? bq + 90.0 : bq - 90.0);
        } else {
            cts = Toward(own.position, turn.turnEnd).bearing;
        }
        if (passing.d < w / 100.0) cts = current;
    } else {
        const double r = settings.ctsSmoothDistance * 0.01;
        if (settings.autopilotType == 1 && r > 0 && idx > 0 && passing.d < r) {
            const double a = Fold180(current - passing.b);
            cts = Normalize360(current - a * (1.0 - passing.d / r));
        }
    }
    results_.courseToSteer = static_cast<float>(cts);
    const int last = std::min(route.count, shell::kRouteMaxWaypoints) - 1;
    results_.nextLegCourse = idx < last ? WaypointAt(route, idx).legCourse : -1.0f;
    results_.lane = static_cast<float>(LaneNm(route, idx - 1));
    const bool wol = settings.trackControlAvailable || settings.trackCourseAsCts || state_.inTurn;
    results_.shownCourseToSteer = static_cast<float>(wol ? current : results_.bearingToTurnStart);
    double reference = current;
    if (state_.inTurn) reference = state_.turnStartPassed ? results_.arcCourse : WaypointAt(route, idx - 2).legCourse;
    results_.courseDeviation = static_cast<float>(Fold180(own.cog - reference));
}

void RouteMonitor::DistanceToGo(const shell::R_typ& route, const OwnShipInput& own, double w, const Passing& passing) {
    const int idx = state_.fromWaypoint;
    const int stop = std::min(state_.toWaypoint, std::min(route.count, shell::kRouteMaxWaypoints) - 1);
    double distance = 0, hours = 0;
    const auto legTime = [&](double length, int leg) {
        const shell::WP_typ& wp = WaypointAt(route, leg);
        if (wp.speed > 0) return length / (wp.speed * 0.1);
        return own.sog > 0 ? length / own.sog : 0.0;
    };
    for (int i = idx; i < stop; ++i) {
        const double length = route.wp[i].turnArc + route.wp[i].legLength;
        distance += length;
        hours += legTime(length, i);
    }
    double here;
    if (state_.inTurn) {
        const shell::WP_typ& turn = WaypointAt(route, idx - 1);
        double remaining = turn.turnArc;
        if (state_.turnStartPassed) {
            const double current = turn.legCourse;
            const double previous = WaypointAt(route, idx - 2).legCourse;
            const double toCentre = Toward(own.position, turn.turnCentre).bearing;
            const double a = AbsDifference(current, toCentre);
            const double e = AbsDifference(toCentre, previous);
            const double t = AbsDifference(current, previous);
            const double angle = ((e < 90 && 180 - t < e) || (e > 90 && e < t)) ? 90 + a : 90 - a;
            // The arc's share by the turn's own angle, not by its direction.
            remaining = t > 0 ? std::clamp(turn.turnArc * angle / t, 0.0, static_cast<double>(turn.turnArc)) : 0.0;
        } else {
            remaining += Toward(own.position, turn.turnStart).distance;
        }
        results_.remainingTurn = static_cast<float>(remaining);
        // The straight part of the leg after the turn is still to go as well.
        here = remaining + turn.legLength;
        results_.distanceToWheelOver = static_cast<float>(here - w);
        distance += here;
        hours += legTime(here, idx - 1);
    } else {
        here = passing.d;
        distance += here;
        hours += legTime(here, idx - 1);
    }
    results_.distanceToGo = static_cast<float>(distance);
    results_.timeToGo = hours;
    results_.hoursToWheelOver = own.sog > 0 ? results_.distanceToWheelOver / own.sog : -1.0;
}

void RouteMonitor::Eta(const shell::R_typ& route, const OwnShipInput& own, const MonitorSettings& settings, double w) {
    const int idx = std::max(state_.fromWaypoint, 1);
    const int stop = std::min(state_.toWaypoint, shell::kRouteMaxWaypoints - 1);
    double hours = 0;
    if (!settings.etaActualSpeed) {
        for (int i = idx; i <= stop; ++i) {
            const double speed = std::max(SpeedKn(route, i - 1), 0.1);
            if (i == idx) {
                hours = (results_.distanceToWheelOver + w) / speed;
            } else {
                hours += (route.wp[i - 1].turnArc + route.wp[i - 1].legLength) / speed;
            }
            if (i < stop && route.wp[i].delay > 0) hours += route.wp[i].delay / 60.0;
        }
    } else {
        hours = results_.timeToGo;
        if (own.sog <= 0 && hours <= 0) hours = -1;
        for (int i = idx; hours > 0 && i < stop; ++i)
            if (route.wp[i].delay > 0) hours += route.wp[i].delay / 60.0;
    }
    results_.etaHours = hours > 0 ? hours : -1;
    results_.eta = 0;
    if (hours > 0) {
        int64_t at = own.now + static_cast<int64_t>(hours * 3600.0);
        if (settings.etaTimeMode == 1) at += settings.timeZone * 600;
        if (settings.etaTimeMode == 2) at += settings.timeZone * 600 - settings.etaTimeZone * 3600;
        results_.eta = at;
    }
    // Speed to go for a required arrival at the next stop.
    results_.speedToGo = -1;
    if (settings.etaActualSpeed && settings.requiredArrivalWaypoint >= 0 &&
        settings.requiredArrivalWaypoint == state_.toWaypoint) {
        double distance = results_.distanceToGo;
        double seconds = static_cast<double>(settings.requiredArrivalTime - own.now);
        for (int i = idx; i < stop; ++i) {
            if (route.wp[i].speed == 0) continue;
            const double length = route.wp[i].turnArc + route.wp[i].legLength;
            distance -= length;
            seconds -= length / (route.wp[i].speed * 0.1) * 3600.0;
        }
        if (seconds > 0) results_.speedToGo = distance / (seconds / 3600.0);
    }
}

void RouteMonitor::OffTrackAtActivation(shell::R_typ& route, const MonitorSettings& settings, const OwnShipInput& own,
                                        const MonitorHooks& hooks) {
    const int lane = LaneHundredths(route, state_.fromWaypoint - 1);
    if ((state_.activationCountdown == 1 || state_.activationCheckRepeats) && lane > 0 && own.positionValid) {
        if (std::fabs(ActivationLaneFactor(settings) * results_.crossTrack) > lane) {
            state_.sentenceResendCounter = 3;
            state_.activationCountdown = 0;
            if (settings.selectWpAccess) {
                state_.activationCheckRepeats = false;
                if (hooks.askOffTrack && hooks.askOffTrack()) state_.offTrackAccepted = true;
            } else {
                // Nobody is asked: the check repeats until the ship is on
                // track, but the countdown ends so that waypoint alarms,
                // critical points and the passing distance work as usual.
                state_.activationCheckRepeats = true;
            }
        } else {
            state_.activationCountdown = 0;
            state_.activationCheckRepeats = false;
            state_.onTrackConfirmed = true;
            if (hooks.requestRedraw) hooks.requestRedraw(redraw::kActivation);
        }
    }
    if (state_.activationCountdown > 1) --state_.activationCountdown;
}

void RouteMonitor::ApproachWarnings(const shell::R_typ& route, const MonitorSettings& settings, RouteAlerts* alerts) {
    if (!settings.trackControlAvailable) return;
    if (!((settings.autopilotMode == 'T' && settings.autopilotType != 2) || settings.waypointAlarm)) return;
    const double hours = results_.hoursToWheelOver;
    if (hours < 0) return;
    const int64_t s = static_cast<int64_t>(hours * 3600.0);
    const int idx = state_.fromWaypoint;
    const int last = std::min(route.count, shell::kRouteMaxWaypoints) - 1;
    if (idx == last && settings.autopilotType >= 3) {
        if (!state_.finalWarning && s <= settings.firstWarningSeconds) {
            state_.finalWarning = true;
            if (alerts) alerts->Raise(1567, alertcode::kFinalApproach, "");
        }
        return;
    }
    bool firstNow = false;
    if (!state_.firstWarning && s <= settings.firstWarningSeconds) {
        state_.firstWarning = firstNow = true;
        state_.firstWarningInstance = settings.autopilotType < 2 ? idx : 1540;
        if (alerts) alerts->Raise(state_.firstWarningInstance, alertcode::kApproachFirst, "");
    }
    if (!state_.secondWarning && !firstNow && s <= settings.secondWarningSeconds) {
        state_.secondWarning = true;
        if (!alerts) return;
        // The first warning escalates under the instance it was raised with.
        const int first = state_.firstWarning ? state_.firstWarningInstance : idx;
        if (alerts->IsPending(first, alertcode::kApproachFirst))
            alerts->Escalate(first, alertcode::kApproachFirst, 3, alertcode::kWaypointAlarm, first, "");
        else
            alerts->Raise(settings.autopilotType < 2 ? idx : 1541, alertcode::kApproachSecond, "");
    }
}

void RouteMonitor::OffTrackAlert(const shell::R_typ& route, const MonitorSettings& settings, const OwnShipInput& own,
                                 RouteAlerts* alerts) {
    const int lane = LaneHundredths(route, state_.fromWaypoint - 1);
    const double x = std::fabs(results_.crossTrack);
    const bool runs = lane > 0 && state_.graceCountdown == 0 && own.positionValid && route.mode == 1 &&
                      !settings.standby;
    if (runs) {
        if (!state_.offTrackAlert && 98.0 * x > lane) {
            state_.offTrackAlert = true;
            if (alerts) alerts->Raise(alertcode::kOffTrackInstance, alertcode::kOffTrack, "Vessel OFF TRACK");
        } else if (state_.offTrackAlert && 102.0 * x < lane) {
            state_.offTrackAlert = false;
            if (alerts) alerts->Clear(alertcode::kOffTrackInstance, alertcode::kOffTrack);
        }
    } else if (state_.offTrackAlert) {
        state_.offTrackAlert = false;
        if (alerts) alerts->Clear(alertcode::kOffTrackInstance, alertcode::kOffTrack);
    }
}

void RouteMonitor::CourseDifferenceAlert(const shell::R_typ& route, const MonitorSettings& settings,
                                         const OwnShipInput& own, RouteAlerts* alerts) {
    if (!alerts || !settings.trackControlAvailable || settings.autopilotType < 2 || !settings.offCourseAlarmEnabled ||
        state_.graceCountdown != 0)
        return;
    const double dev = AbsDifference(own.steeringCourse, WaypointAt(route, state_.fromWaypoint - 1).legCourse);
    const double limit = settings.offCourseAlarmLimit * 0.1;
    const bool blocked = state_.inTurn || !own.positionValid || route.mode != 1 || state_.fromWaypoint == 0 ||
                         settings.autopilotMode != 'T';
    if (state_.courseDifferenceAlert) {
        if (blocked || dev * 1.02 < limit) {
            state_.courseDifferenceAlert = false;
            alerts->Clear(alertcode::kCourseDifferenceInstance, alertcode::kCourseDifference);
        }
    } else if (!blocked && dev * 0.98 > limit) {
        state_.courseDifferenceAlert = true;
        alerts->Raise(alertcode::kCourseDifferenceInstance, alertcode::kCourseDifference, "");
    }
}

}  // namespace routemonitor
