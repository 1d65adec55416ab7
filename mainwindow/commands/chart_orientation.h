#pragma once

// The chart orientation as plain values: the five items of the orientation
// lists `DispMode` and `DispMode2` (north up, course up, head up and the two
// radars), what a change of item sets, the function key's step, and when a
// turned chart is worth drawing again.

#include <optional>
#include <string>

namespace mainwindow::orientation {

enum Item : int { kNorthUp = 0, kCourseUp = 1, kHeadUp = 2, kRadar1 = 3, kRadar2 = 4 };
constexpr int kItemCount = 5;
// The lists' texts until the language file gives its own.
constexpr const char* kItemTexts[kItemCount] = {"North up", "Course up", "Head up", "Radar 1", "Radar 2"};

// A turned chart is drawn again only when the wanted rotation is this many
// degrees off the shown one: a heading that wanders by tenths of a degree
// would otherwise keep the drawing thread busy with whole new pictures.
constexpr double kRedrawStep = 1.0;

// A stored or typed item outside the list is north up.
int ClampItem(int item);
// The function key's step: 0, 1, 2, 3 and back to 0 (a radar item goes to 0 as well).
int NextItem(int item);

// What choosing an item sets.
struct Change {
    int item = kNorthUp;
    bool radarOrientation = false;  // a radar's item (3 or 4)
    bool reapplyZoom = false;       // with Auto, the zoom step is applied again every cycle
    double rotation = 0;            // degrees, 0..360
};
// referenceAngle: the ship's heading (its course without a heading);
// radarLetter: the radar's own orientation, 'N', 'C' or 'H' (' ' unknown).
Change ChangeTo(int item, double referenceAngle, char radarLetter, double courseAngle);

// The display keeps the ship's heading up: head up, or a radar that is head up.
bool HeadUp(int item, char radarLetter);
// The rotation an own-ship update turns the chart to; none when the
// orientation stays where the change put it.
std::optional<double> FollowedRotation(int item, char radarLetter, double heading);

// Whether the chart can be turned as the item asks with the references at
// hand: every item but north up turns by the heading or, without one, by the
// course (a radar's item too: no radar reports its own orientation here).
bool Served(int item, bool headingKnown, bool courseKnown);
// What the chart says while the item is not served (it is drawn north up
// then); empty while it is.
std::string NotServedText(int item, bool headingKnown, bool courseKnown);

// Degrees brought into 0..360.
double Normalised(double degrees);
// The smaller angle between two directions, 0..180.
double AngleBetween(double a, double b);
// The chart shown at `shown` degrees should turn to `wanted`.
bool WorthTurning(double shown, double wanted, double step = kRedrawStep);

}  // namespace mainwindow::orientation
