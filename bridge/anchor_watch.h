#pragma once

// The anchor watch: with the watch on, the ship's anchor point at switch-on
// becomes the anchor position; at every overlay repaint the five hull points
// are laid round the own ship and the alert "Anchor watch" (1551, 551) is
// raised when any of them lies beyond the watch radius, and cleared once all
// are back. The drift of the anchor point is plotted north up on a 231 x 231
// plot: a track layer of dots and the shown layer with the current marker.
//
// Main thread only. Without an alert manager the watch still plots and
// tracks its alert state but raises nothing.

#include <QColor>
#include <QImage>

#include <array>
#include <functional>
#include <string>

#include "platform/geodesy/geodesy.h"

namespace alerts {
class AlarmManager;
}

namespace bridge {

constexpr int32_t kAnchorAlertKey = 1551;
constexpr int32_t kAnchorAlertCode = 551;
inline constexpr const char* kAnchorAlertText = "Anchor watch";

constexpr int kAnchorPlotSize = 231;
constexpr int kAnchorPlotCentre = 115;
constexpr int kAnchorPlotRadius = 94;    // pixels of the watch radius
constexpr int kAnchorPlotOffLimit = 113;  // pixels at which a point leaves the plot

// One hull outline point: distance (NM) and angle (radians) from the
// reference position, the angle added to the heading.
struct HullPoint {
    double distance = 0;
    double angle = 0;
};

struct AnchorWatchColours {
    QColor gauge{0, 200, 0};
    QColor indicator{0, 255, 0};
    QColor alert{255, 0, 0};
};

// The blank plot: dark disc, watch circle at radius 94, cross lines, north mark.
QImage BlankAnchorPlot();

class AnchorWatch {
public:
    explicit AnchorWatch(alerts::AlarmManager* alarms = nullptr);

    // Settings ([AnchorGuard]).
    int32_t mode = 0;   // 0 off, 2 on
    int32_t range = 10; // watch radius in steps of 10 m
    GeoPoint anchor;
    bool anchorUp = true;
    bool anchorPicked = false;  // picked on the chart to be dropped elsewhere: the watch pauses

    double watchRadius = 0;  // NM
    bool alertActive = false;
    double driftMetres = 0;
    AnchorWatchColours colours;

    // The blank picture loaded to clear the plot ("Anchor.bmp"); when it
    // cannot be loaded clearing leaves the plot as it was.
    std::string blankFile;
    std::function<void()> redraw;

    void SetAlarmManager(alerts::AlarmManager* alarms) { alarms_ = alarms; }

    // The switch turned on or off by the user; the anchor position is taken
    // from the ship's anchor point when the watch comes on.
    void SetOn(bool on, const GeoPoint& shipAnchorPoint);
    // The radius slider's position (10 m steps).
    void SetRange(double position);
    // "Clear": the shown plot is blanked; the track layer keeps its dots.
    void Clear();
    // One repaint: alert by the farthest hull point, drift and plot by the ship's anchor point.
    void Update(const GeoPoint& reference, double headingDeg, const std::array<HullPoint, 5>& hull,
                const GeoPoint& shipAnchorPoint);

    const QImage& Plot() const { return shown_; }
    const QImage& Track() const { return track_; }
    int lastX = -115, lastY = 0;  // -115 or -999: no point plotted

private:
    bool LoadBlank(QImage* into) const;
    void Square(QImage& img, int cx, int cy, int half, const QColor& c);
    void Redraw() {
        if (redraw) redraw();
    }
    alerts::AlarmManager* alarms_;
    QImage shown_, track_;
    bool offPlot_ = false;
};

}  // namespace bridge
