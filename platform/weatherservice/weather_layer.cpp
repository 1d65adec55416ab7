#include "platform/weatherservice/weather_layer.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/weatherservice/conditions_interpreter.h"
#include "platform/weatherservice/weather_classes.h"

namespace weatherservice {

namespace {

// Pixels between the samples of fills and isolines, and between values.
constexpr int kFillStep = 8;
constexpr int kValueStep = 72;
constexpr double kLayerPi = 3.14159265358979323846;

struct ClassStyle {
    int32_t metric;      // the quantity filled, contoured and labelled
    double low, high;    // range of the colour ramp, base unit
    double interval;     // between isolines, base unit
};

bool StyleOf(int32_t c, ClassStyle* s) {
    switch (c) {
        case kClassPressure: *s = {kMetricPressure, 96000, 104000, 400}; return true;
        case kClassTemperature:
        case kClassDewPoint: *s = {kMetricTemperature, 250, 310, 2}; return true;
        case kClassSeaTemperature: *s = {kMetricTemperature, 271, 305, 1}; return true;
        case kClassWind: *s = {kMetricSpeed, 0, 30, 5}; return true;
        case kClassCurrent: *s = {kMetricSpeed, 0, 3, 0.25}; return true;
        case kClassRainSnow: *s = {kMetricPrecipitation, 0, 20, 2}; return true;
        case kClassIce: *s = {kMetricConcentration, 0, 100, 10}; return true;
        case kClassSwell:
        case kClassWindWaves:
        case kClassTotalWaves: *s = {kMetricWaveHeight, 0, 10, 1}; return true;
        case kClassCloudCover: *s = {kMetricCover, 0, 100, 20}; return true;
        case kClassWaterLevel: *s = {kMetricLevel, -2, 2, 0.25}; return true;
        default: return false;
    }
}

QColor Dimmed(QColor c, LayerScheme scheme) {
    if (scheme == LayerScheme::Dusk) return c.darker(170);
    if (scheme == LayerScheme::Night) return c.darker(400);
    return c;
}

QColor TextColour(LayerScheme scheme) {
    switch (scheme) {
        case LayerScheme::Day: return QColor(20, 20, 60);
        case LayerScheme::Dusk: return QColor(200, 200, 210);
        case LayerScheme::Night: return QColor(120, 90, 40);
    }
    return Qt::black;
}

// Blue through green and yellow to red over [0, 1].
QRgb Ramp(double f, int alpha, LayerScheme scheme) {
    f = std::clamp(f, 0.0, 1.0);
    const QColor c = QColor::fromHsvF(static_cast<float>((1.0 - f) * 0.66), 0.85f, 0.95f);
    QColor d = Dimmed(c, scheme);
    d.setAlpha(alpha);
    return d.rgba();
}

// The lattice of sample points over the picture, with their positions.
struct Lattice {
    int nx = 0, ny = 0, step = 0;
    std::vector<double> lat, lon;
    std::vector<char> ok;
    size_t index(int i, int j) const { return static_cast<size_t>(j) * nx + i; }
};

Lattice MakeLattice(const LayerFrame& frame, int step) {
    Lattice l;
    l.step = step;
    l.nx = frame.size.width() / step + 2;
    l.ny = frame.size.height() / step + 2;
    const size_t n = static_cast<size_t>(l.nx) * l.ny;
    l.lat.assign(n, 0);
    l.lon.assign(n, 0);
    l.ok.assign(n, 0);
    for (int j = 0; j < l.ny; ++j)
        for (int i = 0; i < l.nx; ++i) {
            const size_t k = l.index(i, j);
            l.ok[k] = frame.toGeo(i * step, j * step, &l.lat[k], &l.lon[k]) ? 1 : 0;
        }
    return l;
}

std::vector<double> SampleField(const Lattice& l, const WeatherDatabase& db, int32_t c, int32_t metric, double time) {
    std::vector<double> v(l.lat.size(), NAN);
    for (size_t k = 0; k < v.size(); ++k) {
        if (!l.ok[k]) continue;
        const double x = db.Value(c, metric, time, l.lat[k], l.lon[k]);
        if (x != kNoValue) v[k] = x;
    }
    return v;
}

// Lattice cells coloured into a small image, then stretched over the picture.
int DrawCells(QPainter& p, const Lattice& l, const LayerFrame& frame, const std::function<bool(size_t, QRgb*)>& colour) {
    QImage img(l.nx, l.ny, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    int cells = 0;
    for (int j = 0; j < l.ny; ++j) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(j));
        for (int i = 0; i < l.nx; ++i) {
            QRgb c = 0;
            if (colour(l.index(i, j), &c)) {
                row[i] = qPremultiply(c);
                ++cells;
            }
        }
    }
    // Pixel centres of the image fall on the lattice points.
    const QRectF target(-l.step / 2.0, -l.step / 2.0, l.nx * double(l.step), l.ny * double(l.step));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, img);
    p.restore();
    (void)frame;
    return cells;
}

// Marching squares over the lattice: segments where the field crosses level.
void Contour(const Lattice& l, const std::vector<double>& v, double level, std::vector<QLineF>* out) {
    auto at = [&](int i, int j) { return v[l.index(i, j)]; };
    auto cross = [&](double a, double b, QPointF pa, QPointF pb) {
        const double f = (level - a) / (b - a);
        return pa + (pb - pa) * f;
    };
    for (int j = 0; j + 1 < l.ny; ++j)
        for (int i = 0; i + 1 < l.nx; ++i) {
            const double a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d)) continue;
            const QPointF pa(i * l.step, j * l.step), pb((i + 1) * l.step, j * l.step),
                pc((i + 1) * l.step, (j + 1) * l.step), pd(i * l.step, (j + 1) * l.step);
            QPointF pts[4];
            int n = 0;
            if ((a < level) != (b < level)) pts[n++] = cross(a, b, pa, pb);
            if ((b < level) != (c < level)) pts[n++] = cross(b, c, pb, pc);
            if ((c < level) != (d < level)) pts[n++] = cross(c, d, pc, pd);
            if ((d < level) != (a < level)) pts[n++] = cross(d, a, pd, pa);
            if (n >= 2) out->emplace_back(pts[0], pts[1]);
            if (n == 4) out->emplace_back(pts[2], pts[3]);
        }
}

void Arrow(QPainter& p, QPointF at, double towardsDeg, double length) {
    const double a = towardsDeg * kLayerPi / 180.0;
    const QPointF d(std::sin(a), -std::cos(a));
    const QPointF tail = at - d * (length / 2), head = at + d * (length / 2);
    p.drawLine(tail, head);
    const QPointF side(-d.y(), d.x());
    QPolygonF tip;
    tip << head << head - d * 6 + side * 3 << head - d * 6 - side * 3;
    p.drawPolygon(tip);
}

std::string Number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, std::fabs(v) >= 100 ? "%.0f" : "%.1f", v);
    std::string s = b;
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

}  // namespace

double LayerDisplayValue(int32_t paramClass, double v, int32_t units) {
    switch (units) {
        case 1: return v / 100.0;
        case 2: return v * 0.00750062;
        case 4: return v - 273.15;
        case 8: return 1.8 * v - 459.67;
        case 32: return v * 1.94254;
        case 64: return v * 2.23694;
        case 256: {
            static const double lower[] = {0.25, 1.55, 3.35, 5.45, 7.95, 10.75, 13.85, 17.15, 20.75, 24.45, 28.45, 32.65};
            int n = 0;
            while (n < 12 && v >= lower[n]) ++n;
            return n;
        }
        case 512: return v * 100.0;
        case 2048: return v * 3.280839895013123;
        case 8192: return v * 0.03937007874015748;
        default: (void)paramClass; return v;
    }
}

LayerStats DrawWeatherLayer(QPainter& painter, const LayerFrame& frame, const WeatherLayerInput& input) {
    LayerStats stats;
    if (input.params.empty() || !frame.toGeo || !frame.toPixel || frame.size.isEmpty()) return stats;
    double time = 0;
    bool hasTime = false;
    std::string expression;
    struct Wanted {
        int32_t c;
        bool values = false, lines = false, fill = false;
    };
    std::vector<Wanted> wanted;
    auto want = [&](int32_t c) -> Wanted& {
        for (Wanted& w : wanted)
            if (w.c == c) return w;
        wanted.push_back({c});
        return wanted.back();
    };
    for (const DrawParam& d : input.params) {
        switch (d.id) {
            case DrawParam::kTime: time = d.time; hasTime = true; break;
            case DrawParam::kAlarmExpression: expression = d.text; break;
            case DrawParam::kValues: want(d.paramClass).values = true; break;
            case DrawParam::kLines: want(d.paramClass).lines = true; break;
            case DrawParam::kAreaFill: want(d.paramClass).fill = true; break;
            default: break;
        }
    }
    if (!hasTime) return stats;
    const WeatherDatabase& db = input.database;
    const LayerScheme scheme = frame.scheme;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    Lattice lattice;
    auto fine = [&]() -> const Lattice& {
        if (lattice.nx == 0) lattice = MakeLattice(frame, kFillStep);
        return lattice;
    };
    // Fields sampled once a pass: a fill and its isolines share them.
    std::map<std::pair<int32_t, int32_t>, std::vector<double>> sampled;
    auto field = [&](int32_t c, int32_t metric) -> const std::vector<double>& {
        auto it = sampled.find({c, metric});
        if (it == sampled.end()) it = sampled.emplace(std::make_pair(c, metric), SampleField(fine(), db, c, metric, time)).first;
        return it->second;
    };

    // Fills first, then isolines, then values and symbols on top.
    for (const Wanted& w : wanted) {
        ClassStyle s{};
        if (!w.fill || !StyleOf(w.c, &s) || !db.FindParameter(w.c)) continue;
        const Lattice& l = fine();
        const auto& v = field(w.c, s.metric);
        const int alpha = scheme == LayerScheme::Day ? 110 : 80;
        stats.filledCells += DrawCells(painter, l, frame, [&](size_t k, QRgb* c) {
            if (std::isnan(v[k])) return false;
            *c = Ramp((v[k] - s.low) / (s.high - s.low), alpha, scheme);
            return true;
        });
    }
    // The alarm zone: where the conditions hold.
    const bool alarmFill = std::any_of(wanted.begin(), wanted.end(), [](const Wanted& w) { return w.c == kClassAlarmZone && w.fill; });
    const bool alarmEdge = std::any_of(wanted.begin(), wanted.end(), [](const Wanted& w) { return w.c == kClassAlarmZone && w.values; });
    if (!expression.empty() && (alarmFill || alarmEdge)) {
        ConditionsInterpreter in;
        if (in.SetConditions(expression) == S_OK) {
            const Lattice& l = fine();
            const auto tested = in.TestedQuantities();
            std::vector<const std::vector<double>*> values;
            for (const auto& [c, m] : tested) values.push_back(&field(c, m));
            std::vector<double> state(l.lat.size(), NAN);
            for (size_t k = 0; k < state.size(); ++k) {
                if (!l.ok[k]) continue;
                in.ResetEvaluation();
                bool any = false;
                int32_t st = 0;
                for (size_t q = 0; q < tested.size(); ++q) {
                    const auto& [c, m] = tested[q];
                    const double x = (*values[q])[k];
                    if (std::isnan(x)) continue;
                    any = true;
                    in.Evaluate(c, m, x, &st);
                }
                if (any) state[k] = in.State();
            }
            QColor red = Dimmed(QColor(230, 0, 60), scheme);
            if (alarmFill) {
                red.setAlpha(scheme == LayerScheme::Day ? 90 : 70);
                stats.alarmCells = DrawCells(painter, l, frame, [&](size_t k, QRgb* c) {
                    if (!(state[k] > 0.5)) return false;
                    *c = red.rgba();
                    return true;
                });
            } else {
                for (double x : state) stats.alarmCells += x > 0.5 ? 1 : 0;
            }
            if (alarmEdge) {
                std::vector<QLineF> edge;
                Contour(l, state, 0.5, &edge);
                red.setAlpha(255);
                painter.setPen(QPen(red, 2, Qt::DashLine));
                painter.drawLines(edge.data(), static_cast<int>(edge.size()));
                stats.lineSegments += static_cast<int>(edge.size());
            }
        }
    }
    for (const Wanted& w : wanted) {
        ClassStyle s{};
        if (!w.lines || !StyleOf(w.c, &s) || !db.FindParameter(w.c)) continue;
        const Lattice& l = fine();
        const auto& v = field(w.c, s.metric);
        double lo = 1e300, hi = -1e300;
        for (double x : v)
            if (!std::isnan(x)) lo = std::min(lo, x), hi = std::max(hi, x);
        if (lo > hi) continue;
        std::vector<QLineF> segments;
        const int levels = static_cast<int>((hi - lo) / s.interval);
        if (levels > 200) continue;  // a flat colour would say more than 200 lines
        for (double level = std::ceil(lo / s.interval) * s.interval; level <= hi; level += s.interval)
            Contour(l, v, level, &segments);
        painter.setPen(QPen(Dimmed(w.c == kClassPressure ? QColor(60, 60, 160) : QColor(90, 90, 90), scheme), 1.2));
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
        stats.lineSegments += static_cast<int>(segments.size());
    }
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QColor text = TextColour(scheme);
    for (const Wanted& w : wanted) {
        ClassStyle s{};
        if (!w.values || !StyleOf(w.c, &s) || !db.FindParameter(w.c)) continue;
        const bool directional = w.c == kClassWind || w.c == kClassCurrent || w.c == kClassSwell ||
                                 w.c == kClassWindWaves || w.c == kClassTotalWaves;
        const bool symbols = directional && input.pointSymbol[static_cast<size_t>(w.c)] == 2;
        const int32_t dirMetric = (w.c == kClassWind || w.c == kClassCurrent) ? kMetricDirection : kMetricWaveDirection;
        painter.setPen(QPen(text, 1.3));
        painter.setBrush(text);
        for (int y = kValueStep / 2; y < frame.size.height(); y += kValueStep)
            for (int x = kValueStep / 2; x < frame.size.width(); x += kValueStep) {
                double lat = 0, lon = 0;
                if (!frame.toGeo(x, y, &lat, &lon)) continue;
                const double v = db.Value(w.c, s.metric, time, lat, lon);
                if (v == kNoValue) continue;
                const double shown = LayerDisplayValue(w.c, v, input.units[static_cast<size_t>(w.c)]);
                if (symbols) {
                    double dir = db.Value(w.c, dirMetric, time, lat, lon);
                    if (dir == kNoValue) continue;
                    // A wind and waves come from their direction, a current sets towards it.
                    if (w.c != kClassCurrent) dir += 180.0;
                    Arrow(painter, QPointF(x, y), dir, 14 + std::min(36.0, (v - s.low) / (s.high - s.low) * 36.0));
                    painter.drawText(QPointF(x + 8, y + 14), QString::fromStdString(Number(shown)));
                    ++stats.arrows;
                } else {
                    painter.drawText(QPointF(x - 12, y + 4), QString::fromStdString(Number(shown)));
                    ++stats.values;
                }
            }
    }
    // Cyclone tracks and the cyclones where they are at the time.
    const bool track = std::any_of(wanted.begin(), wanted.end(), [](const Wanted& w) { return w.c == kClassCycloneTrack; });
    const bool centres = std::any_of(wanted.begin(), wanted.end(), [](const Wanted& w) { return w.c == kClassCyclone; });
    if (db.cyclones() && (track || centres)) {
        const QColor colour = Dimmed(QColor(200, 0, 160), scheme);
        for (const Cyclone& c : db.cyclones()->cyclones) {
            if (track) {
                QPolygonF line;
                for (const CyclonePoint& pt : c.points) {
                    QPointF px;
                    if (frame.toPixel(pt.lat, pt.lon, &px)) line << px;
                }
                painter.setPen(QPen(colour, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(line);
                for (const QPointF& px : line) painter.drawEllipse(px, 3, 3);
            }
            CyclonePoint now;
            QPointF px;
            if (centres && CycloneTrackPointAt(c, time - db.TimeOffset(), &now) && frame.toPixel(now.lat, now.lon, &px)) {
                painter.setPen(QPen(colour, 3));
                painter.drawEllipse(px, 9, 9);
                painter.drawArc(QRectF(px.x() - 16, px.y() - 16, 32, 32), 0, 90 * 16);
                painter.drawArc(QRectF(px.x() - 16, px.y() - 16, 32, 32), 180 * 16, 90 * 16);
                painter.setPen(text);
                painter.drawText(px + QPointF(14, -12), QString::fromStdString(c.name));
                ++stats.cyclones;
            }
        }
    }
    painter.restore();
    return stats;
}

bool DrawWeatherLegend(QPainter& painter, const QSize& size, int32_t paramClass, int32_t units,
                       const std::string& title, const std::string& unitName) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(8, 4, size.width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(title + (unitName.empty() ? "" : " (" + unitName + ")")));
    if (IsCycloneClass(paramClass)) {
        const QColor track(200, 0, 160);
        painter.setPen(QPen(track, 2, Qt::DashLine));
        painter.drawLine(20, 60, 160, 60);
        painter.setBrush(track);
        painter.drawEllipse(QPointF(160, 60), 7, 7);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(180, 65), "present position, track of the forecast");
        return true;
    }
    ClassStyle style;
    if (!StyleOf(paramClass, &style)) return false;
    const QRect bar(24, 30, size.width() - 48, 22);
    for (int x = 0; x < bar.width(); ++x) {
        painter.setPen(QColor::fromRgba(Ramp(static_cast<double>(x) / std::max(1, bar.width() - 1), 255, LayerScheme::Day)));
        painter.drawLine(bar.left() + x, bar.top(), bar.left() + x, bar.bottom());
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    // A mark and its value at every isoline step, thinned to fit.
    const int steps = static_cast<int>(std::round((style.high - style.low) / style.interval));
    const int every = std::max(1, steps / 10);
    for (int i = 0; i <= steps; i += every) {
        const double v = style.low + i * style.interval;
        const int x = bar.left() + static_cast<int>(std::round(static_cast<double>(i) / steps * (bar.width() - 1)));
        painter.drawLine(x, bar.bottom(), x, bar.bottom() + 5);
        const QString text = QString::fromStdString(Number(LayerDisplayValue(paramClass, v, units)));
        painter.drawText(QRect(x - 30, bar.bottom() + 6, 60, 18), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    return true;
}

}  // namespace weatherservice
