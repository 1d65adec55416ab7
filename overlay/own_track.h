#pragma once

// The own ship's past track: the recording of the track-ring entries and of
// the stored track's points in the cyclic part of the overlay pass, the
// newest segments drawn on every pass, and the track line drawn from the
// ring (oldest first) with its time marks.

#include <QPoint>

#include <cstdint>
#include <functional>
#include <vector>

#include "overlay/overlay_canvas.h"
#include "shell/settings_block.h"

namespace overlay {

struct TrackInputs {
    GeoPoint ownGeo, pos2Geo;
    QPoint ownScreen, pos2Screen;
    float cog = 0, sog = 0;    // position 1
    float cog2 = 0, sog2 = 0;  // position 2
    // The own position is known (the equator and the prime meridian are positions too).
    bool positionValid = false;
    int32_t clock = 0;           // seconds since 1970
    int minute = 0;              // of the local time
    bool trackButton = true;
    bool replay = false;
    bool both = false, visible2 = false;  // both positions, track 2 shown
    bool showMark = false, mark2 = false;
    bool increasePrecision = false;
    bool pos2MotionFresh = false;
    shell::PastTrackEnvironment extra{};  // depth, water temperature, wind
};

// Kinds of time mark: 1 track 1, 2 track 2, 3 on request; drawn on the canvas's painter.
using TimeMarkPainter = std::function<void(OverlayCanvas& c, int x, int y, int kind, int courseX10, int32_t time)>;

class OwnTrack {
public:
    explicit OwnTrack(shell::SettingsRecord& settings) : settings_(settings) {}

    // The pixel threshold for a point after a course change from reference to course.
    static int Threshold(float reference, float course);

    // Cyclic part of the pass.
    void Record(OverlayCanvas& c, const TrackInputs& in);
    // Layer 28: the newest segments, on the work canvas and the chart layer.
    void DrawNewest(OverlayCanvas& c, const TrackInputs& in);
    // The ring's track from `windowStart` on, oldest first, ending at the own ship.
    void DrawRing(OverlayCanvas& c, const TrackInputs& in, int32_t windowStart);

    // A database track point is due (TDbObj::AddTrackPoint).
    std::function<void()> addTrackPoint;
    TimeMarkPainter drawTimeMark;
    // Set by the keyboard; cleared after every cyclic pass.
    bool timeMarkRequested = false;

    // The points of the last ring drawing, with their ring indices.
    const std::vector<std::pair<QPoint, int>>& RingPoints() const { return ringPoints_; }
    QPoint LastTrackPointScreen() const { return lastTrackPointScreen_; }

private:
    void Segment(OverlayCanvas& c, const QColor& colour, QPoint a, QPoint b, int width);
    // A time mark on the chart layer, when the pass has one.
    void ChartLayerMark(OverlayCanvas& c, int x, int y, int kind, float course, int32_t time);

    shell::SettingsRecord& settings_;
    float lastTrackCourse_ = 0, lastRingCourse_ = 0;
    QPoint lastDbPointScreen_, lastRingScreen_, lastTrackPointScreen_, lastPos2PointScreen_;
    GeoPoint lastSegmentGeo_, lastPos2SegmentGeo_, lastRingGeo_;
    std::vector<std::pair<QPoint, int>> ringPoints_;
};

}  // namespace overlay
