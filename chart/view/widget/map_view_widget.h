#pragma once

// A window that shows a chart view's scene: it is the view's panel (client
// size, repaint requests) and paints the front scene. The view's drawing
// thread only raises a flag; the widget's own timer turns it into a paint,
// so nothing reaches the widget from another thread.

#include <QTimer>
#include <QWidget>
#include <atomic>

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
    void RequestRepaint() override { repaint_.store(true); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTimer();

    MapView* view_ = nullptr;
    QTimer timer_;
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::atomic<bool> repaint_{false};
};

}  // namespace chart::view
