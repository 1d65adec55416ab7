#include "overlay/own_track.h"

#include <cmath>
#include <cstdlib>

#include "overlay/draw_primitives.h"

namespace overlay {

int OwnTrack::Threshold(float reference, float course) {
    float a = std::abs(reference - course);
    if (a > 180) a = 360 - a;
    if (a < 4) return 160;
    if (a < 6) return 80;
    if (a < 9) return 40;
    if (a < 13.5f) return 20;
    if (a < 20) return 10;
    return 5;
}

namespace {

bool MovedBy(QPoint now, QPoint then, int threshold) {
    return std::abs(now.x() - then.x()) >= threshold || std::abs(now.y() - then.y()) >= threshold;
}

int16_t Times10(float v) { return static_cast<int16_t>(std::trunc(v * 10)); }

}  // namespace

void OwnTrack::Segment(OverlayCanvas& c, const QColor& colour, QPoint a, QPoint b, int width) {
    if (c.chartLayer) DrawStyledLine(*c.chartLayer, colour, kSolid, a.x(), a.y(), b.x(), b.y(), width);
    DrawStyledLine(c.p, colour, kSolid, a.x(), a.y(), b.x(), b.y(), width);
}

void OwnTrack::ChartLayerMark(OverlayCanvas& c, int x, int y, int kind, float course, int32_t time) {
    if (!kind || !drawTimeMark || !c.chartLayer) return;
    OverlayCanvas layer{*c.chartLayer, c.view, c.measures, c.colours, c.dirty, c.cyclic, nullptr, c.infoLabels};
    drawTimeMark(layer, x, y, kind, static_cast<int>(course * 10), time);
}

void OwnTrack::Record(OverlayCanvas& c, const TrackInputs& in) {
    const int minute = settings_.pastTrackMinute;
    const bool newMinute = in.minute != minute;
    const QColor pstrk = c.colours.Of(Token::PSTRK);

    // The stored track's point.
    const int dA = Threshold(lastTrackCourse_, in.cog);
    const bool due =
        (newMinute || (in.increasePrecision && MovedBy(in.ownScreen, lastDbPointScreen_, dA)) || timeMarkRequested) &&
        in.sog > 0.5f && in.positionValid;
    if (due) {
        if (in.trackButton) {
            if (in.both || !in.visible2) Segment(c, pstrk, in.ownScreen, lastTrackPointScreen_, 2);
            const int kind = timeMarkRequested ? 3 : (in.showMark ? 1 : 0);
            ChartLayerMark(c, in.ownScreen.x(), in.ownScreen.y(), kind, in.cog, in.clock);
            const QPoint l = lastTrackPointScreen_;
            c.dirty.Add(l.x() - 1, l.y() - 1, l.x() + 45, l.y() + 25);
        }
        double distance = 0;
        InvPosComputation(lastSegmentGeo_, in.ownGeo, &distance, nullptr);
        if (distance < 10) settings_.ownTrackDistance += static_cast<float>(distance);
        if (addTrackPoint) addTrackPoint();
        lastSegmentGeo_ = in.ownGeo;
        lastTrackPointScreen_ = in.ownScreen;
        lastTrackCourse_ = in.cog;
        lastDbPointScreen_ = in.ownScreen;
    }

    // The ring entry.
    const int dB = Threshold(lastRingCourse_, in.cog);
    const bool second = in.both && in.visible2;
    const QPoint p = second ? in.pos2Screen : in.ownScreen;
    if (in.positionValid) {
        const bool skip = !MovedBy(p, lastRingScreen_, dB) && (!newMinute || !in.showMark) &&
                          (!newMinute || in.sog <= 0.5f) && !timeMarkRequested;
        if (!skip) {
            int i = settings_.pastTrackIndex;
            if (i < 0 || i >= shell::kPastTrackSlots) i = 0;
            shell::PastTrackPoint& entry = settings_.pastTrack[i];
            entry.cogX10 = static_cast<uint16_t>(Times10(in.cog));
            entry.sogX10 = static_cast<uint16_t>(Times10(in.sog));
            settings_.pastTrackEnv[i] = in.extra;
            settings_.pastTrackRequested[i] = timeMarkRequested ? 1 : 0;
            if (second) {
                if (in.trackButton && i >= 1 && in.mark2) {
                    const int kind = timeMarkRequested ? 3 : (in.showMark ? 2 : 0);
                    ChartLayerMark(c, in.pos2Screen.x(), in.pos2Screen.y(), kind, in.cog2, in.clock);
                }
                lastRingGeo_ = in.pos2Geo;
                lastRingScreen_ = in.pos2Screen;
                entry.lon = in.pos2Geo.lon;
                entry.lat = in.pos2Geo.lat;
                if (in.pos2MotionFresh) {
                    entry.cogX10 = static_cast<uint16_t>(Times10(in.cog2));
                    entry.sogX10 = static_cast<uint16_t>(Times10(in.sog2));
                    settings_.pastTrackRequested[i] = timeMarkRequested ? 1 : 0;
                }
            } else {
                if (in.trackButton) {
                    const int kind = timeMarkRequested ? 3 : (in.showMark ? 1 : 0);
                    ChartLayerMark(c, in.ownScreen.x(), in.ownScreen.y(), kind, in.cog, in.clock);
                }
                lastRingGeo_ = in.ownGeo;
                lastRingScreen_ = in.ownScreen;
                entry.lon = in.ownGeo.lon;
                entry.lat = in.ownGeo.lat;
            }
            lastRingCourse_ = in.cog;
            entry.time = in.clock;
            settings_.pastTrackIndex = i >= shell::kPastTrackSlots - 1 ? 0 : i + 1;
        }
    }
    timeMarkRequested = false;
    settings_.pastTrackMinute = static_cast<int16_t>(in.minute);
}

void OwnTrack::DrawNewest(OverlayCanvas& c, const TrackInputs& in) {
    const QPoint o = in.ownScreen;
    if (!in.positionValid || !in.trackButton || in.replay || std::abs(o.x()) > 3000 || std::abs(o.y()) > 2000) return;
    const QPoint l = lastTrackPointScreen_;
    if (c.cyclic) c.dirty.Add(l.x() - 2, l.y() - 2, l.x() + 3, l.y() + 3);
    // The first segment after a start begins at the ship itself.
    if (lastSegmentGeo_ == GeoPoint{}) lastTrackPointScreen_ = o;
    Segment(c, c.colours.Of(Token::PSTRK), lastTrackPointScreen_, o, 2);
    if (in.both && in.visible2) {
        Segment(c, c.colours.Of(Token::SYTRK), in.pos2Screen, lastPos2PointScreen_, 1);
        lastPos2SegmentGeo_ = in.pos2Geo;
        lastPos2PointScreen_ = in.pos2Screen;
        if (c.cyclic)
            c.dirty.Add(in.pos2Screen.x() - 2, in.pos2Screen.y() - 2, in.pos2Screen.x() + 3, in.pos2Screen.y() + 3);
    }
    lastSegmentGeo_ = in.ownGeo;
    lastTrackPointScreen_ = o;
}

void OwnTrack::DrawRing(OverlayCanvas& c, const TrackInputs& in, int32_t windowStart) {
    ringPoints_.clear();
    int start = settings_.pastTrackIndex;
    if (start < 0 || start >= shell::kPastTrackSlots) start = 0;
    for (int k = 0; k < shell::kPastTrackSlots; ++k) {
        const int i = (start + k) % shell::kPastTrackSlots;
        const shell::PastTrackPoint& e = settings_.pastTrack[i];
        // A slot never written has no time; a point on the equator is a point.
        if (e.time == 0) {
            settings_.pastTrackRequested[i] = 0;
            continue;
        }
        if (e.time <= windowStart) continue;
        const QPoint s = c.ToScreen(GeoPoint{e.lon, e.lat});
        if (std::abs(s.x()) > 10000 || std::abs(s.y()) > 10000) continue;
        ringPoints_.emplace_back(s, i);
    }
    if (in.positionValid) ringPoints_.emplace_back(in.ownScreen, -1);
    if (ringPoints_.size() < 2) return;
    QPen pen(c.colours.Of(Token::PSTRK), 2);
    c.p.setPen(pen);
    std::vector<QPoint> line;
    line.reserve(ringPoints_.size());
    for (const auto& [point, index] : ringPoints_) line.push_back(point);
    c.p.drawPolyline(line.data(), static_cast<int>(line.size()));
    if (in.showMark && ringPoints_.size() > 2 && drawTimeMark) {
        for (std::size_t k = 0; k + 1 < ringPoints_.size(); ++k) {
            const auto& [point, i] = ringPoints_[k];
            if (i < 0) continue;
            const shell::PastTrackPoint& e = settings_.pastTrack[i];
            drawTimeMark(c, point.x(), point.y(), settings_.pastTrackRequested[i] ? 3 : 1, e.cogX10, e.time);
        }
    }
}

}  // namespace overlay
