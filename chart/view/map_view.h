#pragma once

// The chart view: one object per chart window. It owns the kernel
// projection and viewport of its window, the draw-ordered chart databases
// with their presentations and palette, its display settings and its copy
// of the viewing-group tree, and draws the chart on a background thread
// into off-screen scenes. The window side only copies the finished front
// scene (Paint / PresentScene).
//
// Threads: the drawing thread (BK_Execute) draws; the main thread calls
// everything else. BeginUpdate/EndUpdate may be called from any thread.
// Lock order where two are held together: scene swap lock, the radar
// manager's lock, query lock, shared danger lock.
//
// The danger checks (own-ship zone, route check) live with their own code
// and plug in through MapViewDangerPlugin: the view hands them its locks,
// calls them at the drawing pass's hand-over points and stops them before it
// releases its kernel objects.

#include <QImage>
#include <QRectF>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chart/view/light_description.h"
#include "chart/view/map_view_initial_values.h"
#include "chart/view/scale_levels.h"
#include "chart/view/map_legend_data.h"
#include "chart/view/update_review.h"
#include "chart/view/chart_catalogue_coverage.h"
#include "chart/manager/map_view_link.h"
#include "chart/view/object_search.h"
#include "chart/manager/view_scene.h"
#include "chart/viewing_group.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/locks.h"

class MapView;
class MapBGDrawThread;
class MapViewEvent;

// View kinds fixed at initialisation.
constexpr int32_t kMapViewMain = 27;
constexpr int32_t kMapViewOverview = 28;
constexpr int32_t kMapViewThird = 29;

// Callback codes.
constexpr int32_t kMapNotifySceneShown = 1;
constexpr int32_t kMapNotifyLog = 3;
constexpr int32_t kMapNotifyOwnShipCheckEnded = 4;
constexpr int32_t kMapNotifyRouteCheckEnded = 5;

// The view's notification callback: (code, value, pointer, further integer,
// text); the result is ignored.
using MapViewNotify =
    std::function<int(int32_t code, int32_t value, void* pointer, int32_t extra, const std::string& text)>;

// The panel a view draws for. Client rectangle in window pixels, y down.
struct ClientRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

class MapViewWindow {
public:
    virtual ~MapViewWindow() = default;
    virtual ClientRect GetClientRect() const = 0;
    // Margins {left, top, right, bottom} that other windows cover; none by default.
    virtual ClientRect GetCoveredMargins() const { return {}; }
    // Asks the window to repaint soon (any thread).
    virtual void RequestRepaint() {}
};

// Client rectangle to the kernel's device coordinates: half width
// h = (right - left + 1) / 2, half height v = (bottom - top) / 2 (towards
// zero); centred = {left - h, v - bottom, right - h, v - top}.
void CentredClientRect(const ClientRect& client, ClientRect* centred, int32_t* halfWidth, int32_t* halfHeight);

// Pixels per metre of a monitor: floor(pixelsAcross / screen width in metres).
int32_t MonitorPixelsPerMetre(double diagonalInches, double aspectWidth, double aspectHeight, int32_t pixelsAcross);

// Usage band of a display scale (7, 8, 1 .. 6 from the smallest scale down).
int32_t ScaleToUsageBand(uint32_t scale);

// One chart database of a view, in draw order.
struct TMapViewDatabase {
    std::string name;
    chartkernel::ComPtr<chartkernel::IUnknown> database;
    chartkernel::ComPtr<chartkernel::IUnknown> databaseInfo;  // IGeoDatabaseCells
    chartkernel::ComPtr<chartkernel::IUnknown> companion;
    chartkernel::ComPtr<chartkernel::IUnknown> datasetFilter;  // made by the view
    bool hasEnc = false;
};

// One topic presentation of a view.
struct TMapViewSymb {
    chartkernel::ComPtr<chartkernel::IUnknown> presentation;
    std::string name;
    chartkernel::GUID clsid{};
};

// The danger checks as the view sees them. Every call is guarded by the
// view: an exception thrown here is caught and logged.
class MapViewDangerPlugin {
public:
    virtual ~MapViewDangerPlugin() = default;
    // Drawing pass, before the play: route dangers drawn by the kernel
    // presentation (pass table in force, the scene's drawn-objects record set).
    virtual void DrawRouteDangersThroughPresentation(MapView& /*view*/, chartkernel::GeoCanvas& /*canvas*/,
                                                     const chartkernel::CMDispParams& /*pass*/, Scene& /*scene*/) {}
    // Drawing pass, after the play: route-danger object highlights.
    virtual void DrawRouteDangerHighlights(MapView& /*view*/, QPainter& /*dc*/, chartkernel::GeoCanvas& /*canvas*/) {}
    // Presenting: own-ship danger highlights into the composed picture
    // (view's canvas with the composition painter). True when drawn.
    virtual bool DrawPresentDangers(MapView& /*view*/, QPainter& /*dc*/, chartkernel::GeoCanvas& /*canvas*/) {
        return false;
    }
    // After every drawing pass (the armed route check runs now).
    virtual void AfterDrawingPass(MapView& /*view*/) {}
    // The view is being released: stop every worker, drop kernel references.
    virtual void Stop(MapView& /*view*/) {}
    // Own-ship worker switches reaching the view as options 7 (start/stop)
    // and 9 (interval in ms, -1 wait without time-out).
    virtual chartkernel::HRESULT SetWorkerOption(MapView& /*view*/, int32_t /*kind*/, int32_t /*value*/) {
        return chartkernel::S_OK;
    }
};

// Hooks for overlays that do not live in the view (radar, AIO layer).
class MapViewOverlayHooks {
public:
    virtual ~MapViewOverlayHooks() = default;
    // Draw-stage event of the kernel's play (stage numbers grow in a pass).
    virtual void OnDrawStage(MapView& /*view*/, QPainter& /*dc*/, int32_t /*stage*/) {}
    // The front scene changed (the radar takes it as its background).
    virtual void OnSceneSwapped(MapView& /*view*/, const QImage& /*front*/) {}
    // Radar overlay shown: no code-1 notification after a swap.
    virtual bool RadarShowing() const { return false; }
};

// Selected-object marker drawn by PresentScene (object selection plugs in).
using MapViewMarkerPainter = std::function<void(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas)>;

class MapView : public TGeoProjectionInit, public chartkernel::IGeoDatabaseQueryFilter, public MapViewLink {
public:
    MapView();
    virtual ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // ---- identity towards the kernel -----------------------------------
    chartkernel::HRESULT QueryInterface(const chartkernel::GUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    // Per-object filter of kernel queries: decision 0 keep, 1 leave out, 2 stop.
    virtual chartkernel::HRESULT FilterObject(chartkernel::IGeoObject* object, int32_t* decision);
    chartkernel::HRESULT Filter(int32_t reserved, chartkernel::IGeoObject* object, int32_t* decision) override;

    // ---- life cycle ----------------------------------------------------
    void SetNotify(MapViewNotify notify);
    // 1 on success or when already initialised, 0 on failure.
    int32_t Init(MapViewWindow* window, int32_t kind, const TMapViewInitialValues* monitor = nullptr);
    void UnInit();
    bool IsInitialised() const { return initialised_; }
    int32_t Kind() const { return kind_; }
    MapViewWindow* Window() const { return window_; }
    // The chart manager sets the owner and, when it has set the view up,
    // the manager-initialised flag (MapViewLink members); a view driven
    // without a manager marks itself attached.
    void SetAttached(bool attached) { managerInitialised = attached; }
    bool IsAttached() const { return managerInitialised; }
    MapManager* Owner() const { return owner; }
    bool IsReady() const override { return initialised_ && managerInitialised; }
    void SetSupplementaryProducts(bool on) { supplementaryProducts_ = on; }
    // 1 for a null record, else 0; applies the whole record and redraws.
    int32_t ApplyInitialValues(const TMapViewInitialValues* values);
    void ApplyInitialView(const TMapViewInitialValues& values);
    chartkernel::HRESULT SetKernelObject(int32_t kind, chartkernel::IUnknown* object) override;
    chartkernel::HRESULT GetKernelObject(int32_t kind, chartkernel::IUnknown** out);
    chartkernel::HRESULT SetOption(int32_t kind, int32_t value) override;

    // ---- what the chart manager calls (MapViewLink) ------------------------
    int32_t ViewId() const override { return kind_; }
    void ApplyInitialValues(const TMapViewInitialValues& values) override { ApplyInitialValues(&values); }
    const TMapViewInitialValues& DefaultInitialValues() const override { return TMapViewInitialValues::Default(); }
    // The manager's record: a counted reference of each of its interfaces.
    chartkernel::HRESULT AddDatabase(const TMapGeoDatabase& database) override;
    chartkernel::HRESULT RemoveDatabase(const TMapGeoDatabase& database) override;
    chartkernel::IUnknown* MainPresentation() const override { return presentation_.Get(); }
    chartkernel::HRESULT SelectObject(const char16_t* guidText, int32_t flag, void* reserved,
                                      int32_t reserved2) override;
    int32_t ShowObjectInDatabase(const std::string& databaseName, const std::string& objectId) override;
    void UpdateProjection();
    void ApplyViewLimits();
    int32_t SetPixelDensity(int32_t perMetreAcross, int32_t perMetreDown);
    void Log(int32_t value, const std::string& text) const;

    // ---- drawing thread and scenes ---------------------------------------
    bool StartBackgroundDraw();
    bool StopBackgroundDraw();
    int32_t BeginUpdate() override;
    int32_t EndUpdate(bool noRedraw = false) override;
    void Redraw();
    // Paints the window from the front scene; 1 when the painter or the window is missing.
    int32_t Paint(QPainter* dc);
    void PresentScene(QPainter* dc);
    void SwapScenes(bool swap);
    void SetupSceneDC(QPainter* dc, int32_t originX, int32_t originY);
    void FillBackground(QPainter* dc, const ClientRect* rect);
    uint32_t BackgroundColour() const;
    int32_t BK_Execute();
    // A copy of the front scene's picture (empty before the first swap).
    QImage FrontSceneImage() const;
    int32_t UpdateCount() const { return updateCount_.load(); }
    uint64_t PassCount() const { return passCount_.load(); }
    uint64_t SwapCount() const { return swapCount_.load(); }
    uint32_t ThreadRestarts() const { return threadRestarts_.load(); }
    bool IsDrawing() const { return drawing_.load(); }
    bool IsStopping() const { return stopping_.load(); }
    // Restart policy of a failing drawing thread.
    static constexpr int kMaxThreadRestarts = 5;
    static constexpr int kThreadRestartDelayMs = 200;

    // ---- geometry --------------------------------------------------------
    int32_t ScreenToGeo(int32_t x, int32_t y, int32_t* lat, int32_t* lon);
    int32_t GeoToScreen(int32_t lat, int32_t lon, int32_t* x, int32_t* y);
    int32_t GeoToScreenDeg(double lat, double lon, int32_t* x, int32_t* y);
    bool ScreenToGeoPoint(int32_t x, int32_t y, GeoPoint* out);
    bool GeoPointToScreen(const GeoPoint& point, int32_t* x, int32_t* y);
    bool ScreenRectToGeo(const ClientRect* rect, GeoRect* out);
    int32_t SetView(double scale, int32_t lon, int32_t lat, double rotation, uint32_t dataScale);
    int32_t GetView(double* scale, int32_t* lon, int32_t* lat, double* rotation, uint32_t* dataScale) const;
    bool SetCentre(const GeoPoint* centre);
    bool SetCentreAtScreen(int32_t x, int32_t y);
    bool SetScale(double scale, uint32_t dataScale);
    double GetScale() const;
    bool SetRotation(double rotation);
    bool SetMonitorGeometry(double diagonal, double aspectWidth, double aspectHeight, int32_t pixelsAcross,
                            int32_t pixelsDown);
    bool GetVisibleGeoRect(GeoRect* out);
    bool IsGeoPointVisible(int32_t lon, int32_t lat);
    int32_t ShowGeoArea(double lat1, double lon1, double lat2, double lon2, uint8_t fit);
    // Centres the view so the point shows in the middle of the uncovered part.
    void CentreInUncoveredArea(const GeoPoint& point);
    ClientRect GetUncoveredMargins() const;
    double Rotation() const { return rotation_; }
    uint32_t DataScale() const { return dataScale_; }
    GeoPoint AnchorCentre() const { return anchor_; }

    // ---- databases, presentations, queries ---------------------------------
    chartkernel::HRESULT AddDatabase(const TMapViewDatabase& record);
    chartkernel::HRESULT RemoveDatabase(const TMapViewDatabase& record);
    void UpdateDatabaseMix();
    chartkernel::HRESULT AddTopicPresentation(chartkernel::IUnknown* object) override;
    int32_t ReleasePresentations() override;
    chartkernel::HRESULT SetPalette(const chartkernel::PaletteHandle& palette, int32_t scheme) override;
    void SetManagerLabel(const std::string& label) override { managerLabel_ = label; }
    void LoadColourMap(chartkernel::IUnknown* secondPresentation);
    chartkernel::HRESULT createQueries(TMapViewQueries* queries, const ClientRect& screen,
                                       chartkernel::GeoCanvas* canvas, int32_t mode, bool* outFlag = nullptr);
    chartkernel::HRESULT SetupQuery(chartkernel::IGeoDatabaseQuery* query, const TMapViewDatabase& record,
                                    const GeoCover& area, uint32_t queryScale, uint32_t baseScale,
                                    int32_t overrideScale, int32_t overrideBand, int32_t flags, bool lightsMode,
                                    bool mode2);
    int32_t ReleaseQueries(TMapViewQueries* queries, bool keep, chartkernel::IViewingGroupFilter* filter);
    int32_t ReleaseQueryArray(chartkernel::IGeoDatabaseQuery** queries, int32_t count, bool skip,
                              chartkernel::IViewingGroupFilter* filter);
    const std::vector<TMapViewDatabase>& Databases() const { return databases_; }
    const std::vector<TMapViewSymb>& TopicPresentations() const { return symbs_; }
    bool IsDatabaseMix() const { return databaseMix_; }
    chartkernel::IViewingGroupFilter* MainFilter() const { return mainFilter_.Get(); }
    chartkernel::IViewingGroupFilter* LightsFilter() const { return lightsFilter_.Get(); }
    chartkernel::IViewingGroupFilter* ThirdFilter() const { return thirdFilter_.Get(); }
    const std::vector<int16_t>& ColourMap() const { return colourMap_; }
    int32_t PaletteScheme() const { return paletteScheme_; }
    int32_t KernelPaletteNumber() const { return kernelPalette_; }
    const chartkernel::PaletteHandle& Palette() const { return palette_; }
    GeoRect LastQueryRect() const { return lastQueryRect_; }

    // ---- chart cells, usage bands and compilation scale (map_view_cells.cpp) ----
    // A null point stands for the view centre. Databases are walked in draw order.
    // Appends the database name and the most detailed cell of each database at the point.
    bool GetCellsAt(const GeoPoint& point, std::vector<std::string>* databases, std::vector<std::string>* cells,
                    bool skipS63, bool skipS57, bool skipUnbracketed);
    bool IsBestCellFlaggedAt(const GeoPoint& point);
    // The view's whole-number scale when no dataset is found.
    uint32_t GetCompilationScaleAt(const GeoPoint* point);
    // 0 when no dataset is found.
    uint32_t GetBestScaleAt(const GeoPoint* point, uint8_t skipProducts);
    // The display scale afterwards; 0 when not ready or no scale was found.
    uint32_t SetCompilationScaleAt(const GeoPoint* point);
    uint32_t SetBestScaleAt(uint8_t skipProducts, const GeoPoint* point);
    // 1 overscale, -1 underscale, 0 equal (GetScaleStateAt: equal keeps the previous state).
    int32_t GetScaleStateOnScreen();
    int32_t GetScaleStateAt(const GeoPoint* point, int32_t* previous);
    bool HasEncAt(const GeoPoint* point);
    bool EncAvailableAt(const GeoPoint* point);
    // companion: the database's cell-property interface (IGeoDatabaseCells).
    bool IsPointInDatasetCoverage(const GeoPoint& point, const chartkernel::GUID& dataset,
                                  chartkernel::IUnknown* companion);
    // From the band cache when it was computed for the same request.
    bool GetChartBandsAt(std::vector<TMapViewScaleLevel>* out, uint8_t skipProducts, const GeoPoint* point);
    bool GetChartBandsAtUncached(std::vector<TMapViewScaleLevel>* out, uint8_t skipProducts, const GeoPoint* point);
    std::vector<TMapViewScaleLevel> BandCache() const;
    // The front scene's display-list value; 0 when it offers none.
    int32_t QueryAuxValue();

    // ---- chart legend data (map_view_legend.cpp) ----------------------------
    // One record per dataset the front scene shows, the one at the point
    // (null: the view centre) first. detail: the legend's full fill, else
    // the header only; atPointOnly: just the dataset at the point.
    bool GetLegendData(std::vector<TMapLegendData>* out, const GeoPoint* point, bool detail, bool atPointOnly);

    // ---- drawing pass ------------------------------------------------------
    void BackgroundDraw(QPainter* dc, const ClientRect* rect, chartkernel::GeoCanvas* canvas, Scene* scene);
    void SetKernelProperty(int32_t id, const chartkernel::Variant& value);
    chartkernel::HRESULT GetKernelProperty(int32_t id, chartkernel::Variant* out) const;
    void SetPassProperty(int32_t id, const chartkernel::Variant& value);
    chartkernel::HRESULT GetPassProperty(int32_t id, chartkernel::Variant* out) const;
    void DrawChartBackground(QPainter* dc, chartkernel::IUnknown* secondPresentation);
    int32_t GetAnchorPoint(chartkernel::GeoCanvas* canvas, int32_t* x, int32_t* y);
    void DrawNorthArrow(chartkernel::GeoCanvas* canvas);
    bool IsDateObjectShown(chartkernel::IGeoObject* object);
    // Date-dependent filter (objects of class 58600): OLE dates, categories 1..8.
    void SetDateFilter(double firstDate, double lastDate, const bool categories[8]);
    uint32_t DateObjectsShown() const { return dateObjectsShown_.load(); }

    // ---- display settings and colours --------------------------------------
    int32_t SetDisplayParams(const TMapDisplayParams* params);
    void GetDefaultDisplayParams(TMapDisplayParams* out) const;
    int32_t SetDisplayCategory(int32_t category) override;
    // View ready: the chart manager takes both values and reloads the presentations.
    void SetPaletteBrightness(int32_t first, int32_t second);
    int32_t DisplayCategory() const { return displayCategory_; }
    void SetObjectClassFilter(const int32_t* block);  // 228 slots
    bool ObjectClassFilterActive() const { return classFilterActive_; }
    // Slot of an S-57 class code in the filter block, -1 when it has none.
    static int32_t ObjectClassSlot(int32_t classCode);
    void SetViewingGroups(const TMapViewingGroup* tree);
    int32_t GetViewingGroups(TMapViewingGroup* out) const;
    int32_t ApplyViewingGroups(int32_t* textMask);
    bool SetColourScheme(int32_t scheme);
    bool GetColourTable(int32_t palette, uint8_t out[189]);
    uint32_t GetPaletteColour(int32_t index, int32_t palette = -1);
    void SetDisplayFlags(const uint8_t* flags);  // nine bytes
    bool NorthArrowShown() const { return northArrow_; }
    bool KernelDecorationOff() const { return decorationOff_; }
    bool ClearBeforePresent() const { return clearBeforePresent_; }

    // ---- graticule and scale bar (chart/view/pelvo_map_grid.cpp) -------------
    void DrawScaleBar(QPainter& dc, const uint32_t& gridColour, const uint32_t& smallSegment,
                      const uint32_t& largeSegment, const uint32_t& smallFrame, const uint32_t& labelColour);
    double GetScaleVariation();
    // Font scale of overlay texts (the main window's setting).
    void SetOverlayFontScale(float scale);

    // ---- update review and overlay hooks --------------------------------------
    void SetUpdateReview(uint8_t on, const double* startDate, uint8_t openEnded, const double* endDate);
    bool UpdateReviewOn() const { return reviewOn_; }
    double ReviewStart() const { return reviewStart_; }
    double ReviewEnd() const { return reviewEnd_; }
    bool ReviewHasEnd() const { return reviewHasEnd_; }
    // The updated objects among the cells drawn in this pass (drawn: the
    // pass's portrayed objects) and the previous versions of the changed ones.
    int32_t CollectReviewedUpdates(TMapReviewedList* list, TMapPreviousVersions* previous,
                                   const std::vector<chartkernel::DrawnObject>& drawn);
    // Draws them highlighted through the presentation into the pass.
    void DrawReviewedUpdates(chartkernel::IUnknown* presentation, chartkernel::GeoCanvas* canvas,
                             const chartkernel::CMDispParams& pass, const TMapReviewedList& list,
                             const TMapPreviousVersions& previous);
    void SetDisplayTimes(double first, double second);
    void SetRadarOverlay(int32_t on);
    bool RadarOverlay() const { return radarOverlay_; }
    void SetOverlayHooks(std::shared_ptr<MapViewOverlayHooks> hooks);
    void SetMarkerPainter(MapViewMarkerPainter painter);

    // ---- danger-check hand-over points ---------------------------------------
    // Locks made by Init (null before it and after UnInit).
    ordan::util::CritSection* QueryLock() const { return queryLock_.get(); }
    ordan::util::CritSection* SceneSwapLock() const { return sceneSwapLock_.get(); }
    ordan::util::CritSection* OwnShipResultLock() const { return ownShipResultLock_.get(); }
    ordan::util::CritSection* RouteLegLock() const { return routeLegLock_.get(); }
    ordan::util::CritSection* RouteResultLock() const { return routeResultLock_.get(); }
    ordan::util::CritSection* RouteDangerLock() const { return routeDangerLock_.get(); }
    // Made by the constructor.
    ordan::util::CritSection& ViewingGroupLock() const { return *viewingGroupLock_; }
    void SetDangerPlugin(std::shared_ptr<MapViewDangerPlugin> plugin);
    MapViewDangerPlugin* DangerPlugin() const { return DangerPluginRef().get(); }
    // A held copy: the plugin may be swapped while the drawing thread or a worker uses it.
    std::shared_ptr<MapViewDangerPlugin> DangerPluginRef() const;
    // Own ship as the danger side sets it (Set returns 1 when not ready).
    int32_t SetOwnShip(int32_t lon, int32_t lat, double course, double speed, uint8_t chartSelection, double turn);
    void ClearOwnShip();
    bool OwnShipSet() const { return ownShipSet_; }
    GeoPoint OwnShipPosition() const { return ownShip_; }
    double OwnShipCourse() const { return ownShipCourse_; }
    double OwnShipSpeed() const { return ownShipSpeed_; }
    bool OwnShipChartSelection() const { return ownShipChartSelection_; }
    double OwnShipBearing() const { return ownShipBearing_; }
    void SetHighlightMasks(int32_t groundingMask, int32_t routeMask);
    int32_t GroundingHighlightMask() const { return groundingMask_; }
    // Own-ship check values of the last initial-values record.
    double ZoneHalfWidth() const { return zoneHalfWidth_; }
    int32_t ShipHeight() const { return shipHeight_; }
    int32_t ResultHoldTime() const { return resultHoldTime_; }
    int32_t RouteHighlightMask() const { return routeMask_; }
    void SetDangerOverlays(uint8_t routeOverlay, uint8_t alarmListOverlay);
    bool RouteCheckOverlay() const { return routeOverlay_; }
    bool AlarmListOverlay() const { return alarmListOverlay_; }
    bool DatasetClipping() const { return datasetClipping_; }
    bool DangersShown() const { return dangersShown_; }

    // ---- kernel objects (window side) -------------------------------------------
    chartkernel::GeoCanvas& Canvas() { return canvas_; }
    chartkernel::IGeoProjection* CanvasProjection() const { return canvasProjection_.Get(); }
    chartkernel::IMapViewport* CanvasViewport() const { return canvasViewport_.Get(); }
    chartkernel::IUnknown* Presentation() const { return presentation_.Get(); }
    chartkernel::IUnknown* SecondPresentation() const { return secondPresentation_.Get(); }
    chartkernel::IPresentationLibrary* PresentationLibrary() const { return library_.Get(); }

private:
    friend class MapBGDrawThread;

    // What a scene must match to be shown, read in one piece.
    struct ViewState {
        TGeoProjectionInit init;
        double rotation = 0;
        chartkernel::PaletteHandle palette;
        int32_t databaseCount = 0;
        SceneParameters Parameters() const;
    };
    ViewState Snapshot() const;
    static bool SceneMatchesState(const Scene& scene, const ClientRect& client, const ViewState& state);
    // Drawn-objects record of a scene (null when none).
    static chartkernel::IDrawnRecord* DrawnRecordOf(const Scene& scene);

    void LogDebug(int32_t value, const std::string& text) const;
    ClientRect WindowClient() const;
    bool FrontMatches(const ClientRect& client) const;
    void ApplyDisplayParamsToTable(const TMapDisplayParams& params);
    void SetupDrawingProjection();
    std::string PositionText() const;

    // identity and notification
    std::atomic<uint32_t> refCount_{0};
    MapViewNotify notify_;
    int32_t kind_ = 0;
    MapViewWindow* window_ = nullptr;
    bool initialised_ = false;
    bool supplementaryProducts_ = false;

    // geometry (written on the main thread under stateMutex_, read by the drawing thread)
    mutable std::mutex stateMutex_;
    size_t databaseCountForScene_ = 0;
    bool initialValuesApplied_ = false;
    double scaleD_ = 0;
    double rotation_ = 0;
    uint32_t dataScale_ = 0;
    double monitorPpmX_ = 5000.0;
    double monitorPpmY_ = 5000.0;
    GeoPoint anchor_{};
    double ownShipBearing_ = 0;

    // kernel objects
    chartkernel::GeoCanvas canvas_{};
    chartkernel::ComPtr<chartkernel::IGeoProjection> canvasProjection_;
    chartkernel::ComPtr<chartkernel::IGeoProjection> drawProjection_;
    chartkernel::ComPtr<chartkernel::IGeoProjection> fitProjection_;
    chartkernel::ComPtr<chartkernel::IMapViewport> canvasViewport_;
    chartkernel::ComPtr<chartkernel::IMapViewport> drawViewport_;
    chartkernel::ComPtr<chartkernel::IPresentationLibrary> library_;
    chartkernel::ComPtr<chartkernel::IGeoDraw> libraryDraw_;
    chartkernel::ComPtr<chartkernel::IUnknown> presentation_;
    chartkernel::ComPtr<chartkernel::IUnknown> secondPresentation_;
    chartkernel::ComPtr<chartkernel::IGeoDraw> threadDraw_;
    chartkernel::ComPtr<chartkernel::IGeoProjection> threadProjection_;
    chartkernel::ComPtr<chartkernel::IMapViewport> threadViewport_;

    // databases and presentations
    std::vector<TMapViewDatabase> databases_;
    bool databaseMix_ = false;
    std::vector<TMapViewSymb> symbs_;
    chartkernel::ComPtr<chartkernel::IViewingGroupFilter> mainFilter_;
    chartkernel::ComPtr<chartkernel::IViewingGroupFilter> lightsFilter_;
    chartkernel::ComPtr<chartkernel::IViewingGroupFilter> thirdFilter_;
    chartkernel::PaletteHandle palette_;
    std::atomic<int32_t> paletteScheme_{0};
    int32_t kernelPalette_ = 0;
    std::vector<int16_t> colourMap_;
    std::string managerLabel_;
    GeoRect lastQueryRect_ = kWholeWorldGeoRect;

    // display settings
    std::atomic<int32_t> displayCategory_{2};  // the drawing pass refreshes it
    bool northArrow_ = true;
    bool decorationOff_ = false;
    bool property71_ = false;
    bool clearBeforePresent_ = false;
    bool displayFlags_[9]{};
    std::vector<int32_t> classFilter_;
    std::atomic<bool> classFilterActive_{false};
    TMapViewingGroup viewingGroups_;
    std::unique_ptr<ordan::util::CritSection> viewingGroupLock_;
    bool reviewOn_ = false;
    double reviewStart_ = 0;
    double reviewEnd_ = 0;
    bool reviewHasEnd_ = false;
    double displayTime1_ = 0;
    double displayTime2_ = 0;

    // drawing
    double dateFirst_ = 0;
    double dateLast_ = 0;
    bool dateCategories_[8]{true, true, true, true, true, true, true, true};
    std::atomic<uint32_t> dateObjectsShown_{0};
    Scene front_;
    Scene back_;
    Scene decoration_;
    std::unique_ptr<MapViewEvent> redrawEvent_;
    std::unique_ptr<MapViewEvent> readyEvent_;
    std::atomic<int32_t> updateCount_{0};
    std::atomic<bool> sceneChanged_{false};
    mutable ordan::util::CritSection propertyLock_;  // the two property tables
    std::vector<std::pair<int32_t, chartkernel::Variant>> viewTable_;
    std::vector<std::pair<int32_t, chartkernel::Variant>> passTable_;
    QImage composition_;
    std::unique_ptr<MapBGDrawThread> thread_;
    std::atomic<bool> run_{false};
    std::atomic<bool> crashed_{false};
    std::atomic<bool> drawing_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> passCount_{0};
    std::atomic<uint64_t> swapCount_{0};
    std::atomic<uint32_t> threadRestarts_{0};
    chartkernel::GeoCanvas* threadCanvas_ = nullptr;
    bool dangersShown_ = false;
    std::shared_ptr<MapViewOverlayHooks> overlayHooks_;
    float overlayFontScale_ = 1.0f;
    MapViewMarkerPainter markerPainter_ = &MapView::PaintSelectedObject;

    // own ship and danger checks
    GeoPoint ownShip_{};
    double ownShipCourse_ = 0;
    double ownShipSpeed_ = 0;
    bool ownShipSet_ = false;
    bool ownShipChartSelection_ = false;
    int32_t groundingMask_ = -1;
    double zoneHalfWidth_ = 0.1;
    int32_t shipHeight_ = 10;
    int32_t resultHoldTime_ = 10;
    int32_t routeMask_ = -1;
    bool routeOverlay_ = false;
    bool alarmListOverlay_ = false;
    bool datasetClipping_ = true;
    bool radarOverlay_ = false;
    mutable std::mutex dangerPluginMutex_;
    std::shared_ptr<MapViewDangerPlugin> dangerPlugin_;  // under dangerPluginMutex_; read via DangerPluginRef

    // cells and bands (map_view_cells.cpp)
    struct DrawnDatasets {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        chartkernel::ComPtr<chartkernel::IUnknown> cells;  // its cell-property interface
        std::vector<chartkernel::GUID> datasets;
    };
    GeoPoint PointOrCentre(const GeoPoint* point) const;
    // Datasets the front scene drew, per view database (empty without a scene).
    std::vector<DrawnDatasets> FrontSceneDatasets();
    // The dataset the front scene shows at the point (FindDatasetAt with a held database).
    bool DrawnDatasetAt(const GeoPoint& point, chartkernel::ComPtr<chartkernel::IGeoDatabase>* database,
                        chartkernel::GUID* dataset);
    void RefillBandCache(const GeoPoint* point);
    // Shows the found scale (0: nothing found) at the current centre; the scale now shown.
    uint32_t ShowFoundScale(uint32_t found);
    // legend (map_view_legend.cpp)
    bool FillLegendDetails(TMapLegendData* record, chartkernel::IGeoDatabase* database,
                           chartkernel::IGeoDataSet* dataset, const GeoPoint& point, bool skipCoverage,
                           bool atPointOnly);
    bool FillLegendFromHeader(TMapLegendData* record, chartkernel::IGeoDatabase* database,
                              chartkernel::IGeoDataSet* dataset);
    mutable std::mutex bandCacheMutex_;
    std::vector<TMapViewScaleLevel> bandCache_;
    uint8_t bandCacheSkip_ = 0;
    bool bandCacheHasPoint_ = false;
    GeoPoint bandCachePoint_{};

    // the chart-catalogue coverage object (kind 15), made on first request, kept until UnInit
    chartkernel::ComPtr<CXChartCatalogue> catalogue_;

    // locks made by Init
    std::unique_ptr<ordan::util::CritSection> queryLock_;
    std::unique_ptr<ordan::util::CritSection> sceneSwapLock_;
    std::unique_ptr<ordan::util::CritSection> ownShipResultLock_;
    std::unique_ptr<ordan::util::CritSection> routeLegLock_;
    std::unique_ptr<ordan::util::CritSection> routeResultLock_;
    std::unique_ptr<ordan::util::CritSection> routeDangerLock_;

public:
    // ---- object search, selection, selected-object marker, lights ------------------
    // (map_view_search.cpp, map_view_marker.cpp, map_view_lights.cpp). Main thread.
    // Objects the current display shows within radius pixels of the point. Plain
    // mode (no station, no GUID list): references into out. Filter mode: the last
    // tide station into station, piracy reports (class 58600) into guids.
    chartkernel::HRESULT SearchObjects(const GeoPoint& point, int32_t radius, std::vector<goGUID>* out,
                                       TideStationRef* station, std::vector<chartkernel::GUID>* guids,
                                       chartkernel::IUnknown** drawnRecord, bool compilationScaleOnly);
    // The objects under the point as a byte array of references (ObjectReferencesToBytes).
    bool PickObjects(const GeoPoint& point, int32_t radius, chartkernel::Variant* out,
                     chartkernel::IUnknown** drawnRecord = nullptr);
    bool SearchObjectsAt(const GeoPoint& point, int32_t radius, TideStationRef* station,
                         std::vector<chartkernel::GUID>* guids);
    // Compilation scale of the M_CSCL object at the point (null: the view centre); 0 when none.
    uint32_t GetCscaleAt(const GeoPoint* point = nullptr);
    chartkernel::HRESULT FindDatasetAt(double lon, double lat, chartkernel::IUnknown** database,
                                       chartkernel::GUID* dataSet);
    // 1 when nothing changed, 0 when the view was moved or rescaled.
    int32_t ShowObject(chartkernel::IGeoObject* object, bool show);
    // SelectObject (MapViewLink): flag is the redraw flag, reserved the point list
    // (const std::vector<uint32_t>* or null), reserved2 the notify flag; 1, or 0
    // for a text that is no GUID.
    int32_t SelectObjectById(const chartkernel::GUID& guid, bool redraw, const std::vector<uint32_t>* points);
    int32_t GetObjectPosition(const char16_t* guidText, GeoPoint* position, int32_t* kind,
                              chartkernel::IGeoObject** object);
    const chartkernel::GUID& SelectedObject() const { return selectedObject_; }
    const std::vector<uint32_t>& SelectedParts() const { return selectedParts_; }
    // Told of a selection with its database's name (the manual-update editor).
    using SelectionListener = std::function<void(const std::string& database, const chartkernel::GUID& object)>;
    void SetSelectionListener(SelectionListener listener) { selectionListener_ = std::move(listener); }

    void DrawSelectedObject(QPainter& dc, const ClientRect& rect, chartkernel::GeoCanvas* canvas);
    chartkernel::HRESULT FindSelectedObject(const chartkernel::GUID& guid, chartkernel::IGeoObject** out);
    void ClipToObjectDataSet(QPainter& dc, const ClientRect& rect, chartkernel::IGeoDataSet* dataSet,
                             chartkernel::GeoCanvas* canvas);
    // ShowObjectInDatabase (MapViewLink): objectId is the data set's 16 identifier
    // bytes, or the identifier as GUID text.

    // Lights in (and with an enlargement factor other than 1 around) the window.
    // records and positions have room for kMaxLightRecords each.
    int32_t GetLights(TMapLightRecord* records, int32_t* recordCount, std::vector<std::string>* names,
                      GeoPoint* positions, int32_t* nameCount, float enlargement);
    static std::string FormatLightDescription(int32_t character, const std::string& signalGroup, double period,
                                              double height, double range, uint16_t flags) {
        return ::FormatLightDescription(character, signalGroup, period, height, range, flags);
    }

private:
    // Objects the presentations show in a device rectangle: each query entry's
    // objects are portrayed into a scratch drawing object and the portrayed
    // objects that reach the probe (pixels; null: all) are handed to visit in
    // entry order, topmost first. Objects of classes never portrayed (meta
    // objects) that meet the geographic probe follow. visit returns false to stop.
    // S_OK once every entry was handled (a failing entry is logged and skipped),
    // DISP_E_EXCEPTION when an exception ended it, the set-up failure otherwise.
    struct VisibleObject {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        chartkernel::DrawnObject drawn;
        // Whether the object's cell lies under a more detailed one at a point
        // (for area searches, where the enumeration has no point of its own).
        std::function<bool(const GeoPoint&)> coveredAt;
    };
    chartkernel::HRESULT EnumerateVisibleObjects(int32_t mode, const chartkernel::PlaneRect& planeRect,
                                                 const ClientRect& deviceRect, const QRectF* probe,
                                                 const GeoRect* geoProbe, const char* who,
                                                 const std::function<bool(const VisibleObject&)>& visit);
    static void PaintSelectedObject(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas);
    chartkernel::GUID selectedObject_{};
    std::vector<uint32_t> selectedParts_;
    SelectionListener selectionListener_;
};
