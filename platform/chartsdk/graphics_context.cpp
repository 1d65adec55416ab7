// 2D graphics of the SDK over Qt: paths, textures, render targets and the
// graphic context.

#include "platform/chartsdk/graphics_context.h"

#include <QPainter>
#include <algorithm>
#include <QTransform>
#include <cstring>
#include <memory>

#include "platform/chartsdk/geodatabase_read.h"
#include "platform/chartsdk/sdk_boundary.h"

namespace sdk {

// ---- geometry paths -------------------------------------------------------------------

namespace geometry {
namespace {

QTransform ToTransform(const float m[6]) { return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]); }

class GeometryPathObject;

class PathEditorObject final : public SDKObject<PathEditorObject, I2DGeometryPathEditor> {
public:
    explicit PathEditorObject(QPainterPath* path) : path_(path) {}
    SDKResult BeginFigure(const PointF2D* start) override {
        if (!start) return SDK_E_BAD_ARGUMENT;
        path_->moveTo(start->x, start->y);
        open_ = true;
        return SDK_OK;
    }
    SDKResult AddLines(const PointF2D* points, const uint32_t* count) override {
        if (!points || !count || !open_) return SDK_E_BAD_ARGUMENT;
        for (uint32_t i = 0; i < *count; ++i) path_->lineTo(points[i].x, points[i].y);
        return SDK_OK;
    }
    SDKResult EndFigure(const int32_t* closed) override {
        if (!closed || !open_) return SDK_E_BAD_ARGUMENT;
        if (*closed) path_->closeSubpath();
        open_ = false;
        return SDK_OK;
    }

private:
    QPainterPath* path_;
    bool open_ = false;
};

class GeometryPathObject final
    : public SDKObject<GeometryPathObject, I2DGeometryPath, I2DGeometryPathTransform, I2DGeometryPathUtils> {
public:
    GeometryPathObject(QPainterPath path, bool infinite) : path_(std::move(path)), infinite_(infinite) {
        path_.setFillRule(Qt::OddEvenFill);
    }
    const QPainterPath& Path() const { return path_; }
    bool Infinite() const { return infinite_; }

    SDKResult BeginEdit(I2DGeometryPathEditor** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        if (infinite_ || editing_) return SDK_E_GENERAL;
        editing_ = true;
        return HandOut(static_cast<I2DGeometryPathEditor*>(PathEditorObject::Make(&path_).Get()), out);
    }
    SDKResult EndEdit() override {
        editing_ = false;
        return SDK_OK;
    }
    SDKResult Combine(I2DGeometryPath* other, const float matrix[6], const int32_t* mode, I2DGeometryPath** out) override {
        if (!out || !other || !matrix || !mode) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        QPainterPath them;
        bool theirInfinite = false;
        if (!PathOf(other, &them, &theirInfinite)) return SDK_E_NOT_SUPPORTED;
        const QTransform t = ToTransform(matrix);
        if (!t.isIdentity()) them = t.map(them);
        QPainterPath result;
        bool infinite = false;
        if (*mode == 1) {
            if (infinite_ && theirInfinite) infinite = true;
            else if (infinite_) result = them;
            else if (theirInfinite) result = path_;
            else result = path_.intersected(them);
        } else if (*mode == 0) {
            if (infinite_ || theirInfinite) infinite = true;
            else result = path_.united(them);
        } else {
            return SDK_E_NOT_SUPPORTED;
        }
        auto made = GeometryPathObject::Make(std::move(result), infinite);
        return HandOut(static_cast<I2DGeometryPath*>(made.Get()), out);
    }
    SDKResult Contains(float x, float y, const float matrix[6], bool* inside) override {
        if (!inside || !matrix) return SDK_E_BAD_ARGUMENT;
        if (infinite_) {
            *inside = true;
            return SDK_OK;
        }
        const QTransform t = ToTransform(matrix);
        *inside = (t.isIdentity() ? path_ : t.map(path_)).contains(QPointF(x, y));
        return SDK_OK;
    }
    SDKResult IsEmpty(bool* empty) override {
        if (!empty) return SDK_E_BAD_ARGUMENT;
        *empty = !infinite_ && (path_.isEmpty() || path_.boundingRect().isEmpty());
        return SDK_OK;
    }
    SDKResult GetBounds(float bounds[4], bool* finite) override {
        if (!bounds || !finite) return SDK_E_BAD_ARGUMENT;
        const QRectF r = path_.boundingRect();
        bounds[0] = static_cast<float>(r.left());
        bounds[1] = static_cast<float>(r.top());
        bounds[2] = static_cast<float>(r.right());
        bounds[3] = static_cast<float>(r.bottom());
        *finite = !infinite_ && !path_.isEmpty();
        return SDK_OK;
    }

private:
    QPainterPath path_;
    bool infinite_ = false;
    bool editing_ = false;
};

class PathFactoryObject final : public SDKObject<PathFactoryObject, I2DGeometryPathFactory, I2DGeometryPathFactoryWin> {
public:
    SDKResult CreatePath(I2DGeometryPath** out) override {
        return HandOut(static_cast<I2DGeometryPath*>(GeometryPathObject::Make(QPainterPath(), false).Get()), out);
    }
    SDKResult CreateInfinitePath(I2DGeometryPath** out) override {
        return HandOut(static_cast<I2DGeometryPath*>(GeometryPathObject::Make(QPainterPath(), true).Get()), out);
    }
    SDKResult CreatePathFromRegionData(const void* data, uint32_t size, I2DGeometryPath** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (!data || size < 32) return SDK_E_BAD_ARGUMENT;
        uint32_t header[4];
        std::memcpy(header, data, sizeof(header));
        const uint32_t count = header[2];
        if (count > (size - 32) / 16) return SDK_E_BAD_ARGUMENT;
        QPainterPath path;
        const auto* bytes = static_cast<const uint8_t*>(data) + 32;
        for (uint32_t i = 0; i < count; ++i) {
            int32_t r[4];
            std::memcpy(r, bytes + 16 * i, sizeof(r));
            path.addRect(QRectF(QPointF(r[0], r[1]), QPointF(r[2], r[3])).normalized());
        }
        path = path.simplified();
        return HandOut(static_cast<I2DGeometryPath*>(GeometryPathObject::Make(std::move(path), false).Get()), out);
    }
};

}  // namespace

bool PathOf(I2DGeometryPath* path, QPainterPath* out, bool* infinite) {
    auto* object = dynamic_cast<GeometryPathObject*>(path);
    if (!object) return false;
    if (out) *out = object->Path();
    if (infinite) *infinite = object->Infinite();
    return true;
}

}  // namespace geometry

// ---- textures, targets, brushes ----------------------------------------------------------

namespace vis::scene {
namespace {

class TextureObject final : public SDKObject<TextureObject, ITexture> {
public:
    TextureObject(uint32_t w, uint32_t h) : image_(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied) {
        image_.fill(Qt::transparent);
    }
    SDKResult SetImage(uint32_t width, uint32_t height, int32_t format, int32_t stride, int32_t, const SDKArray* pixels) override {
        if (!pixels || format != 2 || stride <= 0) return SDK_E_BAD_ARGUMENT;
        if (width != static_cast<uint32_t>(image_.width()) || height != static_cast<uint32_t>(image_.height()))
            return SDK_E_BAD_ARGUMENT;
        if (pixels->count * pixels->elementSize < uint64_t(stride) * height || uint32_t(stride) < width * 4)
            return SDK_E_BAD_ARGUMENT;
        const auto* src = static_cast<const uint8_t*>(pixels->elements);
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(image_.scanLine(static_cast<int>(y)), src + size_t(y) * size_t(stride), size_t(width) * 4);
        return SDK_OK;
    }
    SDKResult CopyTo(const int32_t rect[4], int32_t format, int32_t stride, int32_t, uint64_t bytes, void* address) override {
        if (!rect || !address || format != 2 || stride <= 0) return SDK_E_BAD_ARGUMENT;
        const QRect r = QRect(QPoint(rect[0], rect[1]), QPoint(rect[2] - 1, rect[3] - 1)).intersected(image_.rect());
        if (r.isEmpty()) return SDK_OK;
        if (uint64_t(stride) * uint64_t(r.bottom() + 1) > bytes) return SDK_E_BAD_ARGUMENT;
        auto* dst = static_cast<uint8_t*>(address);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(dst + size_t(y) * size_t(stride) + size_t(r.left()) * 4,
                        image_.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
        return SDK_OK;
    }
    QImage* Image() override { return &image_; }

private:
    QImage image_;
};

}  // namespace
}  // namespace vis::scene

namespace gfx {
namespace {

QColor ToQColor(const Colour& c) {
    return QColor::fromRgbF(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                            std::clamp(c.a, 0.f, 1.f));
}

class BrushObject final : public SDKObject<BrushObject, I2DRenderTargetBrush> {
public:
    explicit BrushObject(QBrush brush) : brush(std::move(brush)) {}
    QBrush brush;
};
class BitmapObject final : public SDKObject<BitmapObject, I2DRenderTargetBitmap> {
public:
    explicit BitmapObject(QImage image) : image(std::move(image)) {}
    QImage image;
};
class StrokeStyleObject final : public SDKObject<StrokeStyleObject, IStrokeStyle> {
public:
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    float miterLimit = 10;
    QList<qreal> dashes;
};

class GraphicsPathObject;
class GraphicsPathEditorObject final : public SDKObject<GraphicsPathEditorObject, I2DGraphicsPathEditor> {
public:
    explicit GraphicsPathEditorObject(QPainterPath* path) : path_(path) {}
    SDKResult BeginFigure(const PointF2D* start, int32_t) override {
        if (!start) return SDK_E_BAD_ARGUMENT;
        path_->moveTo(start->x, start->y);
        return SDK_OK;
    }
    SDKResult AddLines(const PointF2D* points, uint32_t count) override {
        if (!points) return SDK_E_BAD_ARGUMENT;
        for (uint32_t i = 0; i < count; ++i) path_->lineTo(points[i].x, points[i].y);
        return SDK_OK;
    }
    SDKResult EndFigure(int32_t endCode) override {
        if (endCode == 1) path_->closeSubpath();
        return SDK_OK;
    }
    SDKResult Close() override { return SDK_OK; }

private:
    QPainterPath* path_;
};

class GraphicsPathObject final : public SDKObject<GraphicsPathObject, I2DGraphicsPath> {
public:
    explicit GraphicsPathObject(QPainterPath p) : path(std::move(p)) {}
    SDKResult Open(I2DGraphicsPathEditor** out) override {
        return HandOut(static_cast<I2DGraphicsPathEditor*>(GraphicsPathEditorObject::Make(&path).Get()), out);
    }
    QPainterPath path;
};

class TargetFactoryObject final : public SDKObject<TargetFactoryObject, I2DRenderTargetFactory> {
public:
    SDKResult CreateGraphicsPath(I2DGraphicsPath** out) override {
        return HandOut(static_cast<I2DGraphicsPath*>(GraphicsPathObject::Make(QPainterPath()).Get()), out);
    }
    SDKResult GraphicsPathFromGeometry(geometry::I2DGeometryPath* path, I2DGraphicsPath** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        QPainterPath p;
        bool infinite = false;
        if (!geometry::PathOf(path, &p, &infinite)) return SDK_E_BAD_ARGUMENT;
        // The whole plane, as far as any target reaches.
        if (infinite) p.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
        return HandOut(static_cast<I2DGraphicsPath*>(GraphicsPathObject::Make(std::move(p)).Get()), out);
    }
};

class RenderTargetObject final : public SDKObject<RenderTargetObject, I2DRenderTarget> {
public:
    explicit RenderTargetObject(SDKRefPtr<vis::scene::ITexture> texture) : texture_(std::move(texture)) {}
    ~RenderTargetObject() override { EndDraw(); }

    SDKResult BeginDraw() override {
        if (painter_) return SDK_E_GENERAL;
        painter_ = std::make_unique<QPainter>(texture_->Image());
        if (!painter_->isActive()) {
            painter_.reset();
            return SDK_E_GENERAL;
        }
        painter_->setRenderHint(QPainter::Antialiasing, antialias_);
        ApplyTransform();
        return SDK_OK;
    }
    SDKResult EndDraw() override {
        if (!painter_) return SDK_E_GENERAL;
        painter_->end();
        painter_.reset();
        stack_.clear();
        return SDK_OK;
    }
    SDKResult SetUnits(int32_t) override { return SDK_OK; }
    SDKResult SetAntialiasMode(int32_t code) override {
        antialias_ = code == 1;
        if (painter_) painter_->setRenderHint(QPainter::Antialiasing, antialias_);
        return SDK_OK;
    }
    SDKResult SetDpi(float x, float) override {
        if (x <= 0) return SDK_E_BAD_ARGUMENT;
        dpi_ = x;
        return SDK_OK;
    }
    SDKResult GetSize(uint32_t* w, uint32_t* h) override {
        if (!w || !h) return SDK_E_BAD_ARGUMENT;
        *w = static_cast<uint32_t>(texture_->Image()->width());
        *h = static_cast<uint32_t>(texture_->Image()->height());
        return SDK_OK;
    }
    SDKResult PushTransform(const float m[6]) override {
        if (!m) return SDK_E_BAD_ARGUMENT;
        stack_.push_back(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]));
        ApplyTransform();
        return SDK_OK;
    }
    SDKResult PopTransform() override {
        if (stack_.empty()) return SDK_E_GENERAL;
        stack_.pop_back();
        ApplyTransform();
        return SDK_OK;
    }
    SDKResult Clear(const Colour* c) override {
        if (!c || !painter_) return SDK_E_GENERAL;
        painter_->save();
        painter_->resetTransform();
        painter_->setCompositionMode(QPainter::CompositionMode_Source);
        painter_->fillRect(texture_->Image()->rect(), ToQColor(*c));
        painter_->restore();
        return SDK_OK;
    }
    SDKResult CreateSolidBrush(const Colour* c, I2DRenderTargetBrush** out) override {
        if (!c) return SDK_E_BAD_ARGUMENT;
        return HandOut(static_cast<I2DRenderTargetBrush*>(BrushObject::Make(QBrush(ToQColor(*c))).Get()), out);
    }
    SDKResult CreateStrokeStyle(const uint32_t p[7], const float* dashes, uint32_t count, IStrokeStyle** out) override {
        if (!p) return SDK_E_BAD_ARGUMENT;
        auto style = StrokeStyleObject::Make();
        float limit = 10;
        std::memcpy(&limit, &p[5], sizeof(limit));
        style->miterLimit = limit;
        for (uint32_t i = 0; dashes && i < count; ++i) style->dashes.push_back(dashes[i]);
        return HandOut(static_cast<IStrokeStyle*>(style.Get()), out);
    }
    SDKResult CreateBitmapFromTexture(ISDKComponent* texture, I2DRenderTargetBitmap** out) override {
        auto* t = dynamic_cast<vis::scene::ITexture*>(texture);
        if (!t) return SDK_E_BAD_ARGUMENT;
        return HandOut(static_cast<I2DRenderTargetBitmap*>(BitmapObject::Make(t->Image()->copy()).Get()), out);
    }
    SDKResult CreateBitmapBrush(I2DRenderTargetBitmap* bitmap, int32_t, int32_t, I2DRenderTargetBrush** out) override {
        auto* b = dynamic_cast<BitmapObject*>(bitmap);
        if (!b) return SDK_E_BAD_ARGUMENT;
        return HandOut(static_cast<I2DRenderTargetBrush*>(BrushObject::Make(QBrush(b->image)).Get()), out);
    }
    SDKResult GetFactory(I2DRenderTargetFactory** out) override {
        return HandOut(static_cast<I2DRenderTargetFactory*>(TargetFactoryObject::Make().Get()), out);
    }
    SDKResult FillPath(I2DGraphicsPath* path, I2DRenderTargetBrush* brush) override {
        auto* p = dynamic_cast<GraphicsPathObject*>(path);
        auto* b = dynamic_cast<BrushObject*>(brush);
        if (!p || !b || !painter_) return SDK_E_GENERAL;
        painter_->fillPath(p->path, b->brush);
        return SDK_OK;
    }
    SDKResult DrawPath(I2DGraphicsPath* path, I2DRenderTargetBrush* brush, float width, IStrokeStyle* style) override {
        auto* p = dynamic_cast<GraphicsPathObject*>(path);
        auto* b = dynamic_cast<BrushObject*>(brush);
        if (!p || !b || !painter_) return SDK_E_GENERAL;
        QPen pen(b->brush, width);
        if (auto* s = dynamic_cast<StrokeStyleObject*>(style)) {
            pen.setCapStyle(s->cap);
            pen.setJoinStyle(s->join);
            pen.setMiterLimit(s->miterLimit);
            if (!s->dashes.isEmpty()) pen.setDashPattern(s->dashes);
        }
        painter_->strokePath(p->path, pen);
        return SDK_OK;
    }
    SDKResult DrawTextAt(const SDKString* text, const PointF2D* at, float pointSize, I2DRenderTargetBrush* brush,
                         I2DRenderTargetBrush* halo) override {
        auto* b = dynamic_cast<BrushObject*>(brush);
        if (!text || !at || !b || !painter_) return SDK_E_GENERAL;
        const QString s = text->text ? QString::fromUtf16(text->text, text->length) : QString();
        const QPointF centre = painter_->transform().map(QPointF(at->x, at->y));
        painter_->save();
        painter_->resetTransform();
        QFont font = painter_->font();
        // Point size at the target's resolution.
        font.setPixelSize(std::max(1, qRound(pointSize * dpi_ / 72.0f)));
        painter_->setFont(font);
        const QRectF box = painter_->fontMetrics().boundingRect(s);
        const QPointF origin(centre.x() - box.width() / 2, centre.y() + painter_->fontMetrics().ascent() / 2.0 - 1);
        if (auto* h = dynamic_cast<BrushObject*>(halo)) {
            painter_->setPen(QPen(h->brush, 1));
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy) painter_->drawText(origin + QPointF(dx, dy), s);
        }
        painter_->setPen(QPen(b->brush, 1));
        painter_->drawText(origin, s);
        painter_->restore();
        return SDK_OK;
    }
    QPainter* Painter() override { return painter_.get(); }

private:
    void ApplyTransform() {
        if (!painter_) return;
        const QImage* image = texture_->Image();
        // Centre origin, y up, then the pushed transformations.
        QTransform base(1, 0, 0, -1, image->width() / 2.0, image->height() / 2.0);
        QTransform t;
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) t = t * *it;
        painter_->setTransform(t * base);
    }

    SDKRefPtr<vis::scene::ITexture> texture_;
    std::unique_ptr<QPainter> painter_;
    std::vector<QTransform> stack_;
    bool antialias_ = false;
    float dpi_ = 96;
};

}  // namespace
}  // namespace gfx

namespace vis::scene {
namespace {

class GraphicContextObject final : public SDKObject<GraphicContextObject, IGraphicContext> {
public:
    SDKResult CreateTexture2D(int32_t, uint32_t w, uint32_t h, ITexture** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (w == 0 || h == 0 || w > 32768 || h > 32768) return SDK_E_BAD_ARGUMENT;
        return HandOut(static_cast<ITexture*>(TextureObject::Make(w, h).Get()), out);
    }
    SDKResult CreateRenderTarget(ITexture* texture, gfx::I2DRenderTarget** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (!texture) return SDK_E_BAD_ARGUMENT;
        return HandOut(static_cast<gfx::I2DRenderTarget*>(gfx::RenderTargetObject::Make(RefOf(texture)).Get()), out);
    }
    SDKResult GetGeometryPathFactory(geometry::I2DGeometryPathFactory** out) override {
        if (paths_.IsNull()) paths_ = RefOf(static_cast<geometry::I2DGeometryPathFactory*>(geometry::PathFactoryObject::Make().Get()));
        return HandOut(paths_.Get(), out);
    }
    SDKResult GetRenderTargetFactory(gfx::I2DRenderTargetFactory** out) override {
        if (targets_.IsNull()) targets_ = RefOf(static_cast<gfx::I2DRenderTargetFactory*>(gfx::TargetFactoryObject::Make().Get()));
        return HandOut(targets_.Get(), out);
    }

private:
    SDKRefPtr<geometry::I2DGeometryPathFactory> paths_;
    SDKRefPtr<gfx::I2DRenderTargetFactory> targets_;
};

class GraphicContextFactoryObject final : public SDKObject<GraphicContextFactoryObject, IGraphicContextFactory> {
public:
    SDKResult CreateGraphicContext(int32_t, IGraphicContextInitialParameters*, IGraphicContext** out) override {
        return HandOut(static_cast<IGraphicContext*>(GraphicContextObject::Make().Get()), out);
    }
};

SDKResult MakeGraphicContextFactory(ISDKComponent** out) {
    auto f = GraphicContextFactoryObject::Make();
    return HandOut(static_cast<ISDKComponent*>(static_cast<IGraphicContextFactory*>(f.Get())), out);
}

}  // namespace

GraphicContextInitParametersHelper::~GraphicContextInitParametersHelper() = default;

SDKResult GraphicContextInitParametersHelper::QueryInterface(const char* name, void** out) {
    if (!out) return SDK_E_REQUIRED;
    if (*out) return SDK_E_BAD_ARGUMENT;
    if (InterfaceNameIs(name, IGraphicContextInitialParameters::kName) || InterfaceNameIs(name, ISDKParameters::kName) ||
        InterfaceNameIs(name, "ISDKComponent")) {
        *out = static_cast<IGraphicContextInitialParameters*>(this);
        AddRef();
        return SDK_OK;
    }
    return SDK_E_NOT_SUPPORTED;
}

SDKResult GraphicContextInitParametersHelper::GetValue(uint32_t key, SDKAny* value) {
    if (!value) return SDK_E_PARAMETER_SET;
    SDKAnyClear(value);
    auto it = values_.find(key);
    if (it == values_.end()) return 4;
    return SDKAnyDuplicate(it->second.GetAny(), value);
}

SDKResult GraphicContextInitParametersHelper::SetValue(const uint32_t& key, const SDKAny* value) {
    if (!value) return SDK_E_PARAMETER_SET;
    return AtBoundary("GraphicContextInitParameters::SetValue", SDK_E_PARAMETER_SET, [&] {
        SDKAnyHandler copy;
        SDKAnyDuplicate(value, copy.GetAny());
        values_[key] = copy;
        return SDK_OK;
    });
}

}  // namespace vis::scene

void RegisterGraphicsComponents() { RegisterSDKComponent("GraphicContextFactoryCID", &vis::scene::MakeGraphicContextFactory); }

// ---- arrays -----------------------------------------------------------------------------------

// SDKArrayCreate and SDKArrayDelete answer codes and never throw.
SDKArrayHandler::SDKArrayHandler(uint16_t type, uint32_t elementSize, uint64_t count, const void* source, uint64_t length) {
    SDKArray* a = Get();
    *a = SDKArray{};
    if (SDKFailed(SDKArrayCreate(a, type, elementSize, count))) {
        *a = SDKArray{};
        return;
    }
    if (source && a->elements && length == uint64_t(elementSize) * count) std::memcpy(a->elements, source, length);
}

SDKArrayHandler::SDKArrayHandler(const SDKArray* source) {
    SDKArray* a = Get();
    *a = SDKArray{};
    if (!source) return;
    if (SDKFailed(SDKArrayCreate(a, source->type, source->elementSize, source->count))) {
        *a = SDKArray{};
        return;
    }
    if (source->elements && a->elements) std::memcpy(a->elements, source->elements, source->count * source->elementSize);
}

SDKArrayHandler::~SDKArrayHandler() { SDKArrayDelete(Get()); }

const SDKArray* SDKArrayHandler::Get() const { return reinterpret_cast<const SDKArray*>(record_); }
SDKArray* SDKArrayHandler::Get() { return reinterpret_cast<SDKArray*>(record_); }

}  // namespace sdk
