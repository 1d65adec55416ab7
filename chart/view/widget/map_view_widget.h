#pragma once

// A window that shows a chart view's scene: it is the view's panel (client
// size, repaint requests) and paints the front scene. A repaint request
// from the view's drawing thread raises a flag and posts one queued call
// (Qt's thread-safe event queue) that turns it into a paint on the widget's
// own thread, so a new scene shows at once rather than at the next tick of
// the widget's timer; nothing else reaches the widget from another thread.
// The margins that other top-level windows (the floating lists) cover are
// probed on the widget's thread at each tick and handed to the view's
// drawing thread in one atomic word. A tick repaints only when the picture
// changed: it paints on a fingerprint first (no pixel touched) and compares
// it with the one of the picture on the screen.

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <vector>

#include "chart/view/map_view.h"

namespace chart::view {

class MapViewWidget : public QWidget, public MapViewWindow {
public:
    explicit MapViewWidget(QWidget* parent = nullptr);
    ~MapViewWidget() override;

    // The view shown (not owned); the owner stops the view's thread before
    // either goes away.
    void SetView(MapView* view) { view_ = view; }
    MapView* View() const { return view_; }

    ClientRect GetClientRect() const override;
    ClientRect GetCoveredMargins() const override;
    void RequestRepaint() override;

    // Probes the main window's part under this widget for other top-level
    // windows (widget's thread only; the timer calls it).
    void UpdateCoveredMargins();
    // True when the program's windows over this one may have moved since the
    // last probe (their places, or a second gone by for a change of their
    // stacking alone): the tick probes only then.
    bool CoverMayHaveChanged();

    // The fingerprint of what a paint would draw now.
    uint64_t Fingerprint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTimer();
    void PaintOn(QPainter& painter);

    MapView* view_ = nullptr;
    QTimer timer_;
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::atomic<bool> repaint_{false};
    // left, top, right, bottom: 16 bits each, low to high.
    std::atomic<uint64_t> covered_{0};
    // What the last probe saw of the windows, and the ticks since.
    std::vector<qintptr> coverSeen_;
    int ticksSinceProbe_ = 0;
    // The fingerprint of the picture on the screen; none after a paint of a
    // part only (the rest shows an older one).
    uint64_t shown_ = 0;
    bool shownKnown_ = false;
};

}  // namespace chart::view
