#include "routemonitor/follow_own_ship.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace routemonitor {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

int Rnd(double v) { return static_cast<int>(v); }

}  // namespace

FollowDecision AutoFollowOwnShip(bool force, const FollowInput& in, FollowState& state) {
    FollowDecision decision;
    if (in.zoomLevel == 20 || in.recentrePending || !in.autoDown) return decision;
    const int sx = in.shipX, sy = in.shipY, cx = in.centreX, cy = in.centreY;
    const int w = in.width, h = in.height;
    bool moving = force;
    if (in.sog >= 1.2f && in.zoomLevel < 14) moving = true;
    if (in.sog <= 0.8f || in.zoomLevel > 13) moving = false;
    bool needed = force;
    if (moving) {
        const int margin = std::max(1, Rnd(in.boatSens * h * in.boatOff * 0.004));
        state.lookAheadMargin = margin;
        needed = needed || std::abs(sx - cx) > Rnd(0.45 * w) || std::abs(sy - cy) > Rnd(0.45 * h) ||
                 IsOwnShipPastLookAhead(in.chartRotation, in, margin);
        if (!needed) return decision;
        if (force) {
            decision.x = sx;
            decision.y = Rnd(sy - (in.boatOff + 1) * h * 0.04);
        } else {
            const double a = (in.cog - in.chartRotation) * kDegToRad;
            const int f = Rnd((in.boatOff + 1) * h * 0.04);
            const int g = in.dispModeFirstItem ? Rnd((in.boatOff + 1) * w * 0.04) : f;
            decision.x = sx + Rnd(std::sin(a) * g);
            decision.y = sy - Rnd(std::cos(a) * f);
        }
    } else {
        const int dx = Rnd(w * 0.02 * (11 - in.boatSens));
        const int dy = Rnd(h * 0.02 * (11 - in.boatSens));
        needed = needed || std::abs(sx - cx) > dx || std::abs(sy - cy) > dy;
        if (!needed) return decision;
        decision.x = sx;
        decision.y = sy;
    }
    decision.recentre = true;
    return decision;
}

bool IsOwnShipPastLookAhead(float rotation, const FollowInput& in, int margin) {
    double a = std::fmod(static_cast<double>(in.cog) - rotation, 360.0);
    if (a < 0) a += 360.0;
    const double m = margin;
    const double dx = in.shipX - in.centreX, dy = in.shipY - in.centreY;
    if (a > 350 || a < 10) return dy < m;
    if (a > 170 && a < 190) return dy > -m;
    if (a > 80 && a < 100) return dx > -m;
    if (a > 260 && a < 280) return dx < m;
    const double t = std::tan(a * kDegToRad);
    const double b = m / std::cos(a * kDegToRad);
    if (a > 90 && a < 270) return dy > b + t * dx;
    return dy < b + t * dx;
}

float NextViewRotation(float stored, bool dispModeThirdItem, bool orientationByMode, char orientationMode,
                       float steeringCourse, float reportedCourse) {
    float rotation = stored;
    if (dispModeThirdItem || orientationByMode) rotation = steeringCourse;
    if (orientationByMode) {
        if (orientationMode == 'N') rotation = 0;
        if (orientationMode == 'C') rotation = reportedCourse;
    }
    return rotation;
}

FormRect ClampFormToMapPanel(FormRect form, const FormRect& mapPanel, bool mainPanelVisible, int mainPanelLeft) {
    if (form.top < mapPanel.top) form.top = mapPanel.top;
    if (form.left < mapPanel.left) form.left = mapPanel.left;
    if (mainPanelVisible) {
        if (mainPanelLeft - form.width < 0) {
            form.width = mainPanelLeft;
        } else if (form.left + form.width > mainPanelLeft) {
            form.left = mainPanelLeft - form.width;
        }
    }
    return form;
}

}  // namespace routemonitor
