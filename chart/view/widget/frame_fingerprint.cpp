#include "chart/view/widget/frame_fingerprint.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <bit>

namespace chart::view {

namespace {

// FNV-1a over 64-bit words: cheap, and any changed word changes the value.
class Fold {
public:
    void Add(uint64_t v) { h_ = (h_ ^ v) * 1099511628211ull; }
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void Add(qreal v) { Add(std::bit_cast<uint64_t>(static_cast<double>(v))); }
    void Add(const QPointF& p) {
        Add(p.x());
        Add(p.y());
    }
    void Add(const QRectF& r) {
        Add(r.topLeft());
        Add(r.bottomRight());
    }
    void Add(const QColor& c) { Add(static_cast<uint64_t>(c.rgba64())); }
    void Add(const QString& s) {
        Add(static_cast<int>(s.size()));
        for (const QChar ch : s) Add(static_cast<int>(ch.unicode()));
    }
    void Add(const QPainterPath& path) {
        Add(static_cast<int>(path.fillRule()));
        Add(static_cast<int>(path.elementCount()));
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            Add(static_cast<int>(e.type));
            Add(e.x);
            Add(e.y);
        }
    }
    void Add(const QTransform& t) {
        for (const qreal v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()}) Add(v);
    }
    void Add(const QBrush& b) {
        Add(static_cast<int>(b.style()));
        Add(b.color());
        Add(b.transform());
        if (b.style() == Qt::TexturePattern) Add(static_cast<uint64_t>(b.textureImage().cacheKey()));
        if (const QGradient* g = b.gradient()) {
            Add(static_cast<int>(g->type()));
            Add(static_cast<int>(g->spread()));
            Add(static_cast<int>(g->coordinateMode()));
            for (const QGradientStop& stop : g->stops()) {
                Add(stop.first);
                Add(stop.second);
            }
            if (g->type() == QGradient::LinearGradient) {
                const auto* l = static_cast<const QLinearGradient*>(g);
                Add(l->start());
                Add(l->finalStop());
            } else if (g->type() == QGradient::RadialGradient) {
                const auto* r = static_cast<const QRadialGradient*>(g);
                Add(r->center());
                Add(r->focalPoint());
                Add(r->radius());
                Add(r->focalRadius());
            } else if (g->type() == QGradient::ConicalGradient) {
                const auto* c = static_cast<const QConicalGradient*>(g);
                Add(c->center());
                Add(c->angle());
            }
        }
    }
    void Add(const QPen& p) {
        Add(static_cast<int>(p.style()));
        Add(p.widthF());
        Add(static_cast<int>(p.capStyle()));
        Add(static_cast<int>(p.joinStyle()));
        Add(p.miterLimit());
        Add(p.isCosmetic() ? 1 : 0);
        Add(p.dashOffset());
        if (p.style() == Qt::CustomDashLine)
            for (const qreal d : p.dashPattern()) Add(d);
        Add(p.brush());
    }
    uint64_t Value() const { return h_; }
    void Clear() { h_ = kSeed; }

private:
    static constexpr uint64_t kSeed = 1469598103934665603ull;
    uint64_t h_ = kSeed;
};

// One tag per kind of command, so that a rectangle and a line with the
// same numbers differ.
enum Tag : int {
    kState = 1,
    kRects,
    kLines,
    kEllipse,
    kPath,
    kPoints,
    kPolygon,
    kPixmap,
    kTiledPixmap,
    kImage,
    kText,
};

class FoldingEngine : public QPaintEngine {
public:
    FoldingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    Fold fold;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override {
        const QPaintEngine::DirtyFlags dirty = s.state();
        fold.Add(kState);
        fold.Add(static_cast<int>(dirty));
        if (dirty & DirtyPen) fold.Add(s.pen());
        if (dirty & DirtyBrush) fold.Add(s.brush());
        if (dirty & DirtyBrushOrigin) fold.Add(s.brushOrigin());
        if (dirty & DirtyFont) fold.Add(static_cast<uint64_t>(qHash(s.font())));
        if (dirty & DirtyBackground) fold.Add(s.backgroundBrush());
        if (dirty & DirtyBackgroundMode) fold.Add(static_cast<int>(s.backgroundMode()));
        if (dirty & DirtyTransform) fold.Add(s.transform());
        if (dirty & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) {
            fold.Add(static_cast<int>(s.clipOperation()));
            fold.Add(s.isClipEnabled() ? 1 : 0);
        }
        if (dirty & DirtyClipRegion)
            for (const QRect& r : s.clipRegion()) fold.Add(QRectF(r));
        if (dirty & DirtyClipPath) fold.Add(s.clipPath());
        if (dirty & DirtyHints) fold.Add(static_cast<int>(s.renderHints()));
        if (dirty & DirtyCompositionMode) fold.Add(static_cast<int>(s.compositionMode()));
        if (dirty & DirtyOpacity) fold.Add(s.opacity());
    }

    void drawRects(const QRect* rects, int count) override {
        fold.Add(kRects);
        for (int i = 0; i < count; ++i) fold.Add(QRectF(rects[i]));
    }
    void drawRects(const QRectF* rects, int count) override {
        fold.Add(kRects);
        for (int i = 0; i < count; ++i) fold.Add(rects[i]);
    }
    void drawLines(const QLine* lines, int count) override {
        fold.Add(kLines);
        for (int i = 0; i < count; ++i) {
            fold.Add(QPointF(lines[i].p1()));
            fold.Add(QPointF(lines[i].p2()));
        }
    }
    void drawLines(const QLineF* lines, int count) override {
        fold.Add(kLines);
        for (int i = 0; i < count; ++i) {
            fold.Add(lines[i].p1());
            fold.Add(lines[i].p2());
        }
    }
    void drawEllipse(const QRectF& r) override {
        fold.Add(kEllipse);
        fold.Add(r);
    }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawPath(const QPainterPath& path) override {
        fold.Add(kPath);
        fold.Add(path);
    }
    void drawPoints(const QPointF* points, int count) override {
        fold.Add(kPoints);
        for (int i = 0; i < count; ++i) fold.Add(points[i]);
    }
    void drawPoints(const QPoint* points, int count) override {
        fold.Add(kPoints);
        for (int i = 0; i < count; ++i) fold.Add(QPointF(points[i]));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        fold.Add(kPolygon);
        fold.Add(static_cast<int>(mode));
        for (int i = 0; i < count; ++i) fold.Add(points[i]);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        fold.Add(kPolygon);
        fold.Add(static_cast<int>(mode));
        for (int i = 0; i < count; ++i) fold.Add(QPointF(points[i]));
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        fold.Add(kPixmap);
        fold.Add(target);
        fold.Add(source);
        fold.Add(static_cast<uint64_t>(pixmap.cacheKey()));
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF& offset) override {
        fold.Add(kTiledPixmap);
        fold.Add(target);
        fold.Add(offset);
        fold.Add(static_cast<uint64_t>(pixmap.cacheKey()));
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        fold.Add(kImage);
        fold.Add(target);
        fold.Add(source);
        fold.Add(static_cast<int>(flags));
        fold.Add(static_cast<uint64_t>(image.cacheKey()));
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        fold.Add(kText);
        fold.Add(at);
        fold.Add(static_cast<int>(item.renderFlags()));
        fold.Add(static_cast<uint64_t>(qHash(item.font())));
        fold.Add(item.text());
    }
};

}  // namespace

FrameFingerprint::FrameFingerprint(QSize size, int dpi)
    : size_(size), dpi_(dpi > 0 ? dpi : 96), engine_(std::make_unique<FoldingEngine>()) {}

FrameFingerprint::~FrameFingerprint() = default;

QPaintEngine* FrameFingerprint::paintEngine() const { return engine_.get(); }

uint64_t FrameFingerprint::Value() const { return static_cast<const FoldingEngine&>(*engine_).fold.Value(); }

void FrameFingerprint::Clear() { static_cast<FoldingEngine&>(*engine_).fold.Clear(); }

bool FrameFingerprint::Records(const QPainter& painter) {
    return dynamic_cast<const FrameFingerprint*>(painter.device()) != nullptr;
}

int FrameFingerprint::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return qRound(size_.width() * 25.4 / dpi_);
        case PdmHeightMM: return qRound(size_.height() * 25.4 / dpi_);
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
    }
}

}  // namespace chart::view
