#include "userobjects/object_painter.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <span>

#include "chart/view/chart_viewport.h"
#include "shell/geometry/route_geometry.h"
#include "shell/text/ship_time.h"
#include "shell/text/text_formats.h"
#include "userobjects/info_text.h"
#include "userobjects/object_store.h"
#include "userobjects/overlay_painters.h"
#include "userobjects/raster_lines.h"
#include "userobjects/store_geo.h"
#include "userobjects/text_forms.h"

namespace userobjects {

namespace {

constexpr int kPickPixels = 10;
constexpr int kSquareSpacing = 6;      // pixels between waypoint squares
constexpr int kChevronLegPixels = 16;  // shortest leg that shows its direction
constexpr uint16_t kAreaMarker = 9999;

// Whether a leg may be longer than the limit (NM), told without the full
// rhumb-line computation: a leg whose latitude and longitude differences
// (the longitude taken at full scale) are both below the limit is shorter
// than about 1.5 times it, and the caller's limit has that margin.
bool MaybeLonger(const shell::ChartPoint& a, const shell::ChartPoint& b, double limitNm) {
    constexpr double kNmPerUnit = 360.0 * 60.0 / 4294967296.0;
    const double dlat = std::fabs(static_cast<double>(b.lat) - a.lat) * kNmPerUnit;
    double dlon = std::fabs(static_cast<double>(b.lon) - a.lon);
    if (dlon > 2147483648.0) dlon = 4294967296.0 - dlon;
    return dlat > limitNm / 1.5 || dlon * kNmPerUnit > limitNm / 1.5;
}

// |dx| + |dy| between two screen points, which may lie far off the screen.
int64_t ScreenDistance(const QPoint& a, const QPoint& b) {
    return std::abs(int64_t{a.x()} - b.x()) + std::abs(int64_t{a.y()} - b.y());
}

// The screen points of a line, less those within a pixel of the last one
// kept, which change no pixel.
template <typename Points>
QPolygon LineThrough(const Points& points) {
    QPolygon line;
    line.reserve(static_cast<int>(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (!line.isEmpty() && k + 1 < points.size() && ScreenDistance(points[k].screen, line.back()) < 2) continue;
        line << points[k].screen;
    }
    return line;
}

int LineColourSlot(int style) {
    int s = style >= 100 ? style - 100 : style;
    if (s > 20) s -= 20;
    if (s > 10) s -= 10;
    return std::clamp(s, 1, 10);
}

}  // namespace

UserObjectPainter::UserObjectPainter(TDbObj& store, OverlayPainters& painters)
    : loader(store), store_(store), painters_(painters) {
    ReportHooks("DrawEnvironment", env);
    for (int i = 1; i <= 10; ++i) env.colours[std::size_t(i)] = ColourOfCode(i);
    env.colours[kSlotHighlight] = QColor(255, 128, 0);
    env.colours[kSlotOwnTracks] = QColor(60, 60, 60);
    env.colours[kSlotInt1Track] = QColor(100, 100, 100);
    env.colours[kSlotRoutes] = QColor(180, 90, 0);
    env.colours[kSlotPrimaryRoute] = QColor(220, 0, 0);
    env.colours[kSlotSecondaryRoute] = QColor(0, 0, 200);
    env.colours[kSlotLabel] = QColor(0, 0, 0);
}

QColor UserObjectPainter::SlotColour(int slot) const {
    return slot >= 0 && slot < kSlotCount && env.colours[std::size_t(slot)].isValid() ? env.colours[std::size_t(slot)]
                                                                                      : QColor(Qt::gray);
}

bool UserObjectPainter::ToScreen(const shell::ChartPoint& p, int* x, int* y) const {
    int32_t sx = 0, sy = 0;
    if (!env.view || !env.view->ToScreen(GeoPoint{p.lon, p.lat}, &sx, &sy)) return false;
    *x = sx;
    *y = sy;
    return true;
}

const UserObjectPainter::Placed& UserObjectPainter::PlacesOf(int32_t id, const std::vector<PointRecord>& points) {
    ViewKey key;
    if (env.view) {
        key.centre = env.view->Centre();
        key.scale = env.view->Scale();
        key.rotation = env.view->Rotation();
        const chart::view::ClientRect area = env.view->ScreenArea();
        key.width = area.Width();
        key.height = area.Height();
    }
    key.pointWrites = store_.pointWrites();
    if (!(key == viewKey_) || placeCache_.size() > 20000) {
        placeCache_.clear();
        viewKey_ = key;
    }
    auto it = placeCache_.find(id);
    if (it != placeCache_.end() && it->second.screen.size() == points.size()) return it->second;
    Placed out;
    out.chart.reserve(points.size());
    out.screen.reserve(points.size());
    for (const PointRecord& p : points) {
        const shell::ChartPoint chart = StoreToChart(p.lat, p.lon);
        int x = 0, y = 0;
        out.chart.push_back(chart);
        out.screen.push_back(ToScreen(chart, &x, &y) ? QPoint(x, y) : QPoint(INT_MIN, INT_MIN));
    }
    return placeCache_.insert_or_assign(id, std::move(out)).first->second;
}

bool UserObjectPainter::InMap(int x, int y) const {
    const QRect& r = env.mapRect;
    return x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
}

// ---- the walk over one type ----

void UserObjectPainter::DrawObjectsOfType(QPainter* canvas, int code) {
    if (env.displayScale == 0) return;
    pick.objectHit = false;
    int t = code;
    bool copy = false, del = false, list = false;
    if (t > 400) {
        copy = true;
        t -= 400;
    }
    if (t > 300) {
        del = true;
        t -= 300;
    }
    if (t > 200) t -= 200;
    if (t > 100) {
        list = true;
        t -= 100;
    }
    if (t == kTrack && !env.trackButtonDown) return;
    if (t == kSymbol && canvas) {
        QFont f = canvas->font();
        f.setPointSize(std::max(1, static_cast<int>(std::lround(15 * env.screenScale))));
        f.setBold(true);
        canvas->setFont(f);
    }
    if (code == 101) {
        shownTrackCount = 0;
        shownTrackLength = 0;
    }
    std::vector<ObjectRecord> records;
    ObjectRecord first;
    std::string start = TypeIdKey(static_cast<int16_t>(t), 0);
    if (code == 402 && env.active && !env.active->appendMode) start = TypeIdKey(kRoute, env.active->routeId);
    if (store_.engine().GreaterOrEqual(kObjectTypeIdIndex, start, &first, sizeof first) != isam::kOk) return;
    store_.ForEachObject(t, [&](const ObjectRecord& r) {
        if (r.id >= first.id) records.push_back(r);
        return true;
    });
    const bool recordingTrackKnown = store_.CurrentTrackId != 0;
    for (const ObjectRecord& r : records) {
        const bool selected = t == kTrack && store_.IsTrackShown(r.id);
        bool process = ((t != kTrack || selected) && t != kSymbol) || env.zoomLevel > 18;
        if (!process) {
            const shell::ChartPoint ref = StoreToChart(r.lat1, r.lon1);
            process = cross__GeoPoint_GeoRect(GeoPoint{ref.lon, ref.lat}, env.viewBounds);
        }
        if (!process) continue;
        drawnCount_ = -1;
        measured_ = 0;
        bool drew = false;
        if (t == kTrack) {
            if (code != 101 && code < 301) {
                DrawStoredObject(canvas, code, false, r.id);
                drew = true;
            } else {
                const TrackFilter& tf = env.tracks;
                const bool passes = selected || r.time >= tf.after || (r.time >= tf.from && r.time <= tf.to);
                if (passes) {
                    if (tf.after == tf.after2) {
                        if (list) {
                            DrawStoredObject(canvas, kTrack, false, r.id);
                            ++shownTrackCount;
                            shownTrackLength += r.valueA * 0.1;
                        } else {
                            DrawStoredObject(canvas, code, false, r.id);
                            if (trackToDelete) break;
                        }
                        drew = true;
                    } else if (selected) {
                        DrawStoredObject(canvas, kTrack, false, r.id);
                        ++shownTrackCount;
                        shownTrackLength += r.valueA * 0.1;
                        drew = true;
                    }
                }
            }
        } else if (t == kRoute) {
            const int state = env.active ? env.active->mode : 0;
            const bool isActive = env.active && env.active->routeId == r.id;
            if (!isActive || state == 1 || env.active->loadPending) {
                const bool shown = (env.showRoutesWhilePicking || state != 0) &&
                                   (env.showRoutesWhileDrawing || (state != 2 && state != 3));
                DrawStoredObject(canvas, code, !shown, r.id);
                drew = true;
            }
            if (copy && env.active && !env.active->appendMode) return;
        } else if (t == kLine) {
            if (!env.objects.lines && env.objects.on) continue;
            const int style = r.style;
            if ((code == 103 || code > 300) && env.objects.on && r.id != env.selectedLine && style != 1 &&
                style != 31) {
                const int colour = style % 10;
                const bool colourOn = colour == 1 || (colour >= 1 && (env.objects.colourMask & (1u << (colour - 1))));
                const bool timeOn =
                    (r.time >= env.objects.from && r.time <= env.objects.to) || r.time >= env.objects.after;
                if (!colourOn || !timeOn) continue;
            }
            if ((list && r.id != env.selectedLine) || env.lineEditMode == 2 || env.lineEditMode == 3) {
                DrawStoredObject(canvas, kLine, false, r.id);
            } else {
                DrawStoredObject(canvas, code, false, r.id);
                drew = true;
                if (lineToDelete) break;
            }
            drew = true;
        }
        if (drew && pick.objectHit) break;
        if (t > 4) {
            PointObject(canvas, r, t, copy, del, list);
            if (pick.objectHit) return;
        }
        // What the walk measured of a track or line; nothing is ever deleted here.
        if (code < 200 && (t == kTrack || t == kLine) && drawnCount_ >= 1 && r.id != store_.CurrentTrackId &&
            env.placedPoints == 0) {
            const double limit = t == kTrack ? 0.1 : 0.01;
            if (r.valueB != drawnCount_ || r.valueB == 0 || r.valueA == 0) {
                if (drawnCount_ > 1 && measured_ > limit) {
                    ObjectRecord current;
                    if (store_.ReadObject(r.type, r.id, &current) == isam::kOk) {
                        current.valueB = static_cast<uint16_t>(std::min(drawnCount_, 65535));
                        current.valueA = static_cast<uint16_t>(std::min(std::lround(measured_ * 10), 65535L));
                        store_.RewriteObject(current);
                    }
                } else if (reportUnusable) {
                    reportUnusable(r, drawnCount_ <= 1 ? "fewer than two points" : "no length");
                }
            }
        }
        if (listFillState == t && (t == kTrack || t == kLine)) {
            char line[128];
            const std::string name = r.Name();
            if (!name.empty()) {
                std::snprintf(line, sizeof line, "%-30s%7.1f NM #%7d", name.c_str(), r.valueA * 0.1, r.id);
            } else {
                std::snprintf(line, sizeof line, "#%9d                    %7.1f NM", r.id, r.valueA * 0.1);
            }
            objectListLines.push_back(line);
        }
    }
    (void)recordingTrackKnown;
    if (listFillState == t && (t == kTrack || t == kLine)) listFillState = 100 + t;
}

void UserObjectPainter::PointObject(QPainter* canvas, const ObjectRecord& r, int t, bool copy, bool del, bool list) {
    const bool alwaysShown = ((t == kZone || t == kField) && (r.style == 1 || r.style == 31)) || t == kRouteLinked ||
                             (t == kSymbol && r.style == 1 && r.valueB == 50);
    if (!(list || del || copy) || !(env.symbolButtonDown || alwaysShown)) return;
    if (env.objects.on && !alwaysShown) {
        const int colour = r.style >= 100 ? r.style - 100 : r.style;
        const bool colourOn = colour >= 1 && colour <= 32 && (env.objects.colourMask & (1u << ((colour - 1) % 32)));
        const bool timeOn = (r.time >= env.objects.from && r.time <= env.objects.to) || r.time >= env.objects.after;
        if (!colourOn || !timeOn) return;
    }
    int x = 0, y = 0, x2 = 0, y2 = 0;
    if (!ToScreen(StoreToChart(r.lat1, r.lon1), &x, &y)) return;
    ToScreen(StoreToChart(r.lat2, r.lon2), &x2, &y2);
    if (!InMap(x, y) && t <= kSymbol) return;
    if (del || copy) {
        const bool linkedToActive = t != kRouteLinked || (env.active && r.time == env.active->routeId);
        if (!linkedToActive) return;
        const bool hit1 = std::abs(x - pick.mouseX) <= kPickPixels && std::abs(y - pick.mouseY) <= kPickPixels;
        const bool hit2 =
            t == kRouteLinked && std::abs(x2 - pick.mouseX) <= kPickPixels && std::abs(y2 - pick.mouseY) <= kPickPixels;
        if (!hit1 && !hit2) return;
        ObjectRecord current;
        if (del) {
            if (t == kRouteLinked && r.time != 0 && env.active && r.time != env.active->routeId) return;
            if (store_.ReadObject(r.type, r.id, &current) != isam::kOk) return;
            store_.DeleteCurrentObject();
            store_.DeletePoints(r.id);
            if (t == kRouteLinked && env.active) {
                const int w = shell::geometry::FindRouteWaypoint(r.style, env.active, env.active->routeId);
                if (w >= 0) env.active->wp[w].linkedObject = 0;
                if (store_.routeSync) {
                    ObjectRecord route;
                    if (store_.ReadObject(kRoute, env.active->routeId, &route) == isam::kOk) {
                        route.style = 27;
                        store_.RewriteObject(route);
                        if (store_.armSyncCountdown) store_.armSyncCountdown(3600);
                    }
                }
            }
            redrawRequested = true;
            redrawReason = 2;
        } else {
            pick.clipboard = r;
            if (t == kRouteLinked && !env.queryButtonDown && store_.ReadObject(r.type, r.id, &current) == isam::kOk)
                store_.DeleteCurrentObject();  // it is being moved
        }
        pick.objectHit = true;
        return;
    }
    if (!canvas) return;
    if (t == kSymbol && (env.objects.symbols || !env.objects.on || alwaysShown)) {
        const int colour = r.style >= 100 ? r.style - 100 : r.style;
        store_.ObjectBuffer = r;  // the event marks label their time from it
        painters_.DrawMarkSymbol(*canvas, r.valueB, colour, x, y);
        canvas->setPen(SlotColour(std::clamp(colour, 1, 10)));
        if (r.valueB < 50) {
            DrawObjectLabel(canvas, x + 10, -1, y - 7);
        } else {
            DrawObjectLabel(canvas, x + 8, -1, y + 12);
        }
    } else if (t != kSymbol && (env.objects.lines || !env.objects.on || alwaysShown)) {
        painters_.DrawUserObject(*canvas, r, x, y, x2, y2);
        store_.ObjectBuffer = r;
        DrawObjectLabel(canvas, x + 11, -1, y + 5);
        if (t == kRouteLinked) {
            for (const shell::R_typ* route : {env.primary, env.secondary}) {
                if (!route) continue;
                const int w = shell::geometry::FindRouteWaypoint(r.style, route, r.time);
                if (w >= 0) const_cast<shell::R_typ*>(route)->wp[w].linkedObject = 1;
            }
        }
    }
}

// ---- one object ----

void UserObjectPainter::Hit(int code, const ObjectRecord& rec, int index, bool onLeg, double legBearing) {
    const int base = code % 100;
    if (code > 400) {
        if (pick.copyHit) return;
        if (onLeg) {
            pick.objectHit = true;
            pick.pickedIndex = index;
            return;
        }
        pick.clipboard = rec;
        store_.PickBuffer = rec;
        pick.pickedIndex = index;
        pick.copyHit = true;
    } else if (code == 201) {
        if (!pick.hoverOnly) store_.ShowTrack(rec.id);
    } else if (code == 202) {
        if (!pick.hoverOnly && env.active) {
            shell::R_typ& a = *env.active;
            if (a.routeId != rec.id) {
                if ((a.mode == 0 || a.mode == 1) && !env.routeIndexButtonDown && a.count > 0) {
                    a.appendMode = 1;
                    const std::string name = rec.Name().empty() ? "id: " + std::to_string(rec.id) : rec.Name();
                    std::snprintf(a.comment, sizeof a.comment, "%s", name.c_str());
                }
                a.routeId = rec.id;
                a.loadPending = 1;
            }
        }
        if (onLeg) {
            pick.legHit = true;
            pick.legIndex = index;
            pick.legBearing = std::fmod(legBearing + 180.0, 360.0);
            if (env.active && !env.active->appendMode) std::memset(env.active->comment, 0, sizeof env.active->comment);
        }
    } else if (code == 203) {
        if (!pick.hoverOnly) env.selectedLine = rec.id;
        if (onLeg) {
            pick.legHit = true;
            pick.legIndex = index;
        }
    } else if (code == 301) {
        trackToDelete = true;
    } else if (code == 303) {
        lineToDelete = true;
    }
    (void)base;
    pick.objectHit = true;
    if (!env.queryButtonDown) stopCall_ = true;
}

void UserObjectPainter::DrawStoredObject(QPainter* canvas, int code, bool noLines, int32_t id) {
    if (env.displayScale == 0) return;
    stopCall_ = false;
    int t = code == 0 ? static_cast<int>(kRoute) : code % 100;  // code 0 loads the active route
    shell::R_typ* active = env.active;
    const bool isActive = active && active->routeId == id && t == kRoute && id != 0;
    const bool loading = isActive && active->loadPending;
    auto finish = [&] {
        if (isActive) active->loadPending = 0;
    };
    if (isActive && code < 200 && code != 502 && active->mode != 0 && !loading) {
        DrawActiveRoute(canvas);
        if (!env.queryButtonDown && !env.waypointListVisible) return;
    }
    if (code == 502) code = 2;
    ObjectRecord rec;
    if (store_.ReadObject(t, id, &rec) != isam::kOk) {
        finish();
        return;
    }
    if (code == 3 && !env.symbolButtonDown && rec.style != 1 && rec.style != 31) return;

    // Long legs are drawn in rhumb steps; far points are clipped.
    double limit = 0, referenceStep = 0;
    if (env.zoomLevel >= 19) {
        limit = 400;
        referenceStep = env.mapRect.width() / 3.0;
    } else {
        limit = env.zoomLevel < 14 ? 20 : 200;
        referenceStep = std::lround(env.pixelsPerNm * limit * 1.5);
    }
    const double clip = env.zoomLevel >= 19 ? 2000 : 60000000000.0 / env.displayScale;

    QPen pen(SlotColour(kSlotOwnTracks), 2);
    if (t == kTrack) {
        if (env.int1 && rec.style >= 2 && rec.style <= 6)
            pen.setColor(
                SlotColour(rec.style == 6 ? 1 : (rec.style == 3 ? static_cast<int>(kSlotInt1Track) : rec.style)));
        else if (rec.style >= 2 && rec.style <= 6)
            pen.setColor(ColourOfCode(rec.style));
    } else if (t == kRoute) {
        pen.setColor(SlotColour(kSlotRoutes));
        if (active && active->mode > 1)
            pen.setColor(env.int1 || env.duskOrNight ? QColor(80, 80, 80) : QColor(160, 160, 160));
    } else if (t == kLine) {
        pen.setColor(SlotColour(LineColourSlot(rec.style)));
    } else {
        pen.setColor(SlotColour(std::clamp<int>(rec.style, 1, 10)));
    }
    if (t == kLine && rec.id == env.selectedLine && env.selectedLine != 0) {
        pen.setColor(ColourOfCode(env.lineToolbarColour));
        pen.setWidth(3);
    }
    if (canvas) canvas->setPen(pen);

    const bool recording = t == kTrack && rec.id == store_.CurrentTrackId && rec.id != 0;
    const bool measure = code < 200 && t <= kLine && !recording &&
                         (rec.valueB == 0 || rec.valueA == 0 || (t == kTrack && env.tracks.dialogVisible));
    const bool collect =
        t == kRoute && (code == 2 || code == 102) && routeList.entriesWanted && routeList.refillPending && env.view;
    if (loading) loader.Begin(*active, rec, env.load, active == env.primary, env.view);

    std::vector<Drawn> drawn;
    drawn.reserve(kBatch + 1);
    int batchNumber = 0, total = 0;
    bool longLegs = false, firstDrawn = true;
    shell::ChartPoint previous{};
    bool havePrevious = false;
    uint8_t previousLegFlag = 0;
    Rselect_typ entry;
    bool entryStarted = false;
    Drawn lastOfPreviousBatch;
    bool haveLastOfPrevious = false;
    // Nothing below writes points or reads another object's, so the store's copy stays valid.
    const std::vector<PointRecord>& all = store_.Points(rec.id);
    const Placed& placed = PlacesOf(rec.id, all);
    for (std::size_t offset = 0; offset < all.size(); offset += kBatch) {
        const std::size_t batchSize = std::min<std::size_t>(kBatch, all.size() - offset);
        const std::span<const PointRecord> batch(all.data() + offset, batchSize);
        drawn.clear();
        for (int j = 0; j < static_cast<int>(batch.size()); ++j) {
            const PointRecord& p = batch[std::size_t(j)];
            const shell::ChartPoint chart = placed.chart[offset + std::size_t(j)];
            ++total;
            if (total == 1 && rec.lat1 == 0 && rec.lon1 == 0) {
                ObjectRecord current;
                if (store_.ReadObject(rec.type, rec.id, &current) == isam::kOk) {
                    current.lat1 = p.lat;
                    current.lon1 = p.lon;
                    store_.RewriteObject(current);
                    rec.lat1 = p.lat;
                    rec.lon1 = p.lon;
                }
            }
            if (measure && havePrevious) {
                double d = 0;
                if (previousLegFlag == 1) {
                    d = GreatCircleDistance(previous, chart);
                } else {
                    RhumbLineDistBearing(previous, chart, &d, nullptr);
                }
                if (t == kTrack && d > 10) {
                    rec.valueA = 0;
                } else {
                    measured_ += d;
                }
            }
            previous = chart;
            havePrevious = true;
            previousLegFlag = static_cast<uint8_t>(p.windDir);
            if (loading) loader.Point(p, j, static_cast<int>(batch.size()));
            if (collect) {
                const GeoPoint centre = env.view->Centre();
                const double dc = GreatCircleDistance(shell::ChartPoint{centre.lon, centre.lat}, chart);
                if (!entryStarted) {
                    entryStarted = true;
                    entry.name = rec.Name();
                    entry.date = shell::text::UnixToDateTime(rec.time);
                    entry.length = rec.valueA * (rec.style == 30 ? 1.0 : 0.1);
                    entry.id = rec.id;
                    entry.count = rec.valueB;
                    entry.distFirst = entry.distNearest = dc;
                    bool found = false;
                    const RouteInfoTags tags = ReadRouteTags(store_.ReadInfo(rec.id, p.number, &found));
                    entry.from = tags.from;
                    entry.to = tags.to;
                    entry.owner = tags.owner;
                    entry.tags = tags.tags;
                    entry.sw = tags.weatherRouting;
                }
                entry.distNearest = std::min(entry.distNearest, dc);
                entry.distLast = dc;
            }
            if (code == 0 && env.waypointListVisible && waypointRow)
                waypointRow(j + 1, j + 1, shell::text::FormatLatLon(p.lat, false), shell::text::FormatLatLon(p.lon, true));
            const QPoint sp = placed.screen[offset + std::size_t(j)];
            if (sp.x() == INT_MIN) continue;
            const int x = sp.x(), y = sp.y();
            if (t == kTrack) {
                if (measured_ == 0 && rec.style == 1 && (x < -4000 || x > 6000 || y < -4000 || y > 5500)) continue;
                if (p.time > env.liveTrackStart && recording) continue;
            }
            if (code == 1 && firstDrawn && InMap(x, y) && canvas) {
                canvas->drawEllipse(QPoint(x, y), 3, 3);
                store_.ObjectBuffer = rec;
                DrawObjectLabel(canvas, x + 5, -1, y - 7);
            }
            firstDrawn = false;
            if (t >= kLine && (std::fabs(x) > clip || std::fabs(y) > clip)) continue;
            if ((code == 2 || code == 202) && !isActive && p.number > 499) continue;
            if (static_cast<int>(drawn.size()) >= kBatch) continue;
            Drawn d;
            d.screen = QPoint(x, y);
            d.chart = chart;
            d.time = p.time;
            d.course = p.course;
            d.marker = p.marker;
            d.extra = p.extra;
            d.legFlag = static_cast<uint8_t>(p.windDir);
            d.number = p.number;
            if (t == kRoute && !longLegs && !drawn.empty() && MaybeLonger(drawn.back().chart, chart, 0.9 * limit)) {
                double rd = 0;
                RhumbLineDistBearing(drawn.back().chart, chart, &rd, nullptr);
                if (rd > limit) longLegs = true;
            }
            drawn.push_back(d);
            const int index = j + kBatch * batchNumber;
            if (code > 200) {
                const int dist = std::max(std::abs(x - pick.mouseX), std::abs(y - pick.mouseY));
                if (dist < pick.bestDistance) {
                    pick.bestDistance = dist;
                    pick.nearestId = rec.id;
                    pick.nearestIndex = index;
                }
                if (dist <= kPickPixels) {
                    if (code == 402 && !PickRouteWaypoint(code, x, y)) break;
                    Hit(code, rec, index, false, 0);
                    if (stopCall_) {
                        finish();
                        return;
                    }
                }
            }
        }
        drawnCount_ = std::max(drawnCount_, 0) + static_cast<int>(drawn.size());

        // A leg under the mouse when no point was hit.
        const bool legCodes = code == 201 || code == 202 || code == 203 || code == 301 || code == 303 || code == 401 ||
                              code == 403 || (code == 402 && (isActive || (active && active->appendMode)));
        if (legCodes && !pick.objectHit) {
            for (std::size_t k = 0; k + 1 < drawn.size(); ++k) {
                const QPoint a = drawn[k].screen, b = drawn[k + 1].screen;
                // In doubles: the ends may lie far off the screen.
                const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
                const double length = std::hypot(bx - ax, by - ay);
                const double d0 = std::hypot(pick.mouseX - ax, pick.mouseY - ay);
                if (length == 0 || d0 == 0 || d0 >= length) continue;
                const double a1 = std::atan2(by - ay, bx - ax);
                const double a2 = std::atan2(pick.mouseY - ay, pick.mouseX - ax);
                double diff = std::fabs(a1 - a2);
                if (diff > M_PI) diff = 2 * M_PI - diff;
                if (std::fabs(std::sin(a2 - a1)) * d0 > kPickPixels || diff >= 0.4) continue;
                if (code == 402 && !PickRouteWaypoint(code, a.x(), a.y())) break;
                double bearing = 0;
                RhumbLineDistBearing(drawn[k].chart, drawn[k + 1].chart, nullptr, &bearing);
                int legIndex = static_cast<int>(k) + kBatch * batchNumber;
                if (code > 400 && isActive && legIndex > 0 && !active->wp[0].forward) --legIndex;
                Hit(code, rec, legIndex, true, bearing);
                if (stopCall_) {
                    finish();
                    return;
                }
                break;
            }
        }

        if (code == 3 && rec.id == env.selectedLine && env.lineEditMode == 3)
            env.placedPoints = static_cast<int>(drawn.size());
        const bool mayDraw =
            canvas && !noLines && ((!isActive && rec.id != env.highlighted) || env.routeDeleted) && !drawn.empty();
        if (mayDraw) {
            canvas->setPen(pen);
            if (haveLastOfPrevious && InMap(lastOfPreviousBatch.screen.x(), lastOfPreviousBatch.screen.y()) &&
                InMap(drawn.front().screen.x(), drawn.front().screen.y()))
                canvas->drawLine(lastOfPreviousBatch.screen, drawn.front().screen);
            std::span<const Drawn> line(drawn);
            if (recording) line = line.first(line.size() - 1);  // the painter joins the live position
            const bool area = !drawn.empty() && drawn.front().extra == kAreaMarker && t == kLine;
            if (area) {
                QPolygon polygon;
                for (const Drawn& d : drawn) polygon << d.screen;
                const int style = rec.style >= 100 ? rec.style - 100 : rec.style;
                if (style >= 10 && style < 20) {
                    canvas->save();
                    canvas->setPen(Qt::NoPen);
                    canvas->setBrush(QBrush(pen.color(), Qt::BDiagPattern));
                    canvas->drawPolygon(polygon);
                    canvas->restore();
                }
                canvas->setBrush(Qt::NoBrush);
                canvas->drawPolygon(polygon);
            } else {
                DrawPolyline(*canvas, line, t, longLegs && t == kRoute, limit, referenceStep);
            }
            if (t == kLine) {
                const int style = rec.style >= 100 ? rec.style - 100 : rec.style;
                const bool vertices = style == 1 || style == 11 || style == 21 ||
                                      (rec.id == env.selectedLine && env.lineToolbarColour == 1);
                if (vertices)
                    for (const Drawn& d : drawn) painters_.DrawMarkSymbol(*canvas, 10, 1, d.screen.x(), d.screen.y());
            }
            if (t == kTrack && env.tracks.timeMarks &&
                (store_.IsTrackShown(rec.id) ||
                 (!env.objects.on && env.tracks.displayDays > 0 && env.tracks.displayDays < 90))) {
                if (env.zoomLevel < 17)
                    for (const Drawn& d : drawn)
                        if (InMap(d.screen.x(), d.screen.y()))
                            painters_.DrawTimeMark(*canvas, d.screen.x(), d.screen.y(), d.time, d.course * 0.1f,
                                                   d.marker == 1 ? 3 : 1);
            }
            if (t == kRoute && code == 2 && !isActive) {
                // Squares and chevrons in one-pixel lines, each kind in one call.
                QPen thin = pen;
                thin.setWidth(1);
                canvas->setPen(thin);
                // Where waypoints crowd, a square that would fall on the one
                // before it and a chevron longer than its leg add nothing.
                QVector<QPoint> squares;
                squares.reserve(static_cast<int>(drawn.size()));
                for (const Drawn& d : drawn) {
                    if (!InMap(d.screen.x(), d.screen.y())) continue;
                    if (!squares.isEmpty() && ScreenDistance(d.screen, squares.back()) < kSquareSpacing) continue;
                    squares.push_back(d.screen);
                }
                DrawWaypointSquares(*canvas, squares);
                QVector<QLine> chevrons;
                for (std::size_t k = 1; k + 1 < drawn.size(); ++k) {
                    const QPoint a = drawn[k].screen, b = drawn[k + 1].screen;
                    if (a.x() != b.x() && a.y() != b.y() && InMap(a.x(), a.y()) &&
                        ScreenDistance(a, b) >= kChevronLegPixels)
                        AppendChevron(&chevrons, static_cast<int>((int64_t{a.x()} + b.x()) / 2),
                                      static_cast<int>((int64_t{a.y()} + b.y()) / 2),
                                      std::atan2(double(b.y()) - a.y(), double(b.x()) - a.x()));
                }
                painters_.DrawDirectionArrowBatch(*canvas, chevrons);
                canvas->setPen(pen);
            }
            if (env.queryButtonDown)
                for (const Drawn& d : drawn) canvas->drawRect(d.screen.x() - 2, d.screen.y() - 2, 4, 4);
        }
        if (!drawn.empty()) {
            lastOfPreviousBatch = drawn.back();
            haveLastOfPrevious = true;
            if (recording) store_.lastTrackPosition = drawn.back().chart;
        }
        if (loading) loader.EndBatch();
        if (code == 0 && env.waypointListVisible && waypointListFilled)
            waypointListFilled(static_cast<int>(batch.size()));
        ++batchNumber;
        if (t == kRoute) break;  // routes draw from one batch
    }
    if (canvas && recording && env.joinTrackToOwnShip && haveLastOfPrevious && !noLines)
        canvas->drawLine(lastOfPreviousBatch.screen, QPoint(env.ownShipX, env.ownShipY));
    if (canvas && code == 3 && t == kLine && haveLastOfPrevious && !noLines) {
        int x = 0, y = 0;
        if (ToScreen(StoreToChart(rec.lat1, rec.lon1), &x, &y) && InMap(x, y)) {
            store_.ObjectBuffer = rec;
            DrawObjectLabel(canvas, x + 10, -1, y - 7);
        }
    }
    if (loading) {
        loader.Finish();
        if (active->mode == 0 && active->count > 0) active->mode = 1;
        if (routeLoaded) routeLoaded(*active);
    }
    finish();
    if (entryStarted) routeList.entries.push_back(entry);
    if (trackToDelete || lineToDelete) {
        const int type = code > 300 ? code - 300 : t;
        trackToDelete = lineToDelete = false;
        store_.DeleteObject(type, rec.id);
        redrawRequested = true;
        redrawReason = 3;
    }
    // A route without its count or length gets them from what was read.
    if (code < 200 && t == kRoute && (rec.valueB == 0 || rec.valueA == 0) && total > 1) {
        double length = 0;
        for (std::size_t k = 0; k + 1 < drawn.size(); ++k) {
            double d = 0;
            RhumbLineDistBearing(drawn[k].chart, drawn[k + 1].chart, &d, nullptr);
            length += d;
        }
        if (length > 0.1) {
            ObjectRecord current;
            if (store_.ReadObject(kRoute, rec.id, &current) == isam::kOk) {
                current.valueB = static_cast<uint16_t>(total);
                if (length > 6500) {
                    current.valueA = static_cast<uint16_t>(std::min(std::lround(length), 65535L));
                    current.style = 30;
                } else {
                    current.valueA = static_cast<uint16_t>(std::lround(length * 10));
                }
                if (store_.routeSync) {
                    current.style = 27;
                    if (store_.armSyncCountdown) store_.armSyncCountdown(6);
                }
                store_.RewriteObject(current);
                if (entryStarted && !routeList.entries.empty()) {
                    routeList.entries.back().length = current.style == 30 ? current.valueA : current.valueA * 0.1;
                    routeList.entries.back().count = current.valueB;
                }
            }
        }
    }
}

void UserObjectPainter::DrawPolyline(QPainter& p, std::span<const Drawn> points, int type, bool longLegs,
                                     double limitNm, double referenceStep) {
    if (points.size() < 2) return;
    if (!longLegs) {
        wideLines_.Draw(p, LineThrough(points));
        return;
    }
    (void)type;
    // Long legs in rhumb steps; a step that jumps across the chart's edge is left out.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        shell::ChartPoint start = points[k].chart, end = points[k + 1].chart;
        shell::ChartPoint pieceStart = start, pieceEnd = end;
        double previousLength = referenceStep;
        int x0 = points[k].screen.x(), y0 = points[k].screen.y();
        for (int steps = 0; steps < 10000; ++steps) {
            double distance = 0, bearing = 0;
            const bool more = shell::geometry::StepAlongRhumb(start, end, &pieceStart, &distance, limitNm, &bearing, &pieceEnd);
            int x1 = 0, y1 = 0;
            if (!ToScreen(more ? pieceEnd : end, &x1, &y1)) break;
            const double length = std::abs(x1 - x0) + std::abs(y1 - y0);
            if (length < 2 * previousLength) p.drawLine(x0, y0, x1, y1);
            previousLength = std::max(length, 1.0);
            x0 = x1;
            y0 = y1;
            if (!more) break;
            pieceStart = pieceEnd;
        }
    }
}

bool UserObjectPainter::PickRouteWaypoint(int code, int x, int y) {
    (void)code;
    const shell::R_typ* a = env.active;
    if (!a) return false;
    for (int k = 0; k < a->criticalPointCount && shell::kFirstCriticalPointSlot + k < shell::kRouteSlots; ++k) {
        const shell::WP_typ& cp = a->wp[shell::kFirstCriticalPointSlot + k];
        if (std::abs(cp.screenX - pick.mouseX) < kPickPixels && std::abs(cp.screenY - pick.mouseY) < kPickPixels) {
            pick.copyHit = true;
            pick.pickedIndex = shell::kFirstCriticalPointSlot + k;
            return true;
        }
    }
    for (int i = 0; i < std::min(a->count, shell::kRouteMaxWaypoints); ++i) {
        if (std::abs(a->wp[i].screenX - x) < kPickPixels && std::abs(a->wp[i].screenY - y) < kPickPixels) {
            pick.pickedIndex = i;
            return true;
        }
    }
    return false;
}

void UserObjectPainter::DrawObjectOutline(QPainter* canvas, int32_t id) {
    ObjectRecord rec;
    if (!canvas || store_.ReadObjectById(id, &rec) != isam::kOk) return;
    // At most a buffer's worth of points, so no object can overrun it.
    std::vector<PointRecord> points;
    store_.ReadPoints(id, INT16_MIN, kBatch, &points);
    QPolygon line;
    for (const PointRecord& p : points) {
        int x = 0, y = 0;
        if (ToScreen(StoreToChart(p.lat, p.lon), &x, &y)) line << QPoint(x, y);
    }
    canvas->save();
    canvas->setPen(QPen(SlotColour(kSlotHighlight), 4));
    canvas->drawPolyline(line);
    canvas->restore();
}

int UserObjectPainter::NearestRouteWaypoint(const shell::ChartPoint& position) const {
    if (!env.active) return -1;
    return userobjects::NearestRouteWaypoint(*env.active, position, env.active->count);
}

}  // namespace userobjects
