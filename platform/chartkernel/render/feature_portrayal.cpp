#include "platform/chartkernel/render/feature_portrayal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/small_scale_form.h"

namespace chartkernel {

namespace {

// S-57 attribute codes read by the rules (beyond those of chart_feature.h).
constexpr uint16_t kBCNSHP = 2;
constexpr uint16_t kBOYSHP = 4;
constexpr uint16_t kCATCAM = 13;
constexpr uint16_t kCATLAM = 36;
constexpr uint16_t kCATLMK = 35;
constexpr uint16_t kCATMOR = 40;
constexpr uint16_t kCATSIL = 63;
constexpr uint16_t kCATWRK = 71;
constexpr uint16_t kCOLPAT = 76;
constexpr uint16_t kCONDTN = 81;
constexpr uint16_t kCONVIS = 83;
constexpr uint16_t kFUNCTN = 94;
constexpr uint16_t kORIENT = 117;
constexpr uint16_t kRESTRN = 131;
constexpr uint16_t kTOPSHP = 171;
constexpr uint16_t kCATHAF = 30;

// WATLEV values.
constexpr int kPartlySubmerged = 1;
constexpr int kAlwaysDry = 2;
constexpr int kCovers = 4;
constexpr int kAwash = 5;

// Geometry is cut to the scene with a margin before it reaches the painter:
// at large scales a cell's lines run for millions of pixels, and painting
// (dashing above all) them whole costs far more than the part on screen.
constexpr double kClipMargin = 64.0;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double number(const Feature& f, uint16_t code, double fallback = kNaN) {
    double v;
    return f.Number(code, &v) ? v : fallback;
}

int integer(const Feature& f, uint16_t code, int fallback = 0) {
    const AttributeValue* a = f.Find(code);
    if (!a) return fallback;
    if (a->kind == AttributeValue::Kind::List) return a->list.empty() ? fallback : a->list.front();
    double v;
    return a->AsDouble(&v) ? static_cast<int>(v) : fallback;
}

bool hasValue(const Feature& f, uint16_t code, int32_t value) {
    const AttributeValue* a = f.Find(code);
    if (!a) return false;
    if (a->kind == AttributeValue::Kind::List) return std::find(a->list.begin(), a->list.end(), value) != a->list.end();
    double v;
    return a->AsDouble(&v) && static_cast<int32_t>(v) == value;
}

// S-57 COLOUR values to chart colours.
Colour chartColour(int s57) {
    switch (s57) {
        case 1: return Colour::CHWHT;
        case 2: return Colour::CHBLK;
        case 3: return Colour::CHRED;
        case 4: return Colour::CHGRN;
        case 5: return Colour::RESBL;
        case 6: return Colour::CHYLW;
        case 7: return Colour::CHGRD;
        case 8: return Colour::CHBRN;
        case 9: return Colour::CHYLW;
        case 10: return Colour::CHMGD;
        case 11: return Colour::CHCOR;
        case 12: return Colour::CHMGD;
        case 13: return Colour::CHMGF;
        default: return Colour::CHGRD;
    }
}

void fillColours(const Feature& f, DisplayItem* item) {
    const AttributeValue* a = f.Find(attr::COLOUR);
    if (!a) return;
    auto take = [&](int c) {
        if (item->colourCount < item->colours.size()) item->colours[item->colourCount++] = chartColour(c);
    };
    if (a->kind == AttributeValue::Kind::List) {
        for (int c : a->list) take(c);
    } else {
        double v;
        if (a->AsDouble(&v)) take(static_cast<int>(v));
    }
}

// A line item, drawn over the fills of its priority.
DisplayItem strokeItem(uint8_t priority, Colour colour, double width, Qt::PenStyle pen = Qt::SolidLine) {
    DisplayItem item;
    item.kind = ItemKind::Stroke;
    item.layer = 1;
    item.priority = priority;
    item.colour = colour;
    item.width = static_cast<float>(width);
    item.penStyle = pen;
    return item;
}

Colour lightColour(const Feature& f) {
    if (hasValue(f, attr::COLOUR, 3)) return Colour::LITRD;
    if (hasValue(f, attr::COLOUR, 4)) return Colour::LITGN;
    return Colour::LITYW;
}

QRectF around(const QPointF& p, double r) { return QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r); }

// The topmark of a TOPSHP value.
uint8_t topmarkOfShape(int shape) {
    switch (shape) {
        case 1: return kTopmarkCone;      // cone, point up
        case 3: return kTopmarkBall;      // sphere
        case 4: return kTopmarkTwoBalls;  // two spheres
        case 5: return kTopmarkCan;       // cylinder
        case 7: return kTopmarkCross;     // x-shape
        case 10: return kTopmarkNorth;    // two cones points up
        case 11: return kTopmarkSouth;    // two cones points down
        case 12: return kTopmarkEast;     // two cones base to base
        case 13: return kTopmarkWest;     // two cones point to point
        default: return kTopmarkCone;
    }
}

// The landmark symbol of its category or function.
Glyph landmarkGlyph(const Feature& f, Glyph fallback) {
    for (int fn : {20, 21, 22, 23, 24, 25, 26})
        if (hasValue(f, kFUNCTN, fn)) return kGlyphChurch;
    switch (integer(f, kCATLMK)) {
        case 3:
        case 6: return kGlyphChimney;
        case 5: return kGlyphFlagstaff;
        case 7:
        case 16: return kGlyphMast;
        case 9:
        case 10:
        case 12:
        case 13: return kGlyphMonument;
        case 14:
        case 20: return kGlyphChurch;
        case 17: return kGlyphTower;
        case 18: return kGlyphWindmill;
        case 19: return kGlyphWindTurbine;
        default: break;
    }
    switch (integer(f, kCATSIL)) {
        case 1:
        case 3: return kGlyphSilo;
        case 2: return kGlyphTank;
        case 4: return kGlyphTower;
        default: break;
    }
    return fallback;
}

}  // namespace

Colour DepthAreaColour(double drval1, double drval2, const PortrayalSettings& s) {
    if (std::isnan(drval1)) drval1 = -1.0;
    if (std::isnan(drval2)) drval2 = drval1 + 0.01;
    if (drval1 < 0.0 && drval2 <= 0.0) return Colour::DEPIT;
    auto deeper = [&](double contour) { return drval1 >= contour && drval2 > contour; };
    if (!s.fourShades) return deeper(s.safetyContour) ? Colour::DEPDW : Colour::DEPVS;
    if (deeper(s.deepContour)) return Colour::DEPDW;
    if (deeper(s.safetyContour)) return Colour::DEPMD;
    if (deeper(s.shallowContour)) return Colour::DEPMS;
    return Colour::DEPVS;
}

double SymbolScaleOfMetric(int32_t metric) {
    if (metric <= 0) return 1.0;
    return std::clamp(static_cast<double>(metric) / kOwnSizeSymbolMetric, kLeastSymbolScale, kGreatestSymbolScale);
}

// ---- Portrayer ------------------------------------------------------------

FeaturePortrayer::FeaturePortrayer(const SceneGeometry& scene, const PortrayalSettings& settings)
    : scene_(scene), settings_(settings) {
    mm_ = scene_.pixelsPerMm();
    const double m = settings_.symbolScale;
    settings_.symbolScale = std::isfinite(m) && m > 0 ? std::clamp(m, kLeastSymbolScale, kGreatestSymbolScale) : 1.0;
    magnification_ = static_cast<uint16_t>(std::lround(settings_.symbolScale * 1000.0));
    clipArea_ = scene_.pixelArea().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
}

FeaturePortrayer FeaturePortrayer::Fork() const { return Fork(scene_); }

FeaturePortrayer FeaturePortrayer::Fork(const SceneGeometry& scene) const {
    SafetyContourShown();
    FeaturePortrayer other(scene, settings_);
    other.contours_ = contours_;
    other.depthAreas_ = depthAreas_;
    other.cells_ = cells_;
    other.safetyShown_ = safetyShown_;
    other.safetyKnown_ = safetyKnown_;
    other.clip_ = clip_;
    return other;
}

uint32_t FeaturePortrayer::ObjectSlot::get(DisplayItems& out) {
    if (index < 0) index = out.AddObject(object);
    return static_cast<uint32_t>(index);
}

bool FeaturePortrayer::GroupShown(int32_t group) const {
    if (static_cast<int>(CategoryOfGroup(group)) > static_cast<int>(settings_.maxCategory)) return false;
    return !settings_.groups || settings_.groups->IsOn(group);
}

void FeaturePortrayer::noteContour(double value) {
    // Each depth once: an overview notes the same few of every cell, and
    // every portrayer forked for a cell copies them.
    if (!std::isfinite(value)) return;  // never a contour shown
    const auto at = std::lower_bound(contours_.begin(), contours_.end(), value);
    if (at == contours_.end() || *at != value) contours_.insert(at, value);
}

void FeaturePortrayer::NoteDepths(const Feature& f) {
    double v;
    if (f.classCode == objclass::DEPCNT) {
        if (f.Number(attr::VALDCO, &v)) noteContour(v);
    } else if (f.classCode == objclass::DEPARE || f.classCode == objclass::DRGARE) {
        if (f.Number(attr::DRVAL1, &v)) {
            noteContour(v);
            if (f.kind == GeometryKind::Area) depthAreas_.emplace_back(&f, v);
        }
        if (f.Number(attr::DRVAL2, &v)) noteContour(v);
    }
    safetyKnown_ = false;
}

void FeaturePortrayer::NoteCell(const PreparedCell& cell) {
    cells_.push_back(&cell);
    safetyKnown_ = false;
}

void FeaturePortrayer::NoteDepthValues(const std::vector<double>& values) {
    for (const double v : values) noteContour(v);
    safetyKnown_ = false;
}

namespace {

bool geoRingsHold(const Feature& f, const GeoPoint& p) {
    bool inside = false;
    size_t at = 0;
    auto ring = [&](size_t n) {
        if (n < 3 || at + n > f.points.size()) return;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const GeoPoint& a = f.points[at + i];
            const GeoPoint& b = f.points[at + j];
            if ((a.lat > p.lat) != (b.lat > p.lat)) {
                const double x = a.lon + static_cast<double>(static_cast<int64_t>(b.lon) - a.lon) *
                                             (static_cast<double>(p.lat) - a.lat) /
                                             (static_cast<double>(b.lat) - a.lat);
                if (p.lon < x) inside = !inside;
            }
        }
        at += n;
    };
    if (f.partSizes.empty()) ring(f.points.size());
    for (uint32_t n : f.partSizes) ring(n);
    return inside;
}

}  // namespace

std::optional<double> FeaturePortrayer::DepthAt(const GeoPoint& p) const {
    std::optional<double> depth;
    for (const auto& [area, drval1] : depthAreas_) {
        if (!cross__GeoPoint_GeoRect(p, area->bounds) || !geoRingsHold(*area, p)) continue;
        if (!depth || drval1 < *depth) depth = drval1;
    }
    for (const PreparedCell* cell : cells_) {
        double d;
        if (cell->ShallowestDepthAt(cell->ToUnits(p), &d) && (!depth || d < *depth)) depth = d;
    }
    return depth;
}

double FeaturePortrayer::SafetyContourShown() const {
    if (!safetyKnown_) {
        auto* self = const_cast<FeaturePortrayer*>(this);
        double best = std::numeric_limits<double>::infinity();
        for (double c : contours_)
            if (c >= settings_.safetyContour && c < best) best = c;
        for (const PreparedCell* cell : cells_) {
            const auto& values = cell->DepthValues();
            auto it = std::lower_bound(values.begin(), values.end(), settings_.safetyContour);
            if (it != values.end() && *it < best) best = *it;
        }
        self->safetyShown_ = std::isfinite(best) ? best : -1.0;
        self->safetyKnown_ = true;
    }
    return safetyShown_;
}

bool FeaturePortrayer::onScene(const Shape& s) const {
    if (s.f->kind == GeometryKind::None || s.count == 0) return false;
    return s.box.meets(s.view);
}

void FeaturePortrayer::add(DisplayItems& out, DisplayItem item, uint32_t objectIndex, ItemText text) const {
    item.object = objectIndex;
    item.clip = clip_;
    item.magnification = magnification_;
    if (item.kind == ItemKind::Symbol) item.thinnable = thinnable_;
    if ((item.kind == ItemKind::Text || item.kind == ItemKind::Symbol) && item.anchor.isNull()) item.anchor = item.at;
    if (item.bounds.isNull() && (item.kind == ItemKind::Symbol || item.kind == ItemKind::Text))
        item.bounds = around(item.at, std::max(4.0f, item.size));
    if (item.kind == ItemKind::Text)
        out.Add(std::move(item), std::move(text));
    else
        out.Add(std::move(item));
}

bool FeaturePortrayer::wholeOnScene(const Shape& s) const {
    // Without a turn the scene's box in the shape's units is exact.
    return s.toPixel.b == 0 && s.toPixel.c == 0 && s.box.x0 > s.view.x0 && s.box.x1 < s.view.x1 &&
           s.box.y0 > s.view.y0 && s.box.y1 < s.view.y1;
}

bool FeaturePortrayer::emitRings(const Shape& s, DisplayItem& item, DisplayItems& out) {
    auto& points = out.points();
    auto& parts = out.parts();
    item.first = static_cast<uint32_t>(points.size());
    item.firstPart = static_cast<uint32_t>(parts.size());
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    const bool whole = wholeOnScene(s);
    uint32_t at = 0;
    for (uint32_t r = 0; r < s.partCount; ++r) {
        const uint32_t n = s.parts[r];
        ring_.clear();
        for (uint32_t k = 0; k < n; ++k) ring_.push_back(pixel(s, s.points[at + k]));
        at += n;
        if (!whole) ClipRing(ring_, clipArea_, scratch_);
        if (ring_.size() < 3) continue;
        for (const QPointF& p : ring_) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
        points.append(ring_.begin(), ring_.end());
        parts.push_back(static_cast<uint32_t>(ring_.size()));
    }
    item.count = static_cast<uint32_t>(points.size()) - item.first;
    item.partCount = static_cast<uint32_t>(parts.size()) - item.firstPart;
    if (item.partCount == 0) return false;
    const double w = item.kind == ItemKind::Stroke ? item.width : 0.0;
    item.bounds = QRectF(QPointF(x0 - w, y0 - w), QPointF(x1 + w, y1 + w));
    return true;
}

bool FeaturePortrayer::emitLines(const Shape& s, DisplayItem& item, DisplayItems& out) {
    auto& points = out.points();
    auto& parts = out.parts();
    item.first = static_cast<uint32_t>(points.size());
    item.firstPart = static_cast<uint32_t>(parts.size());
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    if (wholeOnScene(s)) {
        // Nothing to cut: the parts go in as they are.
        uint32_t at = 0;
        for (uint32_t r = 0; r < s.partCount; ++r) {
            const uint32_t n = s.parts[r];
            if (n >= 2) {
                for (uint32_t k = 0; k < n; ++k) {
                    const QPointF p = pixel(s, s.points[at + k]);
                    x0 = std::min(x0, p.x());
                    y0 = std::min(y0, p.y());
                    x1 = std::max(x1, p.x());
                    y1 = std::max(y1, p.y());
                    points.push_back(p);
                }
                parts.push_back(n);
            }
            at += n;
        }
        item.count = static_cast<uint32_t>(points.size()) - item.first;
        item.partCount = static_cast<uint32_t>(parts.size()) - item.firstPart;
        if (item.partCount == 0) return false;
        const double w = item.width / 2 + 1;
        item.bounds = QRectF(QPointF(x0 - w, y0 - w), QPointF(x1 + w, y1 + w));
        return true;
    }
    size_t pieceStart = points.size();
    auto closePiece = [&] {
        if (points.size() - pieceStart >= 2)
            parts.push_back(static_cast<uint32_t>(points.size() - pieceStart));
        else
            points.resize(pieceStart);
        pieceStart = points.size();
    };
    uint32_t at = 0;
    for (uint32_t r = 0; r < s.partCount; ++r) {
        const uint32_t n = s.parts[r];
        if (n >= 2) {
            QPointF previous = pixel(s, s.points[at]);
            bool open = false;  // the piece's last point is the end of the last visible segment
            for (uint32_t k = 1; k < n; ++k) {
                const QPointF next = pixel(s, s.points[at + k]);
                QPointF a = previous, b = next;
                if (ClipSegment(a, b, clipArea_)) {
                    if (!open || points.empty() || a != points.back()) {
                        closePiece();
                        points.push_back(a);
                    }
                    points.push_back(b);
                    for (const QPointF& p : {a, b}) {
                        x0 = std::min(x0, p.x());
                        y0 = std::min(y0, p.y());
                        x1 = std::max(x1, p.x());
                        y1 = std::max(y1, p.y());
                    }
                    open = b == next;
                } else {
                    open = false;
                }
                previous = next;
            }
            closePiece();
        }
        at += n;
    }
    item.count = static_cast<uint32_t>(points.size()) - item.first;
    item.partCount = static_cast<uint32_t>(parts.size()) - item.firstPart;
    if (item.partCount == 0) return false;
    const double w = item.width / 2 + 1;
    item.bounds = QRectF(QPointF(x0 - w, y0 - w), QPointF(x1 + w, y1 + w));
    return true;
}

bool FeaturePortrayer::areaAnchor(const Shape& s, const DisplayItem& rings, const DisplayItems& out,
                                  QPointF* at) const {
    const QPointF anchor = anchorPixel(s);
    if (scene_.pixelArea().contains(anchor)) {
        *at = anchor;
        return true;
    }
    if (rings.partCount == 0) return false;
    // The middle of the part on the scene, when it lies inside the area.
    const QRectF visible = rings.bounds.intersected(scene_.pixelArea());
    if (visible.isEmpty()) return false;
    const QPointF c = visible.center();
    const auto& pts = out.points();
    const auto& parts = out.parts();
    bool inside = false;
    uint32_t base = rings.first;
    for (uint32_t r = 0; r < rings.partCount; ++r) {
        const uint32_t n = parts[rings.firstPart + r];
        for (uint32_t i = 0, j = n - 1; i < n; j = i++) {
            const QPointF& a = pts[base + i];
            const QPointF& b = pts[base + j];
            if ((a.y() > c.y()) != (b.y() > c.y()) &&
                c.x() < a.x() + (b.x() - a.x()) * (c.y() - a.y()) / (b.y() - a.y()))
                inside = !inside;
        }
        base += n;
    }
    if (!inside) return false;
    *at = c;
    return true;
}

FeaturePortrayer::Shape FeaturePortrayer::looseShape(const Feature& f) {
    Shape s;
    s.f = &f;
    const int32_t ref = scene_.projection().init().centreLon;
    loosePoints_.clear();
    looseParts_.clear();
    const IsometricLatitudes& psi = IsometricLatitudes::Shared();
    auto units = [&](const GeoPoint& p) { return ToCellUnits(p, ref, psi); };
    if (f.kind == GeometryKind::Sounding) {
        for (const SoundingPoint& sp : f.soundings) loosePoints_.push_back(units(sp.position));
        looseParts_.push_back(static_cast<uint32_t>(loosePoints_.size()));
    } else {
        for (const GeoPoint& p : f.points) loosePoints_.push_back(units(p));
        if (f.partSizes.empty()) {
            if (!f.points.empty()) looseParts_.push_back(static_cast<uint32_t>(f.points.size()));
        } else {
            uint32_t left = static_cast<uint32_t>(f.points.size());
            for (uint32_t n : f.partSizes) {
                const uint32_t take = std::min(n, left);
                if (take) looseParts_.push_back(take);
                left -= take;
            }
        }
    }
    s.points = loosePoints_.data();
    s.parts = looseParts_.data();
    s.partCount = static_cast<uint32_t>(looseParts_.size());
    s.count = static_cast<uint32_t>(loosePoints_.size());
    for (const NPoint& p : loosePoints_) s.box.add(p);
    s.anchor = AnchorOfShape(f.kind, s.points, s.parts, s.partCount, s.box);
    s.toPixel = scene_.CellTransform(ref);
    s.view = scene_.CellBox(s.toPixel, kClipMargin);
    return s;
}

bool FeaturePortrayer::Portray(const Feature& f, const DrawnObject& object, DisplayItems& out) {
    if (settings_.DateWindowSet() && !ShownInDateWindow(f, settings_.displayTimeFirst, settings_.displayTimeSecond))
        return false;
    const Shape s = looseShape(f);
    ObjectSlot obj{object};
    return portrayShape(s, obj, out);
}

PortrayedCellKey FeaturePortrayer::KeyOfCell(uint64_t stamp) const {
    PortrayedCellKey key;
    key.stamp = stamp;
    key.scale = scene_.scale();
    // Alike for every cell: a cell's reference meridian moves the map alone.
    const CellToPixel toPixel = scene_.CellTransform(0);
    key.pixelsPerUnitX = toPixel.a;
    key.pixelsPerUnitY = toPixel.d;
    key.band = PreparedCell::BandOf(scene_.pixelsPerRadian());
    key.rotation = scene_.rotation().degrees();
    key.pixelsPerMm = mm_;
    key.symbolScale = settings_.symbolScale;
    key.safetyContourShown = SafetyContourShown();
    key.shallowContour = settings_.shallowContour;
    key.safetyContour = settings_.safetyContour;
    key.deepContour = settings_.deepContour;
    key.safetyDepth = settings_.safetyDepth;
    key.flags = (settings_.fourShades ? 1u : 0u) | (settings_.shallowPattern ? 2u : 0u) |
                (settings_.applyScamin ? 4u : 0u) | (settings_.reviewLater ? 8u : 0u) |
                (settings_.reviewEarlier ? 16u : 0u) | (settings_.joinSmall ? 32u : 0u) |
                (static_cast<uint32_t>(settings_.maxCategory) << 8);
    key.textFlags = settings_.textFlags;
    if (settings_.DateWindowSet()) key.days = DayWindowOf(settings_.displayTimeFirst, settings_.displayTimeSecond);
    // The same for every cell of a query: worked out once.
    if (!groupsDigest_) groupsDigest_ = settings_.groups ? settings_.groups->Digest() : 0;
    key.groups = *groupsDigest_;
    return key;
}

ScaleRange FeaturePortrayer::ScalesAlike(const PreparedCell& cell) const {
    // Each choice is whether the scale is at most some value: SCAMIN shows
    // an object up to its value, and a cell is shown smaller than its
    // compilation scale beyond it.
    const uint32_t scale = scene_.scale();
    ScaleRange range{0, UINT32_MAX};
    auto bound = [&](uint32_t value) {
        if (value >= scale)
            range.high = std::min(range.high, value);
        else
            range.low = std::max(range.low, value);
    };
    if (const uint32_t compilation = cell.cell().info.compilationScale) bound(compilation);
    if (settings_.applyScamin) {
        const std::vector<uint32_t>& values = cell.ScaminValues();
        const auto above = std::lower_bound(values.begin(), values.end(), scale);
        if (above != values.end()) bound(*above);
        if (above != values.begin()) bound(*std::prev(above));
    }
    return range;
}

bool FeaturePortrayer::PortrayCell(const PreparedCell& cell, uintptr_t database, const std::vector<uint8_t>* kept,
                                   DisplayItems& out, int runs) {
    const CellToPixel toPixel = scene_.CellTransform(cell.referenceLon());
    const NBox view = scene_.CellBox(toPixel, kClipMargin);
    if (!view.meets(cell.Bounds())) return true;
    // A cell shown far beyond its scale (where it draws from its small form)
    // is one of an overview's many, which the pass's readers portray side by
    // side: each makes its band at once, where the one band worker would make
    // them one after another while the pass drew every cell's finer geometry
    // and kept none of its items.
    const uint32_t compilation = cell.cell().info.compilationScale;
    const bool overview = compilation != 0 && SmallFormScale(compilation, scene_.scale()) != 0;
    bool standIn = false;
    const BandGeometry& geometry = cell.GeometryFor(scene_.pixelsPerRadian(), &standIn, overview);
    found_.clear();
    cell.Query(view, &found_);
    const size_t joinFrom = smallLast(cell, toPixel, found_);
    // A run costs a list of its own, waking a thread and taking the list
    // over (as much as portraying some hundred features): only many
    // features are worth several, and a few runs per thread even out their
    // costs.
    constexpr size_t kLeastFeaturesPerRun = 256;
    constexpr int kRunsPerThread = 3;
    const int helpers = PaintWorkers::Shared().Helpers();
    if (runs <= 0) runs = helpers > 0 ? (helpers + 1) * kRunsPerThread : 1;
    runs = static_cast<int>(std::min<size_t>(static_cast<size_t>(runs), found_.size() / kLeastFeaturesPerRun));
    if (runs <= 1) {
        portrayFound(cell, geometry, database, kept, found_, 0, found_.size(), joinFrom, out);
        return !standIn;
    }
    // Runs of about equal work: a feature costs its points and a little more.
    // The features put last to be joined go in a run of their own, whole: a
    // feature joins the item before it in its run, so that one cut among them
    // would leave two items where one run makes one.
    std::vector<uint32_t> found;
    found.swap(found_);
    const size_t joined = std::min(joinFrom, found.size());
    const int shared = joined < found.size() ? std::max(1, runs - 1) : runs;
    std::vector<size_t> cuts{0};
    double total = 0.0;
    for (size_t k = 0; k < joined; ++k) total += geometry.shapes[found[k]].count + 16.0;
    double sum = 0.0;
    for (size_t k = 0; k < joined && static_cast<int>(cuts.size()) < shared; ++k) {
        sum += geometry.shapes[found[k]].count + 16.0;
        if (sum >= total * static_cast<double>(cuts.size()) / shared) cuts.push_back(k + 1);
    }
    cuts.push_back(joined);
    cuts.push_back(found.size());
    // Worked out once here: the runs only read it.
    SafetyContourShown();
    const size_t count = cuts.size() - 1;
    // The runs' lists keep their room from pass to pass, one set per
    // portraying thread (each view draws on a thread of its own).
    thread_local std::vector<DisplayItems> runLists;
    if (runLists.size() < count) runLists.resize(count);
    std::vector<DisplayItems>& lists = runLists;
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < count; ++r) {
        if (cuts[r + 1] <= cuts[r]) continue;
        jobs.push_back([&, r] {
            lists[r].Clear();
            // Each run its own scratch and state of the feature at hand.
            FeaturePortrayer run = Fork();
            run.portrayFound(cell, geometry, database, kept, found, cuts[r], cuts[r + 1], joinFrom, lists[r]);
        });
    }
    // A run's failure is thrown on here: the kernel call's edge counts it
    // as the caller's own.
    PaintWorkers::Shared().Run(jobs);
    found.swap(found_);  // its room kept for the next cell
    for (size_t r = 0; r < count; ++r) out.TakePortrayed(lists[r]);
    return !standIn;
}

namespace {

// Whether smallLast puts a cell's smallest lines and areas last on the scene.
bool JoinsSmall(const PortrayalSettings& settings, const SceneGeometry& scene, uint32_t compilation,
                const CellToPixel& toPixel) {
    return settings.joinSmall && compilation && scene.scale() > compilation && toPixel.b == 0 && toPixel.c == 0;
}

}  // namespace

double FeaturePortrayer::smallSize() const {
    return 2.0 * PreparedCell::GridOfBand(PreparedCell::BandOf(scene_.pixelsPerRadian()));
}

StretchRange FeaturePortrayer::StretchesAlike(const PreparedCell& cell) const {
    StretchRange range;
    const CellToPixel toPixel = scene_.CellTransform(cell.referenceLon());
    // Within a simplified band every scale joins the same.
    if (!JoinsSmall(settings_, scene_, cell.cell().info.compilationScale, toPixel) || smallSize() > 0) return range;
    // A feature lies within a pixel while both its sides do: stretched by s,
    // while s times the longer is under one. Every one the cell may join is
    // counted, on the scene or not (a whole cell has them all on it).
    const double ax = std::abs(toPixel.a), dy = std::abs(toPixel.d);
    for (uint32_t index : cell.JoinOrder()) {
        const NBox& box = cell.FeatureBox(index);
        const double longer = std::max((box.x1 - box.x0) * ax, (box.y1 - box.y0) * dy);
        if (!(longer > 0)) continue;  // a point: within a pixel at every stretch
        if (longer < 1.0)
            range.high = std::min(range.high, 1.0 / longer);
        else
            range.low = std::max(range.low, 1.0 / longer);
    }
    // Within a hair of a bound the new scene's own sums may fall either way.
    constexpr double kHair = 1e-9;
    range.low *= 1.0 + kHair;
    range.high *= 1.0 - kHair;
    return range;
}

size_t FeaturePortrayer::smallLast(const PreparedCell& cell, const CellToPixel& toPixel,
                                   std::vector<uint32_t>& found) const {
    if (!JoinsSmall(settings_, scene_, cell.cell().info.compilationScale, toPixel)) return found.size();
    const double ax = std::abs(toPixel.a), dy = std::abs(toPixel.d);
    const double size = smallSize();
    auto withinPixel = [&](const NBox& box) {
        if (size > 0) return box.x1 - box.x0 < size && box.y1 - box.y0 < size;
        return (box.x1 - box.x0) * ax < 1.0 && (box.y1 - box.y0) * dy < 1.0;
    };
    // The lines, and land and depth areas, that draw a stroke or a fill
    // alone (the cell's join order holds them) and lie within a pixel.
    // They go last, in that order, so that more of them follow one of the
    // same look; the others keep theirs.
    thread_local std::vector<uint8_t> small;
    small.assign(cell.cell().features.size(), 0);
    constexpr uint8_t kFound = 1, kSmall = 2;
    for (uint32_t index : found) small[index] = kFound;
    std::vector<uint32_t> last;
    for (uint32_t index : cell.JoinOrder()) {
        if (small[index] != kFound) continue;
        const NBox& box = cell.FeatureBox(index);
        if (!withinPixel(box)) continue;
        small[index] = kSmall;
        last.push_back(index);
    }
    if (last.empty()) return found.size();
    const auto at = std::stable_partition(found.begin(), found.end(), [&](uint32_t i) { return small[i] != kSmall; });
    std::copy(last.begin(), last.end(), at);
    return static_cast<size_t>(at - found.begin());
}

void FeaturePortrayer::portrayFound(const PreparedCell& cell, const BandGeometry& geometry, uintptr_t database,
                                    const std::vector<uint8_t>* kept, const std::vector<uint32_t>& found, size_t from,
                                    size_t to, size_t joinFrom, DisplayItems& out) {
    const CellData& data = cell.cell();
    const CellToPixel toPixel = scene_.CellTransform(cell.referenceLon());
    const NBox view = scene_.CellBox(toPixel, kClipMargin);
    // The features of an overview's hundreds of cells are mostly out of
    // the caches: the ones a few turns ahead, and then their attributes,
    // are fetched while this one is portrayed.
    constexpr size_t kFeatureAhead = 8, kAttributesAhead = 4;
    // An overview leaves most features out by their class or SCAMIN: those
    // go first, from the cell's briefs, so that only the rest are read.
    std::vector<uint32_t>& shown = shown_;
    shown.clear();
    // The features from `joinFrom` on (PortrayCell put them last) each join
    // the item before them where their looks agree.
    size_t joinAt = SIZE_MAX;  // in shown
    const bool scamin = settings_.applyScamin;
    const bool dated = settings_.DateWindowSet();
    const uint32_t scale = scene_.scale();
    for (size_t k = from; k < to; ++k) {
        const uint32_t index = found[k];
        if (k >= joinFrom && joinAt == SIZE_MAX) joinAt = shown.size();
        if (kept && (index >= kept->size() || !(*kept)[index])) continue;
        if (geometry.shapes[index].count == 0) continue;
        const PreparedCell::Brief& brief = cell.BriefOf(index);
        if (brief.row->rule == DrawRule::Hidden) continue;
        if (scamin && brief.scamin > 0 && scale > static_cast<uint32_t>(brief.scamin)) continue;
        if (brief.dated && dated &&
            !ShownInDateWindow(data.features[index], settings_.displayTimeFirst, settings_.displayTimeSecond))
            continue;
        shown.push_back(index);
    }
    // Only the lines a portrayal reads: the identity, class and kind at the
    // start, the soundings and attributes further on. Asking for all four
    // lines of every feature filled the core's line buffers, and the asking
    // itself waited.
    auto prefetchFeature = [&](size_t at) {
        const Feature& f = data.features[shown[at]];
        __builtin_prefetch(&f.guid);
        __builtin_prefetch(&f.kind);
        __builtin_prefetch(&f.soundings);
        __builtin_prefetch(&f.attributes);
    };
    size_t firstJoined = SIZE_MAX;  // the first item of the joined features
    const size_t count = shown.size();
    for (size_t k = 0; k < std::min(count, kFeatureAhead); ++k) prefetchFeature(k);
    for (size_t k = 0; k < count; ++k) {
        if (k + kFeatureAhead < count) prefetchFeature(k + kFeatureAhead);
        if (k + kAttributesAhead < count) __builtin_prefetch(data.features[shown[k + kAttributesAhead]].attributes.data());
        const uint32_t index = shown[k];
        const Feature& f = data.features[index];
        const NShape& shape = geometry.shapes[index];
        Shape s;
        s.row = cell.BriefOf(index).row;
        s.f = &f;
        s.points = geometry.points.data() + shape.first;
        s.parts = geometry.parts.data() + shape.firstPart;
        s.partCount = shape.partCount;
        s.count = shape.count;
        s.box = cell.FeatureBox(index);
        s.toPixel = toPixel;
        s.view = view;
        s.cell = &cell;
        s.index = index;
        s.textsBegin = cell.TextsBegin(index);
        s.textsEnd = cell.TextsEnd(index);
        ObjectSlot obj{{f.guid, data.info.id, f.classCode, database}};
        const size_t before = out.items().size();
        if (k == joinAt) firstJoined = before;
        portrayShape(s, obj, out);
        if (k >= joinAt && out.items().size() == before + 1 &&
            (f.kind == GeometryKind::Line || out.items().back().kind == ItemKind::Fill))
            out.JoinLast(firstJoined);
    }
}

int32_t FeaturePortrayer::groupOf(const Shape& s, const ClassPortrayal& row) const {
    const Feature& f = *s.f;
    switch (row.rule) {
        case DrawRule::Landmark: return integer(f, kCONVIS) == 1 ? vg::kConspicuous : vg::kNonConspicuous;
        case DrawRule::Mooring: return integer(f, kCATMOR) == 7 ? 27010 : row.viewingGroup;
        case DrawRule::Wreck:
        case DrawRule::Rock:
        case DrawRule::Obstruction: {
            bool dry = false;
            const bool danger = isDanger(s, row, &dry);
            if (dry) return vg::kAlwaysDryDanger;
            if (danger) return vg::kIsolatedDanger;
            return std::isnan(number(f, attr::VALSOU)) ? vg::kNonDanger : vg::kNonDangerWithSounding;
        }
        default: return row.viewingGroup;
    }
}

bool FeaturePortrayer::isDanger(const Shape& s, const ClassPortrayal& row, bool* dry) const {
    const Feature& f = *s.f;
    const double valsou = number(f, attr::VALSOU);
    const int watlev = integer(f, attr::WATLEV);
    const int catwrk = integer(f, kCATWRK);
    const double safety = settings_.safetyContour;
    *dry = watlev == kPartlySubmerged || watlev == kAlwaysDry ||
           (row.rule == DrawRule::Wreck && (catwrk == 4 || catwrk == 5));
    bool danger;
    if (!std::isnan(valsou)) {
        danger = valsou < safety;
    } else if (row.rule == DrawRule::Wreck) {
        danger = catwrk != 1;  // a wreck not known to be harmless
    } else {
        danger = watlev == kCovers || watlev == kAwash;
    }
    // An isolated danger is marked where the water around it is safe; in
    // water already shaded unsafe it keeps its plain symbol. Where no depth
    // area is known it is marked.
    if (danger && !*dry) {
        double around = 0;
        bool known = false;
        if (s.cell) {
            known = s.cell->DepthAround(s.index, &around);
        } else {
            const GeoPoint at = s.f->points.empty() ? GeoPoint{} : s.f->points.front();
            if (const auto d = DepthAt(at)) {
                around = *d;
                known = true;
            }
        }
        if (known && around < safety) danger = false;
    }
    return danger;
}

bool FeaturePortrayer::portrayShape(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    const ClassPortrayal& row = s.row ? *s.row : PortrayalOf(f.classCode);
    // A hidden object draws nothing, its texts neither.
    if (row.rule == DrawRule::Hidden) return false;
    if (settings_.applyScamin && f.scamin > 0 && scene_.scale() > static_cast<uint32_t>(f.scamin)) return false;
    if (!onScene(s)) return false;
    const int32_t group = row.rule == DrawRule::DepthContour ? 0 : groupOf(s, row);
    if (group && !GroupShown(group)) return false;
    const size_t before = out.items().size();
    // Minor symbols of a cell shown smaller than its own scale may be thinned.
    const uint32_t compilation = s.cell ? s.cell->cell().info.compilationScale : 0;
    thinnable_ = group && compilation && scene_.scale() > compilation &&
                 CategoryOfGroup(group) == DisplayCategory::Other;
    const bool drawn = drawRule(s, row, group, obj, out);
    thinnable_ = false;
    if (drawn || row.rule == DrawRule::Generic) portrayTexts(s, obj, out);
    return drawn || out.items().size() > before;
}

bool FeaturePortrayer::drawRule(const Shape& s, const ClassPortrayal& row, int32_t group, ObjectSlot& obj,
                                DisplayItems& out) {
    const Feature& f = *s.f;
    switch (row.rule) {
        case DrawRule::DepthArea: return portrayDepthArea(s, row, obj, out);
        case DrawRule::DepthContour: return portrayContour(s, obj, out);
        case DrawRule::Soundings: return portraySoundings(s, obj, out);
        case DrawRule::Wreck:
        case DrawRule::Rock:
        case DrawRule::Obstruction: return portrayDanger(s, row, obj, out);
        case DrawRule::Buoy:
        case DrawRule::Beacon: return portrayAid(s, row, obj, out);
        case DrawRule::Light: return portrayLight(s, obj, out);
        case DrawRule::Land: {
            DisplayItem item;
            item.priority = row.priority;
            item.colour = Colour::LANDA;
            if (f.kind == GeometryKind::Area) {
                item.kind = ItemKind::Fill;
                if (!emitRings(s, item, out)) return false;
                add(out, std::move(item), obj.get(out));
            } else if (f.kind == GeometryKind::Line) {
                item.kind = ItemKind::Stroke;
                item.layer = 1;
                item.colour = Colour::CSTLN;
                item.width = 1.0f;
                if (!emitLines(s, item, out)) return false;
                add(out, std::move(item), obj.get(out));
            } else {
                item.kind = ItemKind::Symbol;
                item.symbol = SymbolKind::Islet;
                item.layer = 2;
                item.at = anchorPixel(s);
                item.size = static_cast<float>(sym(std::max(6.0, 2.0 * mm_)));
                add(out, std::move(item), obj.get(out));
            }
            return true;
        }
        case DrawRule::NoDataArea: {
            if (f.kind != GeometryKind::Area) return false;
            DisplayItem item;
            item.kind = ItemKind::Fill;
            item.priority = row.priority;
            item.colour = row.colour;
            if (!emitRings(s, item, out)) return false;
            add(out, std::move(item), obj.get(out));
            return true;
        }
        case DrawRule::Coastline: {
            // Shoreline constructions in ruins or under construction dashed.
            ClassLook look;
            look.width = static_cast<uint8_t>(f.classCode == objclass::COALNE ? 3 : 6);
            const int condition = integer(f, kCONDTN);
            if (condition == 1 || condition == 2) look.pen = Qt::DashLine;
            look.fill = f.kind == GeometryKind::Area;
            look.fillColour = Colour::LANDA;
            look.glyph = kGlyphDot;
            return portrayGeneric(s, row, look, row.colour, kGlyphDot, obj, out);
        }
        case DrawRule::Landmark: {
            const bool conspicuous = group == vg::kConspicuous;
            const Colour ink = conspicuous ? Colour::CHBLK : Colour::LANDF;
            return portrayGeneric(s, row, row.look, ink, landmarkGlyph(f, static_cast<Glyph>(row.look.glyph)), obj,
                                  out);
        }
        case DrawRule::Mooring: {
            const int category = integer(f, kCATMOR);
            if (category == 7 && f.kind == GeometryKind::Point) {
                ClassPortrayal buoy = row;
                buoy.rule = DrawRule::Buoy;
                buoy.priority = 8;
                return portrayAid(s, buoy, obj, out);
            }
            const Glyph glyph = category == 3 ? kGlyphBollard : category == 5 ? kGlyphDot : kGlyphDolphin;
            return portrayGeneric(s, row, row.look, row.colour, glyph, obj, out);
        }
        case DrawRule::Restriction: {
            // The symbol says what is restricted: entry, anchoring, fishing.
            Glyph glyph = kGlyphInformation;
            if (hasValue(f, kRESTRN, 7) || hasValue(f, kRESTRN, 8) || hasValue(f, kRESTRN, 14))
                glyph = kGlyphRestricted;
            else if (hasValue(f, kRESTRN, 1) || hasValue(f, kRESTRN, 2))
                glyph = kGlyphAnchorage;
            else if (hasValue(f, kRESTRN, 3) || hasValue(f, kRESTRN, 4))
                glyph = kGlyphFishingFacility;
            return portrayGeneric(s, row, row.look, row.colour, glyph, obj, out);
        }
        case DrawRule::Topmark: {
            if (f.kind != GeometryKind::Point) return false;
            DisplayItem item;
            item.kind = ItemKind::Symbol;
            item.symbol = SymbolKind::Glyph;
            item.shape = kGlyphTopmark;
            item.layer = 2;
            item.priority = row.priority;
            item.topmark = topmarkOfShape(integer(f, kTOPSHP));
            // Raised to the top of the buoy or beacon it stands on.
            const QPointF at = anchorPixel(s);
            const double height = sym(std::max(14.0, 5.0 * mm_));
            item.at = QPointF(at.x(), at.y() - height * 0.8);
            item.anchor = at;
            item.size = static_cast<float>(height / 5.0);
            item.bounds = around(item.at, height * 0.3);
            add(out, std::move(item), obj.get(out));
            return true;
        }
        case DrawRule::Generic: {
            int glyph = row.look.glyph;
            if (f.classCode == 64 && hasValue(f, kCATHAF, 5)) glyph = kGlyphSmallCraft;  // marina
            return portrayGeneric(s, row, row.look, row.colour, glyph, obj, out);
        }
        case DrawRule::Unknown: {
            DisplayItem item;
            item.kind = ItemKind::Symbol;
            item.layer = 2;
            item.priority = row.priority;
            item.symbol = SymbolKind::Question;
            item.colour = Colour::CHMGD;
            item.at = anchorPixel(s);
            item.size = static_cast<float>(sym(std::max(8.0, 3.0 * mm_)));
            add(out, std::move(item), obj.get(out));
            return true;
        }
        case DrawRule::Hidden: break;
    }
    return false;
}

bool FeaturePortrayer::portrayGeneric(const Shape& s, const ClassPortrayal& row, const ClassLook& look, Colour colour,
                                      int glyph, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    bool drawn = false;
    // A line or an area's boundary in the class's look.
    auto lookStroke = [&] {
        DisplayItem item = strokeItem(row.priority, colour, std::max(1.0, look.width * mm_ / 10.0), look.pen);
        item.mark = look.mark;
        item.size = static_cast<float>(sym(mm_));
        return item;
    };
    auto symbolAt = [&](const QPointF& at) {
        if (glyph >= kGlyphCount) return;
        DisplayItem item;
        item.kind = ItemKind::Symbol;
        item.symbol = SymbolKind::Glyph;
        item.shape = static_cast<uint8_t>(glyph);
        item.layer = 2;
        item.priority = row.priority;
        item.colour = colour;
        item.at = at;
        item.size = static_cast<float>(sym(mm_));
        if (look.turned) {
            const double orient = number(f, kORIENT, 0.0);
            item.angle1 = static_cast<float>(std::fmod(orient - scene_.rotation().degrees() + 720.0, 360.0));
        }
        if (glyph == kGlyphDaymark) fillColours(f, &item);
        item.bounds = around(at, sym(std::max(6.0, 3.5 * mm_)));
        add(out, std::move(item), obj.get(out));
        drawn = true;
    };
    switch (f.kind) {
        case GeometryKind::Point:
            if (glyph >= kGlyphCount) {
                // Texts only.
                return false;
            }
            symbolAt(anchorPixel(s));
            return drawn;
        case GeometryKind::Line: {
            if (!look.boundary && look.mark == LineMark::None && look.pen == Qt::SolidLine && !look.fill) return false;
            DisplayItem line = lookStroke();
            if (!emitLines(s, line, out)) return false;
            add(out, std::move(line), obj.get(out));
            return true;
        }
        case GeometryKind::Area: {
            DisplayItem rings;
            if (look.fill || look.pattern != AreaPattern::None) {
                DisplayItem fill;
                fill.kind = ItemKind::Fill;
                fill.priority = row.priority;
                fill.colour = look.fill ? look.fillColour : colour;
                fill.pattern = look.fill ? AreaPattern::None : look.pattern;
                fill.size = static_cast<float>(sym(mm_));
                if (!emitRings(s, fill, out)) return false;
                rings = fill;
                add(out, std::move(fill), obj.get(out));
                drawn = true;
                if (look.fill && look.pattern != AreaPattern::None) {
                    DisplayItem pattern = rings;
                    pattern.colour = colour;
                    pattern.pattern = look.pattern;
                    add(out, std::move(pattern), obj.get(out));
                }
            }
            if (look.boundary) {
                DisplayItem edge = lookStroke();
                if (!emitRings(s, edge, out)) return drawn;
                if (rings.partCount == 0) rings = edge;
                add(out, std::move(edge), obj.get(out));
                drawn = true;
            }
            if (look.areaSymbol || (glyph < kGlyphCount && look.fill)) {
                if (rings.partCount == 0) {
                    // Only the symbol shows: the rings are still needed to place it.
                    rings.kind = ItemKind::Fill;
                    if (!emitRings(s, rings, out)) return drawn;
                }
                QPointF at;
                if (areaAnchor(s, rings, out, &at)) symbolAt(at);
            }
            return drawn;
        }
        default: return false;
    }
}

void FeaturePortrayer::portrayTexts(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    if (settings_.textFlags == 0) return;
    const Feature& f = *s.f;
    // Texts of a loose feature are made now; a prepared cell made them once.
    std::vector<PreparedCell::Text> loose;
    const PreparedCell::Text* begin = s.textsBegin;
    const PreparedCell::Text* end = s.textsEnd;
    if (!s.cell) {
        std::vector<FeatureText> texts;
        TextsOf(f, &texts);
        for (FeatureText& t : texts) loose.push_back({std::move(t), 0.0f});
        begin = loose.data();
        end = loose.data() + loose.size();
    }
    int line = 0;
    const double size = std::max(9.0, 2.5 * mm_);
    QPointF at;
    bool placed = false;
    for (const PreparedCell::Text* t = begin; t != end; ++t) {
        if ((settings_.textFlags & TextGroupBit(t->text.group)) == 0) continue;
        if (!placed) {
            at = anchorPixel(s);
            if (f.kind == GeometryKind::Area && !scene_.pixelArea().contains(at)) {
                // Inside the part of the area on the scene.
                DisplayItem rings;
                rings.kind = ItemKind::Fill;
                const size_t pointsBefore = out.points().size(), partsBefore = out.parts().size();
                const bool any = emitRings(s, rings, out);
                const bool found = any && areaAnchor(s, rings, out, &at);
                out.points().resize(pointsBefore);
                out.parts().resize(partsBefore);
                if (!found) return;
            } else if (!scene_.pixelArea().contains(at)) {
                return;
            }
            placed = true;
        }
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.layer = 3;
        item.priority = 8;
        item.colour = Colour::CHBLK;
        item.size = static_cast<float>(size);
        item.textGroup = t->text.group;
        item.importance = t->importance;
        item.align = t->text.align;
        item.anchor = at;
        item.shiftable = f.kind == GeometryKind::Area && item.align == TextAlign::Centre;
        if (t->text.group == textgroup::kLightDescription) {
            // Beside the flare, a little up.
            item.at = QPointF(at.x() + sym(3.0 * mm_), at.y() - sym(1.0 * mm_));
        } else if (item.align == TextAlign::Start) {
            // Beside the symbol, under the light description, one below the other.
            item.at = QPointF(at.x() + sym(2.5 * mm_), at.y() + size * (1.0 + line));
            ++line;
        } else {
            item.at = QPointF(at.x(), at.y() + size * line);
            ++line;
        }
        add(out, std::move(item), obj.get(out), {t->text.text, {}});
    }
}

bool FeaturePortrayer::PortrayHighlight(const Feature& f, const DrawnObject& object, DisplayItems& out) {
    const Shape s = looseShape(f);
    if (!onScene(s)) return false;
    ObjectSlot obj{object};
    DisplayItem item;
    item.priority = 9;
    item.colour = settings_.reviewEarlier && !settings_.reviewLater ? Colour::CHGRD : Colour::DNGHL;
    item.penStyle = settings_.reviewEarlier ? Qt::DashLine : Qt::SolidLine;
    if (f.kind == GeometryKind::Area || f.kind == GeometryKind::Line) {
        item.kind = ItemKind::Stroke;
        item.layer = 1;
        item.width = static_cast<float>(std::max(3.0, 0.8 * mm_));
        const bool ok = f.kind == GeometryKind::Area ? emitRings(s, item, out) : emitLines(s, item, out);
        if (!ok) return false;
        add(out, std::move(item), obj.get(out));
        return true;
    }
    item.kind = ItemKind::Symbol;
    item.symbol = SymbolKind::Circle;
    item.layer = 2;
    item.width = 3.0f;
    item.size = static_cast<float>(sym(std::max(16.0, 6.0 * mm_)));
    if (f.kind == GeometryKind::Sounding) {
        for (uint32_t k = 0; k < s.count; ++k) {
            DisplayItem ring = item;
            ring.at = pixel(s, s.points[k]);
            add(out, std::move(ring), obj.get(out));
        }
        return s.count > 0;
    }
    item.at = anchorPixel(s);
    add(out, std::move(item), obj.get(out));
    return true;
}

void FeaturePortrayer::Finish(DisplayItems& out) {
    const double size = std::max(9.0, 2.5 * mm_);
    for (const LooseLight& l : looseLights_) {
        const QString description = LightDescriptionOf(l.lights);
        if (description.isEmpty()) continue;
        DisplayItem text;
        text.kind = ItemKind::Text;
        text.layer = 3;
        text.priority = 8;
        text.align = TextAlign::Start;
        text.textGroup = textgroup::kLightDescription;
        text.colour = Colour::CHBLK;
        text.size = static_cast<float>(size);
        text.at = QPointF(l.at.x() + sym(3.0 * mm_), l.at.y() - sym(1.0 * mm_));
        text.anchor = l.at;
        add(out, std::move(text), l.object, {description, {}});
    }
    looseLights_.clear();
}

bool FeaturePortrayer::portrayDepthArea(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    if (f.kind != GeometryKind::Area) return false;
    DisplayItem item;
    item.kind = ItemKind::Fill;
    item.priority = row.priority;
    item.colour = DepthAreaColour(number(f, attr::DRVAL1), number(f, attr::DRVAL2), settings_);
    if (!emitRings(s, item, out)) return false;
    const uint32_t o = obj.get(out);
    const bool unsafe = item.colour == Colour::DEPVS || item.colour == Colour::DEPMS || item.colour == Colour::DEPIT;
    DisplayItem rings = item;
    add(out, std::move(item), o);
    if (settings_.shallowPattern && unsafe) {
        DisplayItem hatch = rings;
        hatch.colour = Colour::CHGRD;
        hatch.pattern = AreaPattern::CrossHatch;
        hatch.size = static_cast<float>(sym(mm_));
        add(out, std::move(hatch), o);
    }
    if (f.classCode == objclass::DRGARE) {
        // A dredged area: dotted over and its limit dashed.
        DisplayItem dots = rings;
        dots.colour = Colour::CHGRF;
        dots.pattern = AreaPattern::Dots;
        dots.size = static_cast<float>(sym(mm_));
        add(out, std::move(dots), o);
        DisplayItem edge = rings;
        edge.kind = ItemKind::Stroke;
        edge.layer = 1;
        edge.priority = 3;
        edge.colour = Colour::CHGRF;
        edge.penStyle = Qt::DashLine;
        edge.width = 1.0f;
        add(out, std::move(edge), o);
    }
    return true;
}

bool FeaturePortrayer::portrayContour(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    if (f.kind != GeometryKind::Line) return false;
    constexpr int32_t kSafetyContourLabel = 33021, kOtherContourLabel = 33022;
    double v = kNaN;
    const bool isSafety =
        f.Number(attr::VALDCO, &v) && SafetyContourShown() >= 0 && std::fabs(v - SafetyContourShown()) < 1e-6;
    if (!GroupShown(isSafety ? vg::kSafetyContour : vg::kOtherContours)) return false;
    DisplayItem item = strokeItem(isSafety ? 6 : 5, isSafety ? Colour::DEPSC : Colour::DEPCN,
                                  isSafety ? std::max(2.5, 0.6 * mm_) : 1.0);
    if (!emitLines(s, item, out)) return false;
    const bool labelled = !std::isnan(v) && GroupShown(isSafety ? kSafetyContourLabel : kOtherContourLabel);
    // The depth of the contour halfway along its longest piece on the scene.
    QPointF mid;
    bool haveMid = false;
    if (labelled) {
        const auto& pts = out.points();
        const auto& parts = out.parts();
        double bestLength = 0;
        uint32_t at = item.first;
        for (uint32_t r = 0; r < item.partCount; ++r) {
            const uint32_t n = parts[item.firstPart + r];
            double length = 0;
            for (uint32_t k = 1; k < n; ++k)
                length += VectorLength(pts[at + k].x() - pts[at + k - 1].x(), pts[at + k].y() - pts[at + k - 1].y());
            if (length > bestLength) {
                bestLength = length;
                double walked = 0;
                for (uint32_t k = 1; k < n; ++k) {
                    const QPointF a = pts[at + k - 1], b = pts[at + k];
                    const double d = VectorLength(b.x() - a.x(), b.y() - a.y());
                    if (walked + d >= length / 2 && d > 0) {
                        mid = a + (b - a) * ((length / 2 - walked) / d);
                        haveMid = true;
                        break;
                    }
                    walked += d;
                }
            }
            at += n;
        }
    }
    const Colour colour = item.colour;
    const uint32_t o = obj.get(out);
    add(out, std::move(item), o);
    if (haveMid && scene_.pixelArea().contains(mid)) {
        DisplayItem label;
        label.kind = ItemKind::Text;
        label.layer = 3;
        label.priority = 6;
        label.colour = colour;
        label.size = static_cast<float>(std::max(9.0, 2.2 * mm_));
        label.at = mid;
        label.textGroup = textgroup::kContourLabel;
        label.importance = isSafety ? 1.0f : 0.0f;
        add(out, std::move(label), o, {QString::number(v, 'g', 4), {}});
    }
    return true;
}

bool FeaturePortrayer::portraySoundings(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    if (!GroupShown(PortrayalOf(objclass::SOUNDG).viewingGroup)) return false;
    const float size = static_cast<float>(sym(std::max(10.0, 2.8 * mm_)));
    const QRectF area = scene_.pixelArea().adjusted(-size, -size, size, size);
    bool any = false;
    const size_t n = std::min<size_t>(s.count, f.soundings.size());
    for (size_t k = 0; k < n; ++k) {
        const double depth = f.soundings[k].depth;
        if (!std::isfinite(depth) || std::fabs(depth) > 12000.0) continue;
        const QPointF at = pixel(s, s.points[k]);
        if (!area.contains(at)) continue;
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.priority = 6;
        item.layer = 3;
        item.at = at;
        item.size = size;
        const bool shallow = depth <= settings_.safetyDepth;
        item.colour = shallow ? Colour::SNDG2 : Colour::SNDG1;
        item.bold = shallow;
        ItemText figures;
        SoundingFigures(depth, &figures.text, &figures.small);
        item.bounds = around(at, size * 0.8);
        add(out, std::move(item), obj.get(out), std::move(figures));
        any = true;
    }
    return any;
}

bool FeaturePortrayer::portrayDanger(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    bool dry = false;
    const bool danger = isDanger(s, row, &dry);
    if (f.kind == GeometryKind::Area || f.kind == GeometryKind::Line) {
        DisplayItem edge = strokeItem(row.priority, danger ? Colour::ISDNG : Colour::CHBLK, 1.5, Qt::DotLine);
        const bool ok = f.kind == GeometryKind::Area ? emitRings(s, edge, out) : emitLines(s, edge, out);
        if (!ok) return false;
        add(out, std::move(edge), obj.get(out));
        if (!danger) return true;
    }
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = danger ? 8 : row.priority;
    item.colour = Colour::CHBLK;
    item.at = anchorPixel(s);
    item.size = static_cast<float>(sym(std::max(10.0, 4.0 * mm_)));
    if (dry && row.rule == DrawRule::Wreck)
        item.symbol = SymbolKind::WreckHull;
    else if (danger && !dry)
        item.symbol = SymbolKind::IsolatedDanger;
    else if (row.rule == DrawRule::Wreck)
        item.symbol = SymbolKind::Wreck;
    else if (row.rule == DrawRule::Rock)
        item.symbol = SymbolKind::Rock;
    else
        item.symbol = SymbolKind::Obstruction;
    add(out, std::move(item), obj.get(out));
    return true;
}

bool FeaturePortrayer::portrayAid(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = row.priority;
    item.symbol = row.rule == DrawRule::Buoy ? SymbolKind::Buoy : SymbolKind::Beacon;
    item.shape = static_cast<uint8_t>(
        std::clamp(integer(f, row.rule == DrawRule::Buoy ? kBOYSHP : kBCNSHP, f.classCode == 77 ? 7 : 0), 0, 255));
    fillColours(f, &item);
    item.verticalBands = integer(f, kCOLPAT) == 2;
    switch (f.classCode) {
        case 5:   // BCNCAR
        case 14:  // BOYCAR
            switch (integer(f, kCATCAM)) {
                case 1: item.topmark = kTopmarkNorth; break;
                case 2: item.topmark = kTopmarkEast; break;
                case 3: item.topmark = kTopmarkSouth; break;
                case 4: item.topmark = kTopmarkWest; break;
                default: break;
            }
            break;
        case 6:   // BCNISD
        case 16:  // BOYISD
            item.topmark = kTopmarkTwoBalls;
            break;
        case 8:   // BCNSAW
        case 18:  // BOYSAW
            item.topmark = kTopmarkBall;
            break;
        case 9:   // BCNSPP
        case 19:  // BOYSPP
            item.topmark = kTopmarkCross;
            break;
        default: break;
    }
    (void)kCATLAM;
    item.at = anchorPixel(s);
    item.size = static_cast<float>(sym(std::max(14.0, 5.0 * mm_)));
    item.bounds = QRectF(item.at.x() - item.size * 0.5, item.at.y() - item.size * 1.1, item.size, item.size * 1.2);
    add(out, std::move(item), obj.get(out));
    return true;
}

bool FeaturePortrayer::portrayLight(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    const QPointF at = anchorPixel(s);
    double s1, s2;
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = 8;
    item.colour = lightColour(f);
    item.at = at;
    if (f.Number(attr::SECTR1, &s1) && f.Number(attr::SECTR2, &s2)) {
        // Sector limits are bearings from seaward; the legs run the other way.
        const double rot = scene_.rotation().degrees();
        item.symbol = SymbolKind::LightSector;
        item.angle1 = static_cast<float>(std::fmod(s1 + 180.0 - rot + 720.0, 360.0));
        item.angle2 = static_cast<float>(std::fmod(s2 + 180.0 - rot + 720.0, 360.0));
        item.size = static_cast<float>(sym(std::max(40.0, 18.0 * mm_)));
        item.width = static_cast<float>(std::max(3.0, 1.0 * mm_));
        item.bounds = around(at, item.size * 1.3);
    } else {
        item.symbol = SymbolKind::LightFlare;
        item.size = static_cast<float>(sym(std::max(12.0, 5.0 * mm_)));
        item.bounds = around(at + QPointF(item.size * 0.35, item.size * 0.35), item.size * 0.5);
    }
    const uint32_t o = obj.get(out);
    add(out, std::move(item), o);
    if (!s.cell && (settings_.textFlags & TextGroupBit(textgroup::kLightDescription)) != 0) {
        // Loose lights wait for Finish: the lights at one position share a text.
        auto same = std::find_if(looseLights_.begin(), looseLights_.end(), [&](const LooseLight& l) {
            return std::fabs(l.at.x() - at.x()) < 1.0 && std::fabs(l.at.y() - at.y()) < 1.0;
        });
        if (same == looseLights_.end()) same = looseLights_.insert(looseLights_.end(), LooseLight{at, o, {}});
        same->lights.push_back(&f);
    }
    return true;
}

}  // namespace chartkernel
