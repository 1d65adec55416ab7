#include "chart/view/widget/map_view_widget.h"

#include <QPainter>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "chart/manager/scene_drawing.h"
#include "chart/view/widget/frame_fingerprint.h"

namespace chart::view {

MapViewWidget::MapViewWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    width_.store(width());
    height_.store(height());
    // Ten times a second, as the chart window refreshes its overlays.
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    timer_.start();
}

MapViewWidget::~MapViewWidget() { timer_.stop(); }

ClientRect MapViewWidget::GetClientRect() const { return ClientRect{0, 0, width_.load(), height_.load()}; }

void MapViewWidget::RequestRepaint() {
    // One queued call while a request is pending; the owner stops the view's
    // thread before the widget goes, and Qt drops calls queued for it then.
    if (!repaint_.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (repaint_.exchange(false)) update();
            },
            Qt::QueuedConnection);
}

ClientRect MapViewWidget::GetCoveredMargins() const {
    const uint64_t packed = covered_.load();
    auto part = [packed](int i) { return static_cast<int32_t>((packed >> (16 * i)) & 0xFFFF); };
    return ClientRect{part(0), part(1), part(2), part(3)};
}

void MapViewWidget::UpdateCoveredMargins() {
    // The widget is a child of the main window: the program's other windows
    // are compared against the main window's own.
    QWindow* topLevel = window() ? window()->windowHandle() : nullptr;
    chart::manager::UncoveredMargins m;
    if (topLevel && isVisible() && width() > 0 && height() > 0)
        m = chart::manager::FindUncoveredPointOfWindow(topLevel, QRect(mapToGlobal(QPoint(0, 0)), size()));
    auto part = [](int32_t v, int i) { return static_cast<uint64_t>(std::clamp(v, 0, 0xFFFF)) << (16 * i); };
    covered_.store(part(m.left, 0) | part(m.top, 1) | part(m.right, 2) | part(m.bottom, 3));
}

// The windows over the chart move without telling it: their places (and the
// focus, for a change of their stacking) are compared at each tick, and the
// window system is asked only when they moved or a second has gone by.
bool MapViewWidget::CoverMayHaveChanged() {
    // Asking the window system point by point costs a round trip each.
    constexpr int kTicksBetweenProbes = 10;
    std::vector<qintptr> seen;
    const QRect own(mapToGlobal(QPoint(0, 0)), size());
    seen.insert(seen.end(), {own.x(), own.y(), own.width(), own.height(), isVisible() ? 1 : 0});
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible()) continue;
        const QRect frame = w->frameGeometry();
        seen.insert(seen.end(), {frame.x(), frame.y(), frame.width(), frame.height(), static_cast<qintptr>(w->flags()),
                                 reinterpret_cast<qintptr>(w)});
    }
    seen.push_back(reinterpret_cast<qintptr>(QGuiApplication::focusWindow()));
    if (seen == coverSeen_ && ++ticksSinceProbe_ < kTicksBetweenProbes) return false;
    coverSeen_ = std::move(seen);
    ticksSinceProbe_ = 0;
    return true;
}

// The danger highlights and the marker drawn over the scene change without a
// request: the tick looks whether the picture would differ from the shown one.
void MapViewWidget::OnTimer() {
    if (CoverMayHaveChanged()) UpdateCoveredMargins();
    if (repaint_.exchange(false) || (view_ && (!shownKnown_ || Fingerprint() != shown_))) update();
}

uint64_t MapViewWidget::Fingerprint() {
    FrameFingerprint fingerprint(size(), logicalDpiY());
    QPainter painter(&fingerprint);
    PaintOn(painter);
    painter.end();
    return fingerprint.Value();
}

void MapViewWidget::PaintOn(QPainter& painter) {
    if (!view_ || view_->Renderer().Paint(&painter) != 0) painter.fillRect(rect(), palette().window());
}

void MapViewWidget::paintEvent(QPaintEvent* event) {
    shownKnown_ = QRegion(rect()).subtracted(event->region()).isEmpty();
    if (shownKnown_) shown_ = Fingerprint();
    QPainter painter(this);
    PaintOn(painter);
}

void MapViewWidget::resizeEvent(QResizeEvent* event) {
    width_.store(event->size().width());
    height_.store(event->size().height());
    QWidget::resizeEvent(event);
    if (view_) view_->Redraw();  // only an attached view draws
}

}  // namespace chart::view
