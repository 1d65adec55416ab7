#include "routeplanning/curved_ebl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/geometry/route_geometry.h"
#include "shell/route_types.h"
#include "shell/settingsfile/settings_file_values.h"

namespace routeplanning {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kArcSteps = 24;  // points of a half turn and more; fewer for less

double Normalised(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

double Finite(double v, double lo, double hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

bool Within(ScreenPt a, ScreenPt b, int tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

}  // namespace

double AngleDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

void CEBLManager::LoadSettings(const settingsfile::CeblFileValues& v) {
    on = v.show_cebl;
    if (v.cebl_mode >= kOff && v.cebl_mode <= kManual) mode = v.cebl_mode;
    straightTolerance = Finite(v.straight_tolerance, 0, 180);
    course = Normalised(v.cebl_crs);
    turnRadius = Finite(v.cebl_turn, 0, kMaxTurnRadius);
    distance = Finite(v.cebl_dist, 0, kMaxDistance);
    Recompute();
}

void CEBLManager::SaveSettings(settingsfile::CeblFileValues* v) const {
    v->show_cebl = on;
    v->cebl_mode = mode;
    v->straight_tolerance = straightTolerance;
    v->cebl_crs = course;
    v->cebl_turn = turnRadius;
    v->cebl_dist = distance;
}

void CEBLManager::SetMode(int32_t m) {
    if (m < kOff || m > kManual) return;
    mode = m;
    if (mode != kManual) dragTurn = false;
    if (mode == kOff) dragEnd = dragOrigin = false;
    Recompute();
    if (updatePanel) updatePanel(true);
}

void CEBLManager::SetCourseTurnDistance(double c, double t, double d, bool) {
    course = Normalised(c);
    turnRadius = Finite(t, 0, kMaxTurnRadius);
    distance = Finite(d, 0, kMaxDistance);
    Recompute();
}

void CEBLManager::SwitchOff() {
    available = false;
    mode = kOff;
    dragEnd = dragTurn = dragOrigin = false;
    Recompute();
    if (on) {
        on = false;
        if (updatePanel) updatePanel(false);
    }
}

void CEBLManager::UpdateFromOwnShip(const GeoPoint& own, double cog, double lead, int) {
    own_ = own;
    cog_ = Normalised(cog);
    lead_ = Finite(lead, 0, 100);
    haveOwn_ = true;
    Recompute();
}

GeoPoint CEBLManager::ToGeo(Local l) const {
    const double d = std::hypot(l.x, l.y);
    if (d < 1e-9) return own_;
    GeoPoint g;
    DirPosComputation(own_, &g, std::atan2(l.x, l.y), d);
    return g;
}

CEBLManager::Local CEBLManager::ToLocal(const GeoPoint& g) const {
    double d = 0, b = 0;
    InvPosComputation(own_, g, &d, &b);
    return {d * std::sin(b), d * std::cos(b)};
}

void CEBLManager::Recompute() {
    points_.clear();
    projected_ = false;
    side_ = 0;
    if (!haveOwn_ || mode == kOff) return;
    const auto dir = [](double deg) { return Local{std::sin(deg * kDegree), std::cos(deg * kDegree)}; };
    const Local h = dir(cog_);
    turnStart_ = {h.x * lead_, h.y * lead_};
    std::vector<Local> local{{0, 0}, turnStart_};
    const double delta = AngleDifference(course, cog_);
    turnEnd_ = turnStart_;
    if (turnRadius > 0 && std::abs(delta) > straightTolerance && delta != 0) {
        side_ = delta > 0 ? 1 : -1;
        const Local n = dir(cog_ + 90.0 * side_);
        centre_ = {turnStart_.x + n.x * turnRadius, turnStart_.y + n.y * turnRadius};
        const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(delta) / 180.0 * kArcSteps)));
        for (int k = 1; k <= steps; ++k) {
            const Local r = dir(cog_ + delta * k / steps - 90.0 * side_);
            local.push_back({centre_.x + r.x * turnRadius, centre_.y + r.y * turnRadius});
        }
        turnEnd_ = local.back();
    }
    const Local c = dir(course);
    const Local end{turnEnd_.x + c.x * distance, turnEnd_.y + c.y * distance};
    local.push_back(end);
    // The turn handle halfway along the line after the turn, or at its end
    // while that line is too short to hold both.
    const double half = std::max(distance * 0.5, 0.0);
    const Local handle{turnEnd_.x + c.x * half, turnEnd_.y + c.y * half};
    bounds_ = GeoRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Local& l : local) {
        const GeoPoint g = ToGeo(l);
        if (!points_.empty() && points_.back() == g) continue;
        points_.push_back(g);
        bounds_.west = std::min(bounds_.west, g.lon);
        bounds_.east = std::max(bounds_.east, g.lon);
        bounds_.south = std::min(bounds_.south, g.lat);
        bounds_.north = std::max(bounds_.north, g.lat);
    }
    end_ = points_.back();
    turnHandle_ = ToGeo(handle);
}

void CEBLManager::Project(const ToScreen& toScreen) {
    screen_.clear();
    projected_ = false;
    if (points_.empty() || !toScreen) return;
    for (const GeoPoint& g : points_) {
        ScreenPt s;
        if (!toScreen(g, &s)) return;
        screen_.push_back(s);
    }
    if (!toScreen(end_, &endScreen_) || !toScreen(turnHandle_, &turnScreen_)) return;
    projected_ = true;
}

bool CEBLManager::HitTestEnd(ScreenPt at) const {
    return projected_ && Within(at, endScreen_, kHandleTolerance);
}

bool CEBLManager::HitTestTurnHandle(ScreenPt at) const {
    return projected_ && mode == kManual && Within(at, turnScreen_, kHandleTolerance);
}

bool CEBLManager::Click(ScreenPt at) {
    if (dragEnd || dragTurn || dragOrigin) {
        dragEnd = dragTurn = dragOrigin = false;
        return true;
    }
    if (HitTestEnd(at)) dragEnd = true;
    else if (mode == kManual && HitTestTurnHandle(at)) dragTurn = true;
    else if (HitTestOrigin(at)) dragOrigin = true;
    return dragEnd || dragTurn || dragOrigin;
}

double CEBLManager::TurnFromPoint(const GeoPoint& at) const {
    if (points_.empty()) return distance;
    const Local p = ToLocal(at);
    const double c = course * kDegree;
    const double along = (p.x - turnEnd_.x) * std::sin(c) + (p.y - turnEnd_.y) * std::cos(c);
    return std::clamp(along, 0.0, kMaxDistance);
}

double CEBLManager::CourseFromPoint(const GeoPoint& at) const {
    if (points_.empty()) return -1;
    const Local p = ToLocal(at);
    const double h = cog_ * kDegree;
    const double dx = p.x - turnStart_.x, dy = p.y - turnStart_.y;
    if (turnRadius <= 0) {
        if (std::hypot(dx, dy) < 1e-6) return -1;
        return Normalised(std::atan2(dx, dy) / kDegree);
    }
    // Starboard of the course over ground: a turn to starboard.
    const double across = dx * std::cos(h) - dy * std::sin(h);
    const int side = across >= 0 ? 1 : -1;
    const double cx = turnStart_.x + std::cos(h) * turnRadius * side;
    const double cy = turnStart_.y - std::sin(h) * turnRadius * side;
    const double d = std::hypot(p.x - cx, p.y - cy);
    if (d <= turnRadius) return -1;
    const double phi = std::atan2(p.x - cx, p.y - cy) / kDegree;
    const double alpha = std::acos(turnRadius / d) / kDegree;
    return Normalised(phi - side * (alpha - 90.0));
}

double CurvedEblLead(const CurvedEblLeadInputs& in) {
    double r = 0.01 * in.defaultTurnRadius;
    const shell::R_typ* route = in.route;
    const int f = in.steeredWaypoint;
    if (route && !in.offTrack && in.inTurn && f >= 2 && f < route->count && f < shell::kRouteMaxWaypoints) {
        const shell::WP_typ& before = route->wp[f - 2];
        const shell::WP_typ& p = route->wp[f - 1];
        const double c0 = before.legCourse, c1 = p.legCourse;
        const double delta = AngleDifference(c0, c1);
        const GeoPoint pg{p.lon, p.lat};
        double d = 0, beta = 0;
        InvPosComputation(in.own, pg, &d, &beta);
        const double x = std::sin(beta - c0 * kDegree) * d;
        const double s = std::sin((180.0 - std::abs(delta)) * kDegree);
        if (in.defaultTurnRadius < 0 || std::abs(delta) <= 15.0 || s == 0) {
            if (!in.turnStartPassed) {
                double d2 = 0, b2 = 0;
                shell::geometry::RhumbDistBearing(&d2, &b2, shell::ChartPoint{in.own.lon, in.own.lat},
                                                  shell::ChartPoint{p.lon, p.lat});
                const double radicand = d2 * d2 - x * x;
                r = radicand >= 0 ? std::sqrt(radicand) : d2;
            } else {
                r = 0;
            }
        } else {
            const double t = delta >= 0 ? -x / s : x / s;
            GeoPoint a, b;
            DirPosComputation(in.own, &a, c1 * kDegree, t);
            const double radius = std::max(0.0, 0.01 * in.defaultTurnRadius);
            DirPosComputation(pg, &b, Normalised(c0 + 180.0) * kDegree, radius);
            double ab = 0;
            InvPosComputation(b, a, &ab, nullptr);
            r = radius - ab;
        }
    }
    if (std::abs(in.rateOfTurn) > 5) r = 0;
    return std::isfinite(r) ? r : 0;
}

}  // namespace routeplanning
