#pragma once
// The SDK's 2D graphics on Qt: geometry paths (QPainterPath, with an
// infinite path that leaves every intersection unchanged), textures over a
// QImage, render targets over a QPainter on a texture, brushes, stroke
// styles, graphics paths and bitmaps, and the graphic context that makes
// them ("GraphicContextFactoryCID").
//
// A render target's coordinates: origin at the centre of the texture, y up
// (as the chart kernel's device units), then the transformations pushed on
// it.
#include <QImage>
#include <QPainterPath>
#include <cstdint>
#include <map>

#include "platform/chartsdk/geodatabase_read_base.h"

struct SDKArray;

namespace sdk {

namespace geometry {

class I2DGeometryPathEditor : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGeometryPathEditor";
    virtual SDKResult BeginFigure(const PointF2D* start) = 0;
    virtual SDKResult AddLines(const PointF2D* points, const uint32_t* count) = 0;
    virtual SDKResult EndFigure(const int32_t* closed) = 0;
};
class I2DGeometryPath : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGeometryPath";
    virtual SDKResult BeginEdit(I2DGeometryPathEditor** out) = 0;
    virtual SDKResult EndEdit() = 0;
};
class I2DGeometryPathTransform : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGeometryPathTransform";
    // mode 0 union, 1 intersection.
    virtual SDKResult Combine(I2DGeometryPath* other, const float matrix[6], const int32_t* mode,
                              I2DGeometryPath** out) = 0;
};
class I2DGeometryPathUtils : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGeometryPathUtils";
    virtual SDKResult Contains(float x, float y, const float matrix[6], bool* inside) = 0;
    virtual SDKResult IsEmpty(bool* empty) = 0;
    // Bounds {left, top, right, bottom} of the path's points; false when infinite or empty.
    virtual SDKResult GetBounds(float bounds[4], bool* finite) = 0;
};
class I2DGeometryPathFactory : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGeometryPathFactory";
    virtual SDKResult CreatePath(I2DGeometryPath** out) = 0;
    virtual SDKResult CreateInfinitePath(I2DGeometryPath** out) = 0;
};
class I2DGeometryPathFactoryWin : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGeometryPathFactoryWin";
    // A path of the rectangles of region data (RGNDATA: 32-byte header, then
    // nCount rectangles of four int32).
    virtual SDKResult CreatePathFromRegionData(const void* data, uint32_t size, I2DGeometryPath** out) = 0;
};

// The QPainterPath behind a path made by this layer (null for others);
// infinite tells the path that intersects as the whole plane.
bool PathOf(I2DGeometryPath* path, QPainterPath* out, bool* infinite);

}  // namespace geometry

namespace gfx {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

class I2DRenderTargetBrush : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DRenderTargetBrush";
};
class I2DRenderTargetBitmap : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DRenderTargetBitmap";
};
class IStrokeStyle : public ISDKComponent {
public:
    static constexpr const char* kName = "IStrokeStyle";
};
class I2DGraphicsPathEditor : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGraphicsPathEditor";
    virtual SDKResult BeginFigure(const PointF2D* start, int32_t beginCode) = 0;
    virtual SDKResult AddLines(const PointF2D* points, uint32_t count) = 0;
    virtual SDKResult EndFigure(int32_t endCode) = 0;  // 1 closed
    virtual SDKResult Close() = 0;
};
class I2DGraphicsPath : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DGraphicsPath";
    virtual SDKResult Open(I2DGraphicsPathEditor** out) = 0;
};
class I2DRenderTargetFactory : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DRenderTargetFactory";
    virtual SDKResult CreateGraphicsPath(I2DGraphicsPath** out) = 0;
    virtual SDKResult GraphicsPathFromGeometry(geometry::I2DGeometryPath* path, I2DGraphicsPath** out) = 0;
};
class I2DRenderTarget : public ISDKComponent {
public:
    static constexpr const char* kName = "I2DRenderTarget";
    virtual SDKResult BeginDraw() = 0;
    virtual SDKResult EndDraw() = 0;
    virtual SDKResult SetUnits(int32_t code) = 0;
    virtual SDKResult SetAntialiasMode(int32_t code) = 0;
    virtual SDKResult SetDpi(float dpiX, float dpiY) = 0;
    virtual SDKResult GetSize(uint32_t* width, uint32_t* height) = 0;
    virtual SDKResult PushTransform(const float matrix[6]) = 0;
    virtual SDKResult PopTransform() = 0;
    virtual SDKResult Clear(const Colour* colour) = 0;
    virtual SDKResult CreateSolidBrush(const Colour* colour, I2DRenderTargetBrush** out) = 0;
    // Seven values: five codes, then two floats (miter limit, dash offset).
    virtual SDKResult CreateStrokeStyle(const uint32_t properties[7], const float* dashes, uint32_t dashCount,
                                        IStrokeStyle** out) = 0;
    virtual SDKResult CreateBitmapFromTexture(ISDKComponent* texture, I2DRenderTargetBitmap** out) = 0;
    // extend code 1: the bitmap repeats.
    virtual SDKResult CreateBitmapBrush(I2DRenderTargetBitmap* bitmap, int32_t extendX, int32_t extendY,
                                        I2DRenderTargetBrush** out) = 0;
    virtual SDKResult GetFactory(I2DRenderTargetFactory** out) = 0;
    virtual SDKResult FillPath(I2DGraphicsPath* path, I2DRenderTargetBrush* brush) = 0;
    virtual SDKResult DrawPath(I2DGraphicsPath* path, I2DRenderTargetBrush* brush, float width,
                               IStrokeStyle* style) = 0;
    // Text at a point of the target's coordinates, centred on it.
    virtual SDKResult DrawTextAt(const SDKString* text, const PointF2D* at, float pointSize,
                                 I2DRenderTargetBrush* brush, I2DRenderTargetBrush* halo) = 0;
    // Drawing on the target with Qt (the symbolizer's own drawing): the
    // painter while drawing is open, its transform set to the target's.
    virtual QPainter* Painter() = 0;
};

}  // namespace gfx

namespace vis::scene {

class ITexture : public ISDKComponent {
public:
    static constexpr const char* kName = "ITexture";
    // format 2: 32-bit pixels as the bytes of the array, rows of stride bytes.
    virtual SDKResult SetImage(uint32_t width, uint32_t height, int32_t format, int32_t stride, int32_t code,
                               const SDKArray* pixels) = 0;
    // Copies a rectangle back into bytes of the same layout.
    virtual SDKResult CopyTo(const int32_t rect[4], int32_t format, int32_t stride, int32_t code, uint64_t bytes,
                             void* address) = 0;
    virtual QImage* Image() = 0;
};
class ISDKParameters : public ISDKComponent {
public:
    static constexpr const char* kName = "ISDKParameters";
    virtual SDKResult GetValue(uint32_t key, SDKAny* value) = 0;
    virtual SDKResult Reserved1() = 0;
    virtual SDKResult Reserved2() = 0;
    virtual SDKResult SetValue(const uint32_t& key, const SDKAny* value) = 0;
};
class IGraphicContextInitialParameters : public ISDKParameters {
public:
    static constexpr const char* kName = "IGraphicContextInitialParameters";
};
class IGraphicContext : public ISDKComponent {
public:
    static constexpr const char* kName = "IGraphicContext";
    virtual SDKResult CreateTexture2D(int32_t format, uint32_t width, uint32_t height, ITexture** out) = 0;
    virtual SDKResult CreateRenderTarget(ITexture* texture, gfx::I2DRenderTarget** out) = 0;
    virtual SDKResult GetGeometryPathFactory(geometry::I2DGeometryPathFactory** out) = 0;
    virtual SDKResult GetRenderTargetFactory(gfx::I2DRenderTargetFactory** out) = 0;
};
class IGraphicContextFactory : public ISDKComponent {
public:
    static constexpr const char* kName = "IGraphicContextFactory";
    virtual SDKResult CreateGraphicContext(int32_t reserved, IGraphicContextInitialParameters* parameters,
                                           IGraphicContext** out) = 0;
};

// The parameter set the renderers hand to the factory (empty).
class GraphicContextInitParametersHelper final
    : public SDKRefCounted<GraphicContextInitParametersHelper, IGraphicContextInitialParameters> {
public:
    SDKResult QueryInterface(const char* name, void** out) override;
    SDKResult GetValue(uint32_t key, SDKAny* value) override;
    SDKResult Reserved1() override { return SDK_E_NOT_SUPPORTED; }
    SDKResult Reserved2() override { return SDK_E_NOT_SUPPORTED; }
    SDKResult SetValue(const uint32_t& key, const SDKAny* value) override;
    virtual ~GraphicContextInitParametersHelper();

private:
    std::map<uint32_t, SDKAnyHandler> values_;
};

}  // namespace vis::scene

// Called by RegisterGeodatabaseReadComponents.
void RegisterGraphicsComponents();

// Owns one SDK array (type, element size, count), filled from a source of
// exactly elementSize * count bytes.
class SDKArrayHandler {
public:
    SDKArrayHandler(uint16_t type, uint32_t elementSize, uint64_t count, const void* source, uint64_t length);
    explicit SDKArrayHandler(const SDKArray* source);
    ~SDKArrayHandler();
    SDKArrayHandler(const SDKArrayHandler&) = delete;
    SDKArrayHandler& operator=(const SDKArrayHandler&) = delete;
    const SDKArray* Get() const;
    SDKArray* Get();

private:
    alignas(8) unsigned char record_[24] = {};
};

}  // namespace sdk
