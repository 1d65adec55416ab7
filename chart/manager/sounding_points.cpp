#include "chart/manager/sounding_points.h"

#include <string>

namespace chart::manager {

namespace ck = chartkernel;

KernelResultError::KernelResultError(ck::HRESULT code)
    : std::runtime_error("kernel result " + std::to_string(static_cast<uint32_t>(code))), code_(code) {}

C3DObjectHelper::C3DObjectHelper(ck::IGeoObject* object) {
    if (!object) throw KernelResultError(ck::E_POINTER);
    int32_t kind = 0;
    if (ck::FAILED(object->GetGeometryKind(&kind)) || kind != 6) throw KernelResultError(ck::E_INVALIDARG);
    object_ = ck::ComPtr<ck::IGeoObject>(object);
    std::vector<uint8_t> block;
    if (ck::FAILED(object->GetGeometry(&block))) return;
    geo_metrics_t metrics;
    if (!ParseGeometryBlock(block, 6, &metrics) || metrics.sets.empty()) return;
    points_ = std::move(metrics.sets.front().points);
}

ck::HRESULT C3DObjectHelper::GetDepth(uint32_t index, double* depth) const {
    if (index >= points_.size()) return ck::E_INVALIDARG;
    if (depth) *depth = points_[index].depth;
    return ck::S_OK;
}

ck::HRESULT C3DObjectHelper::ToScreen(ck::PlanePoint* out, uint32_t index, ck::IGeoProjection* projection,
                                      ck::IMapViewport* viewport) const {
    if (index >= points_.size() || !out) return ck::E_INVALIDARG;
    if (!projection) return ck::E_POINTER;
    const GeoPoint g{points_[index].x, points_[index].y};
    projection->GeoToPlane(&g, out);
    if (viewport) {
        const ck::PlanePoint plane = *out;
        viewport->PlaneToDevice(&plane, 1, out);
    }
    return ck::S_OK;
}

}  // namespace chart::manager
