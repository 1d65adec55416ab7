#pragma once

// The mini map: a small second chart under the main window's tools. It
// shows the own ship with its vector (and the danger check's zone in
// own-ship mode) or, in overview mode, the frame of the main chart, which
// the mariner drags to move the main chart; clicks zoom it in and out.

#include <QPainter>
#include <QPoint>

#include <array>
#include <functional>
#include <optional>

#include "chart/view/chart_viewport.h"
#include "overlay/overlay_colours.h"

namespace overlay {

struct MiniMapInputs {
    bool overview = false;  // the main chart's frame instead of the own ship's surroundings
    bool ownShipKnown = false;
    GeoPoint ownShip, vectorEnd;
    bool zoneValid = false;  // the danger check's zone, own-ship mode only
    std::array<GeoPoint, 5> zone{};
    QPoint mainDrag;  // the main chart's own drag offset (pixels of the main chart)
};

// Own-ship mode keeps the ship near the box's bottom, the chart turned to
// its course (its heading when it makes no way) so that the box shows what
// lies ahead. Pixels of the mini view's box; degrees and knots.
struct MiniFollowInput {
    double cog = 0, sog = 0, heading = 0;
    double rotation = 0;       // the mini view's rotation now
    int shipX = 0, shipY = 0;  // the own ship on the mini view
    int width = 0, height = 0;
};
struct MiniFollowTurn {
    int centreX = 0, centreY = 0;  // the new centre, a screen point of the mini view now
    double rotation = 0;           // then turned to this
};
// The mini view is centred ahead and turned once the ship has gone off the
// box's middle column, past the look-ahead line while under way, off the box,
// or its course turned more than 10 degrees; nothing otherwise.
std::optional<MiniFollowTurn> MiniViewFollow(const MiniFollowInput& in);

// Draws over the mini map's chart picture (already on the painter).
class MiniMap {
public:
    // The frame's corners are taken through both views; a mini-map drag on a
    // north-up main chart keeps the main chart's true size.
    void Draw(QPainter& p, chart::view::ChartViewport& mini, chart::view::ChartViewport* main, const MiniMapInputs& in,
              const OverlayColours& colours);

    // Mouse on the mini map. Zoom steps go to `zoom` (-1 in, +1 out);
    // a finished drag gives the main chart's new centre to `moveMain`.
    void MouseDown(bool left, int x, int y, bool overview);
    // True when the frame moved (the mini map is drawn again).
    bool MouseMove(int x, int y, bool overview);
    void MouseUp(bool left, int x, int y, bool overview, chart::view::ChartViewport& mini,
                 chart::view::ChartViewport* main);
    // A zoom click: level - 1 (left) or + 1 (right) within the mode's limits;
    // in own-ship mode the mini map is centred on the own ship first.
    int Click(bool left, int level, bool overview) const;
    // The chart layer was drawn again: no drag offset any more.
    void ResetDrag() { offset_ = QPoint(); }

    std::function<void(int step)> zoom;
    std::function<void(const GeoPoint& centre)> moveMain;
    QPoint Offset() const { return offset_; }
    bool Dragging() const { return started_; }

private:
    bool armed_ = false, started_ = false;
    QPoint down_, offset_;
};

}  // namespace overlay
