#pragma once

// DezEza lines: named lines and one current line that arrive point by point
// in "$PRTNS" records, assembled here and drawn on the chart overlay. Each
// segment is straight or a circular arc about a centre. Nothing is stored on
// disk. Main thread only.

#include <QColor>
#include <QLine>
#include <QPainter>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"

namespace bridge {

struct DezEzaPoint {
    int32_t number = 0;
    double latitude = 0, longitude = 0;  // degrees
    bool arc = false;                    // the segment ending here is an arc
    bool alternateColour = false;
    double turn = 0;  // sign only: >= 0 clockwise
    double centreLatitude = 0, centreLongitude = 0;
    GeoPoint geo, centreGeo;  // the same in chart units, converted once
};

// The chart view as the lines need it.
struct DezEzaView {
    GeoRect visible;
    std::function<QPoint(const GeoPoint&)> toScreen;
    // Names the projection: while it stays, a line reuses its screen
    // geometry instead of converting every point again (and after a pan it
    // shifts it). 0: never reused.
    uint64_t key = 0;
};

struct DezEzaLine {
    std::string name;
    int32_t lineNumber = 0;
    int32_t pointCount = 0;
    std::vector<DezEzaPoint> points;  // ascending by number

    bool Complete() const { return static_cast<int32_t>(points.size()) == pointCount; }
    void Clear() { *this = DezEzaLine{}; }
    // Points are added only through AddPoint, which forgets the screen geometry.
    void AddPoint(int32_t number, char colour, char segment, double lat, double lon, double turn, double centreLat,
                  double centreLon);
    // Straight test of visibility: a point inside the view or a segment whose cover overlaps it.
    bool Visible(const GeoRect& view) const;
    void Draw(QPainter& p, const DezEzaView& view, const QColor& a, const QColor& b) const;

private:
    void BuildScreen(const DezEzaView& view) const;
    // The screen points of the first, middle and last point: equal shifts of
    // all three mean the chart was only panned.
    std::array<QPoint, 3> Probes(const DezEzaView& view) const;
    // The segments (arcs as chords) by colour for one projection, and where
    // the probes lay then. A panned chart shifts them instead of converting
    // every point again.
    struct Screen {
        uint64_t key = 0;
        bool built = false;
        std::array<QPoint, 3> probes;
        QRect bounds;  // of all segments
        std::vector<QLine> lines[2];
    };
    mutable Screen screen_;
};

class DezEzaManager {
public:
    // A line announcing more points than this is refused: a bad count must
    // not let one line grow without end.
    static constexpr int32_t kMaxPoints = 100000;

    // kind 0: a point of a named line; 1: a point of the current line.
    void OnLineRecord(int kind, char colour, const std::string& name, int32_t lineNumber, int32_t pointNumber,
                      int32_t pointCount, char segment, double lat, double lon, double turn, double centreLat,
                      double centreLon);

    struct Colours {
        QColor yellow{255, 255, 0}, blue{0, 128, 255}, green{0, 200, 0};
    };
    void Draw(QPainter* p, const DezEzaView& view, const Colours& colours) const;

    const std::map<int32_t, DezEzaLine>& NamedLines() const { return named_; }
    const DezEzaLine& CurrentLine() const { return lastCurrent_; }
    uint64_t dropped = 0;  // records refused or out of sequence

private:
    DezEzaLine namedReceiving_, currentReceiving_, lastCurrent_;
    std::map<int32_t, DezEzaLine> named_;
};

}  // namespace bridge
