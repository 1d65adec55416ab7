#include "display/light_sectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace display {

namespace {

// Nine rows of 200 ms steps; bit b of a step: a light with rhythm bit b is lit.
const std::vector<std::vector<uint8_t>> kRhythms = {
    {0x00, 0x08, 0x04, 0x8e, 0x02, 0xcb, 0x0f, 0xef, 0x1f, 0xff},
    {0x00, 0x00, 0x0c, 0x0e, 0x02, 0x02, 0x0e, 0x0f, 0xc7, 0x27, 0xaf, 0x4f, 0x8f, 0x3f, 0xff},
    {0x00, 0x00, 0x08, 0x0c, 0x04, 0x06, 0x0a, 0x0a, 0x02, 0x06, 0x8f, 0x0f, 0x0f, 0xef, 0x2f, 0x0f, 0xcf, 0x1f,
     0x3f, 0xff},
    {0x00, 0x00, 0x08, 0x0c, 0x04, 0x06, 0x0a, 0x0a, 0x02, 0x06, 0x0e, 0x0e, 0x0f, 0x0f, 0x0f, 0x8f, 0x0f, 0x0f,
     0xef, 0x2f, 0x1f, 0xdf, 0x1f, 0x3f, 0xff},
    {0x00, 0x00, 0x00, 0x08, 0x0c, 0x0c, 0x06, 0x06, 0x02, 0x0a, 0x0a, 0x0a, 0x06, 0x06, 0x06,
     0x0f, 0x0f, 0x0f, 0x0f, 0x0f, 0x8f, 0x4f, 0x2f, 0xaf, 0x2f, 0x5f, 0x9f, 0x1f, 0x3f, 0xff},
    {0x00, 0x00, 0x00, 0x08, 0x08, 0x0c, 0x04, 0x04, 0x06, 0x0e, 0x0a, 0x0a, 0x02, 0x02, 0x02, 0x0e, 0x0e, 0x0e, 0x0e, 0x0e,
     0x8f, 0x8f, 0x0f, 0x2f, 0x2f, 0x2f, 0xef, 0xef, 0x2f, 0x0f, 0x0f, 0x0f, 0xcf, 0xdf, 0x1f, 0x3f, 0x3f, 0x3f, 0xff, 0xff},
    {0x00, 0x00, 0x00, 0x00, 0x08, 0x0c, 0x0c, 0x0c, 0x04, 0x06, 0x02, 0x02, 0x0a, 0x0a, 0x0a, 0x0e, 0x06,
     0x06, 0x06, 0x06, 0x0e, 0x0e, 0x8e, 0x0e, 0x0e, 0x8f, 0x0e, 0x0e, 0x8f, 0x0e, 0x0e, 0x8f, 0x0e, 0x0e,
     0xaf, 0x2e, 0x6e, 0xef, 0x2e, 0x0e, 0x8f, 0x8e, 0xde, 0xdf, 0x9e, 0xbe, 0xbf, 0xbe, 0xfe, 0xff},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x0c, 0x0c, 0x0e,
     0x06, 0x06, 0x06, 0x02, 0x02, 0x0a, 0x0a, 0x0a, 0x0a, 0x0e, 0x06, 0x06, 0x06, 0x06, 0x06,
     0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x6f, 0x6e, 0x6e, 0x6f, 0x6e, 0x8e, 0x8f, 0x0e, 0x0e, 0x0f,
     0x4e, 0xce, 0xcf, 0x4e, 0x4e, 0x3f, 0x3e, 0xbe, 0xbf, 0x3e, 0x7e, 0x7f, 0x7e, 0xfe, 0xff},
    {0x30, 0x30, 0x09, 0x06, 0x06, 0x09, 0x30, 0x30, 0x1f, 0x16, 0x10, 0x19, 0x30, 0x26, 0x27, 0x20, 0x20, 0x29, 0x22,
     0x02, 0x09, 0x00, 0x04, 0x0f, 0x02, 0x80, 0x89, 0x04, 0x06, 0x43, 0x40, 0x80, 0x8d, 0x06, 0x02, 0x49, 0x40, 0xb0,
     0xbb, 0x02, 0x00, 0x4d, 0x44, 0xb2, 0xb3, 0x10, 0x14, 0x5d, 0x52, 0xb2, 0xa9, 0x24, 0x24, 0x6b, 0x62, 0xa0, 0x89,
     0x00, 0x02, 0x43, 0x44, 0x84, 0x89, 0x02, 0x02, 0x4d, 0x44, 0xc0, 0xcb, 0x42, 0x44, 0x4d, 0x40, 0xc2, 0xc3},
};

constexpr int32_t kOffsetX[17] = {2, 2, 2, 0, 0, 0, -1, -2, -2, -2, -2, 0, 0, 0, 1, 2, 2};
constexpr int32_t kOffsetY[17] = {0, 0, 1, 2, 2, 2, 2, 0, 0, 0, -1, -2, -2, -2, -2, 0, 0};

bool Near(const LightOnScreen& l, int32_t x, int32_t y) { return std::abs(l.x - x) < 20 && std::abs(l.y - y) < 20; }

}  // namespace

LightOnScreen FromLightRecord(const chart::view::TMapLightRecord& r) {
    LightOnScreen l;
    l.limit1 = r.sector1;
    l.limit2 = r.sector2;
    l.colour = r.colourIndex;
    l.rhythm = r.rhythmClass;
    l.rhythmBit = static_cast<uint8_t>(1u << (r.pattern & 7));
    l.range = r.range;
    l.height = r.height;
    l.x = r.screenX;
    l.y = r.screenY;
    l.lon = r.lon;
    l.lat = r.lat;
    l.description = std::string(r.description, strnlen(r.description, sizeof r.description));
    return l;
}

int32_t SectorBearing(int32_t lightX, int32_t lightY, int32_t observerX, int32_t observerY, double rotation) {
    const double dx = observerX - lightX, dy = lightY - observerY;
    double degrees = (dx == 0 && dy == 0) ? 0 : std::atan2(dx, dy) * 180.0 / M_PI;
    degrees += rotation;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360.0;
    return static_cast<int32_t>(degrees * 10) % 3600;
}

bool InsideSector(int32_t l1, int32_t l2, int32_t bearing) {
    if (l2 < l1) {
        l2 += 3600;
        if (bearing < l1) bearing += 3600;
    }
    return l1 <= bearing && bearing < l2;
}

bool IsNarrowLeadSector(const LightOnScreen& l) {
    const int32_t width = std::abs(l.limit1 - l.limit2);
    return l.colour == 4 && width > 0 && (width <= 200 || width >= 3400);
}

bool CheckLightSectors(std::vector<LightOnScreen>& lights, const SectorCheck& c) {
    bool notify = false;
    for (LightOnScreen& l : lights) {
        if (l.limit1 == l.limit2) {
            l.active = false;
            continue;
        }
        if ((c.observerX == l.x && c.observerY == l.y) || (c.observerX == 0 && c.observerY == 0)) continue;
        const bool inside =
            InsideSector(l.limit1, l.limit2, SectorBearing(l.x, l.y, c.observerX, c.observerY, c.rotation));
        if (c.leadSectorsOn && inside != l.active && c.notifyPointOnChart && IsNarrowLeadSector(l)) notify = true;
        l.active = inside;
        if (!inside) l.markerShown = false;
    }
    return notify;
}

int LightRhythms::Length(uint8_t rhythm) {
    return rhythm < kRhythms.size() ? static_cast<int>(kRhythms[rhythm].size()) : 0;
}

uint8_t LightRhythms::Step(uint8_t rhythm) const {
    if (rhythm >= kRhythms.size()) return 0;
    return kRhythms[rhythm][static_cast<size_t>(phase_[rhythm])];
}

bool LightRhythms::Lit(uint8_t rhythm, uint8_t rhythmBit) const { return (Step(rhythm) & rhythmBit) != 0; }

void LightRhythms::Advance() {
    for (size_t r = 0; r < phase_.size(); ++r) phase_[r] = (phase_[r] + 1) % Length(static_cast<uint8_t>(r));
}

void LightRhythms::SetPhase(uint8_t rhythm, int phase) {
    if (rhythm < phase_.size() && phase >= 0) phase_[rhythm] = phase % Length(rhythm);
}

bool RefreshActiveLights(std::vector<LightOnScreen>& lights, const LightRhythms& rhythms, bool flashing) {
    bool changed = false;
    for (LightOnScreen& light : lights) {
        if (light.rhythm > 8) continue;
        const bool lit = !flashing || rhythms.Lit(light.rhythm, light.rhythmBit);
        if (lit == light.markerShown) continue;
        const bool allRound = light.limit1 == 1800 && light.limit2 == 1800;
        if (lit && (light.active || allRound)) {
            light.markerShown = true;
            changed = true;
        } else if (!lit) {
            light.markerShown = false;
            changed = true;
        }
    }
    return changed;
}

std::string LightNameAt(const std::vector<NamedLight>& names, int32_t lon, int32_t lat) {
    for (const NamedLight& named : names)
        if (named.lon == lon && named.lat == lat) return named.name;
    return {};
}

int LightAt(const std::vector<LightOnScreen>& lights, int32_t x, int32_t y) {
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (std::abs(lights[i].x - x) < 20 && std::abs(lights[i].y - y) < 20) return static_cast<int>(i);
    return -1;
}

bool IdentifyCameraLight(const std::vector<LightOnScreen>& lights, const std::vector<NamedLight>& names,
                         const CameraAim& aim, CameraLight* result) {
    if (!result) return false;
    result->index = -1;
    if (aim.targetLocked || aim.bandZoomStep > 13 || lights.empty()) {
        if (!aim.targetLocked) {
            result->text1.clear();
            result->text2.clear();
        }
        return false;
    }
    constexpr int32_t kAllRound = 1800, kFullCircle = 3600;
    int best = -1, second = -1;
    int32_t width = 9999;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const LightOnScreen& l = lights[i];
        if (std::abs(l.x - aim.x) >= 20 || std::abs(l.y - aim.y) >= 20) continue;
        bool taken = false;
        if (l.limit1 == kAllRound && l.limit2 == kAllRound) {
            taken = width >= kFullCircle;
            if (taken) width = kFullCircle;
        } else if (l.active) {
            int32_t w = l.limit2 - l.limit1;
            if (w < 0) w += kFullCircle;
            taken = w < width;
            if (taken) width = w;
        }
        if (taken) {
            second = best;
            best = static_cast<int>(i);
        }
    }
    result->text1.clear();
    result->text2.clear();
    if (best < 0) return false;
    result->index = best;
    auto name = [&](int i) {
        const LightOnScreen& l = lights[static_cast<std::size_t>(i)];
        return LightNameAt(names, l.lon, l.lat);
    };
    auto description = [&](int i) { return lights[static_cast<std::size_t>(i)].description; };
    std::string& t1 = result->text1;
    std::string& t2 = result->text2;
    if (second < 0) {
        t1 = name(best);
        if (!t1.empty())
            t2 = description(best);
        else
            t1 = description(best);
        return true;
    }
    t1 = description(best);
    t2 = description(second);
    // Two lines with something in each: a missing description gives way
    // to the other light's name.
    if (t1.empty()) {
        t1 = name(second);
        if (t1.empty()) {
            t1 = t2;
            t2.clear();
        }
    } else if (t2.empty()) {
        t2 = t1;
        t1 = name(second);
        if (t1.empty()) {
            t1 = t2;
            t2.clear();
        }
    }
    return true;
}

void LightSelection::Clear() { slots_ = {}; }

bool LightSelection::Toggle(const std::vector<LightOnScreen>& lights, uint8_t mode, int32_t x, int32_t y) {
    size_t hit = lights.size();
    for (size_t i = 0; i < lights.size(); ++i)
        if (Near(lights[i], x, y)) {
            hit = i;
            break;
        }
    if (hit == lights.size()) return false;
    const LightOnScreen& light = lights[hit];
    auto holds = [&](const SelectedLight& s) { return s.inUse && s.lon == light.lon && s.lat == light.lat; };
    SelectedLight &a = slots_[0], &b = slots_[1], &c = slots_[2];
    if (holds(a)) {
        if (a.mode == mode)
            a = {};
        else
            a.mode = mode;
    } else if (holds(b)) {
        if (b.mode == mode) {
            b = a;
            a = {};
        } else {
            b.mode = mode;
        }
    } else if (holds(c)) {
        if (c.mode == mode) {
            c = b;
            b = a;
            a = {};
        } else {
            c.mode = mode;
        }
    } else {
        a = b;
        b = c;
        c = {};
        c.inUse = true;
        c.mode = mode;
        c.height = light.height;
        c.lon = light.lon;
        c.lat = light.lat;
        c.x = light.x;
        c.y = light.y;
        for (size_t i = hit; i < lights.size() && c.sectors.size() < kSectors; ++i)
            if (lights[i].x == light.x && lights[i].y == light.y) c.sectors.push_back(lights[i]);
    }
    return true;
}

int32_t VisibilityRadius(double pixelsPerMile, int32_t connHeight, int32_t lightHeightTenths) {
    if (pixelsPerMile <= 0 || connHeight <= 0 || lightHeightTenths <= 0) return 0;
    // The geographic range adds the two horizon distances; their product
    // would overstate it (41.6 instead of 18.7 miles for 16 m and 25 m).
    return static_cast<int32_t>(pixelsPerMile * 2.08 * (std::sqrt(connHeight) + std::sqrt(lightHeightTenths / 10.0)));
}

void LimitLineOffset(int32_t bearingTenths, double rotation, int side, int32_t* dx, int32_t* dy) {
    double direction = bearingTenths / 10.0 - rotation;
    if (direction < 0) direction += 360;
    const int k = std::clamp(static_cast<int>(direction / 22.5), 0, 16);
    if (dx) *dx = kOffsetX[k] * side;
    if (dy) *dy = kOffsetY[k] * side;
}

}  // namespace display
