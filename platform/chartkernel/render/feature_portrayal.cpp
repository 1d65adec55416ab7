#include "platform/chartkernel/render/feature_portrayal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/small_scale_form.h"
#include "platform/chartkernel/render/portrayal_tools.h"

namespace chartkernel {

using namespace portrayal_tools;

namespace {

// Geometry is cut to the scene with a margin before it reaches the painter:
// at large scales a cell's lines run for millions of pixels, and painting
// (dashing above all) them whole costs far more than the part on screen.
constexpr double kClipMargin = 64.0;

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

// Whether smallLast puts a cell's smallest lines and areas last on the scene.
bool JoinsSmall(const PortrayalSettings& settings, const SceneGeometry& scene, uint32_t compilation,
                const CellToPixel& toPixel) {
    return settings.joinSmall && compilation && scene.scale() > compilation && toPixel.b == 0 && toPixel.c == 0;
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
    s.parts = looseParts_.data();
    s.partCount = static_cast<uint32_t>(looseParts_.size());
    s.count = static_cast<uint32_t>(loosePoints_.size());
    for (const NPoint& p : loosePoints_) s.box.add(p);
    s.anchor = AnchorOfShape(f.kind, loosePoints_.data(), s.parts, s.partCount, s.box);
    const CellFrame frame =
        s.box.empty() ? CellFrame{}
                      : CellFrame::Over(std::max(std::abs(s.box.x0), std::abs(s.box.x1)), s.box.y0, s.box.y1);
    looseKept_.clear();
    for (const NPoint& p : loosePoints_) looseKept_.push_back(frame(p));
    s.points = looseKept_.data();
    s.toPixel = scene_.CellTransform(ref);
    s.pointToPixel = s.toPixel.OfPoints(frame);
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
    const CellToPixel pointToPixel = toPixel.OfPoints(geometry.frame);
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
        s.pointToPixel = pointToPixel;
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

}  // namespace chartkernel
