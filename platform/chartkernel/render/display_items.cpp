#include "platform/chartkernel/render/display_items.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace chartkernel {

namespace {

QColor qcolour(ColourScheme scheme, Colour token) {
    const Rgb c = SchemeColour(scheme, token);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QPen outlinePen(ColourScheme scheme, double width = 1.0) {
    QPen pen(qcolour(scheme, Colour::CHBLK), width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Point on a circle at a screen bearing (degrees clockwise from up).
QPointF onCircle(const QPointF& c, double r, double bearingDeg) {
    const double a = bearingDeg * std::numbers::pi / 180.0;
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

// A symbol body filled in horizontal bands of the item's colours.
void fillBanded(QPainter& p, const QPainterPath& body, const DisplayItem& item, ColourScheme scheme) {
    const int n = std::max<int>(1, item.colourCount);
    if (n == 1) {
        p.fillPath(body, qcolour(scheme, item.colourCount ? item.colours[0] : Colour::CHGRD));
    } else {
        const QRectF b = body.boundingRect();
        for (int i = 0; i < n; ++i) {
            QPainterPath band;
            if (item.verticalBands) {
                const double w = b.width() / n;
                band.addRect(QRectF(b.left() + i * w, b.top() - 1, w + 0.5, b.height() + 2));
            } else {
                const double h = b.height() / n;
                band.addRect(QRectF(b.left() - 1, b.top() + i * h, b.width() + 2, h + 0.5));
            }
            p.fillPath(body.intersected(band), qcolour(scheme, item.colours[static_cast<size_t>(i)]));
        }
    }
    p.strokePath(body, outlinePen(scheme));
}

// A topmark whose lowest point is at `bottom`.
void paintTopmark(QPainter& p, uint8_t kind, QPointF bottom, double s, ColourScheme scheme) {
    if (kind == kNoTopmark) return;
    const QColor ink = qcolour(scheme, Colour::CHBLK);
    p.setPen(QPen(ink, 1.0));
    p.setBrush(ink);
    const double h = s * 0.22;  // one cone or ball
    const double w = s * 0.14;
    auto coneUp = [&](double base) {
        p.drawPolygon(QPolygonF({{bottom.x() - w, base}, {bottom.x() + w, base}, {bottom.x(), base - h}}));
    };
    auto coneDown = [&](double top) {
        p.drawPolygon(QPolygonF({{bottom.x() - w, top}, {bottom.x() + w, top}, {bottom.x(), top + h}}));
    };
    const double y = bottom.y() - s * 0.05;
    switch (kind) {
        case kTopmarkNorth:
            coneUp(y);
            coneUp(y - h - 1);
            break;
        case kTopmarkSouth:
            coneDown(y - 2 * h - 1);
            coneDown(y - h);
            break;
        case kTopmarkEast:
            coneDown(y - h);
            coneUp(y - h - 1);
            break;
        case kTopmarkWest:
            coneUp(y);
            coneDown(y - 2 * h - 1);
            break;
        case kTopmarkTwoBalls:
            p.drawEllipse(QPointF(bottom.x(), y - w), w * 0.8, w * 0.8);
            p.drawEllipse(QPointF(bottom.x(), y - 3 * w), w * 0.8, w * 0.8);
            break;
        case kTopmarkBall: p.drawEllipse(QPointF(bottom.x(), y - w), w, w); break;
        case kTopmarkCross:
            p.setPen(QPen(ink, 1.8));
            p.drawLine(QPointF(bottom.x() - w, y - 2 * w), QPointF(bottom.x() + w, y));
            p.drawLine(QPointF(bottom.x() - w, y), QPointF(bottom.x() + w, y - 2 * w));
            break;
        default: break;
    }
}

void paintBuoy(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size;  // overall height
    const QPointF c = item.at;
    const double base = c.y() - s * 0.12;
    QPainterPath body;
    switch (item.shape) {
        case 1:  // conical
            body.addPolygon(QPolygonF({{c.x() - s * 0.35, base}, {c.x() + s * 0.35, base}, {c.x(), base - s * 0.8}}));
            break;
        case 2:  // can
        case 6:  // barrel
            body.addRect(QRectF(c.x() - s * 0.32, base - s * 0.55, s * 0.64, s * 0.55));
            break;
        case 3:  // spherical
            body.addEllipse(QPointF(c.x(), base - s * 0.32), s * 0.32, s * 0.32);
            break;
        case 5:  // spar
            body.addRect(QRectF(c.x() - s * 0.08, base - s * 0.85, s * 0.16, s * 0.85));
            break;
        default:  // pillar and others
            body.addPolygon(QPolygonF({{c.x() - s * 0.3, base},
                                       {c.x() + s * 0.3, base},
                                       {c.x() + s * 0.12, base - s * 0.85},
                                       {c.x() - s * 0.12, base - s * 0.85}}));
            break;
    }
    body.closeSubpath();
    fillBanded(p, body, item, scheme);
    paintTopmark(p, item.topmark, QPointF(c.x(), body.boundingRect().top()), s, scheme);
    // Waterline and the position circle.
    p.setPen(outlinePen(scheme));
    p.drawLine(QPointF(c.x() - s * 0.45, base), QPointF(c.x() + s * 0.45, base));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.07, s * 0.07);
}

void paintBeacon(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size;
    const QPointF c = item.at;
    QPainterPath body;
    // Towers and lattice beacons stand wider than stakes and poles.
    const double half = (item.shape == 3 || item.shape == 4) ? s * 0.2 : s * 0.1;
    body.addRect(QRectF(c.x() - half, c.y() - s, 2 * half, s * 0.9));
    fillBanded(p, body, item, scheme);
    paintTopmark(p, item.topmark, QPointF(c.x(), c.y() - s), s, scheme);
    p.setPen(outlinePen(scheme, 1.5));
    p.drawLine(QPointF(c.x() - s * 0.3, c.y()), QPointF(c.x() + s * 0.3, c.y()));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.07, s * 0.07);
}

void paintFlare(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    // A tear drop hanging from the light towards the lower right.
    const double s = item.size;
    p.save();
    p.translate(item.at);
    p.rotate(135.0);
    QPainterPath drop;
    drop.moveTo(0, 0);
    drop.cubicTo(QPointF(s * 0.35, -s * 0.45), QPointF(s * 0.2, -s), QPointF(0, -s));
    drop.cubicTo(QPointF(-s * 0.2, -s), QPointF(-s * 0.35, -s * 0.45), QPointF(0, 0));
    p.fillPath(drop, qcolour(scheme, item.colour));
    p.strokePath(drop, outlinePen(scheme, 0.8));
    p.restore();
}

void paintSector(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const QPointF c = item.at;
    const double r = item.size;
    double a1 = item.angle1;
    double a2 = item.angle2;
    while (a2 <= a1) a2 += 360.0;
    // Legs, dashed, a quarter longer than the arc radius.
    QPen leg(qcolour(scheme, Colour::CHBLK), 1.0, Qt::DashLine);
    p.setPen(leg);
    p.drawLine(c, onCircle(c, r * 1.25, a1));
    p.drawLine(c, onCircle(c, r * 1.25, a2));
    QPolygonF arc;
    const int steps = std::max(4, static_cast<int>((a2 - a1) / 3.0));
    for (int i = 0; i <= steps; ++i) arc << onCircle(c, r, a1 + (a2 - a1) * i / steps);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcolour(scheme, Colour::CHBLK), item.width + 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPolyline(arc);
    p.setPen(QPen(qcolour(scheme, item.colour), item.width, Qt::SolidLine, Qt::FlatCap));
    p.drawPolyline(arc);
}

void paintIsolatedDanger(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double r = item.size * 0.5;
    const QPointF c = item.at;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcolour(scheme, Colour::ISDNG), 2.0));
    p.drawEllipse(c, r, r);
    const double d = r * 0.6;
    p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
    p.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
}

void paintWreck(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    p.setPen(QPen(qcolour(scheme, item.colour), 1.5));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    for (double dx : {-0.5, 0.0, 0.5}) {
        p.drawLine(QPointF(c.x() + dx * s, c.y() - s * 0.45), QPointF(c.x() + dx * s, c.y() + s * 0.45));
    }
}

void paintWreckHull(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    QPainterPath hull;
    hull.moveTo(c.x() - s, c.y() - s * 0.2);
    hull.lineTo(c.x() + s, c.y() - s * 0.2);
    hull.lineTo(c.x() + s * 0.6, c.y() + s * 0.35);
    hull.lineTo(c.x() - s * 0.6, c.y() + s * 0.35);
    hull.closeSubpath();
    p.fillPath(hull, qcolour(scheme, Colour::CHBLK));
}

void paintRock(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    p.setPen(QPen(qcolour(scheme, item.colour), 1.5));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
    p.setPen(QPen(qcolour(scheme, item.colour), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (double a : {45.0, 135.0, 225.0, 315.0}) p.drawPoint(onCircle(c, s * 0.6, a));
}

void paintObstruction(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double r = item.size * 0.5;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcolour(scheme, item.colour), 1.2, Qt::DotLine));
    p.drawEllipse(item.at, r, r);
}

void paintLandmark(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    const double s = item.size * 0.5;
    const QPointF c = item.at;
    p.setPen(QPen(qcolour(scheme, item.colour), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.35, s * 0.35);
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() - s * 0.35, c.y()));
    p.drawLine(QPointF(c.x() + s * 0.35, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s * 1.6), QPointF(c.x(), c.y() - s * 0.35));
}

void paintCircle(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    p.setPen(QPen(qcolour(scheme, item.colour), std::max(1.2f, item.width), item.penStyle));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(item.at, item.size * 0.5, item.size * 0.5);
}

void paintIslet(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    p.setPen(QPen(qcolour(scheme, Colour::CSTLN), 1.0));
    p.setBrush(qcolour(scheme, Colour::LANDA));
    p.drawEllipse(item.at, item.size * 0.5, item.size * 0.35);
}

void paintQuestion(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    QFont f;
    f.setPixelSize(std::max(6, static_cast<int>(item.size)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(qcolour(scheme, Colour::CHMGD));
    const QRectF box(item.at.x() - item.size, item.at.y() - item.size, item.size * 2, item.size * 2);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

void paintText(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    QFont f;
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(item.size))));
    f.setBold(item.bold);
    p.setFont(f);
    p.setPen(qcolour(scheme, item.colour));
    const QFontMetricsF fm(f);
    if (item.small.isEmpty()) {
        // Texts other than soundings start at the point, a little up-right.
        if (item.symbol == SymbolKind::None && item.shape == 1) {
            p.drawText(QPointF(item.at.x(), item.at.y()), item.text);
        } else {
            const double w = fm.horizontalAdvance(item.text);
            p.drawText(QPointF(item.at.x() - w / 2, item.at.y() + fm.ascent() / 2 - fm.descent() / 2), item.text);
        }
        return;
    }
    // Sounding: whole metres, then the tenths smaller and lower.
    QFont sf = f;
    sf.setPixelSize(std::max(5, static_cast<int>(std::lround(item.size * 0.72))));
    const QFontMetricsF sfm(sf);
    const double w = fm.horizontalAdvance(item.text) + sfm.horizontalAdvance(item.small);
    const double x = item.at.x() - w / 2;
    const double y = item.at.y() + fm.ascent() / 2 - fm.descent() / 2;
    p.drawText(QPointF(x, y), item.text);
    p.setFont(sf);
    p.drawText(QPointF(x + fm.horizontalAdvance(item.text), y + sfm.ascent() * 0.35), item.small);
}

}  // namespace

void PaintItem(QPainter& p, const DisplayItem& item, ColourScheme scheme) {
    switch (item.kind) {
        case ItemKind::Fill: p.fillPath(item.path, QBrush(qcolour(scheme, item.colour), item.brush)); return;
        case ItemKind::Stroke: {
            QPen pen(qcolour(scheme, item.colour), item.width, item.penStyle, Qt::RoundCap, Qt::RoundJoin);
            p.strokePath(item.path, pen);
            return;
        }
        case ItemKind::Text: paintText(p, item, scheme); return;
        case ItemKind::Symbol: break;
    }
    switch (item.symbol) {
        case SymbolKind::Buoy: paintBuoy(p, item, scheme); break;
        case SymbolKind::Beacon: paintBeacon(p, item, scheme); break;
        case SymbolKind::LightFlare: paintFlare(p, item, scheme); break;
        case SymbolKind::LightSector: paintSector(p, item, scheme); break;
        case SymbolKind::IsolatedDanger: paintIsolatedDanger(p, item, scheme); break;
        case SymbolKind::Wreck: paintWreck(p, item, scheme); break;
        case SymbolKind::WreckHull: paintWreckHull(p, item, scheme); break;
        case SymbolKind::Rock: paintRock(p, item, scheme); break;
        case SymbolKind::Obstruction: paintObstruction(p, item, scheme); break;
        case SymbolKind::Landmark: paintLandmark(p, item, scheme); break;
        case SymbolKind::Circle: paintCircle(p, item, scheme); break;
        case SymbolKind::Islet: paintIslet(p, item, scheme); break;
        case SymbolKind::Question: paintQuestion(p, item, scheme); break;
        case SymbolKind::None: break;
    }
}

void DisplayItems::Clear() {
    items_.clear();
    objects_.clear();
    clips_.clear();
    databases_.clear();
    dataSets_.clear();
    safetyContour_ = -1.0;
    sorted_ = true;
}

uint32_t DisplayItems::AddObject(const DrawnObject& object) {
    objects_.push_back(object);
    return static_cast<uint32_t>(objects_.size() - 1);
}

void DisplayItems::AddDatabase(IUnknown* database) {
    if (!database) return;
    for (const auto& d : databases_)
        if (d.Get() == database) return;
    databases_.emplace_back(database);
}

void DisplayItems::LimitTo(size_t first, const QPainterPath& region) {
    int16_t whole = -1;
    std::vector<std::pair<int16_t, int16_t>> narrowed;  // existing clip -> clip within the region
    for (size_t i = first; i < items_.size(); ++i) {
        DisplayItem& item = items_[i];
        if (item.clip < 0) {
            if (whole < 0) whole = AddClip(region);
            item.clip = whole;
            continue;
        }
        auto it = std::find_if(narrowed.begin(), narrowed.end(), [&](const auto& p) { return p.first == item.clip; });
        if (it == narrowed.end()) {
            const int16_t clip = AddClip(clips_[static_cast<size_t>(item.clip)].intersected(region));
            it = narrowed.insert(narrowed.end(), {item.clip, clip});
        }
        item.clip = it->second;
    }
}

int16_t DisplayItems::AddClip(QPainterPath visible) {
    if (clips_.size() >= 32000) return -1;
    clips_.push_back(std::move(visible));
    return static_cast<int16_t>(clips_.size() - 1);
}

void DisplayItems::Add(DisplayItem item) {
    if (!items_.empty()) {
        const DisplayItem& last = items_.back();
        if (item.priority < last.priority || (item.priority == last.priority && item.layer < last.layer))
            sorted_ = false;
    }
    items_.push_back(std::move(item));
}

void DisplayItems::TakeFrom(DisplayItems& other) {
    const auto objectBase = static_cast<uint32_t>(objects_.size());
    const auto clipBase = static_cast<int>(clips_.size());
    objects_.insert(objects_.end(), other.objects_.begin(), other.objects_.end());
    for (QPainterPath& c : other.clips_) clips_.push_back(std::move(c));
    for (const auto& d : other.databases_) AddDatabase(d.Get());
    for (DrawnDataSet& d : other.dataSets_) dataSets_.push_back(std::move(d));
    if (other.safetyContour_ >= 0) safetyContour_ = other.safetyContour_;
    for (DisplayItem& item : other.items_) {
        item.object += objectBase;
        if (item.clip >= 0) {
            const int clip = item.clip + clipBase;
            item.clip = clip < 32000 ? static_cast<int16_t>(clip) : int16_t{-1};
        }
        Add(std::move(item));
    }
    other.Clear();
}

void DisplayItems::sortIfNeeded() const {
    if (sorted_) return;
    std::stable_sort(items_.begin(), items_.end(), [](const DisplayItem& a, const DisplayItem& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.layer < b.layer;
    });
    sorted_ = true;
}

void DisplayItems::Paint(QPainter& painter, ColourScheme scheme, const std::function<void(int32_t)>& onStage) const {
    sortIfNeeded();
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    size_t i = 0;
    int16_t clip = -1;
    for (int priority = 0; priority <= 9; ++priority) {
        if (onStage) {
            painter.setClipping(false);
            clip = -1;
            painter.save();
            onStage(StageOfPriority(priority));
            painter.restore();
        }
        for (; i < items_.size() && items_[i].priority <= priority; ++i) {
            const DisplayItem& item = items_[i];
            if (item.clip != clip) {
                clip = item.clip;
                if (clip >= 0 && static_cast<size_t>(clip) < clips_.size())
                    painter.setClipPath(clips_[clip]);
                else
                    painter.setClipping(false);
            }
            PaintItem(painter, item, scheme);
        }
    }
    painter.restore();
}

std::vector<DrawnObject> DisplayItems::HitTest(const QPointF& point, double radius) const {
    sortIfNeeded();
    std::vector<DrawnObject> out;
    std::vector<uint32_t> seen;
    const QRectF probe(point.x() - radius, point.y() - radius, radius * 2, radius * 2);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->hittable || !it->bounds.intersects(probe)) continue;
        if (it->kind == ItemKind::Fill && !it->path.intersects(probe)) continue;
        if (it->kind == ItemKind::Stroke) {
            // Near the line itself, not just inside its bounding box.
            QPainterPathStroker stroker;
            stroker.setWidth(std::max<qreal>(it->width, 1.0));
            if (!stroker.createStroke(it->path).intersects(probe)) continue;
        }
        if (std::find(seen.begin(), seen.end(), it->object) != seen.end()) continue;
        seen.push_back(it->object);
        if (it->object < objects_.size()) out.push_back(objects_[it->object]);
    }
    return out;
}

}  // namespace chartkernel
