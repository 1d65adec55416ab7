#pragma once

// Shared by the drawing objects of the presentation library (not part of
// the kernel's interface): the property table read into settings, the scene
// geometry of a canvas, device-context handles of the stage events, the
// guard that keeps exceptions inside kernel calls, and the internal
// constructors of the drawing object and the presentation.

#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/feature_portrayal.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel::draw_support {

// A property as a number; fallback when absent or not numeric.
double ParamNumber(const CMDispParams* params, int32_t id, double fallback);
// The colour scheme of the table (property 85), fallback when absent or out of range.
int SchemeOf(const CMDispParams* params, int fallback);
// The portrayal settings the table asks for.
PortrayalSettings SettingsOf(const CMDispParams* params);
// Where a canvas draws: projection, viewport and the painter's mapping of
// logical units to pixels. None without a projection set-up.
std::optional<SceneGeometry> SceneOf(const GeoCanvas& canvas);

// A device-context handle (DrawContextFromHandle) for the length of one play.
class ContextHandle {
public:
    explicit ContextHandle(QPainter* painter);
    ~ContextHandle();
    ContextHandle(const ContextHandle&) = delete;
    ContextHandle& operator=(const ContextHandle&) = delete;
    int32_t value() const { return handle_; }

private:
    int32_t handle_ = 0;
};

// No exception leaves a kernel call: allocation failures and anything else
// thrown while portraying (a portrayal run's on a paint worker comes back
// to the caller) become result codes, counted by kind in the drawing faults.
template <class F>
HRESULT Guarded(F&& body) {
    try {
        return body();
    } catch (...) {
        const win::FailureKind kind = win::CurrentFailure().kind;
        SharedDrawingFaults().failedCalls.Add(kind);
        return kind == win::FailureKind::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
    }
}

// The library's objects; `libraryScheme` is the scheme last asked of the
// library (palette or play), shared by its presentations and drawing
// objects, each of which may outlive the library.
using SharedScheme = std::shared_ptr<std::atomic<int>>;
HRESULT CreateDrawObject(SharedScheme libraryScheme, IGeoDraw** out);
HRESULT CreatePresentation(SharedScheme libraryScheme, const GUID& topic, const std::string& name, int32_t symbolScaleA,
                           int32_t symbolScaleB, IUnknown** out);

}  // namespace chartkernel::draw_support
