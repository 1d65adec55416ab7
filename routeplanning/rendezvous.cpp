#include "routeplanning/rendezvous.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/route_types.h"
#include "shell/target_types.h"

namespace routeplanning {

namespace {

// A small plane around a leg's first point, NM east and north; good for the
// crossing of a leg with a target's track near it.
struct Plane {
    GeoPoint origin;
    double cosLat = 1;
    explicit Plane(const GeoPoint& o) : origin(o), cosLat(std::cos(nrm2rad(o.lat))) {}
    void ToLocal(const GeoPoint& g, double* x, double* y) const {
        *x = nrm2deg(lonDelta(origin.lon, g.lon)) * 60.0 * cosLat;
        *y = nrm2deg(g.lat - origin.lat) * 60.0;
    }
    GeoPoint ToGeo(double x, double y) const {
        const double dLon = cosLat > 1e-9 ? x / 60.0 / cosLat : 0.0;
        return GeoPoint{static_cast<int32_t>(static_cast<int64_t>(origin.lon) + deg2nrm(dLon)),
                        origin.lat + deg2nrm(y / 60.0)};
    }
};

struct Leg {
    GeoPoint from, to;
    int32_t waypoint = -1;
    double startNm = 0;  // the route's distance from the own ship to `from`
    double length = 0;
    double ex = 0, ey = 0;  // `to` in the leg's plane
    double waitHours = 0;   // the own ship's waits at stops before the leg's end
    Plane plane{GeoPoint{}};
};

bool TargetMoves(const shell::Arpa_typ& t) {
    return t.slotInUse != -1 && t.removal != 3 && t.status != 'X' && std::isfinite(t.speed) &&
           t.speed >= RDVManager::kMinTargetSpeed && std::isfinite(t.course);
}

}  // namespace

void RDVManager::Update(const GeoPoint& own, double speed) {
    points_.clear();
    if (!route_ || !(speed > 0) || !std::isfinite(speed)) return;
    const int count = std::clamp(route_->count, 0, shell::kRouteMaxWaypoints);
    if (count < 1) return;
    const int steered = std::clamp(steered_, 0, count - 1);
    // The route ahead, from the own position.
    std::vector<Leg> legs;
    double along = 0;
    GeoPoint at = own;
    double waits = 0;  // a stop's wait on the way counts against the own ship
    for (int i = steered - 1; i < count - 1; ++i) {
        if (i >= steered && route_->wp[i].delay > 0) waits += route_->wp[i].delay / 60.0;
        Leg leg;
        leg.from = at;
        leg.to = GeoPoint{route_->wp[i + 1].lon, route_->wp[i + 1].lat};
        leg.waypoint = i;
        leg.waitHours = waits;
        RL_InvPosComputation(leg.from, leg.to, &leg.length, nullptr);
        leg.startNm = along;
        along += leg.length;
        leg.plane = Plane(leg.from);
        leg.plane.ToLocal(leg.to, &leg.ex, &leg.ey);
        legs.push_back(leg);
        at = leg.to;
    }
    for (size_t slot = 0; slot < targets_.size(); ++slot) {
        const shell::Arpa_typ& t = targets_[slot];
        if (!TargetMoves(t)) continue;
        const double c = deg2rad(t.course);
        const double dx = std::sin(c), dy = std::cos(c);
        for (const Leg& leg : legs) {
            if (!(leg.length > 1e-6)) continue;
            const Plane& plane = leg.plane;
            const double ex = leg.ex, ey = leg.ey;
            double tx, ty;
            plane.ToLocal(GeoPoint{t.lon, t.lat}, &tx, &ty);
            // leg.from + s * e == target + u * d, 0 <= s <= 1, u >= 0 (NM along the track).
            const double det = ex * (-dy) - ey * (-dx);
            if (std::fabs(det) < 1e-9) continue;  // parallel: no single crossing
            const double rx = tx, ry = ty;
            const double s = (rx * (-dy) - ry * (-dx)) / det;
            const double u = (ex * ry - ey * rx) / det;
            if (s < 0 || s > 1 || u < 0) continue;
            const double targetHours = u / t.speed;
            if (targetHours > kMaxTargetHours) continue;
            RendezvousPoint p;
            p.target = t.slotInUse;
            p.id = static_cast<int32_t>(slot) * 1024 + (leg.waypoint + 2);
            p.position = plane.ToGeo(s * ex, s * ey);
            p.waypoint = leg.waypoint;
            p.ownHours = (leg.startNm + s * leg.length) / speed + leg.waitHours;
            p.targetHours = targetHours;
            points_.push_back(p);
        }
    }
    if (held && !Find(heldId_)) {
        held = false;  // the held crossing is gone
        heldId_ = -1;
        released = true;
    }
    if (hovered >= 0 && !Find(hovered)) hovered = -1;
}

void RDVManager::Project(const ToScreen& toScreen, int xOffset, int yOffset) {
    for (RendezvousPoint& p : points_) {
        ScreenPt s;
        p.visible = toScreen && toScreen(p.position, &s);
        p.screen = ScreenPt{s.x + xOffset, s.y + yOffset};
    }
}

int32_t RDVManager::HitTest(ScreenPt at) const {
    if (selectedTarget == -1) return -1;
    for (const RendezvousPoint& p : points_) {
        if (!p.visible || p.target != selectedTarget) continue;
        if (std::abs(p.screen.x - at.x) < kHitTolerance && std::abs(p.screen.y - at.y) < kHitTolerance) return p.id;
    }
    return -1;
}

bool RDVManager::Hover(ScreenPt at) {
    if (!enabled || !shown) return false;
    if (held) return true;  // the held point stays; the painter shows it
    const int32_t was = hovered;
    hovered = HitTest(at);
    return hovered != was || hovered >= 0;
}

bool RDVManager::Click(ScreenPt at) {
    if (!enabled || !shown) return false;
    if (held) {
        held = false;
        heldId_ = -1;
        released = true;
        redraw = true;
        return true;
    }
    if (selectedTarget == -1) return false;
    const int32_t id = HitTest(at);
    if (id < 0) return false;
    held = true;
    heldId_ = id;
    hovered = id;
    redraw = true;
    return true;
}

const RendezvousPoint* RDVManager::Find(int32_t id) const {
    for (const RendezvousPoint& p : points_)
        if (p.id == id) return &p;
    return nullptr;
}

std::string RDVManager::Label(const RendezvousPoint& p) {
    const auto hm = [](double hours) {
        const long minutes = std::lround(std::max(hours, 0.0) * 60.0);
        char text[48];
        std::snprintf(text, sizeof text, "%02ld:%02ld", std::min(minutes / 60, 99L), minutes % 60);
        return std::string(text);
    };
    const double gap = p.targetHours - p.ownHours;
    std::string text = "Own " + hm(p.ownHours) + "  Tgt " + hm(p.targetHours);
    if (std::fabs(gap) < 1.0 / 60.0) return text + "  together";
    return text + (gap > 0 ? "  own first by " : "  target first by ") + hm(std::fabs(gap));
}

}  // namespace routeplanning
