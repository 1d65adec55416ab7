#include "platform/chartkernel/render/viewport_rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chartkernel {

namespace {

PlaneRect boundsOf(const PlanePoint (&pts)[4]) {
    PlaneRect r;
    r.left = r.right = pts[0].x;
    r.bottom = r.top = pts[0].y;
    for (const auto& p : pts) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.bottom = std::min(r.bottom, p.y);
        r.top = std::max(r.top, p.y);
    }
    return r;
}

}  // namespace

void ViewportRotation::setDegrees(double degrees) {
    if (!std::isfinite(degrees)) degrees = 0.0;
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0.0;
    degrees_ = d;
    radians_ = d * std::numbers::pi / 180.0;
    // Exact quarter turns keep straight lines straight on screen.
    if (d == 0.0) {
        cos_ = 1;
        sin_ = 0;
    } else if (d == 90.0) {
        cos_ = 0;
        sin_ = 1;
    } else if (d == 180.0) {
        cos_ = -1;
        sin_ = 0;
    } else if (d == 270.0) {
        cos_ = 0;
        sin_ = -1;
    } else {
        cos_ = std::cos(radians_);
        sin_ = std::sin(radians_);
    }
}

PlanePoint ViewportRotation::planeToDevice(const PlanePoint& p) const {
    return {p.x * cos_ - p.y * sin_, p.x * sin_ + p.y * cos_};
}

PlanePoint ViewportRotation::deviceToPlane(const PlanePoint& d) const {
    return {d.x * cos_ + d.y * sin_, -d.x * sin_ + d.y * cos_};
}

PlaneRect ViewportRotation::deviceRectToPlane(const PlaneRect& d) const {
    const PlanePoint pts[4] = {deviceToPlane({d.left, d.bottom}), deviceToPlane({d.right, d.bottom}),
                               deviceToPlane({d.right, d.top}), deviceToPlane({d.left, d.top})};
    return boundsOf(pts);
}

PlaneRect ViewportRotation::planeRectToDevice(const PlaneRect& p) const {
    const PlanePoint pts[4] = {planeToDevice({p.left, p.bottom}), planeToDevice({p.right, p.bottom}),
                               planeToDevice({p.right, p.top}), planeToDevice({p.left, p.top})};
    return boundsOf(pts);
}

}  // namespace chartkernel
