#include "mainwindow/commands/chart_orientation.h"

#include <cmath>

#include "mainwindow/commands/display_commands.h"

namespace mainwindow::orientation {

int ClampItem(int item) { return item >= 0 && item < kItemCount ? item : kNorthUp; }

int NextItem(int item) {
    item = ClampItem(item);
    return item >= kRadar1 ? kNorthUp : item + 1;
}

Change ChangeTo(int item, double referenceAngle, char radarLetter, double courseAngle) {
    Change c;
    c.item = ClampItem(item);
    c.radarOrientation = c.item > kHeadUp;
    c.reapplyZoom = c.radarOrientation;
    const double offset = displaycommands::OrientationOffset(c.item, referenceAngle, radarLetter, courseAngle);
    c.rotation = std::isfinite(offset) ? Normalised(offset) : 0;
    return c;
}

bool HeadUp(int item, char radarLetter) {
    item = ClampItem(item);
    return item == kHeadUp || (item > kHeadUp && radarLetter == 'H');
}

std::optional<double> FollowedRotation(int item, char radarLetter, double heading) {
    if (!HeadUp(item, radarLetter) || !std::isfinite(heading)) return std::nullopt;
    return Normalised(heading);
}

bool Served(int item, bool headingKnown, bool courseKnown) {
    item = ClampItem(item);
    return item == kNorthUp || headingKnown || courseKnown;
}

std::string NotServedText(int item, bool headingKnown, bool courseKnown) {
    if (Served(item, headingKnown, courseKnown)) return {};
    return std::string(kItemTexts[ClampItem(item)]) + " not available: no heading or course. Chart north up";
}

double Normalised(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0 : d;
}

double AngleBetween(double a, double b) {
    const double d = std::fabs(Normalised(a) - Normalised(b));
    return d > 180.0 ? 360.0 - d : d;
}

bool WorthTurning(double shown, double wanted, double step) { return AngleBetween(shown, wanted) >= step; }

}  // namespace mainwindow::orientation
