#include "userobjects/route_loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "chart/view/chart_viewport.h"
#include "shell/geometry/chart_geo.h"
#include "shell/geometry/route_geometry.h"
#include "shell/text/ship_time.h"
#include "userobjects/info_text.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace userobjects {

namespace {

constexpr double kTouchNm = 0.2;
constexpr double kSearchNm = 9.0;
constexpr int kMaxCritical = 50;

shell::ChartPoint Position(const shell::WP_typ& wp) { return shell::ChartPoint{wp.lon, wp.lat}; }

void SetName(char (&field)[40], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

// "Scale 1:N" at the start of a note gives the chart scale.
int32_t ScaleOfNote(const std::string& note) {
    if (note.size() <= 11) return 0;
    std::string head = note.substr(0, 8);
    for (char& ch : head) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (head.find("SCALE 1:") == std::string::npos) return 0;
    const long n = std::strtol(note.c_str() + 8, nullptr, 10);
    return n > 999 && n <= 500000 ? static_cast<int32_t>(n) : 0;
}

}  // namespace

RouteLoadSettings WithStandards(RouteLoadSettings settings, const WaypointStandards& standards) {
    if (standards.speed > 0) settings.defaultSpeed = standards.speed;
    if (standards.lane > 0) settings.defaultLane = standards.lane;
    if (standards.turnRadius > 0) settings.defaultTurnRadius = standards.turnRadius;
    return settings;
}

int NearestRouteWaypoint(const shell::R_typ& route, const shell::ChartPoint& position, int first) {
    if (route.routeId == 0) return -1;
    const int n = std::clamp(first, 0, shell::kRouteMaxWaypoints);
    int best = -1;
    double bestDistance = kSearchNm;
    for (int i = 0; i < n; ++i) {
        const double d = GreatCircleDistance(position, Position(route.wp[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best >= 0 && bestDistance <= kTouchNm ? best : -1;
}

void RouteLoader::Begin(shell::R_typ& route, const ObjectRecord& object, const RouteLoadSettings& settings, bool isPrimary,
                        chart::view::ChartViewport* view) {
    route_ = &route;
    object_ = object;
    // Every load asks the store, so a change of the standards reaches the next one.
    settings_ = WithStandards(settings, store_.Standards());
    isPrimary_ = isPrimary;
    view_ = view;
    m_ = route.appendMode ? std::clamp(route.count, 0, shell::kRouteMaxWaypoints) : 0;
    if (!route.appendMode) {
        route.count = 0;
        route.criticalPointCount = 0;
    }
    u_ = v_ = w_ = c_ = -1;
    greatCirclePending_ = false;
}

void RouteLoader::ScreenPoint(shell::WP_typ& wp) {
    int32_t x = 0, y = 0;
    if (view_ && view_->ToScreen(GeoPoint{wp.lon, wp.lat}, &x, &y)) {
        wp.screenX = x;
        wp.screenY = y;
    }
}

void RouteLoader::Interpolate(const shell::ChartPoint& to) {
    shell::R_typ& r = *route_;
    const shell::WP_typ previous = r.wp[r.count - 1];
    const double d = GreatCircleDistance(Position(previous), to);
    const int n = static_cast<int>(std::lround(d / 300.0));
    if (n < 1) return;
    std::vector<shell::ChartPoint> points;
    GreatCirclePoints(Position(previous), to, d / (n + 1) + 0.01, &points);
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        if (r.count < 1 || r.count >= shell::kRouteMaxWaypoints - 1) break;
        shell::WP_typ& wp = r.wp[r.count];
        wp = shell::WP_typ{};
        wp.lon = points[k].lon;
        wp.lat = points[k].lat;
        wp.legMode = 2;
        wp.turnRadius = previous.turnRadius;
        wp.lane = previous.lane;
        wp.speed = previous.speed;
        wp.forward = settings_.forward ? 1 : 0;
        ScreenPoint(wp);
        ++r.count;
    }
    r.modified = 1;  // the route must be checked again
}

void RouteLoader::Point(const PointRecord& p, int j, int batchCount) {
    if (!route_) return;
    shell::R_typ& r = *route_;
    const shell::ChartPoint pos = StoreToChart(p.lat, p.lon);
    const bool critical = p.number > 500;
    if (r.appendMode && m_ > 0) {
        if (j == 0) {
            u_ = NearestRouteWaypoint(r, pos, m_);
        } else if (p.number <= 500) {
            v_ = NearestRouteWaypoint(r, pos, m_);
            if (v_ >= 0 && w_ < 0) {
                w_ = v_;
                c_ = settings_.forward ? j : batchCount - j - 1;
            }
        }
    }
    int slot = 0;
    if (critical) {
        // A critical point beyond the 50th has no slot and overwrites nothing.
        if (r.criticalPointCount >= kMaxCritical) return;
        ++r.criticalPointCount;
        slot = 500 + r.criticalPointCount;
    } else {
        if (r.count >= shell::kRouteMaxWaypoints) return;
        if (greatCirclePending_ && settings_.interpolate && r.count > 0) Interpolate(pos);
        greatCirclePending_ = false;
        if (r.count >= shell::kRouteMaxWaypoints) return;
        slot = r.count;
    }
    AddWaypointSlot(slot, p, j);
}

void RouteLoader::AddWaypointSlot(int slot, const PointRecord& p, int j) {
    shell::R_typ& r = *route_;
    shell::WP_typ& wp = r.wp[slot];
    const bool critical = slot > 500;
    wp = shell::WP_typ{};
    wp.lon = FromStoreUnits(p.lon);
    wp.lat = FromStoreUnits(p.lat);
    ScreenPoint(wp);
    wp.forward = settings_.forward ? 1 : 0;
    wp.turnRadius = p.depth;
    wp.delay = p.waterTemp;
    wp.lane = p.speed;
    wp.legFlags = static_cast<uint8_t>(p.depthScale);
    wp.speed = p.windSpeed;
    wp.legMode = static_cast<uint8_t>(std::min<unsigned>(p.windDir, 2));
    wp.dbId = object_.id;
    wp.number = static_cast<uint16_t>(p.number);
    if (critical) {
        wp.index = static_cast<uint16_t>(p.course + m_);
        wp.turnRadius = static_cast<uint16_t>(p.number);
        wp.warnMode = p.marker;
        wp.warnValue = p.extra;
    } else {
        wp.index = static_cast<uint16_t>(j);
    }
    const bool firstOfRoute = !critical && r.count == 0;
    if (firstOfRoute) {
        r.defaultTurnRadius = wp.turnRadius ? static_cast<int16_t>(wp.turnRadius) : settings_.defaultTurnRadius;
        r.defaultLane = p.marker >= 1 ? static_cast<int16_t>(p.marker) : settings_.defaultLane;
        r.defaultSpeed = p.extra >= 1 ? static_cast<int16_t>(p.extra) : settings_.defaultSpeed;
        if (defaultSpeedLoaded) defaultSpeedLoaded(r.defaultSpeed);
        // The stamp is held against the check as the settings have it now.
        const std::optional<RouteCheckInForce> check = store_.RouteCheck();
        if (!check || RouteNeedsCheck(p.course, *check)) r.modified = 1;
        r.routeDate = shell::text::UnixToDateTime(object_.time);
        r.routeLength = object_.valueA * 0.1f;
        std::string name = object_.Name();
        if (name.empty()) name = "id: " + std::to_string(object_.id);
        if (!settings_.forward) name += " (" + settings_.retourCaption + ")";
        SetName(r.name, name);
        std::memset(r.comment, 0, sizeof r.comment);
    } else if (!critical) {
        wp.warnMode = p.marker;
        wp.warnValue = p.extra;
    }
    bool found = false;
    const std::string text = store_.ReadInfo(object_.id, p.number, &found);
    if (found) {
        if (firstOfRoute) {
            const RouteInfoTags tags = ReadRouteTags(text);
            r.from = tags.from;
            r.to = tags.to;
            r.owner = tags.owner;
            r.tags = tags.tags;
        }
        wp.name = FreeText(text, firstOfRoute);
        wp.chartScale = ScaleOfNote(wp.name);
    }
    if (critical) return;
    if (wp.legMode == 1 && settings_.interpolate) greatCirclePending_ = true;
    ++r.count;
    lastLoadedPosition = Position(wp);
    if (isPrimary_ && r.routeId != 0 && r.routeId != 65535 && rememberPrimary)
        rememberPrimary(r.routeId, settings_.forward);
}

void RouteLoader::ApplyReverse() {
    shell::R_typ& r = *route_;
    const int n = r.count;
    // Exchanges go through a temporary of their own, so a full route of 500
    // waypoints loses none of its slots.
    for (int a = m_, b = n - 1; a < b; ++a, --b) std::swap(r.wp[a], r.wp[b]);
    for (int k = 0; k < r.criticalPointCount; ++k) {
        shell::WP_typ& cp = r.wp[shell::kFirstCriticalPointSlot + k];
        if (cp.index >= m_ && cp.index < n) cp.index = static_cast<uint16_t>(m_ + (n - 1 - cp.index));
    }
    // Each leg keeps its values: they move to the waypoint the leg now starts at.
    for (int k = std::max(m_, 1); k < n; ++k) {
        shell::WP_typ& here = r.wp[k];
        shell::WP_typ& before = r.wp[k - 1];
        if (here.speed) before.speed = std::exchange(here.speed, 0);
        if (here.lane) before.lane = std::exchange(here.lane, 0);
        if (here.legMode) before.legMode = std::exchange(here.legMode, 0);
        if (here.legFlags) before.legFlags = std::exchange(here.legFlags, 0);
    }
}

void RouteLoader::ComputeLegs() {
    shell::R_typ& r = *route_;
    for (int i = 0; i < r.count; ++i) {
        shell::WP_typ& wp = r.wp[i];
        ScreenPoint(wp);
        if (i + 1 >= r.count) continue;
        double d = 0, b = 0;
        if (r.mode > 1 && wp.legMode == 1) {
            GreatCircleDistBearing(Position(wp), Position(r.wp[i + 1]), &d, &b);
        } else {
            shell::geometry::RhumbDistBearing(&d, &b, Position(r.wp[i + 1]), Position(wp));
        }
        wp.legDistance = static_cast<float>(d);
        wp.legCourse = static_cast<float>(b);
    }
}

void RouteLoader::PlaceCriticalPoints() {
    shell::R_typ& r = *route_;
    for (int k = 0; k < r.criticalPointCount; ++k) {
        shell::WP_typ& cp = r.wp[shell::kFirstCriticalPointSlot + k];
        if (!cp.positioning) continue;
        cp.positioning = 0;
        const int i = cp.index;
        if (i < 0 || i >= r.count) continue;
        const double distance = cp.lane * 0.01;
        double bearing = 0;
        if (settings_.forward) {
            if (i < 1) continue;
            bearing = r.wp[i - 1].legCourse + 180.0;
        } else {
            if (i + 1 >= r.count) continue;
            bearing = r.wp[i].legCourse;
        }
        const shell::ChartPoint p = shell::geometry::RhumbPoint(Position(r.wp[i]), std::fmod(bearing, 360.0), distance);
        cp.lon = p.lon;
        cp.lat = p.lat;
        ScreenPoint(cp);
    }
}

void RouteLoader::HideCriticalPoints(int fromIndex, int toIndex) {
    shell::R_typ& r = *route_;
    int kept = 0;
    for (int k = 0; k < r.criticalPointCount; ++k) {
        const shell::WP_typ& cp = r.wp[shell::kFirstCriticalPointSlot + k];
        if (cp.index >= fromIndex && cp.index < toIndex) continue;
        r.wp[shell::kFirstCriticalPointSlot + kept++] = cp;
    }
    r.criticalPointCount = static_cast<int16_t>(kept);
}

void RouteLoader::Splice() {
    shell::R_typ& r = *route_;
    const int m = m_, n = r.count;
    if (m <= 0 || n <= m) return;
    int e = -1;
    for (int k = m; k < n; ++k) {
        if (GreatCircleDistance(Position(r.wp[k]), Position(r.wp[m - 1])) <= kTouchNm) e = k - m;
    }
    if (e >= 0) w_ = -1;
    auto move = [&](int to, int from, int howMany) {
        if (to == from || howMany <= 0) return;
        std::vector<shell::WP_typ> part(r.wp + from, r.wp + from + howMany);
        for (int q = 0; q < howMany && to + q < shell::kRouteMaxWaypoints; ++q) r.wp[to + q] = part[std::size_t(q)];
    };
    if (u_ < 0) {
        if (e >= 0) {
            move(m - 1, m + e, n - (m + e));
            HideCriticalPoints(m, m + e);
            r.count = n - e - 1;
        } else if (w_ >= 0 && c_ >= 0) {
            move(w_, m + c_, n - m - c_);
            HideCriticalPoints(w_, m + c_);
            r.count = w_ + n - c_ - m;
        }
    } else if (v_ < 0) {
        move(u_, m, n - m);
        HideCriticalPoints(u_ + 1, m);
        r.count = u_ + n - m;
    } else {
        const int tail = std::min(std::min(shell::kRouteMaxWaypoints - m, m - v_), shell::kRouteMaxWaypoints);
        std::vector<shell::WP_typ> saved(r.wp + v_, r.wp + v_ + std::max(tail, 0));
        move(u_, m, n - m);
        const int last = u_ + (n - m) - 1;
        for (int q = 0; q < static_cast<int>(saved.size()) && last + q < shell::kRouteMaxWaypoints; ++q)
            r.wp[last + q] = saved[std::size_t(q)];
        HideCriticalPoints(std::min(u_, v_) + 1, std::max(u_, v_));
        r.count = n + u_ - v_ - 1 - (v_ < u_ ? 1 : 0);
    }
    r.count = std::clamp(r.count, 0, shell::kRouteMaxWaypoints);
}

void RouteLoader::EndBatch() {
    if (!route_) return;
    shell::R_typ& r = *route_;
    for (int k = 0; k < r.criticalPointCount; ++k) {
        shell::WP_typ& cp = r.wp[shell::kFirstCriticalPointSlot + k];
        if (cp.index > m_) cp.positioning = 1;
    }
    if (!settings_.forward) ApplyReverse();
    ComputeLegs();
    PlaceCriticalPoints();
    if (!settings_.forward) std::swap(u_, v_);
    if (r.appendMode) Splice();
    r.loaded = r.count > 0 ? 1 : 0;
}

}  // namespace userobjects
