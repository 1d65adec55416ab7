// Safety-contour, special-condition area and navigational-hazard alerts from
// the own-ship danger check of the chart view.

#include <cmath>

#include "alerts/alarm_manager.h"

#include <exception>
#include "alerts/object_class_names.h"

namespace alerts {

bool IsHazardObjectClass(int32_t cls) {
    switch (cls) {
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 11:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 21:
        case 34:
        case 39:
        case 55:
        case 66:
        case 76:
        case 77:
        case 80:
        case 84:
        case 86:
        case 87:
        case 89:
        case 90:
        case 93:
        case 98:
        case 129:
        case 153:
        case 159:
        case 163: return true;
        default: return false;
    }
}

namespace {

// Rhumb-line distance in nautical miles; the check only compares it with
// a hundredth of a mile, so the plane form is exact enough.
double DistanceNm(const OwnShipCheckState& a, const OwnShipCheckState& b) {
    constexpr double kPi = 3.14159265358979323846;
    const double dLat = (b.lat - a.lat) * 60.0;
    double dLon = b.lon - a.lon;
    if (dLon > 180) dLon -= 360;
    if (dLon < -180) dLon += 360;
    const double dep = dLon * 60.0 * std::cos((a.lat + b.lat) * 0.5 * kPi / 180.0);
    return std::sqrt(dLat * dLat + dep * dep);
}

double CourseDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

bool IgnoredBase(const std::string& db) { return db == "World" || db == "Professional+" || db == "OVERVIEW"; }

}  // namespace

void AlarmManager::CheckChartAreaAlerts(const std::vector<DangerObject>* contour,
                                        const std::vector<DangerObject>* areas, const ChartCheckContext& ctx) {
    if (replayMode) return;
    chartCheckBusy = 1;
    try {
        const int32_t areaCode = areaAlertAsWarning ? 524 : 1033;
        const int32_t hazardCode = hazardAlertAsWarning ? 538 : 1034;
        auto counts = [&](const DangerObject& o) { return ctx.checkNonEncBases || !IgnoredBase(o.database); };
        const OwnShipCheckState& ship = ctx.ownShip;

        bool still = false;
        if (ctx.standbyMode) {
            bool failure = false;
            if (areas)
                for (const DangerObject& o : *areas)
                    if (IsCheckFailureClass(o.objectClass)) failure = true;
            if (failure || !ctx.chartDatabasesOpen) {
                still = true;
            } else if (ctx.chartViewExists && ship.valid && lastCheckState.valid &&
                       CourseDifference(ship.course, lastCheckState.course) < 2.0 && ship.speed < 0.2 &&
                       DistanceNm(lastCheckState, ship) < 0.01) {
                still = true;
            }
        }
        const bool anchorSituation = ctx.anchorWatchOn && !ctx.anchorAlertRaised;
        if (anchorSituation && !still && ship.valid && lastCheckState.valid && ship.speed < 0.5 &&
            DistanceNm(lastCheckState, ship) < 0.01)
            still = true;

        if (contour) {
            bool crossing = false;
            for (const DangerObject& o : *contour)
                if (counts(o)) crossing = true;
            if (!still && ctx.chartViewExists) lastCheckState = ship;
            if (crossing) {
                contourClearCount = 0;
                if (!(anchorSituation && still)) {
                    const int n = anchorSituation ? 3 : 1;
                    if (contourRaiseCount < n) ++contourRaiseCount;
                    if (contourRaiseCount >= n) RaiseAlert(1257, 257, "Crossing safety contour");
                }
            } else {
                contourRaiseCount = 0;
                if (!(ctx.standbyMode && still)) {
                    const int n = ctx.standbyMode ? 10 : 1;
                    if (contourClearCount < n) ++contourClearCount;
                    if (contourClearCount >= n) ClearAlert(1257, 257);
                }
            }
        }

        bool changed = false;
        if (areas) {
            const double now = Now();
            for (TAlarm& a : alerts) {
                if (a.code != areaCode || !a.active) continue;
                bool present = false;
                for (const DangerObject& o : *areas)
                    if (o.objectId == a.objectId) present = true;
                if (present) continue;
                a.lastChangeTime = now;
                a.StepRevision();
                a.active = false;
                if (outputMode == 2) SendAlf(a);
                changed = true;
            }
            bool hazard = false;
            for (const DangerObject& o : *areas) {
                if (!counts(o)) continue;
                if (IsHazardObjectClass(o.objectClass)) {
                    hazard = true;
                    continue;
                }
                bool revived = false;
                for (TAlarm& a : alerts) {
                    if (a.code != areaCode || a.objectId != o.objectId || a.active) continue;
                    a.lastChangeTime = now;
                    a.StepRevision();
                    a.active = true;
                    if (outputMode == 2) SendAlf(a);
                    changed = revived = true;
                    break;
                }
                if (!revived)
                    RaiseAlert(areaCode + 1000, areaCode, ObjectClassName(o.objectClass), &o.objectId, &o.database);
            }
            if (!hazard)
                ClearAlert(hazardCode + 1000, hazardCode);
            else
                RaiseAlert(hazardCode + 1000, hazardCode, "Navigational hazard, see danger list.");
            for (std::size_t i = 0; i < alerts.size();) {
                TAlarm& a = alerts[i];
                if (a.code == areaCode && a.acknowledged && !a.active) {
                    QueueRemovalAlr(a);
                    alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                } else {
                    ++i;
                }
            }
        }
        if (changed) StateChanged();
    } catch (const std::exception&) {
        // A failed check must not stop the timer that runs it.
    }
    chartCheckBusy = 0;
}

}  // namespace alerts
