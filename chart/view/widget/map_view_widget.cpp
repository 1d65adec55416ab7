#include "chart/view/widget/map_view_widget.h"

#include <QPainter>
#include <QResizeEvent>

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

void MapViewWidget::OnTimer() {
    if (repaint_.exchange(false) || view_) update();
}

void MapViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!view_ || view_->Renderer().Paint(&painter) != 0) painter.fillRect(rect(), palette().window());
}

void MapViewWidget::resizeEvent(QResizeEvent* event) {
    width_.store(event->size().width());
    height_.store(event->size().height());
    QWidget::resizeEvent(event);
    if (view_) view_->Redraw();  // only an attached view draws
}

}  // namespace chart::view
