#include "weatherrouting/ui/weather_graph_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "weatherrouting/routing_time.h"

namespace SWRouting::ui {

WeatherGraphView::WeatherGraphView(QWidget* parent) : QWidget(parent) {
    setObjectName("ZIviWeatherGraph");
    setMinimumSize(300, 200);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void WeatherGraphView::SetData(std::vector<TWAttribute> attributes, std::vector<TimeSeries> series,
                               std::vector<int> shown) {
    attributes_ = std::move(attributes);
    series_ = std::move(series);
    shown_ = std::move(shown);
    start_ = 1e300;
    end_ = -1e300;
    for (const TimeSeries& s : series_)
        for (const s_TimeSeriesPoint& p : s)
            if (p.time != 0) {
                start_ = std::min(start_, p.time);
                end_ = std::max(end_, p.time);
            }
    if (start_ > end_) start_ = 0, end_ = 1;
    if (end_ <= start_) end_ = start_ + 1;
    update();
}

int WeatherGraphView::ShownSeries() const { return static_cast<int>(shown_.size()); }

void WeatherGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = QRectF(rect()).adjusted(40, 10, -10, -40);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(plot);
    auto x = [&](double t) { return plot.left() + (t - start_) / (end_ - start_) * plot.width(); };
    // Day lines with their dates.
    for (double day = std::ceil(start_); day <= end_; day += 1.0) {
        painter.setPen(QColor(210, 210, 210));
        painter.drawLine(QPointF(x(day), plot.top()), QPointF(x(day), plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x(day) + 2, plot.bottom() + 14), QString::fromStdString(FormatDayMonthTime(day)));
    }
    static const QColor kColours[] = {QColor(0, 90, 200), QColor(200, 60, 0), QColor(0, 150, 60),
                                      QColor(150, 0, 150), QColor(90, 90, 0),  QColor(0, 140, 140)};
    int colour = 0;
    for (int index : shown_) {
        const TimeSeries& s = series_[index];
        const bool alarm = attributes_[index].classCode == kClassAlarmZone;
        double lo = 1e300, hi = -1e300;
        for (const s_TimeSeriesPoint& p : s)
            if (p.value != kMissingValue) lo = std::min(lo, p.value), hi = std::max(hi, p.value);
        if (lo > hi) continue;
        if (alarm) lo = 1.0, hi = 2.2;
        if (hi - lo < 1e-9) hi = lo + 1;
        const QRectF band = alarm ? QRectF(plot.left(), plot.bottom() - 30, plot.width(), 30) : plot;
        auto y = [&](double v) { return band.bottom() - (v - lo) / (hi - lo) * band.height(); };
        QPainterPath path;
        bool open = false;
        for (const s_TimeSeriesPoint& p : s) {
            if (p.value == kMissingValue || p.time == 0) {
                open = false;
                continue;
            }
            const QPointF at(x(p.time), y(p.value));
            if (open) path.lineTo(at);
            else path.moveTo(at);
            open = true;
        }
        painter.setPen(QPen(alarm ? QColor(220, 0, 0) : kColours[colour++ % 6], alarm ? 3 : 2));
        painter.drawPath(path);
    }
}

}  // namespace SWRouting::ui
