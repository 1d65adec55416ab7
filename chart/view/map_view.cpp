// The view object as a whole: construction, initialisation and release,
// the kernel objects and options others reach through it, and the view
// limits every change of position, scale or rotation ends in.

#include "chart/view/map_view.h"

#include <exception>
#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace chart::view {

using namespace chartkernel;

namespace {

double TodayOleDate() {
    // Days since 30 December 1899.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

}  // namespace

void CentredClientRect(const ClientRect& client, ClientRect* centred, int32_t* halfWidth, int32_t* halfHeight) {
    const int32_t h = (client.right - client.left + 1) / 2;
    const int32_t v = (client.bottom - client.top) / 2;
    if (centred) *centred = ClientRect{client.left - h, v - client.bottom, client.right - h, v - client.top};
    if (halfWidth) *halfWidth = h;
    if (halfHeight) *halfHeight = v;
}

MapView::MapView()
    : colourMap_(1024), classFilter_(228, 0), viewingGroupLock_(std::make_unique<ordan::util::CritSection>()) {
    renderer_.SetMarkerPainter(&MapViewSearch::PaintSelectedObject);
    for (int i = 0; i < 1024; ++i) colourMap_[i] = static_cast<int16_t>(i);
    const double today = TodayOleDate();
    dateLast_ = today;
    dateFirst_ = today - 84;
    reviewStart_ = reviewEnd_ = today;
    // The standard display: base and standard groups on, "other" off.
    viewingGroups_.id = 0;
    viewingGroups_.BuildDefaultTree();
    viewingGroups_.SwitchOn(10000, true, false);
    viewingGroups_.SwitchOn(20000, true, false);
    viewingGroups_.SwitchOff(30000, true, false);
}

MapView::~MapView() {
    UnInit();
    mainFilter_ = nullptr;
    lightsFilter_ = nullptr;
    thirdFilter_ = nullptr;
}

// ---- identity -----------------------------------------------------------------

HRESULT MapView::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::kIID || iid == IGeoDatabaseQueryFilter::kIID) {
        AddRef();
        *out = static_cast<IGeoDatabaseQueryFilter*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

// The owner deletes the view; counts never destroy it.
uint32_t MapView::AddRef() { return refCount_.fetch_add(1) + 1; }
uint32_t MapView::Release() { return refCount_.fetch_sub(1) - 1; }

HRESULT MapView::Filter(int32_t, IGeoObject* object, int32_t* decision) { return FilterObject(object, decision); }

// ---- notification ----------------------------------------------------------------

void MapView::SetNotify(MapViewNotify notify) { notify_ = std::move(notify); }

void MapView::Log(int32_t value, const std::string& text) const {
    if (notify_) {
        try {
            notify_(kMapNotifyLog, value, nullptr, 0, text);
        } catch (const std::exception&) {}
    }
}

// Lines of Init, UnInit and the query building also go to the debug output.
void MapView::LogDebug(int32_t value, const std::string& text) const {
    Log(value, text);
    std::fprintf(stderr, "%s\n", text.c_str());
}

// ---- life cycle ---------------------------------------------------------------------

int32_t MapView::Init(MapViewWindow* window, int32_t kind, const chart::manager::TMapViewInitialValues* monitor) {
    LogDebug(0, "<MapView::Init> Starting");
    RegisterRenderClasses();
    kind_ = kind;
    window_ = window;
    if (initialised_) {
        LogDebug(0, "<MapView::Init> Already Initialized, completed");
        return 1;
    }
    struct Step {
        const char* label;
        bool ok;
    };
    const Step steps[] = {
        {"GeoCanvas.GeoProjection", SUCCEEDED(CreateGeoProjection(canvasProjection_.Put()))},
        {"GeoProjection", SUCCEEDED(CreateGeoProjection(drawProjection_.Put()))},
        {"GeoProjection2", SUCCEEDED(CreateGeoProjection(fitProjection_.Put()))},
        {"Canvas.MapViewport", SUCCEEDED(CreateMapViewport(canvasViewport_.Put()))},
        {"MapViewport", SUCCEEDED(CreateMapViewport(drawViewport_.Put()))},
    };
    for (const Step& s : steps) {
        if (!s.ok) {
            LogDebug(0, std::string("<MapView::Init> Exception (") + s.label + "), starting UnInit");
            UnInit();
            return 0;
        }
    }
    canvas_ = GeoCanvas{};
    canvas_.projection = canvasProjection_.Get();
    canvas_.viewport = canvasViewport_.Get();
    try {
        ApplyInitialView(chart::manager::TMapViewInitialValues::Default());
        ApplyDisplayParamsToTable(chart::manager::TMapViewInitialValues::Default().displayParams);
        TGeoProjectionInit read;
        if (SUCCEEDED(canvasProjection_->GetInit(&read)))
            state_.ChangePosition([&](ViewPosition& p) { p.init = read; });
        int32_t ppm = 0;
        if (monitor) {
            ppm = MonitorPixelsPerMetre(monitor->monitorDiagonal, monitor->aspectWidth, monitor->aspectHeight,
                                        monitor->pixelsWide);
        } else {
            const int32_t screenWidth = window_ ? std::max(window_->GetClientRect().Width(), 1) : 1600;
            ppm = static_cast<int32_t>(std::lround(static_cast<double>(screenWidth) * 10000.0 / 3238.0));
        }
        state_.ChangePosition([&](ViewPosition& p) { p.init.pixelsPerMetreX = p.init.pixelsPerMetreY = ppm; });
        queryLock_ = std::make_unique<ordan::util::CritSection>();
        renderer_.MakeLocks();
        dangers_.MakeLocks();
        dangers_.SetUpForKind(kind_);
        UpdateProjection();
    } catch (const std::exception&) {
        LogDebug(0, "<MapView::Init> Exception (other), starting UnInit");
        UnInit();
        return 0;
    }
    initialised_ = true;
    LogDebug(0, "<MapView::Init> Completed successfully");
    return 1;
}

void MapView::UnInit() {
    LogDebug(0, "<MapView::UnInit> Starting");
    // Workers first: nothing below may be freed while a thread still uses it.
    renderer_.StopBackgroundDraw();
    dangers_.StopChecks();
    state_.SetPalette(nullptr, state_.PaletteScheme());
    databases_.clear();
    symbs_.clear();
    renderer_.ReleaseKernelObjects();
    libraryDraw_ = nullptr;
    library_ = nullptr;
    presentation_ = nullptr;
    secondPresentation_ = nullptr;
    canvas_ = GeoCanvas{};
    canvasProjection_ = nullptr;
    drawProjection_ = nullptr;
    fitProjection_ = nullptr;
    canvasViewport_ = nullptr;
    drawViewport_ = nullptr;
    queryLock_.reset();
    renderer_.ReleaseLocks();
    dangers_.ReleaseLocks();
    initialised_ = false;
    managerInitialised = false;
}

void MapView::ApplyInitialView(const chart::manager::TMapViewInitialValues& v) {
    state_.ChangePosition([&](ViewPosition& p) {
        p.init.scale = static_cast<uint32_t>(std::clamp(v.scale, 1.0, 500000000.0));
        p.scale = p.init.scale;
        p.init.centreLon = v.centreLon;
        p.init.centreLat = v.centreLat;
        p.init.param1 = v.projectionParam1;
        p.init.param2 = v.projectionParam2;
        p.dataScale = static_cast<uint32_t>(std::max(v.dataScale, 0));
        p.rotation = std::fmod(v.rotation, 360.0);
        if (p.rotation < 0) p.rotation += 360.0;
        p.anchor = GeoPoint{p.init.centreLon, p.init.centreLat};
        if (canvasProjection_) canvasProjection_->SetInit(&p.init);
        if (canvasViewport_) canvasViewport_->SetRotation(p.rotation);
    });
}

int32_t MapView::ApplyInitialValues(const chart::manager::TMapViewInitialValues* v) {
    if (!v) return 1;
    BeginUpdate();
    ApplyInitialView(*v);
    if (initialised_) {
        const int32_t ppm = MonitorPixelsPerMetre(v->monitorDiagonal, v->aspectWidth, v->aspectHeight, v->pixelsWide);
        if (ppm > 0)
            state_.ChangePosition([&](ViewPosition& p) { p.init.pixelsPerMetreX = p.init.pixelsPerMetreY = ppm; });
    }
    ApplyDisplayParamsToTable(v->displayParams);
    SetPaletteBrightness(v->paletteBrightness, v->paletteBrightness);
    uint8_t flags[9] = {0,
                        static_cast<uint8_t>(v->displayFlagC != 0),
                        static_cast<uint8_t>(v->displayFlagD == 0),
                        static_cast<uint8_t>(v->displayFlagA != 0),
                        static_cast<uint8_t>(v->displayFlagB != 0),
                        0,
                        0,
                        0,
                        0};
    SetDisplayFlags(flags);
    dangers_.ApplyInitialValues(*v);
    UpdateProjection();
    initialValuesApplied_ = true;
    renderer_.MarkReady();
    EndUpdate(false);
    return 0;
}

// ---- kernel objects and options ---------------------------------------------------

// Null clears a presentation slot; anything else must be a presentation.
static bool IsPresentation(IUnknown* object) {
    if (!object) return true;
    ComPtr<IGeoPresentation> p;
    return SUCCEEDED(object->QueryInterface(IGeoPresentation::kIID, reinterpret_cast<void**>(p.Put())));
}

HRESULT MapView::SetKernelObject(int32_t kind, IUnknown* object) {
    try {
        switch (kind) {
            case chart::manager::viewobject::kPresentationLibrary: {
                ComPtr<IPresentationLibrary> lib;
                if (object &&
                    FAILED(object->QueryInterface(IPresentationLibrary::kIID, reinterpret_cast<void**>(lib.Put()))))
                    return E_INVALIDARG;
                BeginUpdate();
                libraryDraw_ = nullptr;
                library_ = lib;
                if (library_) {
                    // A library that fails here still gets its bracket closed.
                    try {
                        ComPtr<IGeoDraw> draw;
                        if (SUCCEEDED(library_->GetDrawObject(draw.Put()))) libraryDraw_ = draw;
                    } catch (const std::exception&) { libraryDraw_ = nullptr; }
                }
                canvas_.draw = libraryDraw_.Get();
                EndUpdate(false);
                return S_OK;
            }
            case chart::manager::viewobject::kMainPresentation: {
                if (!IsPresentation(object)) return E_INVALIDARG;
                const ComPtr<IUnknown> held(object);
                BeginUpdate();
                presentation_ = held;
                if (object) AddTopicPresentation(object);
                EndUpdate(false);
                return S_OK;
            }
            case chart::manager::viewobject::kSecondPresentation: {
                if (!IsPresentation(object)) return E_INVALIDARG;
                secondPresentation_ = ComPtr<IUnknown>(object);
                LoadColourMap(secondPresentation_.Get());
                return S_OK;
            }
            case chart::manager::viewobject::kProjection: {
                ComPtr<IGeoProjection> p;
                if (object && FAILED(object->QueryInterface(IGeoProjection::kIID, reinterpret_cast<void**>(p.Put()))))
                    return E_INVALIDARG;
                canvasProjection_ = p;
                canvas_.projection = canvasProjection_.Get();
                return S_OK;
            }
            default: return E_INVALIDARG;
        }
    } catch (const std::exception&) { return E_UNEXPECTED; }
}

HRESULT MapView::GetKernelObject(int32_t kind, IUnknown** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    IUnknown* object = nullptr;
    ComPtr<IDisplayList> frontList;
    switch (kind) {
        case chart::manager::viewobject::kPresentationLibrary: object = library_.Get(); break;
        case chart::manager::viewobject::kMainPresentation: object = presentation_.Get(); break;
        case chart::manager::viewobject::kSecondPresentation: object = secondPresentation_.Get(); break;
        case chart::manager::viewobject::kProjection: object = canvasProjection_.Get(); break;
        case 13:
            frontList = renderer_.FrontDisplayList();
            object = frontList.Get();
            break;
        case 17:
            object = renderer_.threadDraw_ ? static_cast<IUnknown*>(renderer_.threadDraw_.Get()) : libraryDraw_.Get();
            break;
        case 18: object = canvasViewport_.Get(); break;
        case 23: object = renderer_.threadProjection_.Get(); break;
        case 24: object = renderer_.threadViewport_.Get(); break;
        default: return E_NOINTERFACE;
    }
    if (!object) return E_NOINTERFACE;
    object->AddRef();
    *out = object;
    return S_OK;
}

HRESULT MapView::SetOption(int32_t kind, int32_t value) {
    switch (kind) {
        case chart::manager::viewoption::kDangerWorker:
        case chart::manager::viewoption::kDangerInterval:
            // The own-ship worker belongs to the danger checks; without them
            // there is no worker and nothing to do.
            return dangers_.SetWorkerOption(kind, value);
        case chart::manager::viewoption::kBackgroundDraw:
            if (value)
                renderer_.StartBackgroundDraw();
            else
                renderer_.StopBackgroundDraw();
            return S_OK;
        default: return E_INVALIDARG;
    }
}

int32_t MapView::SetPixelDensity(int32_t across, int32_t down) {
    BeginUpdate();
    state_.ChangePosition([&](ViewPosition& p) {
        p.init.pixelsPerMetreX = across;
        p.init.pixelsPerMetreY = down;
    });
    UpdateProjection();
    EndUpdate(false);
    return 0;
}

// ---- view limits ---------------------------------------------------------------------

namespace {

// Scale within 25 .. 500,000,000; the window must not show beyond 85 degrees
// of latitude nor more than one world width.
void ApplyViewLimits(ViewPosition& p, const ClientRect& client) {
    TGeoProjectionInit& init = p.init;
    init.scale = std::clamp<uint32_t>(init.scale, 25u, 500000000u);
    const double ppm = init.pixelsPerMetreX > 0 ? init.pixelsPerMetreX : 3780.0;
    const int32_t width = std::max(client.Width(), 1);
    const int32_t height = std::max(client.Height(), 1);
    // One world width: the equator's length at this scale must fill the window.
    constexpr double kEquatorMetres = 40075016.686;
    const double worldPixels = kEquatorMetres / init.scale * ppm;
    if (worldPixels < width) {
        init.scale = static_cast<uint32_t>(std::clamp(kEquatorMetres * ppm / width, 25.0, 500000000.0));
    }
    // Keep the visible latitudes within 85 degrees: pull the centre back.
    const double halfHeightMetres = height / 2.0 / ppm * init.scale;  // on the chart at the centre latitude
    const double maxMercY = std::log(std::tan(M_PI / 4 + deg2rad(85.0) / 2));
    const double radius = kEquatorMetres / (2 * M_PI);
    const double halfSpan = halfHeightMetres / radius;  // in Mercator y of the equator's scale
    double lat = nrm2deg(init.centreLat);
    double y = std::log(std::tan(M_PI / 4 + deg2rad(lat) / 2));
    const double limit = std::max(maxMercY - halfSpan * std::cos(deg2rad(lat)), 0.0);
    if (std::fabs(y) > limit) {
        y = std::copysign(limit, y);
        lat = rad2deg(2 * std::atan(std::exp(y)) - M_PI / 2);
        init.centreLat = deg2nrm(lat);
    }
}

}  // namespace

void MapView::UpdateProjection() {
    const ClientRect client = WindowClient();
    state_.ChangePosition([&](ViewPosition& p) {
        ApplyViewLimits(p, client);
        p.scale = p.init.scale;
    });
}

ClientRect MapView::WindowClient() const { return window_ ? window_->GetClientRect() : ClientRect{}; }

// ---- overlay flags ------------------------------------------------------------------------

void MapView::SetRadarOverlay(int32_t on) {
    radarOverlay_ = on != 0;
    dangers_.RadarOverlaySwitched();
}

int32_t MapView::DrawRadarUnderlay(QPainter& dc, int32_t /*stage*/) {
    MapViewRadar* radar = radar_.load();
    if (radarOverlay_ && radar) radar->PrepareOverlay(dc);
    return 0;
}

void MapView::PaintRadarOnScene() {
    MapViewRadar* radar = radar_.load();
    if (!initialised_ || !renderer_.IsRunning() || renderer_.IsStopping() || !renderer_.sceneSwapLock_ ||
        !radarOverlay_ || !radar)
        return;
    ordan::util::cLock swapLock(renderer_.sceneSwapLock_.get());
    // The window copies the front scene under the query lock.
    ordan::util::cLock queryLock(queryLock_.get());
    if (renderer_.front_.image) radar->PaintOnScene(*renderer_.front_.image);
}

// ---- update counter ------------------------------------------------------------------------

int32_t MapView::BeginUpdate() { return renderer_.BeginUpdate(); }

int32_t MapView::EndUpdate(bool noRedraw) { return renderer_.EndUpdate(noRedraw); }

void MapView::Redraw() {
    if (!initialised_ || !managerInitialised) return;
    BeginUpdate();
    EndUpdate(false);
}

// ---- selection (MapViewLink) -----------------------------------------------------------------

HRESULT MapView::SelectObject(const char16_t* guidText, int32_t flag, void* reserved, int32_t reserved2) {
    return search_.SelectObject(guidText, flag, reserved, reserved2);
}

int32_t MapView::ShowObjectInDatabase(const std::string& databaseName, const std::string& objectId) {
    return search_.ShowObjectInDatabase(databaseName, objectId);
}

}  // namespace chart::view
