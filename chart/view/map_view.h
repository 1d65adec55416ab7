#pragma once

// The chart view: one object per chart window. It owns the kernel
// projection and viewport of its window, the draw-ordered chart databases
// with their presentations, its display settings and its copy of the
// viewing-group tree. Its other roles are parts of their own:
//   State()    what it shows: position, scale, rotation, palette, display
//              category, own ship (map_view_state.h), under the state lock;
//   Renderer() the drawing thread, the scenes and the drawing pass
//              (map_view_renderer.h);
//   Search()   object search and picking, selection and its marker, lights
//              (map_view_search.h);
//   Dangers()  the danger checks' slot, locks and highlight settings
//              (map_view_danger_host.h).
// The chart manager reaches it as a MapViewLink; overlay painters and mouse
// and key tools as a ChartViewport.
//
// Threads: the drawing thread draws; the main thread calls everything else.
// BeginUpdate/EndUpdate may be called from any thread. Lock order where two
// are held together: scene swap lock, query lock, the radar manager's lock,
// state lock, shared danger lock.

#include <QImage>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chart/manager/map_view_initial_values.h"
#include "chart/manager/map_view_link.h"
#include "chart/manager/view_scene.h"
#include "chart/view/chart_viewport.h"
#include "chart/view/map_legend_data.h"
#include "chart/view/map_view_danger_host.h"
#include "chart/view/map_view_renderer.h"
#include "chart/view/map_view_search.h"
#include "chart/view/map_view_state.h"
#include "chart/view/map_view_weather.h"
#include "chart/view/property_table.h"
#include "chart/view/scale_levels.h"
#include "chart/view/update_review.h"
#include "chart/view/view_window.h"
#include "chart/viewing_group.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/locks.h"

namespace chart::view {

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

class MapView : public chartkernel::IGeoDatabaseQueryFilter, public chart::manager::MapViewLink, public ChartViewport {
public:
    MapView();
    virtual ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // ---- the parts -------------------------------------------------------------
    MapViewState& State() { return state_; }
    const MapViewState& State() const { return state_; }
    MapViewRenderer& Renderer() { return renderer_; }
    MapViewSearch& Search() { return search_; }
    MapViewDangerHost& Dangers() { return dangers_; }
    const MapViewDangerHost& Dangers() const { return dangers_; }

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
    int32_t Init(MapViewWindow* window, int32_t kind, const chart::manager::TMapViewInitialValues* monitor = nullptr);
    void UnInit();
    bool IsInitialised() const { return initialised_; }
    int32_t Kind() const { return kind_; }
    MapViewWindow* Window() const { return window_; }
    // The chart manager sets the owner and, when it has set the view up,
    // the manager-initialised flag (MapViewLink members); a view driven
    // without a manager marks itself attached.
    void SetAttached(bool attached) { managerInitialised = attached; }
    chart::manager::MapManager* Owner() const { return owner; }
    bool IsReady() const override { return initialised_ && managerInitialised; }
    void SetSupplementaryProducts(bool on) { supplementaryProducts_ = on; }
    // 1 for a null record, else 0; applies the whole record and redraws.
    int32_t ApplyInitialValues(const chart::manager::TMapViewInitialValues* values);
    chartkernel::HRESULT SetKernelObject(int32_t kind, chartkernel::IUnknown* object) override;
    chartkernel::HRESULT GetKernelObject(int32_t kind, chartkernel::IUnknown** out);
    chartkernel::HRESULT SetOption(int32_t kind, int32_t value) override;
    void Log(int32_t value, const std::string& text) const;

    // ---- what the chart manager calls (MapViewLink) ------------------------
    int32_t ViewId() const override { return kind_; }
    void ApplyInitialValues(const chart::manager::TMapViewInitialValues& values) override { ApplyInitialValues(&values); }
    const chart::manager::TMapViewInitialValues& DefaultInitialValues() const override { return chart::manager::TMapViewInitialValues::Default(); }
    // The manager's record: a counted reference of each of its interfaces.
    chartkernel::HRESULT AddDatabase(const chart::manager::TMapGeoDatabase& database) override;
    chartkernel::HRESULT RemoveDatabase(const chart::manager::TMapGeoDatabase& database) override;
    chartkernel::IUnknown* MainPresentation() const override { return presentation_.Get(); }
    chartkernel::HRESULT SelectObject(const char16_t* guidText, int32_t flag, void* reserved,
                                      int32_t reserved2) override;
    int32_t ShowObjectInDatabase(const std::string& databaseName, const std::string& objectId) override;
    int32_t BeginUpdate() override;
    int32_t EndUpdate(bool noRedraw = false) override;
    void Redraw();

    // ---- the window through the viewport (ChartViewport) ---------------------
    bool ToScreen(const GeoPoint& point, int32_t* x, int32_t* y) override;
    bool ToGeo(int32_t x, int32_t y, GeoPoint* out) override;
    ClientRect ScreenArea() const override;
    bool VisibleArea(GeoRect* out) override { return GetVisibleGeoRect(out); }
    int32_t PixelsPerMetre() const override;
    double Scale() const override;
    double Rotation() const override;
    GeoPoint Centre() const override;
    bool SetScale(double scale) override;
    bool SetRotation(double rotation) override;
    bool SetCentre(const GeoPoint& centre) override;
    void Invalidate() override { Redraw(); }
    void Repaint() override;

    // ---- geometry --------------------------------------------------------
    int32_t ScreenToGeo(int32_t x, int32_t y, int32_t* lat, int32_t* lon);
    int32_t GeoToScreen(int32_t lat, int32_t lon, int32_t* x, int32_t* y);
    int32_t GeoToScreenDeg(double lat, double lon, int32_t* x, int32_t* y);
    bool ScreenRectToGeo(const ClientRect* rect, GeoRect* out);
    int32_t SetView(double scale, int32_t lon, int32_t lat, double rotation, uint32_t dataScale);
    int32_t GetView(double* scale, int32_t* lon, int32_t* lat, double* rotation, uint32_t* dataScale) const;
    bool SetCentreAtScreen(int32_t x, int32_t y);
    bool SetScale(double scale, uint32_t dataScale);
    bool SetMonitorGeometry(double diagonal, double aspectWidth, double aspectHeight, int32_t pixelsAcross,
                            int32_t pixelsDown);
    int32_t SetPixelDensity(int32_t perMetreAcross, int32_t perMetreDown);
    bool GetVisibleGeoRect(GeoRect* out);
    bool IsGeoPointVisible(int32_t lon, int32_t lat);
    int32_t ShowGeoArea(double lat1, double lon1, double lat2, double lon2, uint8_t fit);
    // Centres the view so the point shows in the middle of the uncovered part.
    void CentreInUncoveredArea(const GeoPoint& point);
    ClientRect GetUncoveredMargins() const;

    // ---- databases, presentations, queries ---------------------------------
    chartkernel::HRESULT AddDatabase(const TMapViewDatabase& record);
    chartkernel::HRESULT RemoveDatabase(const TMapViewDatabase& record);
    chartkernel::HRESULT AddTopicPresentation(chartkernel::IUnknown* object) override;
    int32_t ReleasePresentations() override;
    chartkernel::HRESULT SetPalette(const chartkernel::PaletteHandle& palette, int32_t scheme) override;
    void SetManagerLabel(const std::string& label) override { managerLabel_ = label; }
    const std::vector<TMapViewDatabase>& Databases() const { return databases_; }
    const std::vector<int16_t>& ColourMap() const { return colourMap_; }

    // ---- chart cells, usage bands and compilation scale (map_view_cells.cpp) ----
    // A null point stands for the view centre. Databases are walked in draw order.
    // Appends the database name and the most detailed cell of each database at the point.
    bool GetCellsAt(const GeoPoint& point, std::vector<std::string>* databases, std::vector<std::string>* cells,
                    bool skipS63, bool skipS57, bool skipUnbracketed);
    bool IsBestCellFlaggedAt(const GeoPoint& point);
    // The compilation scale of a cell covering the point whose name holds one
    // of `names` (case-insensitive; the last found wins), in the databases
    // `databaseKind` admits (all without one); 0 when none or not ready.
    uint32_t GetScaleOfNamedCellAt(const GeoPoint& point, const std::vector<std::string>& names,
                                   const std::function<bool(const std::string&)>& databaseKind = {});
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

    // ---- display settings and colours --------------------------------------
    // The view table: kernel properties every drawing pass starts from.
    void SetKernelProperty(int32_t id, const chartkernel::Variant& value);
    chartkernel::HRESULT GetKernelProperty(int32_t id, chartkernel::Variant* out) const;
    int32_t SetDisplayParams(const chart::manager::TMapDisplayParams* params);
    void GetDefaultDisplayParams(chart::manager::TMapDisplayParams* out) const;
    int32_t SetDisplayCategory(int32_t category) override;
    // View ready: the chart manager takes both values and reloads the presentations.
    void SetPaletteBrightness(int32_t first, int32_t second);
    void SetObjectClassFilter(const int32_t* block);  // 228 slots
    bool ObjectClassFilterActive() const { return classFilterActive_; }
    // Slot of an S-57 class code in the filter block, -1 when it has none.
    static int32_t ObjectClassSlot(int32_t classCode);
    void SetViewingGroups(const chart::TMapViewingGroup* tree);
    int32_t GetViewingGroups(chart::TMapViewingGroup* out) const;
    bool SetColourScheme(int32_t scheme);
    // The 63 S-52 token colours of a kernel palette (0..4) as red, green,
    // blue; calibrated while the chart manager's colour calibration is on.
    bool GetColourTable(int32_t palette, uint8_t out[189]) { return ReadColourTable(palette, false, out); }
    uint32_t GetPaletteColour(int32_t index, int32_t palette = -1);
    void SetDisplayFlags(const uint8_t* flags);  // nine bytes
    // Date-dependent filter (objects of class 58600): OLE dates, categories 1..8.
    void SetDateFilter(double firstDate, double lastDate, const bool categories[8]);
    // The filter as set; the incidents that passed it in the latest drawing.
    void GetDateFilter(double* firstDate, double* lastDate, bool categories[8]) const;
    uint32_t DateObjectsShown() const { return dateObjectsShown_.load(); }
    void SetRadarOverlay(int32_t on);
    bool RadarOverlay() const { return radarOverlay_; }
    // The radar overlay manager (null: none); set on the main thread while no radar hooks run.
    void SetRadarManager(MapViewRadar* radar) { radar_.store(radar); }
    // The radar hooks: the underlay in a draw stage (drawing thread), the
    // echo painted onto the front scene (under the scene swap and query
    // locks; by the drawing thread on a new scene, by the main thread after
    // an antenna turn). Both do nothing without the overlay flag or a radar
    // manager.
    int32_t DrawRadarUnderlay(QPainter& dc, int32_t stage);
    void PaintRadarOnScene();
    // The weather manager (null: none), for the main view's weather layer.
    // Main thread; once it returns, no pass calls the one it replaced.
    void SetWeather(std::shared_ptr<MapViewWeather> weather);
    // Whether a pass begun now would add the weather layer, as far as the
    // manager and the scale tell (the pass then wants the play's stages).
    bool WeatherLayerWanted() const;

    // ---- update review and display times (map_view_review.cpp) -----------------
    void SetUpdateReview(uint8_t on, const double* startDate, uint8_t openEnded, const double* endDate);
    bool UpdateReviewOn() const { return reviewOn_; }
    // The updated objects among the cells drawn in this pass (drawn: the
    // pass's portrayed objects) and the previous versions of the changed ones.
    int32_t CollectReviewedUpdates(TMapReviewedList* list, TMapPreviousVersions* previous,
                                   const std::vector<chartkernel::DrawnObject>& drawn);
    // Draws them highlighted through the presentation into the pass.
    void DrawReviewedUpdates(chartkernel::IUnknown* presentation, chartkernel::GeoCanvas* canvas,
                             const chartkernel::CMDispParams& pass, const TMapReviewedList& list,
                             const TMapPreviousVersions& previous);
    void SetDisplayTimes(double first, double second);

    // ---- graticule and scale bar (chart/view/pelvo_map_grid.cpp) -------------
    void DrawScaleBar(QPainter& dc, const uint32_t& gridColour, const uint32_t& smallSegment,
                      const uint32_t& largeSegment, const uint32_t& smallFrame, const uint32_t& labelColour);
    double GetScaleVariation();
    // Font scale of overlay texts (the main window's setting).
    void SetOverlayFontScale(float scale);

    // ---- kernel objects ---------------------------------------------------------
    // The query lock (made by Init, null before it and after UnInit): the
    // database list, the presentations and the front scene's copy to the window.
    ordan::util::CritSection* QueryLock() const { return queryLock_.get(); }
    chartkernel::IGeoProjection* CanvasProjection() const { return canvasProjection_.Get(); }
    chartkernel::IMapViewport* CanvasViewport() const { return canvasViewport_.Get(); }
    chartkernel::IUnknown* SecondPresentation() const { return secondPresentation_.Get(); }
    chartkernel::IPresentationLibrary* PresentationLibrary() const { return library_.Get(); }

private:
    // int1: the calibrated INT 1 table instead of the S-52 one.
    bool ReadColourTable(int32_t palette, bool int1, uint8_t out[189]);
    friend class MapViewRenderer;
    friend class MapViewSearch;
    friend class MapViewDangerHost;

    void ApplyInitialView(const chart::manager::TMapViewInitialValues& values);
    void UpdateProjection();
    void LoadColourMap(chartkernel::IUnknown* secondPresentation);
    void UpdateDatabaseMix();
    void LogDebug(int32_t value, const std::string& text) const;
    ClientRect WindowClient() const;
    void ApplyDisplayParamsToTable(const chart::manager::TMapDisplayParams& params);
    void SetupDrawingProjection();
    GeoPoint PointOrCentre(const GeoPoint* point) const;
    // The palette's colour of an entry of the colour-index map (0 without a palette).
    uint32_t MappedPaletteColour(size_t index) const;
    PropertyTable ViewTable() const;
    bool IsDateObjectShown(chartkernel::IGeoObject* object);
    int32_t ApplyViewingGroups(int32_t* textMask);

    // queries of a drawing pass (mode 0) or a search (modes 1 to 3)
    chartkernel::HRESULT createQueries(chart::manager::TMapViewQueries* queries, const ClientRect& screen,
                                       chartkernel::GeoCanvas* canvas, int32_t mode, bool* outFlag = nullptr);
    chartkernel::HRESULT SetupQuery(chartkernel::IGeoDatabaseQuery* query, const TMapViewDatabase& record,
                                    const GeoCover& area, uint32_t queryScale, uint32_t baseScale,
                                    int32_t overrideScale, int32_t overrideBand, int32_t flags, bool lightsMode,
                                    bool mode2);
    // The weather layer's query of a drawing pass at display scale h; any
    // failing step leaves the layer out.
    void AddWeatherQuery(chart::manager::TMapViewQueries* queries, const GeoCover& area, uint32_t h);
    int32_t ReleaseQueries(chart::manager::TMapViewQueries* queries, bool keep, chartkernel::IViewingGroupFilter* filter);
    int32_t ReleaseQueryArray(chartkernel::IGeoDatabaseQuery** queries, int32_t count, bool skip,
                              chartkernel::IViewingGroupFilter* filter);
    // companion: the database's cell-property interface (IGeoDatabaseCells).
    bool IsPointInDatasetCoverage(const GeoPoint& point, const chartkernel::GUID& dataset,
                                  chartkernel::IUnknown* companion);

    // identity and notification
    std::atomic<uint32_t> refCount_{0};
    MapViewNotify notify_;
    int32_t kind_ = 0;
    MapViewWindow* window_ = nullptr;
    bool initialised_ = false;
    bool supplementaryProducts_ = false;
    bool initialValuesApplied_ = false;
    double monitorPpmX_ = 5000.0;
    double monitorPpmY_ = 5000.0;

    // the parts
    MapViewState state_;
    MapViewRenderer renderer_{*this};
    MapViewSearch search_{*this};
    MapViewDangerHost dangers_{*this};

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

    // databases and presentations
    std::vector<TMapViewDatabase> databases_;
    bool databaseMix_ = false;
    // The drawing-order failure logged last; 0 after a success. A view outside
    // every chart fails so at each draw and is logged once, not each time.
    chartkernel::HRESULT lastShuffleFailure_ = 0;
    std::vector<TMapViewSymb> symbs_;
    chartkernel::ComPtr<chartkernel::IViewingGroupFilter> mainFilter_;
    chartkernel::ComPtr<chartkernel::IViewingGroupFilter> lightsFilter_;
    chartkernel::ComPtr<chartkernel::IViewingGroupFilter> thirdFilter_;
    std::vector<int16_t> colourMap_;
    std::string managerLabel_;
    GeoRect lastQueryRect_ = kWholeWorldGeoRect;

    // display settings
    mutable ordan::util::CritSection viewTableLock_;
    PropertyTable viewTable_;
    bool northArrow_ = true;
    bool decorationOff_ = false;
    bool keptDisplayFlag_ = false;  // display block slot 16, handed to every pass
    bool clearBeforePresent_ = false;
    bool displayFlags_[9]{};
    std::vector<int32_t> classFilter_;
    std::atomic<bool> classFilterActive_{false};
    chart::TMapViewingGroup viewingGroups_;
    std::unique_ptr<ordan::util::CritSection> viewingGroupLock_;
    bool reviewOn_ = false;
    double reviewStart_ = 0;
    double reviewEnd_ = 0;
    bool reviewHasEnd_ = false;
    double displayTime1_ = 0;
    double displayTime2_ = 0;
    std::atomic<bool> radarOverlay_{false};
    std::atomic<MapViewRadar*> radar_{nullptr};
    // Held around every call into the weather manager.
    mutable std::mutex weatherLock_;
    std::shared_ptr<MapViewWeather> weather_;
    float overlayFontScale_ = 1.0f;
    // The piracy filter: set on the main thread, read by the drawing thread.
    mutable std::mutex dateFilterLock_;
    double dateFirst_ = 0;
    double dateLast_ = 0;
    bool dateCategories_[8]{true, true, true, true, true, true, true, true};
    std::atomic<uint32_t> dateObjectsShown_{0};

    // cells and bands (map_view_cells.cpp)
    struct DrawnDatasets {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        chartkernel::ComPtr<chartkernel::IUnknown> cells;  // its cell-property interface
        std::vector<chartkernel::GUID> datasets;
    };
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

    // made by Init
    std::unique_ptr<ordan::util::CritSection> queryLock_;
};

}  // namespace chart::view
