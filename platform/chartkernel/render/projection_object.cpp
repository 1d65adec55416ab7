// The kernel's projection and viewport objects over the Mercator and
// rotation arithmetic.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/render/viewport_rotation.h"

namespace chartkernel {

namespace {

class GeoProjectionObject final : public ObjectBase<GeoProjectionObject, IGeoProjection, IGeoPlaneConverter> {
public:
    HRESULT GetInit(TGeoProjectionInit* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = projection_.init();
        return S_OK;
    }
    HRESULT SetInit(const TGeoProjectionInit* init) override {
        if (!init) return E_POINTER;
        std::lock_guard lock(mutex_);
        projection_.setInit(*init);
        return S_OK;
    }
    HRESULT GetCentre(GeoPoint* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = {projection_.init().centreLon, projection_.init().centreLat};
        return S_OK;
    }
    HRESULT GetScale(uint32_t* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = projection_.init().scale;
        return S_OK;
    }
    HRESULT PlaneToGeo(const PlanePoint* point, GeoPoint* out) override {
        if (!point || !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = projection_.planeToGeo(*point);
        return S_OK;
    }
    HRESULT GetRect(PlaneRect* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        const int32_t limit = MercatorProjection::latitudeLimit();
        // Half a world either side of the centre, the Mercator limit up and down.
        const PlanePoint north = projection_.geoToPlane({projection_.init().centreLon, limit});
        // Chart units wrap at 180 degrees: add in unsigned arithmetic.
        const auto eastEdge = static_cast<int32_t>(static_cast<uint32_t>(projection_.init().centreLon) + 0x7FFFFFFFu);
        const PlanePoint east = projection_.geoToPlane({eastEdge, 0});
        out->left = -std::fabs(east.x);
        out->right = std::fabs(east.x);
        out->top = north.y;
        out->bottom = projection_.geoToPlane({projection_.init().centreLon, -limit}).y;
        return S_OK;
    }
    HRESULT GeoRectToPlane(const GeoRect* rect, PlaneRect* out) override {
        if (!rect || !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = projection_.geoRectToPlane(*rect);
        return (out->right > out->left && out->top > out->bottom) ? S_OK : S_FALSE;
    }
    HRESULT GeoToPlane(const GeoPoint* point, PlanePoint* out) override {
        if (!point || !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = projection_.geoToPlane(*point);
        return S_OK;
    }
    HRESULT GeoPointsToPlane(const GeoPoint* points, int32_t count, PlanePoint* out) override {
        if (count < 0) return E_INVALIDARG;
        if (count > 0 && (!points || !out)) return E_POINTER;
        std::lock_guard lock(mutex_);
        for (int32_t i = 0; i < count; ++i) out[i] = projection_.geoToPlane(points[i]);
        return S_OK;
    }
    HRESULT PlaneRectToGeo(const PlaneRect* rect, GeoRect* inOut, int32_t flags) override {
        if (!rect || !inOut) return E_POINTER;
        GeoRect r;
        {
            std::lock_guard lock(mutex_);
            r = projection_.planeRectToGeo(*rect);
        }
        if ((flags & 1) != 0) {
            // Clip to the rectangle the caller started from (latitudes only:
            // the caller's longitudes are the whole world in practice).
            r.south = std::max(r.south, inOut->south);
            r.north = std::min(r.north, inOut->north);
        }
        *inOut = r;
        return S_OK;
    }

    // IGeoPlaneConverter, for objects that give their shape in our units.
    HRESULT GeoToPlane(const GeoPoint& point, PlanePoint* out) override { return GeoToPlane(&point, out); }
    HRESULT PlaneToGeo(const PlanePoint& point, GeoPoint* out) override { return PlaneToGeo(&point, out); }

private:
    std::mutex mutex_;
    MercatorProjection projection_;
};

class MapViewportObject final : public ObjectBase<MapViewportObject, IMapViewport> {
public:
    HRESULT GetAngle(double* radians) override {
        if (!radians) return E_POINTER;
        std::lock_guard lock(mutex_);
        *radians = rotation_.radians();
        return S_OK;
    }
    HRESULT GetRotation(double* degrees) override {
        if (!degrees) return E_POINTER;
        std::lock_guard lock(mutex_);
        *degrees = rotation_.degrees();
        return S_OK;
    }
    HRESULT SetRotation(double degrees) override {
        std::lock_guard lock(mutex_);
        rotation_.setDegrees(degrees);
        return S_OK;
    }
    HRESULT DeviceToPlane(const PlanePoint* device, PlanePoint* out) override {
        if (!device || !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = rotation_.deviceToPlane(*device);
        return S_OK;
    }
    HRESULT PlaneRectToDevice(const PlaneRect* plane, PlaneRect* out) override {
        if (!plane || !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = rotation_.planeRectToDevice(*plane);
        return S_OK;
    }
    HRESULT PlaneToDevice(const PlanePoint* plane, int32_t count, PlanePoint* out) override {
        if (count < 0) return E_INVALIDARG;
        if (count > 0 && (!plane || !out)) return E_POINTER;
        std::lock_guard lock(mutex_);
        for (int32_t i = 0; i < count; ++i) out[i] = rotation_.planeToDevice(plane[i]);
        return S_OK;
    }
    HRESULT DeviceRectToPlane(const PlaneRect* device, PlaneRect* out) override {
        if (!device || !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        *out = rotation_.deviceRectToPlane(*device);
        return S_OK;
    }

private:
    std::mutex mutex_;
    ViewportRotation rotation_;
};

}  // namespace

HRESULT CreateGeoProjection(IGeoProjection** out) {
    if (!out) return E_POINTER;
    *out = GeoProjectionObject::Create().Detach();
    return S_OK;
}

HRESULT CreateMapViewport(IMapViewport** out) {
    if (!out) return E_POINTER;
    *out = MapViewportObject::Create().Detach();
    return S_OK;
}

}  // namespace chartkernel
