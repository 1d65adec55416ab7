// Registration of the drawing classes with the kernel factory, so callers
// create them by class id like every other kernel object.

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel {

namespace {

template <class I, HRESULT (*Make)(I**)>
HRESULT makeUnknown(IUnknown** out) {
    if (!out) return E_POINTER;
    I* object = nullptr;
    const HRESULT hr = Make(&object);
    *out = object;
    return hr;
}

}  // namespace

void RegisterRenderClasses() {
    RegisterKernelClass(CLSID_GeoProjection, &makeUnknown<IGeoProjection, CreateGeoProjection>);
    RegisterKernelClass(CLSID_MapViewport, &makeUnknown<IMapViewport, CreateMapViewport>);
    RegisterKernelClass(CLSID_DisplayList, &makeUnknown<IDisplayList, CreateDisplayList>);
    RegisterKernelClass(CLSID_PresentationLibrary, &makeUnknown<IPresentationLibrary, CreatePresentationLibrary>);
    RegisterKernelClass(CLSID_ViewingGroupFilter, &makeUnknown<IViewingGroupFilter, CreateViewingGroupFilter>);
}

}  // namespace chartkernel
