#include "bridge/lop_page.h"

#include <cmath>
#include <cstdio>

#include "bridge/sprintf.h"
#include <cstdlib>
#include <vector>

#include "shell/geometry/route_geometry.h"

namespace bridge {
namespace {

using shell::geometry::IntersectCircles;
using shell::geometry::IntersectLineWithCircle;
using shell::geometry::IntersectSegments;

std::string ClockText(double dateTime) {
    double frac = dateTime - std::floor(dateTime);
    int minutes = static_cast<int>(frac * 1440.0 + 1e-6);
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d", minutes / 60 % 24, minutes % 60);
    return buf;
}

double Distance(ScreenPoint a, ScreenPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

int Manhattan(ScreenPoint a, ScreenPoint b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Of two candidates the first unless the second is strictly nearer the own ship.
ScreenPoint Nearer(const std::vector<ScreenPoint>& pts, ScreenPoint own) {
    if (pts.size() > 1 && Manhattan(pts[1], own) < Manhattan(pts[0], own)) return pts[1];
    return pts[0];
}

}  // namespace

LopPage::LopPage(LopTable& t, LopHooks hooks) : table(t), hooks_(std::move(hooks)) {
    ReportHooks("LopHooks", hooks_);
    for (int i = 0; i < kLopSlots; ++i) view[i].label = DefaultLopLabel(i);
    now = [] { return 0.0; };
}

void LopPage::ArmSlot(int i, bool down, bool byOperator) {
    if (i < 0 || i >= kLopSlots) return;
    if (byOperator && i < kLopBearingSlots) {
        autoLop = false;
        autoDrEnabled = false;
    }
    if (down) {
        for (auto& v : view) v.armed = false;
        view[i].armed = true;
        table.takingState = i + 1;
        return;
    }
    view[i].armed = false;
    if (table.takingState >= 7 && table.takingState <= 12) {
        const int placing = table.takingState - 7;
        Call(hooks_.releaseBearingTool);
        LopSlot& s = table.slot[placing];
        s.anchorMark = 0;
        s.Free();
        LopSlotView& v = view[placing];
        v.armed = v.shown = false;
        v.value.clear();
        v.time.clear();
        v.age.clear();
    }
    table.takingState = 0;
}

void LopPage::SetTimeText(int i, const std::string& text) {
    if (i < 0 || i >= kLopSlots) return;
    view[i].time = text;
    const double t = now ? now() : 0.0;
    const int32_t second = static_cast<int32_t>((t - std::floor(t)) * 86400.0 + 1e-6);
    table.slot[i].age = LopAgeFromText(text, second);
}

void LopPage::StampLopTime(double ageDays) {
    const int i = table.takingState - 7;
    if (i < 0 || i >= kLopSlots) return;
    const double t = now ? now() : 0.0;
    SetTimeText(i, ClockText(ageDays > 0 ? t - ageDays : t));
    LopSlotView& v = view[i];
    v.armed = false;
    v.age = "0";
    v.shown = true;
    if (i == 1) {
        if (autoLop && autoDrTicked) Call(hooks_.autoDr);
        autoLop = false;
        autoDrEnabled = false;
    }
    table.slot[i].age = static_cast<int32_t>(ageDays * 86400.0);
    if (autoLop)
        ArmSlot(1, true, false);
    else
        table.takingState = 0;
}

void LopPage::SetAutoLop(bool down) {
    autoLop = down;
    autoDrEnabled = down;
    if (down) ArmSlot(0, true, false);
}

int LopPage::TakeSlot(int first) {
    for (int i = first; i < first + 3; ++i) {
        if (!view[i].shown) {
            view[i].shown = true;
            return i;
        }
    }
    for (int i = first; i < first + 2; ++i) {
        table.slot[i] = table.slot[i + 1];
        view[i] = view[i + 1];
    }
    view[first + 2].age = "0";
    return first + 2;
}

void LopPage::AddObdBearing(int number, double obsTime, float bearingDeg, const LopShip& ship) {
    const int i = TakeSlot(0);
    LopSlot& s = table.slot[i];
    char label[16];
    std::snprintf(label, sizeof label, "OBD %02d", number);
    view[i].label = label;
    s.bearing = static_cast<float>(deg2rad(bearingDeg));

    const double t = now ? now() : 0.0;
    double elapsed = (t - std::floor(t)) - obsTime;
    if (elapsed < 0) elapsed = 0;
    const float run = static_cast<float>(elapsed * 24.0 * ship.sogKn);
    GeoPoint observed = ship.position;
    DirPosComputation_f(ship.position, &observed, static_cast<float>(deg2rad(ship.headingDeg + 180.0)), run);
    GeoPoint farEnd = observed;
    const float reach = static_cast<float>(ship.screenHeight / 2.0 / (ship.pixelsPerNm > 0 ? ship.pixelsPerNm : 1.0));
    DirPosComputation_f(observed, &farEnd, s.bearing, reach);
    s.anchor = farEnd;
    s.farPoint = observed;
    view[i].value = Sprintf(" %05.1f \xB0", bearingDeg);

    Call(hooks_.releaseBearingTool);
    s.anchorMark = 0;
    table.takingState = i + 7;
    StampLopTime(elapsed);
    Call(hooks_.redraw);
}

void LopPage::AddRadarLop(const GeoPoint& radarReference, float cursorBearingDeg, float cursorRangeHundredths,
                          const std::string& radarName, const LopShip& ship) {
    GeoPoint target = radarReference;
    DirPosComputation(radarReference, &target, deg2rad(cursorBearingDeg), cursorRangeHundredths / 100.0, 0);
    double d = 0, b = 0;
    shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{target.lon, target.lat},
                                      shell::ChartPoint{ship.position.lon, ship.position.lat});
    const double back = deg2rad(b + 180.0);

    const int i = TakeSlot(0);
    LopSlot& s = table.slot[i];
    view[i].label = radarName;
    s.bearing = static_cast<float>(deg2rad(b));
    view[i].value = Sprintf(" %05.1f \xB0", b);
    s.anchor = target;
    DirPosComputation(target, &s.farPoint, back, 1.1 * d, 0);
    Call(hooks_.releaseBearingTool);
    s.anchorMark = 0;
    table.takingState = i + 7;
    StampLopTime(0);

    const int r = TakeSlot(kLopBearingSlots);
    LopSlot& c = table.slot[r];
    view[r].label = radarName;
    view[r].value = Sprintf(" %.1f NM", d);
    c.anchor = target;
    DirPosComputation(target, &c.farPoint, back, d, 0);
    Call(hooks_.releaseBearingTool);
    table.takingState = r + 7;
    StampLopTime(0);
    Call(hooks_.redraw);
}

bool LopPage::IsLopEditActive() const {
    if (reAnchor) return true;
    for (const auto& v : view)
        if (v.moveDown) return true;
    return false;
}

void LopPage::MoveClick(int t, bool down) {
    if (t < 0 || t >= kLopSlots) return;
    if (down)
        for (int i = 0; i < kLopSlots; ++i) view[i].moveDown = (i == t);
    else
        view[t].moveDown = false;
    if (view[t].moveDown && !view[t].shown) view[t].moveDown = false;  // springs back
    if (view[t].moveDown) {
        pickedLop = t;
        pickedAnchor = table.slot[t].anchor;
        pickedFar = table.slot[t].farPoint;
    } else {
        pickedLop = -1;
    }
}

void LopPage::ReleaseMoveButtons(bool keepReAnchor) {
    for (auto& v : view) v.moveDown = false;
    if (!keepReAnchor) reAnchor = false;
    pickedLop = -1;
}

void LopPage::PickOrMoveLop(ScreenPoint mouse, const GeoPoint& mouseGeo,
                            const std::function<ScreenPoint(const GeoPoint&)>& toScreen) {
    if (pickedLop < 0) {
        for (int i = 0; i < kLopSlots; ++i) {
            const LopSlot& s = table.slot[i];
            if (!s.InUse()) continue;
            const ScreenPoint a = toScreen(s.anchor), f = toScreen(s.farPoint);
            const bool nearAnchor = std::abs(mouse.x - a.x) <= 10 && std::abs(mouse.y - a.y) <= 10;
            if ((extend && IsCursorNearLine(f.x, f.y, a.x, a.y, mouse.x, mouse.y)) || nearAnchor) {
                pickedLop = i;
                pickedAnchor = s.anchor;
                pickedFar = s.farPoint;
                break;
            }
        }
        Call(hooks_.redraw);
        return;
    }
    const int k = pickedLop;
    LopSlot& s = table.slot[k];
    const int32_t dLon = lonDelta(pickedAnchor.lon, mouseGeo.lon);
    const int32_t dLat = mouseGeo.lat - pickedAnchor.lat;
    s.anchor = GeoPoint{static_cast<int32_t>(static_cast<uint32_t>(pickedAnchor.lon) + static_cast<uint32_t>(dLon)),
                        pickedAnchor.lat + dLat};
    s.farPoint = GeoPoint{static_cast<int32_t>(static_cast<uint32_t>(pickedFar.lon) + static_cast<uint32_t>(dLon)),
                          pickedFar.lat + dLat};
    s.anchorMark = 1;
    int next = -1;
    if (k <= 4 && view[k].moveDown)
        for (int j = k + 1; j < kLopSlots && next < 0; ++j)
            if (view[j].shown) next = j;
    if (next >= 0) {
        view[k].moveDown = false;
        MoveClick(next, true);
    } else {
        ReleaseMoveButtons(true);
    }
    Call(hooks_.redraw);
}

void LopPage::Clear(bool byOperator) {
    if (byOperator)
        for (auto& s : table.slot) s.Free();
    for (int i = 0; i < kLopSlots; ++i) {
        if (table.slot[i].InUse()) continue;
        LopSlotView& v = view[i];
        v.armed = v.shown = false;
        v.value.clear();
        v.time.clear();
        v.age.clear();
        v.label = DefaultLopLabel(i);
    }
    Call(hooks_.releaseBearingTool);
    autoLop = false;
    table.takingState = 0;
    if (byOperator) Call(hooks_.redraw);
}

std::optional<ScreenPoint> LopPage::RunningFix(const std::function<ScreenPoint(const GeoPoint&)>& toScreen,
                                               ScreenPoint own, bool fromAutoLop) {
    for (int i = 0; i < kLopSlots; ++i) {
        LopSlot& s = table.slot[i];
        if (!s.InUse()) continue;
        const bool asTaken = (fromAutoLop && i < 2) || s.advAnchor.lat == 0;
        s.advAnchorScreen = toScreen(asTaken ? s.anchor : s.advAnchor);
        s.advFarScreen = toScreen(asTaken ? s.farPoint : s.advFarPoint);
    }
    auto ticked = [&](int i) { return view[i].shown && table.slot[i].InUse(); };
    std::vector<int> bearings;
    for (int i = 0; i < kLopBearingSlots; ++i)
        if (ticked(i)) bearings.push_back(i);
    auto cross = [&](int i, int j, ScreenPoint* out) {
        const LopSlot &a = table.slot[i], &b = table.slot[j];
        return IntersectSegments(a.advAnchorScreen.x, a.advAnchorScreen.y, a.advFarScreen.x, a.advFarScreen.y,
                                 b.advAnchorScreen.x, b.advAnchorScreen.y, b.advFarScreen.x, b.advFarScreen.y,
                                 out) == shell::geometry::kSegmentsCross;
    };
    auto untickRanges = [&] {
        for (int r = kLopBearingSlots; r < kLopSlots; ++r) view[r].shown = false;
    };

    if (bearings.size() == 3) {
        long sx = 0, sy = 0, n = 0;
        const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (const auto& p : pairs) {
            ScreenPoint c;
            if (cross(p[0], p[1], &c)) {
                sx += c.x;
                sy += c.y;
                ++n;
            }
        }
        if (n == 0) return std::nullopt;
        untickRanges();
        return ScreenPoint{static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n)};
    }
    if (bearings.size() == 2) {
        ScreenPoint c;
        if (cross(bearings[0], bearings[1], &c)) {
            untickRanges();
            return c;
        }
    }
    if (bearings.size() == 1) {
        int range = -1;
        for (int r = kLopBearingSlots; r < kLopSlots; ++r) {
            if (ticked(r) && range < 0)
                range = r;
            else
                view[r].shown = false;
        }
        if (range < 0) return std::nullopt;
        const LopSlot &b = table.slot[bearings[0]], &c = table.slot[range];
        std::vector<ScreenPoint> pts;
        if (!IntersectLineWithCircle(b.advAnchorScreen.x, b.advAnchorScreen.y, b.advFarScreen.x, b.advFarScreen.y,
                                     c.advAnchorScreen.x, c.advAnchorScreen.y,
                                     Distance(c.advAnchorScreen, c.advFarScreen), 10, &pts, false, false) ||
            pts.empty())
            return std::nullopt;
        return Nearer(pts, own);
    }
    // Two range circles.
    const int pairs[3][3] = {{3, 4, 5}, {3, 5, 4}, {4, 5, 3}};
    for (const auto& p : pairs) {
        if (!ticked(p[0]) || !ticked(p[1])) continue;
        view[p[2]].shown = false;
        const LopSlot &a = table.slot[p[0]], &b = table.slot[p[1]];
        std::vector<ScreenPoint> pts;
        if (!IntersectCircles(a.advAnchorScreen.x, a.advAnchorScreen.y, Distance(a.advAnchorScreen, a.advFarScreen),
                              b.advAnchorScreen.x, b.advAnchorScreen.y, Distance(b.advAnchorScreen, b.advFarScreen),
                              20, &pts) ||
            pts.empty())
            return std::nullopt;
        return Nearer(pts, own);
    }
    return std::nullopt;
}

}  // namespace bridge
