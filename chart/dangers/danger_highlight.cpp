#include "chart/dangers/danger_highlight.h"

#include "chart/manager/danger_geometry.h"
#include "chart/manager/dataset_regions.h"
#include "chart/manager/scene_drawing.h"

#include <exception>
#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>
#include <vector>

namespace chart::dangers {

namespace {

using chartkernel::ComPtr;
using chartkernel::S_OK;

constexpr int32_t kRESTRN = 131;
constexpr int32_t kCATREA = 56;

int32_t ClassBit(int32_t cls) {
    switch (cls) {
        case 150: return 1;
        case 68: return 2;
        case 27: return 4;
        case 88: return 5;
        case 83: return 7;
        case 120: return 8;
        case 133: return 9;
        case 4: return 10;
        case 82: return 11;
        case 42:
        case 46:
        case 57:
        case 65:
        case 71:
        case 95:
        case 122:
        case 154: return 17;
        default: return 16;
    }
}

QRectF NormalisedBox(const QPolygonF& polygon) { return polygon.boundingRect().normalized(); }

// The feature's parts in device points; no sizes means one part. Sizes that
// overrun the points end the list there.
std::vector<QPolygonF> SplitParts(const QPolygonF& points, const std::vector<uint32_t>& sizes) {
    std::vector<QPolygonF> parts;
    if (sizes.empty()) {
        parts.push_back(points);
        return parts;
    }
    size_t start = 0;
    for (uint32_t n : sizes) {
        if (start + n > static_cast<size_t>(points.size())) break;
        parts.push_back(points.mid(static_cast<int>(start), static_cast<int>(n)));
        start += n;
    }
    return parts;
}

}  // namespace

bool AttributeListContains(chartkernel::IGeoObject* object, int32_t attributeCode, uint16_t value) {
    if (!object) return false;
    ComPtr<chartkernel::IGeoAttribute> attribute;
    if (object->GetAttribute(attributeCode, attribute.Put()) != S_OK || !attribute) return false;
    chartkernel::Variant v;
    if (attribute->GetValue(&v) != S_OK) return false;
    if (v.Type() == chartkernel::VT_I4 || v.Type() == chartkernel::VT_I2) return v.IntegerValue() == value;
    if (v.Type() != chartkernel::VT_BSTR) return false;
    // Lists arrive as "7,14".
    std::stringstream in(v.TextValue());
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty() && item.find_first_not_of("0123456789 ") == std::string::npos && std::stol(item) == value)
            return true;
    return false;
}

bool DangerHighlightBit(chartkernel::IGeoObject* object, int32_t mask, int32_t classCode) {
    int32_t cls = classCode;
    if (cls == 0 && (!object || object->GetClass(&cls) != S_OK)) return true;
    int32_t bit = ClassBit(cls);
    if (cls == 112) {
        if (!object) return true;
        if (AttributeListContains(object, kRESTRN, 14))
            bit = 6;
        else if (AttributeListContains(object, kCATREA, 28))
            bit = 12;
        else
            bit = 3;
    }
    return (static_cast<uint32_t>(mask) >> bit) & 1u;
}

int32_t HighlightPixels(double millimetres, int32_t pixelsPerMetre) {
    return static_cast<int32_t>(millimetres * pixelsPerMetre * 0.001);
}

QBrush DotScreenBrush(const QColor& colour) {
    QImage pattern(8, 8, QImage::Format_ARGB32);
    pattern.fill(Qt::transparent);
    for (int y = 0; y < 8; y += 2)
        for (int x = 1; x < 8; x += 2)  // 0x55: the odd columns counted from the left bit
            pattern.setPixelColor(x, y, colour);
    return QBrush(pattern);
}

void DrawDangerMarker(QPainter& dc, const QPoint& centre, int32_t size, const QPen& pen, const QPen* backing,
                      const QBrush* brush) {
    const int32_t h = size / 2;
    const QRectF square(centre.x() - h, centre.y() - h, 2.0 * h, 2.0 * h);
    if (backing) {
        dc.setBrush(Qt::NoBrush);
        dc.setPen(*backing);
        dc.drawRect(square);
    }
    if (brush) dc.fillRect(square, *brush);
    dc.setBrush(Qt::NoBrush);
    dc.setPen(pen);
    dc.drawRect(square);
}

void HighlightDisplayParams::Add(int32_t id, const chartkernel::Variant& value) {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) {
            values_[i] = value;
            return;
        }
    ids_.push_back(id);
    values_.push_back(value);
}

chartkernel::CMDispParams HighlightDisplayParams::Table() {
    chartkernel::CMDispParams table;
    table.values = values_.data();
    table.ids = ids_.data();
    table.valueCount = static_cast<uint32_t>(values_.size());
    table.idCount = static_cast<uint32_t>(ids_.size());
    return table;
}

const chartkernel::Variant* HighlightDisplayParams::Find(int32_t id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return &values_[i];
    return nullptr;
}

void BuildHighlightDisplayParams(HighlightDisplayParams* out) {
    if (!out) return;
    HighlightDisplayParams params;
    for (int32_t id : {122, 65, 72, 75, 14, 110, 111, 112, 113, 114, 115, 116})
        params.Add(id, chartkernel::Variant::I4(1));
    params.Add(17, chartkernel::Variant::I4(0));
    params.Add(18, chartkernel::Variant::I4(1));
    params.Add(22, chartkernel::Variant::I4(1));
    for (int32_t id : {8, 9, 64, 100}) params.Add(id, chartkernel::Variant::I4(0));
    params.Add(10, chartkernel::Variant::I4(2));
    *out = std::move(params);
}

DangerHighlighter::DangerHighlighter(chartkernel::GeoCanvas& canvas, int32_t pixelsPerMetre, bool dayPalette,
                                     HighlightColours colours)
    : canvas_(canvas), ppm_(pixelsPerMetre), day_(dayPalette), colours_(colours) {}

bool DangerHighlighter::ToDevice(const std::vector<GeoPoint>& points, QPolygonF* out) const {
    out->clear();
    if (!canvas_.projection || points.empty()) return false;
    std::vector<chartkernel::PlanePoint> plane(points.size());
    if (canvas_.projection->GeoPointsToPlane(points.data(), static_cast<int32_t>(points.size()), plane.data()) < 0)
        return false;
    if (canvas_.viewport) {
        std::vector<chartkernel::PlanePoint> device(points.size());
        if (canvas_.viewport->PlaneToDevice(plane.data(), static_cast<int32_t>(plane.size()), device.data()) < 0)
            return false;
        plane.swap(device);
    }
    out->reserve(static_cast<int>(plane.size()));
    for (const auto& p : plane) out->append(QPointF(p.x, p.y));
    return true;
}

bool DangerHighlighter::ZoneOnScreen(const ZoneDangerObjects& collector, QPolygonF* zone) const {
    if (collector.polygon.points.size() < 3 || !ToDevice(collector.polygon.points, zone)) return false;
    const QRectF box = NormalisedBox(*zone);
    // Nothing is drawn for an area under 6 x 6 pixels or off the window.
    if (box.width() < 6 || box.height() < 6) return false;
    const QRectF window =
        QRectF(QPointF(canvas_.left, canvas_.top), QPointF(canvas_.right, canvas_.bottom)).normalized();
    return window.intersects(box);
}

int32_t DangerHighlighter::DrawDangerHighlights(const ZoneDangerObjects& collector, bool firstList, int32_t mask) {
    const std::vector<goGUID>& list = firstList ? collector.first : collector.second;
    if (!canvas_.dc || list.empty()) return 0;
    if (firstList && !(mask & kHighlightSafetyContour)) return 0;
    if (!firstList && !(mask & ~kHighlightSafetyContour)) return 0;
    QPolygonF zone;
    if (!ZoneOnScreen(collector, &zone)) return 0;

    QPainter& dc = *canvas_.dc;
    QPen pen(firstList ? colours_.dnghl : colours_.lityw, std::max(1, HighlightPixels(firstList ? 0.9 : 0.6, ppm_)));
    QPen backing(colours_.chblk, std::max(1, HighlightPixels(1.2, ppm_)));
    const QPen* backingPen = (!firstList && day_) ? &backing : nullptr;
    const QBrush dots = DotScreenBrush(colours_.dnghl);
    const QBrush* brush = firstList ? &dots : nullptr;
    const int32_t marker = HighlightPixels(firstList ? 10.0 : 11.74, ppm_);

    QPainterPath zonePath;
    zonePath.addPolygon(zone);
    zonePath.closeSubpath();
    // Regions are made of what lies in the window only: a region's size
    // grows with the height of what it covers.
    const QRect bounds = QRect(QPoint(canvas_.left, canvas_.top), QPoint(canvas_.right, canvas_.bottom))
                             .normalized()
                             .adjusted(-4, -4, 4, 4);
    QPainterPath window;
    window.addRect(bounds);
    const auto regionOf = [&window](const QPainterPath& path) {
        QRegion region;
        for (const QPolygonF& polygon : path.intersected(window).toFillPolygons())
            region ^= QRegion(polygon.toPolygon(), Qt::OddEvenFill);
        return region;
    };
    const QRegion zoneRegion = regionOf(zonePath);
    // Each object is limited to the screen region of the dataset it was
    // found in (where that dataset was drawn): what a more detailed chart
    // covers is not highlighted from a less detailed one. The part of a
    // dataset's region inside the zone is made once per dataset.
    chart::manager::DataSetRegions::Iterators datasets;
    for (const auto& [database, entry] : collector.dataSetMap) datasets[database] = entry.datasets;
    const chart::manager::DataSetRegions regions(datasets, canvas_.projection, canvas_.viewport, &bounds);
    std::map<const QRegion*, QRegion> inZone;
    auto clipOf = [&](chartkernel::IGeoObject* object) -> const QRegion& {
        const QRegion* dataset = regions.FindRegion(object);
        if (!dataset) return zoneRegion;
        auto [at, fresh] = inZone.try_emplace(dataset);
        if (fresh) at->second = *dataset & zoneRegion;
        return at->second;
    };
    std::vector<shell::ChartPoint> zoneChart;
    zoneChart.reserve(collector.polygon.points.size());
    for (const GeoPoint& g : collector.polygon.points) zoneChart.push_back(shell::ChartPoint{g.lon, g.lat});
    int32_t drawn = 0;
    dc.save();
    try {
        for (const goGUID& reference : list) {
            if (!reference.database) continue;
            ComPtr<chartkernel::IGeoObject> object;
            if (reference.database->GetObject(reference.guid, object.Put()) != S_OK || !object) continue;
            if (!DangerHighlightBit(object.Get(), mask, 0)) continue;
            const chartkernel::Feature* f = object->GetFeature();
            if (!f) continue;
            switch (f->kind) {
                case chartkernel::GeometryKind::Point: {
                    QPolygonF p;
                    if (ToDevice(f->points, &p) && !p.isEmpty()) {
                        DrawDangerMarker(dc, p.first().toPoint(), marker, pen, backingPen, brush);
                        ++drawn;
                    }
                    break;
                }
                case chartkernel::GeometryKind::Line: {
                    QPolygonF p;
                    if (!ToDevice(f->points, &p)) break;
                    dc.setClipPath(zonePath);
                    if (const QRegion* dataset = regions.FindRegion(object.Get()))
                        dc.setClipRegion(*dataset, Qt::IntersectClip);
                    for (const QPolygonF& part : SplitParts(p, f->partSizes)) {
                        for (const QPen* use : std::initializer_list<const QPen*>{backingPen, &pen}) {
                            if (!use) continue;
                            dc.setPen(*use);
                            dc.drawPolyline(part);
                        }
                    }
                    dc.setClipping(false);
                    ++drawn;
                    break;
                }
                case chartkernel::GeometryKind::Area: {
                    QPolygonF p;
                    if (!ToDevice(f->points, &p)) break;
                    // The area within the zone (and its dataset's region),
                    // traced as closed outlines.
                    QPainterPath parts;
                    parts.setFillRule(Qt::OddEvenFill);
                    for (const QPolygonF& part : SplitParts(p, f->partSizes)) {
                        parts.addPolygon(part);
                        parts.closeSubpath();
                    }
                    const QRegion area = regionOf(parts) & clipOf(object.Get());
                    const std::vector<QPolygon> outlines = chart::manager::OutlinePolygons(area);
                    const QRect box = area.boundingRect();
                    if (!outlines.empty()) {
                        if (brush) {
                            QPainterPath fill;
                            fill.addRegion(area);
                            dc.fillPath(fill, *brush);
                        }
                        dc.setBrush(Qt::NoBrush);
                        for (const QPen* use : std::initializer_list<const QPen*>{backingPen, &pen}) {
                            if (!use) continue;
                            dc.setPen(*use);
                            for (const QPolygon& outline : outlines) dc.drawPolyline(outline);
                        }
                    } else if (area.isEmpty()) {
                        // Nothing inside on screen: a marker where the object's geometry
                        // meets the zone, else at its vertex nearest to the zone.
                        QPolygonF near;
                        shell::ChartPoint at;
                        if (chart::manager::GeometryNearObject(zoneChart, object.Get(), collector.safetyValue, &at) &&
                            ToDevice({GeoPoint{at.lon, at.lat}}, &near) && !near.isEmpty()) {
                            DrawDangerMarker(dc, near.first().toPoint(), marker, pen, backingPen, brush);
                        } else {
                            const QPointF centre = zone.boundingRect().center();
                            QPointF best = p.isEmpty() ? centre : p.first();
                            for (const QPointF& q : p)
                                if (QLineF(q, centre).length() < QLineF(best, centre).length()) best = q;
                            DrawDangerMarker(dc, best.toPoint(), marker, pen, backingPen, brush);
                        }
                    } else if (std::max(box.width(), box.height()) <= 2) {
                        DrawDangerMarker(dc, box.center(), marker, pen, backingPen, brush);
                    }
                    ++drawn;
                    break;
                }
                case chartkernel::GeometryKind::Sounding: {
                    auto it = collector.indexMap.find(reference.guid);
                    if (it == collector.indexMap.end()) break;
                    for (uint32_t index : it->second) {
                        if (index >= f->soundings.size()) continue;
                        // Only soundings down to the depth the query was made with.
                        if (f->classCode == 129 && f->soundings[index].depth > collector.safetyValue) continue;
                        QPolygonF p;
                        if (ToDevice({f->soundings[index].position}, &p) && !p.isEmpty())
                            DrawDangerMarker(dc, p.first().toPoint(), marker, pen, backingPen, brush);
                    }
                    ++drawn;
                    break;
                }
                default: break;
            }
        }
    } catch (const std::exception&) {}
    dc.restore();
    return drawn;
}

bool DangerHighlighter::DrawZoneHatch(const ZoneDangerObjects& collector) {
    QPolygonF zone;
    if (!canvas_.dc || !ZoneOnScreen(collector, &zone)) return false;
    QPainter& dc = *canvas_.dc;
    dc.save();
    dc.setPen(Qt::NoPen);
    dc.setBrush(DotScreenBrush(colours_.chgrf));
    dc.drawPolygon(zone);
    dc.restore();
    return true;
}

int32_t DangerHighlighter::ZoneCorridorPixels(const ZoneDangerObjects& collector) {
    QPolygonF zone;
    if (collector.polygon.points.size() < 3 || collector.corridorWidth <= 0 || !canvas_.projection ||
        !ZoneOnScreen(collector, &zone))
        return 0;
    const GeoPoint p0 = collector.polygon.points.front();
    GeoPoint p1;
    DirPosComputation(p0, &p1, 0.0, 2 * collector.corridorWidth);
    QPolygonF ends;
    if (!ToDevice({p0, p1}, &ends) || ends.size() != 2) return 0;
    const double dx = ends[1].x() - ends[0].x();
    const double dy = ends[1].y() - ends[0].y();
    return static_cast<int32_t>(std::ceil(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace chart::dangers
