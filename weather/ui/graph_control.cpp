#include "weather/ui/graph_control.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QEvent>
#include <QGraphicsLineItem>
#include <QLocale>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QStringDecoder>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace weather {

namespace {

constexpr double kOleEpochMsecs = -2209161600000.0;  // 1899-12-30T00:00Z
constexpr double kNoCursor = 1.797693134862316e300;

bool IsAngle(int32_t metric) { return metric == 14 || metric == 24; }

// Unit labels come as UTF-8 or in the code page (a degree sign of 0xB0).
QString UnitText(const std::string& label) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArrayView(label.data(), static_cast<qsizetype>(label.size())));
    return utf8.hasError() ? QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())) : text;
}

// The date labels' format, given as strftime's ("%a %d/%m"), as Qt's ("ddd dd/MM").
QString QtDateFormat(const QString& format) {
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i].toLatin1()) {
            case 'a': out += "ddd"; break;
            case 'd': out += "dd"; break;
            case 'm': out += "MM"; break;
            case 'H': out += "HH"; break;
            case 'M': out += "mm"; break;
            default: out += format[i];
        }
    }
    return out;
}

}  // namespace

QDateTime OleToDateTime(double oleDate) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(oleDate * 86400000.0 + kOleEpochMsecs)),
                                          Qt::UTC);
}

std::string WorkstationShortDate(double oleDate) {
    return QLocale::system().toString(OleToDateTime(oleDate).date(), QLocale::ShortFormat).toStdString();
}

std::string WorkstationLongTime(double oleDate) {
    return QLocale::system().toString(OleToDateTime(oleDate).time(), QLocale::LongFormat).toStdString();
}

double DateTimeToOle(const QDateTime& time) {
    return (static_cast<double>(time.toMSecsSinceEpoch()) - kOleEpochMsecs) / 86400000.0;
}

WeatherGraph::WeatherGraph(QWidget* parent) : QWidget(parent) {
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setFormat("ddd dd/MM");
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->viewport()->installEventFilter(this);
    view_->viewport()->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    nowMarker_ = new QGraphicsLineItem(chart_);
    nowMarker_->setPen(QPen(QColor(200, 0, 0), 2));
    nowMarker_->setZValue(20);
    cursorMarker_ = new QGraphicsLineItem(chart_);
    cursorMarker_->setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    cursorMarker_->setZValue(20);
    cursorMarker_->hide();
    graphProperties_[0] = 3;
    connect(chart_, &QChart::plotAreaChanged, this, [this] { PlaceMarkers(); });
}

WeatherGraph::~WeatherGraph() = default;

QColor WeatherGraph::ColourOf(int32_t c, int32_t metric) const {
    static const QColor palette[] = {QColor(30, 90, 200),  QColor(200, 60, 30), QColor(20, 140, 60),
                                     QColor(150, 60, 170), QColor(200, 140, 0), QColor(0, 150, 160),
                                     QColor(120, 80, 40),  QColor(90, 90, 90)};
    if (c == 15) return QColor(220, 0, 60);
    return palette[static_cast<size_t>(c * 3 + metric) % std::size(palette)];
}

bool WeatherGraph::SetDataProvider(std::shared_ptr<const TimeSeriesProvider> provider) {
    provider_ = std::move(provider);
    Rebuild();
    return provider_ && !provider_->Keys().empty();
}

void WeatherGraph::SetUnitConverter(std::shared_ptr<UnitConverter> converter) {
    converter_ = std::move(converter);
    Rebuild();
}

void WeatherGraph::SetCurrentTime(double oleDate) {
    currentTime_ = oleDate;
    PlaceMarkers();
}

void WeatherGraph::SetCursorTime(double oleDate) {
    cursorTime_ = oleDate;
    PlaceMarkers();
}

void WeatherGraph::SetTimeSeriesEnabled(int32_t c, int32_t m, bool enabled) {
    curves_[{c, m}].enabled = enabled;
    Rebuild();
}

void WeatherGraph::SetGraphProperty(int32_t property, const QVariant& value) {
    graphProperties_[property] = value;
    if (property == 0) Rebuild();
    if (property == 21) timeAxis_->setFormat(QtDateFormat(value.toString()));
}

QVariant WeatherGraph::GraphProperty(int32_t property) const {
    auto it = graphProperties_.find(property);
    return it == graphProperties_.end() ? QVariant() : it->second;
}

void WeatherGraph::SetTimeSeriesProperty(int32_t c, int32_t m, int32_t property, const QVariant& value) {
    Curve& curve = curves_[{c, m}];
    if (property == 0) {
        curve.visible = value.toBool();
        if (curve.series) curve.series->setVisible(curve.visible && curve.enabled);
        LabelAxes();
        return;
    }
    curve.properties[property] = value;
}

QVariant WeatherGraph::GetTimeSeriesProperty(int32_t c, int32_t m, int32_t property) const {
    auto it = curves_.find({c, m});
    if (property == 1) {
        if (IsAngle(m)) return QString("%.0f");
        if (c == 15) return QString("%.0f");
        const std::string unit = converter_ ? converter_->UnitName(m) : std::string();
        if (m == 5 && (unit == "hPa" || unit.empty())) return QString("%.1f");
        return QString("%.1f");
    }
    if (it == curves_.end()) return {};
    auto p = it->second.properties.find(property);
    return p == it->second.properties.end() ? QVariant() : p->second;
}

bool WeatherGraph::GetValueUnderCursor(int32_t c, int32_t m, double* value) const {
    if (!value) return false;
    *value = 1e10;
    if (!provider_ || cursorTime_ > kNoCursor) return false;
    const auto points = provider_->Series(c, m);
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].time < cursorTime_ - 1e-7) continue;
        double v = points[i].value;
        if (i > 0 && points[i].time > cursorTime_ + 1e-7) {
            const auto& a = points[i - 1];
            if (a.value == kWeatherNoValue || v == kWeatherNoValue) return false;
            const double f = (cursorTime_ - a.time) / (points[i].time - a.time);
            if (IsAngle(m)) {
                const double d = std::fmod(v - a.value + 540.0, 360.0) - 180.0;
                v = std::fmod(a.value + d * f + 360.0, 360.0);
            } else {
                v = a.value + (v - a.value) * f;
            }
        } else if (i == 0 && points[i].time > cursorTime_ + 1e-7) {
            return false;
        }
        if (v == kWeatherNoValue) return false;
        *value = converter_ ? converter_->Convert(m, v) : v;
        return true;
    }
    return false;
}

void WeatherGraph::DrawLegend(int32_t c, int32_t m, const QRect& rect, QPainter& painter) const {
    painter.save();
    painter.setPen(QPen(ColourOf(c, m), 2));
    painter.drawLine(rect.left() + 2, rect.center().y(), rect.right() - 2, rect.center().y());
    painter.restore();
}

int WeatherGraph::VisibleCurveCount() const {
    int n = 0;
    for (const auto& [key, curve] : curves_)
        if (curve.series && curve.series->isVisible() && curve.series->count() > 0) ++n;
    return n;
}

void WeatherGraph::Rebuild() {
    for (auto& [key, curve] : curves_) {
        if (curve.series) {
            chart_->removeSeries(curve.series);
            delete curve.series;
            curve.series = nullptr;
        }
    }
    for (auto& [metric, axis] : valueAxes_) {
        chart_->removeAxis(axis);
        delete axis;
    }
    valueAxes_.clear();
    // Added again with the new curves: an axis left without series stops being laid out.
    chart_->removeAxis(timeAxis_);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    if (!provider_) {
        PlaceMarkers();
        return;
    }
    // One value axis per quantity, so that curves of different units (hPa
    // beside knots) each use the graph's height; the first shown is labelled.
    double first = 1e300, last = -1e300;
    std::map<int32_t, std::pair<double, double>> ranges;
    for (const SeriesKey& key : provider_->Keys()) {
        Curve& curve = curves_[key];
        if (!curve.enabled) continue;
        auto* series = new QLineSeries;
        series->setPen(QPen(ColourOf(key.first, key.second), 2));
        auto& [low, high] = ranges.try_emplace(key.second, 1e300, -1e300).first->second;
        for (const s_TimeSeriesPoint& p : provider_->Series(key.first, key.second)) {
            first = std::min(first, p.time);
            last = std::max(last, p.time);
            if (p.value == kWeatherNoValue) continue;
            const double v = converter_ ? converter_->Convert(key.second, p.value) : p.value;
            series->append(static_cast<qreal>(OleToDateTime(p.time).toMSecsSinceEpoch()), v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        QValueAxis*& axis = valueAxes_[key.second];
        if (!axis) {
            axis = new QValueAxis;
            chart_->addAxis(axis, Qt::AlignLeft);
        }
        chart_->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(axis);
        series->setVisible(curve.visible);
        curve.series = series;
    }
    if (first <= last) {
        const double days = std::clamp(GraphProperty(0).toDouble(), 1.0, 15.0);
        timeAxis_->setRange(OleToDateTime(first), OleToDateTime(std::min(last, first + days)));
    }
    for (auto& [metric, axis] : valueAxes_) {
        const auto [low, high] = ranges[metric];
        if (IsAngle(metric))
            axis->setRange(0, 360);
        else if (low <= high)
            axis->setRange(low - std::max(1e-6, (high - low) * 0.08), high + std::max(1e-6, (high - low) * 0.08));
    }
    LabelAxes();
    PlaceMarkers();
}

void WeatherGraph::LabelAxes() {
    int32_t labelled = -1;
    for (const auto& [key, curve] : curves_)
        if (curve.series && curve.series->isVisible() && key.first != 15) {
            labelled = key.second;
            break;
        }
    for (auto& [metric, axis] : valueAxes_) {
        axis->setVisible(metric == labelled);
        axis->setTitleText(converter_ ? UnitText(converter_->UnitLabel(metric)) : QString());
    }
}

void WeatherGraph::PlaceMarkers() {
    const QRectF area = chart_->plotArea();
    auto place = [&](QGraphicsLineItem* item, double ole) {
        const qint64 ms = OleToDateTime(ole).toMSecsSinceEpoch();
        const qint64 a = timeAxis_->min().toMSecsSinceEpoch(), b = timeAxis_->max().toMSecsSinceEpoch();
        if (b <= a || ms < a || ms > b || ole > kNoCursor) {
            item->hide();
            return;
        }
        const double x = area.left() + area.width() * double(ms - a) / double(b - a);
        item->setLine(x, area.top(), x, area.bottom());
        item->show();
    };
    place(nowMarker_, currentTime_);
    place(cursorMarker_, cursorTime_);
}

bool WeatherGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseMove && !GraphProperty(29).toBool()) {
        const QPointF pos = static_cast<QMouseEvent*>(event)->position();
        const QRectF area = chart_->plotArea();
        double time = 1.7976931348623157e308;
        if (area.contains(pos)) {
            const QPointF value = chart_->mapToValue(pos);
            time = DateTimeToOle(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.x()), Qt::UTC));
        }
        SetCursorTime(time);
        emit mouseAction(time);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace weather
