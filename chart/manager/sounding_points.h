#pragma once
// Indexed access to the soundings of a 3-D point object (geometry type 6):
// the depth of each point and its position on the screen.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "chart/manager/packed_geometry.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chart::manager {

// A kernel result that ends a constructor.
class KernelResultError : public std::runtime_error {
public:
    explicit KernelResultError(chartkernel::HRESULT code);
    chartkernel::HRESULT Code() const { return code_; }

private:
    chartkernel::HRESULT code_;
};

class C3DObjectHelper {
public:
    // Throws KernelResultError: E_POINTER for no object, E_INVALIDARG for an
    // object of another geometry type. An object whose geometry cannot be
    // read holds no points.
    explicit C3DObjectHelper(chartkernel::IGeoObject* object);
    C3DObjectHelper(const C3DObjectHelper&) = delete;
    C3DObjectHelper& operator=(const C3DObjectHelper&) = delete;

    uint32_t Count() const { return static_cast<uint32_t>(points_.size()); }
    // E_INVALIDARG without points or for an index past the end.
    chartkernel::HRESULT GetDepth(uint32_t index, double* depth) const;
    // The point through the projection and, when given, the viewport (device
    // units). E_INVALIDARG without points or for an index past the end,
    // E_POINTER without a projection.
    chartkernel::HRESULT ToScreen(chartkernel::PlanePoint* out, uint32_t index, chartkernel::IGeoProjection* projection,
                                  chartkernel::IMapViewport* viewport) const;
    // Forgets the points.
    void Unlock() { points_.clear(); }

private:
    chartkernel::ComPtr<chartkernel::IGeoObject> object_;
    std::vector<GeoPoint3D> points_;
};

}  // namespace chart::manager
