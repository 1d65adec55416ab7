#include "tides/windows/tt_tide_graph.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"

namespace tides {

namespace {

QFont GraphFont() {
    QFont f("Haettenschweiler");
    f.setPixelSize(20);
    return f;
}

// The most height ticks, and the room a height label takes beyond its line
// (the chart's padding above and below it).
constexpr int kMostHeightTicks = 5;
constexpr double kHeightLabelGap = 8.0;

}  // namespace

QColor TTColor(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

TTTideGraph::TTTideGraph(TTTideWindowModel& model, bool stream, QWidget* parent)
    : QChartView(parent), model_(model), stream_(stream) {
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    chart()->legend()->hide();
    chart()->setBackgroundVisible(false);
    chart()->setMargins(QMargins(0, 0, 1, 42));  // room for the time labels
    auto* x = new QCategoryAxis;
    auto* y = new QValueAxis;
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    Setup();
    connect(chart(), &QChart::plotAreaChanged, this, [this](const QRectF& plot) { FitHeightTicks(plot.height()); });
}

void TTTideGraph::FitHeightTicks(double plotHeight) {
    auto* axisY = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0));
    if (!axisY) return;
    // The chart shares the axis's height out evenly between the ticks and
    // puts "…" for every label whose line does not fit its share: a short
    // graph (a small window, or a screen scaled up) gets fewer ticks
    // instead, each with its whole height.
    const double room = QFontMetricsF(GraphFont()).height() + kHeightLabelGap;
    const int ticks = std::clamp(static_cast<int>(plotHeight / room), 2, kMostHeightTicks);
    if (axisY->tickCount() != ticks) axisY->setTickCount(ticks);
}

void TTTideGraph::Setup() {
    const TTWinColors& c = model_.colors;
    chart()->setTitle(stream_ ? "kn" : "m");
    chart()->setTitleFont(GraphFont());
    chart()->setTitleBrush(TTColor(c.textColor));
    for (QAbstractAxis* axis : chart()->axes()) {
        axis->setLabelsFont(GraphFont());
        axis->setLabelsColor(TTColor(c.textColor));
        axis->setGridLineVisible(false);
        axis->setMinorGridLineVisible(false);
        axis->setLinePenColor(TTColor(c.textColor));
        if (qobject_cast<QCategoryAxis*>(axis)) axis->setLabelsVisible(false);
        if (auto* v = qobject_cast<QValueAxis*>(axis)) {
            v->setLabelFormat("%.1f");
            v->setMinorTickCount(1);
            // A height is read whole or not at all (the ticks are fitted
            // to the graph's height, so that every label has its line).
            v->setTruncateLabels(false);
        }
    }
    for (QAbstractSeries* s : chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(s)) line->setColor(TTColor(c.seriesColor));
}

void TTTideGraph::Fill() {
    TTData& data = model_.data;
    data.UpdateTideSafe(model_.minSafeTide, model_.maxTideLimit);
    std::vector<TTGraphData> points;
    data.GetGraphDataWithLimits(&points, model_.daysShown);
    chart()->removeAllSeries();
    const TTWinColors& c = model_.colors;
    auto* axisX = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    auto* axisY = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0));
    // The curve, and over it the stretches below the minimum safe tide.
    auto* curve = new QLineSeries;
    QPen pen(TTColor(c.seriesColor));
    pen.setWidth(3);
    curve->setPen(pen);
    for (const TTGraphData& p : points) curve->append(p.x, p.y);
    chart()->addSeries(curve);
    curve->attachAxis(axisX);
    curve->attachAxis(axisY);
    if (!stream_ && model_.minSafeTide != 0) {
        QLineSeries* run = nullptr;
        QPen below(TTColor(c.belowSafeColor));
        below.setWidth(3);
        for (const TTGraphData& p : points) {
            if (p.y < model_.minSafeTide) {
                if (!run) {
                    run = new QLineSeries;
                    run->setPen(below);
                }
                run->append(p.x, p.y);
            } else if (run) {
                chart()->addSeries(run);
                run->attachAxis(axisX);
                run->attachAxis(axisY);
                run = nullptr;
            }
        }
        if (run) {
            chart()->addSeries(run);
            run->attachAxis(axisX);
            run->attachAxis(axisY);
        }
    }
    axisY->setRange(data.minY, data.maxY);
    // Labels every ceil(days) hours (at least 40 pixels apart): the hour,
    // and under it the date where a new day begins. The chart's own labels
    // cannot hold two lines, so they are drawn over it.
    for (const QString& label : axisX->categoriesLabels()) axisX->remove(label);
    const double plotWidth = chart()->plotArea().width() > 0 ? chart()->plotArea().width() : width() - 60.0;
    double step = std::ceil(model_.daysShown) / 24.0;
    const double perDay = plotWidth / model_.daysShown;
    while (step * perDay < 40.0 && step < model_.daysShown) step += std::ceil(model_.daysShown) / 24.0;
    model_.lastLabelTime = 0;
    timeLabels_.clear();
    for (int k = 0; k * step <= model_.daysShown + 1e-9; ++k) {
        timeLabels_.push_back({k * step, model_.AxisLabel(k * step)});
        axisX->append(QString::number(k), k * step);
    }
    axisX->setStartValue(0);
    axisX->setRange(0, model_.daysShown);
    viewport()->update();
}

double TTTideGraph::XOf(double days) const { return chart()->mapToPosition(QPointF(days, 0)).x(); }
double TTTideGraph::YOf(double value) const { return chart()->mapToPosition(QPointF(0, value)).y(); }

void TTTideGraph::drawBackground(QPainter* painter, const QRectF& rect) {
    QChartView::drawBackground(painter, rect);
    const TTWinColors& c = model_.colors;
    const TTData& data = model_.data;
    QRectF plot = chart()->plotArea();
    const double L = plot.left(), T = plot.top(), R = plot.right(), B = plot.bottom();
    painter->save();
    painter->fillRect(rect, palette().window());
    painter->setPen(QPen(TTColor(c.textColor), 1));
    painter->setBrush(TTColor(c.backgroundColor));
    painter->drawRect(QRectF(L, T, R - L + 1, B - T));
    // Light phases, each from its start to the next one's.
    const auto& events = model_.manager.astro().events();
    painter->setPen(Qt::NoPen);
    QColor brush = TTColor(c.backgroundColor);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].time > model_.daysShown) break;
        double right = i + 1 == events.size() ? R + 1 : std::clamp(XOf(events[i + 1].time) + 1, L + 1, R + 1);
        double left = std::clamp(XOf(events[i].time), L + 1, R + 1);
        switch (events[i].kind) {
            case kPhaseDay: brush = TTColor(c.backgroundColor); break;
            case kPhaseSecondTwilight: brush = TTColor(c.twilight2Color); break;
            case kPhaseFirstTwilight: brush = TTColor(c.twilight1Color); break;
            case kPhaseNight: brush = TTColor(c.nightColor); break;
            default: break;
        }
        painter->fillRect(QRectF(QPointF(left, T + 1), QPointF(right, B)), brush);
    }
    if (!stream_ && model_.minSafeTide != 0) {
        if (model_.minSafeTide > data.minY && model_.minSafeTide < data.maxY) {
            painter->setPen(QPen(TTColor(c.textColor), 1));
            double y = YOf(model_.minSafeTide);
            painter->drawLine(QPointF(L, y), QPointF(R, y));
        }
        if (!data.safeData.empty()) {
            // The safe bar along the bottom: each stretch in the colour of
            // the change where it begins.
            QPointF at(L + 3, B - 3);
            auto colourOf = [&c](int32_t kind) {
                return TTColor(kind == TTSafeData::kSafe ? c.seriesColor : c.belowSafeColor);
            };
            QColor colour = colourOf(data.safeData.front().kind);
            for (const TTSafeData& s : data.safeData) {
                QPointF to(XOf(std::min(s.time, model_.daysShown)), B - 3);
                painter->setPen(QPen(colour, 3));
                painter->drawLine(at, to);
                at = to;
                colour = colourOf(s.kind);
            }
        }
    }
    auto timeLine = [&](TDateTime t, uint32_t colour) {
        if (!(t > model_.periodStart && t < model_.periodStart + model_.daysShown)) return;
        painter->setPen(QPen(TTColor(colour), 3));
        double x = XOf(t - model_.periodStart);
        painter->drawLine(QPointF(x, T), QPointF(x, B));
    };
    timeLine(model_.Now(), c.textColor);
    if (model_.markTime != 0) timeLine(model_.markTime, c.markColor);
    if (model_.etaMarker > model_.periodStart && model_.etaMarker < model_.periodStart + model_.daysShown) {
        // The ETA at the waypoint of the selected safe window.
        painter->setPen(QPen(TTColor(c.markColor), 2, Qt::DashLine));
        const double x = XOf(model_.etaMarker - model_.periodStart);
        painter->drawLine(QPointF(x, T), QPointF(x, B));
    }
    painter->restore();
}

void TTTideGraph::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const TTWinColors& c = model_.colors;
    const TTData& data = model_.data;
    QRectF plot = chart()->plotArea();
    painter->save();
    painter->setFont(GraphFont());
    painter->setPen(TTColor(c.textColor));
    for (const auto& [x, text] : timeLabels_) {
        QString label = QString::fromStdString(text);
        const int px = static_cast<int>(XOf(x));
        int y = static_cast<int>(plot.bottom()) + 4 + painter->fontMetrics().ascent();
        for (const QString& line : label.split('\n')) {
            painter->drawText(px - painter->fontMetrics().horizontalAdvance(line) / 2, y, line);
            y += painter->fontMetrics().height();
        }
    }
    if (!stream_) {
        if (model_.minSafeTide != 0 && model_.minSafeTide > data.minY && model_.minSafeTide < data.maxY) {
            painter->setFont(GraphFont());
            painter->setPen(TTColor(c.textColor));
            int h = painter->fontMetrics().height();
            painter->drawText(
                QPointF(plot.left() + 2, YOf(model_.minSafeTide) - 2 - h + painter->fontMetrics().ascent()),
                "min.safe");
        }
    } else if (model_.daysShown < 3) {
        const double n = std::ceil(model_.daysShown);
        for (int i = 1; i <= 47; ++i) {
            double t = n / 48.0 * i, r = 0, d = 0;
            if (data.GetValueAt(t, &r) && data.GetDirectionAt(t, &d))
                DrawArrow(painter, static_cast<int>(XOf(t)), static_cast<int>(YOf(r)), d);
        }
    }
    painter->restore();
}

void TTTideGraph::DrawArrow(QPainter* painter, int x, int y, double direction) const {
    const double a = direction * M_PI / 180.0;
    auto turn = [&](int px, int py) {
        return QPoint(static_cast<int>((px - x) * std::cos(a) - (py - y) * std::sin(a) + x),
                      static_cast<int>((py - y) * std::cos(a) + (px - x) * std::sin(a) + y));
    };
    QPoint tip = turn(x, y - 14), left = turn(x - 4, y - 10), tail = turn(x, y), right = turn(x + 4, y - 10);
    for (auto [width, colour] :
         {std::pair{3, model_.colors.arrowOutlineColor}, std::pair{1, model_.colors.arrowColor}}) {
        painter->setPen(QPen(TTColor(colour), width));
        painter->drawLine(left, tip);
        painter->drawLine(right, tip);
        painter->drawLine(tip, tail);
    }
}

void TTTideGraph::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    double t = chart()->mapToValue(event->position()).x();
    TDateTime time = 0;
    double value = 0, direction = 0;
    if (t >= 0 && t <= model_.daysShown) {
        time = t + model_.periodStart;
        bool ok = model_.data.GetValueAt(t, &value);
        if (stream_) ok = ok && model_.data.GetDirectionAt(t, &direction);
        if (!ok) time = value = direction = 0;
    }
    model_.hoverTime = time;
    model_.hoverValue = value;
    if (stream_) model_.hoverDirection = direction;
    if (hoverChanged) hoverChanged();
}

void TTTideGraph::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    if (!model_.data.graph.empty() && model_.data.tideStation != stream_) Fill();  // labels follow the width
}

void TTTideGraph::mousePressEvent(QMouseEvent* event) {
    if (markLocked && markLocked()) return;
    if (event->button() == Qt::RightButton) {
        model_.markTime = 0;
        model_.markValue = model_.markDirection = 0;
    } else {
        model_.markTime = model_.hoverTime;
        model_.markValue = model_.hoverValue;
        if (stream_) model_.markDirection = model_.hoverDirection;
    }
    viewport()->update();
    if (markChanged) markChanged();
}

}  // namespace tides
