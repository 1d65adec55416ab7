#pragma once

// Rotation between the projection plane (north up) and the device (screen
// centre origin, y up). A rotation of r degrees puts the bearing r at the top
// of the screen (course-up display with course r).

#include "platform/chartkernel/render/mercator.h"

namespace chartkernel {

class ViewportRotation {
public:
    // Any value is taken modulo 360 into [0, 360).
    void setDegrees(double degrees);
    double degrees() const { return degrees_; }
    double radians() const { return radians_; }

    PlanePoint deviceToPlane(const PlanePoint& d) const;
    PlanePoint planeToDevice(const PlanePoint& p) const;
    // Bounding rectangles of the turned rectangle.
    PlaneRect deviceRectToPlane(const PlaneRect& d) const;
    PlaneRect planeRectToDevice(const PlaneRect& p) const;

private:
    double degrees_ = 0.0;
    double radians_ = 0.0;
    double cos_ = 1.0;
    double sin_ = 0.0;
};

}  // namespace chartkernel
