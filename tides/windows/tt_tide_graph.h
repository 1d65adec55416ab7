#pragma once

// The tide or stream graph of the tide window: the curve of the station's
// predictions over the days shown, drawn over the sun's light phases, with
// the minimum-safe line and the safe bar (tide), the present and marked
// times, and direction arrows (stream, up to two days). It draws from the
// window's model and reports the point under the mouse and clicks.

#include <QtCharts/QChartView>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/common/hook_slots.h"
#include "tides/tt_window_model.h"

namespace tides {

class TTTideGraph : public QChartView, public shell::HookOwner {
public:
    TTTideGraph(TTTideWindowModel& model, bool stream, QWidget* parent = nullptr);

    // Applies the colours and titles.
    void Setup();
    // Refills the curve from the model (safe windows recomputed first).
    void Fill();

    // The model's hover point changed.
    PELVO_HOOK_SLOT(hoverChanged, void());
    PELVO_HOOK_SLOT(markChanged, void());
    // True while a click must not move the mark (the waypoint panel shows
    // this station's safe window).
    PELVO_HOOK_SLOT(markLocked, bool());

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // As many height ticks as the plot's height gives each label a line.
    void FitHeightTicks(double plotHeight);
    double XOf(double days) const;
    double YOf(double value) const;
    void DrawArrow(QPainter* painter, int x, int y, double direction) const;

    TTTideWindowModel& model_;
    bool stream_;
    // The time axis's labels: days since the origin, hour and maybe date.
    std::vector<std::pair<double, std::string>> timeLabels_;
};

QColor TTColor(uint32_t bgr);

}  // namespace tides
