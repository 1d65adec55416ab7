#pragma once
// What the chart manager needs of a chart view. The chart view derives from
// MapViewLink; the manager reaches a view only through these calls and the
// few members it reads and writes itself, so that it can be tested with a
// recording view and built before the view.
#include <cstdint>
#include <atomic>
#include <string>
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/render_interfaces.h"
// TMapViewInitialValues: the start values a view takes when it is attached.
// The manager itself reads only the presentation name and the display category.
#include "chart/manager/map_view_initial_values.h"

namespace chart::manager {

class MapManager;
struct TMapGeoDatabase;

// Kinds of MapViewLink::SetKernelObject.
namespace viewobject {
constexpr int32_t kPresentationLibrary = 3;
constexpr int32_t kMainPresentation = 4;
constexpr int32_t kSecondPresentation = 5;
constexpr int32_t kProjection = 8;
}  // namespace viewobject

// Kinds of MapViewLink::SetOption.
namespace viewoption {
constexpr int32_t kDangerWorker = 7;
constexpr int32_t kDangerInterval = 9;
constexpr int32_t kBackgroundDraw = 11;
}  // namespace viewoption

class MapViewLink {
public:
    virtual ~MapViewLink() = default;

    // 27 main view, 28 small view, 29 third view.
    virtual int32_t ViewId() const = 0;
    // Set by the view's own initialisation.
    virtual bool IsReady() const = 0;

    virtual int32_t BeginUpdate() = 0;
    // Returns 1 and does nothing when no update is open.
    virtual int32_t EndUpdate(bool noRedraw) = 0;
    // May throw; the manager guards every call that can.
    virtual chartkernel::HRESULT SetKernelObject(int32_t kind, chartkernel::IUnknown* object) = 0;
    virtual chartkernel::HRESULT SetOption(int32_t kind, int32_t value) = 0;
    virtual void ApplyInitialValues(const TMapViewInitialValues& values) = 0;
    // The view's built-in record used when none is given.
    virtual const TMapViewInitialValues& DefaultInitialValues() const = 0;
    // 0 when the category was taken.
    virtual int32_t SetDisplayCategory(int32_t category) = 0;
    // Replaces an entry of the same name.
    virtual chartkernel::HRESULT AddDatabase(const TMapGeoDatabase& database) = 0;
    virtual chartkernel::HRESULT RemoveDatabase(const TMapGeoDatabase& database) = 0;
    virtual chartkernel::HRESULT AddTopicPresentation(chartkernel::IUnknown* presentation) = 0;
    // E_INVALIDARG when the palette cannot be copied.
    virtual chartkernel::HRESULT SetPalette(const chartkernel::PaletteHandle& palette, int32_t scheme) = 0;
    // Stored only; nothing in the view reads it.
    virtual void SetManagerLabel(const std::string& /*label*/) {}
    virtual int32_t ReleasePresentations() = 0;
    // Null text clears the selection.
    virtual chartkernel::HRESULT SelectObject(const char16_t* guidText, int32_t flag, void* reserved,
                                              int32_t reserved2) = 0;
    virtual int32_t ShowObjectInDatabase(const std::string& databaseName, const std::string& objectId) = 0;
    // The main presentation set with kind 4 (null when none).
    virtual chartkernel::IUnknown* MainPresentation() const = 0;
    // The view's chart time (date-time, days since 30 December 1899, local);
    // 0 when the view keeps none (the current time is then used).
    virtual double ChartTime() const { return 0.0; }

    // Members the manager writes directly.
    MapManager* owner = nullptr;
    bool managerInitialised = false;
    bool limitedScale = false;
    // Some database has its piracy layer on: the view then filters that
    // layer while drawing (read by its drawing thread).
    std::atomic<bool> piracy{false};
    bool aioLayer = false;  // main view only
    std::string presentationName;
};

}  // namespace chart::manager
