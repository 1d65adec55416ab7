#include "platform/chartkernel/render/draw_support.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace chartkernel {

const Variant* FindDispParam(const CMDispParams* params, int32_t id) {
    if (!params || !params->values || !params->ids) return nullptr;
    const uint32_t n = params->idCount ? std::min(params->idCount, params->valueCount) : params->valueCount;
    for (uint32_t i = 0; i < n; ++i)
        if (params->ids[i] == id) return &params->values[i];
    return nullptr;
}

QTransform SceneLogicalTransform(int width, int height) { return CentredDeviceTransform(width, height); }

namespace {

std::mutex& contextLock() {
    static std::mutex m;
    return m;
}
std::map<int32_t, QPainter*>& contexts() {
    static std::map<int32_t, QPainter*> c;
    return c;
}

}  // namespace

QPainter* DrawContextFromHandle(int32_t handle) {
    std::lock_guard lock(contextLock());
    auto it = contexts().find(handle);
    return it == contexts().end() ? nullptr : it->second;
}

namespace draw_support {

ContextHandle::ContextHandle(QPainter* painter) {
    static std::atomic<int32_t> next{1};
    handle_ = next.fetch_add(1);
    if (handle_ <= 0) handle_ = next = 1;  // wrapped after two billion plays
    std::lock_guard lock(contextLock());
    contexts()[handle_] = painter;
}

ContextHandle::~ContextHandle() {
    std::lock_guard lock(contextLock());
    contexts().erase(handle_);
}

double ParamNumber(const CMDispParams* params, int32_t id, double fallback) {
    double v;
    const Variant* p = FindDispParam(params, id);
    return p && p->ToDouble(&v) ? v : fallback;
}

int SchemeOf(const CMDispParams* params, int fallback) {
    const int s = static_cast<int>(ParamNumber(params, dispprop::kPalette, fallback));
    return s >= 0 && s < kColourSchemeCount ? s : fallback;
}

PortrayalSettings SettingsOf(const CMDispParams* params) {
    PortrayalSettings s;
    s.shallowContour = ParamNumber(params, dispprop::kShallowContour, s.shallowContour);
    s.safetyContour = ParamNumber(params, dispprop::kSafetyContour, s.safetyContour);
    s.deepContour = ParamNumber(params, dispprop::kDeepContour, s.deepContour);
    s.safetyDepth = ParamNumber(params, dispprop::kSafetyDepth, s.safetyDepth);
    s.fourShades = ParamNumber(params, dispprop::kFourShades, 0) != 0;
    s.shallowPattern = ParamNumber(params, dispprop::kShallowPattern, 0) != 0;
    s.applyScamin = ParamNumber(params, dispprop::kApplyScamin, 1) != 0;
    s.reviewLater = ParamNumber(params, dispprop::kReviewLater, 0) != 0;
    s.reviewEarlier = ParamNumber(params, dispprop::kReviewEarlier, 0) != 0;
    s.displayTimeFirst = ParamNumber(params, dispprop::kDisplayTimeFirst, 0);
    s.displayTimeSecond = ParamNumber(params, dispprop::kDisplayTimeSecond, 0);
    if (FindDispParam(params, dispprop::kTextFlags)) {
        s.textFlags = static_cast<uint32_t>(ParamNumber(params, dispprop::kTextFlags, 0));
    } else {
        if (ParamNumber(params, dispprop::kImportantText, 1) != 0) s.textFlags |= 0x2;
        if (ParamNumber(params, dispprop::kOtherText, 0) != 0) s.textFlags |= 0x4;
        if (ParamNumber(params, dispprop::kLightText, 0) != 0) s.textFlags |= 0x10;
    }
    return s;
}

// The scene geometry of a canvas: its projection, viewport and the
// painter's mapping of logical units to pixels.
std::optional<SceneGeometry> SceneOf(const GeoCanvas& canvas) {
    TGeoProjectionInit init;
    if (!canvas.projection || FAILED(canvas.projection->GetInit(&init))) return std::nullopt;
    double rotation = 0.0;
    if (canvas.viewport) canvas.viewport->GetRotation(&rotation);
    // Logical units to scene pixels: the painter's mapping, or the centred
    // mapping of its device when the caller left the painter unmapped.
    QTransform toPixel = canvas.dc->transform();
    if (toPixel.isIdentity() && canvas.dc->device())
        toPixel = SceneLogicalTransform(canvas.dc->device()->width(), canvas.dc->device()->height());
    const QRectF logical(QPointF(std::min(canvas.left, canvas.right), std::min(canvas.top, canvas.bottom)),
                         QPointF(std::max(canvas.left, canvas.right), std::max(canvas.top, canvas.bottom)));
    return SceneGeometry(init, rotation, toPixel, toPixel.mapRect(logical));
}

}  // namespace draw_support
}  // namespace chartkernel
