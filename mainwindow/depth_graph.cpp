#include "mainwindow/depth_graph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mainwindow {

DepthGraph::DepthGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("DepthGraph");
    setMinimumHeight(48);
}

void DepthGraph::SetDepths(std::vector<double> depths) {
    depths_ = std::move(depths);
    update();
}

void DepthGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (depths_.size() < 2) return;
    double deepest = 0;
    for (double d : depths_)
        if (std::isfinite(d)) deepest = std::max(deepest, d);
    if (deepest <= 0) return;
    const double w = width() - 2, h = height() - 2;
    const double step = w / static_cast<double>(depths_.size() - 1);
    QPainterPath area;
    area.moveTo(1, 1);
    for (std::size_t i = 0; i < depths_.size(); ++i) {
        const double d = std::isfinite(depths_[i]) ? std::max(0.0, depths_[i]) : 0.0;
        area.lineTo(1 + step * static_cast<double>(i), 1 + h * d / deepest);
    }
    area.lineTo(1 + w, 1);
    area.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(area, palette().color(QPalette::Highlight));
}

}  // namespace mainwindow
