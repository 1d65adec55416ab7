#include "bridge/bearing_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bridge/sprintf.h"

#include "platform/win/ole_date.h"
#include "shell/geometry/route_geometry.h"

namespace bridge {
namespace {

void RhumbFromTo(const GeoPoint& from, const GeoPoint& to, double* distance, double* bearing) {
    shell::geometry::RhumbDistBearing(distance, bearing, shell::ChartPoint{to.lon, to.lat}, shell::ChartPoint{from.lon, from.lat});
}

}  // namespace

std::string BearingTimeText(double t) {
    win::SystemTime st;
    win::DecodeDateTime(t, &st);
    return Sprintf("%02d/%02d %02d:%02d", st.day, st.month, st.hour, st.minute);
}

void BearingList::AddBearing(int32_t kind, double obsTime, const BearingInputs& in) {
    TBearings b;
    b.time = now ? now() : 0.0;
    b.kind = kind;
    switch (kind) {
    case kBearingMarkPair:
        b.from = in.markSecond;
        b.to = in.markFirst;
        b.lop = true;
        break;
    case kBearingSentence: {
        double age = (b.time - std::floor(b.time)) - obsTime;
        if (age < 0) age = 0;
        b.time -= age;
        b.from = in.ownShip;
        DirPosComputation(in.ownShip, &b.from, deg2rad(in.headingDeg + 180.0), age * 24.0 * in.sogKn, 0);
        const double reach = in.screenHeight * 0.5 / (in.pixelsPerNm > 0 ? in.pixelsPerNm : 1.0);
        DirPosComputation(b.from, &b.to, deg2rad(in.sentenceBearing), reach, 0);
        b.note = Sprintf("OBD %02d", in.sentenceTarget);
        break;
    }
    case kBearingAndRange:
        b.from = in.ownShip;
        DirPosComputation(in.radarAntenna, &b.to, deg2rad(in.radarBearing), in.radarRange * 0.01, 0);
        b.note = "Radar";
        break;
    default:
        b.from = in.ownShip;
        b.to = in.cursor;
        break;
    }
    RhumbFromTo(b.from, b.to, &b.distance, &b.bearing);
    b.id = nextId++;
    entries.push_back(std::move(b));
    current = static_cast<int>(entries.size()) - 1;
}

void BearingList::SelectAll(bool on) {
    for (auto& e : entries) e.selected = on;
}

void BearingList::Toggle(int64_t id) {
    for (auto& e : entries)
        if (e.id == id) e.selected = !e.selected;
}

void BearingList::DeleteSelected() {
    std::erase_if(entries, [](const TBearings& e) { return e.selected; });
    current = static_cast<int>(entries.size()) - 1;
    picked = -1;
}

static bool RangeApplies(const TBearings& e) {
    return e.selected && e.kind != kBearingSentence && !(e.kind == kBearingToCursor && e.lop);
}

bool BearingList::UseRange() {
    bool changed = false;
    for (auto& e : entries) {
        if (!RangeApplies(e)) continue;
        e.kind = e.kind == kBearingAndRange ? kBearingRangeOff : kBearingAndRange;
        changed = true;
    }
    current = static_cast<int>(entries.size()) - 1;
    return changed;
}

BearingButtons BearingList::Buttons() const {
    const int n = static_cast<int>(entries.size());
    int s = 0, r = 0;
    for (const auto& e : entries) {
        s += e.selected;
        r += RangeApplies(e);
    }
    BearingButtons b;
    b.all = b.none = n > 1;
    b.del = s > 0;
    b.range = r > 0;
    b.exportOrImport = s > 0 || n == 0;
    b.exportIsImport = n == 0;
    b.saveEp = s >= 1 && s <= 3;
    b.reAnchor = n > 0;
    b.print = s > 0;
    return b;
}

std::vector<BearingGridRow> BearingList::GridRows() const {
    std::vector<BearingGridRow> rows(std::max<std::size_t>(entries.size(), 1) + 1);
    const char* header[6] = {"", "Note", "Timestamp", "Bearing", "Range", "LOP"};
    for (int c = 0; c < 6; ++c) rows[0].cells[c] = header[c];
    const std::size_t n = entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        const TBearings& e = entries[k];
        BearingGridRow& row = rows[n - k];
        row.id = e.id;
        row.cells[1] = e.note;
        row.cells[2] = BearingTimeText(e.time);
        row.cells[3] = Sprintf("%05.1f\xB0", e.bearing);
        row.cells[4] = e.kind == kBearingAndRange ? Sprintf("%.02f NM", e.distance) : std::string();
        row.cells[5] = e.lop ? "  X" : "";
    }
    return rows;
}

int BearingList::WindowHeight() const {
    const int n = static_cast<int>(entries.size());
    return 122 + 25 * (std::clamp(n, 1, 10) - 1);
}

void BearingList::SetNote(int64_t id, const std::string& note) {
    for (auto& e : entries)
        if (e.id == id) e.note = note;
}

double BearingList::NewDistance(const TBearings& b, const GeoPoint& farEnd) const {
    if (b.kind == kBearingAndRange) return b.distance;
    double d = 0, ignored = 0;
    RhumbFromTo(b.from, farEnd, &d, &ignored);
    d = std::max(d, b.distance);
    if (!b.lop) d *= 1.25;
    return d;
}

GeoPoint BearingList::WouldBeStart(const TBearings& b, const GeoPoint& farEnd) const {
    GeoPoint start = farEnd;
    DirPosComputation(farEnd, &start, deg2rad(b.bearing + 180.0), NewDistance(b, farEnd), 0);
    return start;
}

bool BearingList::PickOrPlace(ScreenPoint cursor, const GeoPoint& cursorGeo,
                              const std::function<ScreenPoint(const GeoPoint&)>& toScreen) {
    if (picked < 0 || picked >= static_cast<int>(entries.size())) {
        picked = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ScreenPoint f = toScreen(entries[i].to);
            if (std::abs(f.x - cursor.x) <= 10 && std::abs(f.y - cursor.y) <= 10) {
                picked = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    TBearings& b = entries[static_cast<std::size_t>(picked)];
    const double d = NewDistance(b, cursorGeo);
    b.to = cursorGeo;
    DirPosComputation(cursorGeo, &b.from, deg2rad(b.bearing + 180.0), d, 0);
    b.distance = d;
    b.lop = true;
    picked = -1;
    return true;
}

std::optional<GeoPoint> BearingList::SaveEp(const std::function<ScreenPoint(const GeoPoint&)>& toScreen,
                                            const std::function<GeoPoint(ScreenPoint)>& toGeo, DrLog* log,
                                            float cog, float sog,
                                            const std::function<void(const GeoPoint&, double)>& saveMark) {
    std::vector<const TBearings*> used;
    double latest = 0;
    for (const auto& e : entries) {
        if (!e.selected) continue;
        used.push_back(&e);
        latest = std::max(latest, e.time);
    }
    if (used.empty() || used.size() > 3) return std::nullopt;
    std::vector<std::pair<ScreenPoint, ScreenPoint>> seg;
    for (const TBearings* e : used) seg.emplace_back(toScreen(e->from), toScreen(e->to));
    auto cross = [&](std::size_t i, std::size_t j, ScreenPoint* out) {
        return shell::geometry::IntersectSegments(seg[i].first.x, seg[i].first.y, seg[i].second.x, seg[i].second.y,
                                                  seg[j].first.x, seg[j].first.y, seg[j].second.x, seg[j].second.y,
                                                  out) == shell::geometry::kSegmentsCross;
    };
    ScreenPoint ep;
    if (used.size() == 1) {
        ep = seg[0].first;
    } else if (used.size() == 2) {
        if (!cross(0, 1, &ep)) return std::nullopt;
    } else {
        long sx = 0, sy = 0, n = 0;
        const std::size_t pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (const auto& p : pairs) {
            ScreenPoint c;
            if (cross(p[0], p[1], &c)) {
                sx += c.x;
                sy += c.y;
                ++n;
            }
        }
        if (n == 0) return std::nullopt;
        ep = ScreenPoint{static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n)};
    }
    const GeoPoint position = toGeo(ep);
    if (saveMark) saveMark(position, latest);
    if (log) {
        std::vector<DrLog::EpBearing> lines;
        for (const TBearings* e : used) lines.push_back({e->to, e->bearing, e->distance});
        log->WriteEp(latest, position, now ? now() : 0.0, cog, sog, lines);
    }
    return position;
}

}  // namespace bridge
