#pragma once
// The AIO area layer of one chart view: the render pass over the chart's
// pixels, the notices it draws (clipped to the visible AVCS cells and to
// their own dataset's coverage), the store of what it drew for hit tests
// and the text layer, the selection and its fill pattern, and the listing
// of the AIO datasets.
#include <array>
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aio/aio_chart_host.h"
#include "aio/aio_manager.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartsdk/graphics_context.h"
#include "platform/chartsdk/sdk_ref_count.h"

namespace razava {

struct OIDLessCompare {
    bool operator()(const sdk::gdb::ObjectID& a, const sdk::gdb::ObjectID& b) const {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};

struct RenderedFeature {
    int32_t classCode = 0;
    sdk::SDKRefPtr<sdk::gdb::IFeature> feature;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> outline;
};
using RenderedFeatureMap = std::map<sdk::gdb::ObjectID, RenderedFeature, OIDLessCompare>;
using FeatureList = std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>;

// One visible AVCS dataset of a pass.
struct AVCSDatasetInfo {
    chartkernel::ComPtr<chartkernel::IGeoDataSet> dataset;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> boundsPath;
    chartkernel::ComPtr<chartkernel::IDisplayList> geoInfo;
    chartkernel::GUID datasetGuid{};
    chartkernel::IUnknown* database = nullptr;
};

// One AIO dataset of the catalogue (the chart installer's contents-list record).
struct AioCellEntry {
    std::string cellName;
    std::string updateText;
    int32_t edition = -1;
    int32_t update = -1;
    int32_t baseEdition = -1;
    int32_t baseUpdate = -1;
    int32_t count = 0;
    double issueDate = 1.0;
    double applicationDate = 1.0;
    bool flag = false;
};
using AioCellEntryMap = std::map<std::string, AioCellEntry>;

// Class codes.
constexpr int32_t kClassCoverage = 302;
constexpr int32_t kClassNoInformation = 21384;
constexpr int32_t kClassTemporary = 21385;
constexpr int32_t kClassPreliminary = 21386;
constexpr int32_t kAttrObjnam = 116;
constexpr int32_t kAttrEncaff = 22284;

// Display filter flags, in order.
enum DisplayFlag { kFlagT, kFlagP, kFlagEP, kFlagNI, kFlagAreas, kFlagAreaFill, kFlagTexts };

class IAIOLayerRenderer : public sdk::ISDKComponent {
public:
    static constexpr const char* kName = "IAIOLayerRenderer";
    virtual SDKResult Render(chartkernel::GeoCanvas* canvas, QPainter* dc) = 0;
};

// The pixels of a device context: its image, or null when it draws on no image.
QImage* DeviceImage(QPainter* dc);
// The pixel of the device context's logical origin (GetViewportOrgEx).
bool ViewportOrigin(QPainter* dc, int32_t* x, int32_t* y);
// Degrees of a view bound to the SDK's integer unit, wrapped so 180 degrees stays in range.
int32_t BoundToSdkUnits(int32_t nrm);

class RazavaAIOLayerRenderer : public sdk::SDKRefCounted<RazavaAIOLayerRenderer, IAIOLayerRenderer> {
public:
    explicit RazavaAIOLayerRenderer(const sdk::SDKRefPtr<RazavaAIOManager>& manager);

    SDKResult QueryInterface(const char* name, void** out) override;
    SDKResult Render(chartkernel::GeoCanvas* canvas, QPainter* dc) override;

    virtual SDKResult SetDisplayFilter(const bool* t, const bool* p, const bool* ep, const bool* ni, const bool* areas,
                                       const bool* areaFill, const bool* texts);
    virtual bool AreTextsVisible();
    bool DisplayFlag(DisplayFlag flag) const { return displayFilter_[flag].load(); }
    virtual SDKResult HitTest(int32_t x, int32_t y, FeatureList& out);
    virtual SDKResult GetRenderedFeatures(FeatureList& out);
    virtual SDKResult ListDatasetCatalog(AioCellEntryMap& map);
    virtual SDKResult SetSelectedFeature(const sdk::gdb::ObjectID* id);
    virtual SDKResult ClearSelectedFeature();
    virtual SDKResult GetSelectedFeature(sdk::gdb::ObjectID& out);
    virtual SDKResult ZoomToFeature(sdk::gdb::ObjectID id, AioChartHost* view);
    virtual SDKResult CopyRenderedFeatures(RenderedFeatureMap* out);

    // Features the last passes could not draw (each counted once).
    uint64_t SkippedFeatures() const { return skipped_.load(); }

protected:
    friend class sdk::SDKRefCounted<RazavaAIOLayerRenderer, IAIOLayerRenderer>;
    virtual ~RazavaAIOLayerRenderer();
    virtual SDKResult CreateTextureTarget(uint32_t width, uint32_t height, const int32_t* stride, const void* pixels,
                                          sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                          sdk::SDKRefPtr<sdk::vis::scene::ITexture>& texture);
    virtual SDKResult GetGeometryPathFactory(sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory>& out);
    virtual SDKResult GetRenderTargetFactory(sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetFactory>& out);
    virtual SDKResult CreateGraphicContext(sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext>& out);
    virtual SDKResult DrawAll(sdk::gdb::IWorkspace* ws, sdk::vis::scene::IGraphicContext* context,
                              sdk::gfx::I2DRenderTarget* target, sdk::gfx::I2DRenderTargetFactory* targetFactory,
                              sdk::geometry::I2DGeometryPathFactory* pathFactory, chartkernel::GeoCanvas* canvas);
    virtual SDKResult QueryFeatures(sdk::gdb::IWorkspace* ws, chartkernel::IGeoProjection* projection,
                                    chartkernel::IMapViewport* viewport, const chartkernel::GeoCanvas& clip, FeatureList& out);
    virtual SDKResult ListVisibleAvcsDatasets(chartkernel::IDisplayList* geoInfo,
                                              std::map<std::u16string, AVCSDatasetInfo>& map,
                                              chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport);
    virtual SDKResult DrawFeature(sdk::gdb::IFeature* feature, chartkernel::GeoCanvas* canvas,
                                  chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport,
                                  sdk::gfx::I2DRenderTarget* target, sdk::gfx::I2DRenderTargetFactory* targetFactory,
                                  sdk::geometry::I2DGeometryPathFactory* pathFactory, RenderedFeatureMap& map,
                                  const sdk::gdb::ObjectID& selected);
    virtual SDKResult DrawSelectionMark(const sdk::gdb::ObjectID& selected, sdk::vis::scene::IGraphicContext* context,
                                        sdk::gfx::I2DRenderTarget* target, sdk::gfx::I2DRenderTargetFactory* targetFactory,
                                        RenderedFeatureMap& map);
    virtual SDKResult GetAffectedEncs(sdk::gdb::IFeature* feature, bool& hasEncaff, std::set<std::u16string>& out);
    virtual SDKResult ClipToAvcsDatasets(const std::set<std::u16string>& cells, chartkernel::GeoCanvas* canvas,
                                         sdk::geometry::I2DGeometryPathFactory* factory,
                                         sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>& out);
    virtual SDKResult GetAvcsDatasetPath(const std::u16string& cell, chartkernel::GeoCanvas* canvas,
                                         sdk::geometry::I2DGeometryPathFactory* factory,
                                         sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>& out);
    virtual SDKResult PathFromPoints(const chartkernel::GeoCanvas& clip, sdk::geometry::I2DGeometryPathFactory* factory,
                                     sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>& out);
    virtual SDKResult FeatureToPaths(sdk::gdb::IFeature* feature, sdk::geometry::I2DGeometryPathFactory* factory,
                                     chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport,
                                     sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>& out);
    virtual SDKResult DatasetEnvelopePath(sdk::gdb::IFeature* feature, sdk::geometry::I2DGeometryPathFactory* factory,
                                          chartkernel::IGeoProjection* projection, chartkernel::IMapViewport* viewport,
                                          sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>& out);
    virtual SDKResult CrackGeometry(sdk::geometry::IGeometry* g, const int32_t* type,
                                    std::vector<sdk::GeoIntPoint>& points, std::vector<uint32_t>& parts);
    virtual SDKResult CrackGeometryCollection(sdk::geometry::IGeometry* g, std::vector<sdk::GeoIntPoint>& points,
                                              std::vector<uint32_t>& parts);
    virtual SDKResult CrackPointCollection(sdk::geometry::IGeometry* g, std::vector<sdk::GeoIntPoint>& points,
                                           std::vector<uint32_t>& parts);
    virtual SDKResult ClearRenderedFeatures();
    virtual SDKResult SetRenderedFeatures(const RenderedFeatureMap* map);
    virtual SDKResult CreateFillPattern(sdk::vis::scene::IGraphicContext* context, sdk::gfx::I2DRenderTarget* target,
                                        sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetBrush>& out);

    // Point conversion and figure building shared by feature and dataset paths.
    SDKResult BuildPath(const std::vector<sdk::GeoIntPoint>& points, const std::vector<uint32_t>& parts, bool closed,
                        sdk::geometry::I2DGeometryPathFactory* factory, chartkernel::IGeoProjection* projection,
                        chartkernel::IMapViewport* viewport, sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>& out);
    void ForgetPassCaches();
    // Logs a feature that cannot be drawn, once per feature and reason.
    void SkipFeature(sdk::gdb::IFeature* feature, const char* why, SDKResult code);

private:
    std::u16string epMarker_ = u"(EP)";
    int32_t fillPatternColourIndex_ = 8;
    uint32_t fillPatternSize_ = 7;
    uint32_t fillPatternStrokeProperties_[7] = {0, 0, 0, 0, 0, 0x41200000u /* 10.0f */, 0};
    float fillPatternStrokeWidth_ = 1.0f;
    ordan::util::CritSection lock_;  // rendered features and selection
    sdk::SDKRefPtr<RazavaAIOManager> aioManager_;
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> graphicContext_;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPathFactory> geometryPathFactory_;
    sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetFactory> renderTargetFactory_;
    sdk::gdb::ObjectID selectedFeature_ = sdk::gdb::kNoObject;
    std::map<std::u16string, AVCSDatasetInfo> visibleAvcsDatasets_;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> clipRectPath_;
    std::map<uint32_t, sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath>> datasetEnvelopePaths_;
    // The style scripts' visual objects of the pass being drawn.
    std::map<const std::u16string*, sdk::SDKRefPtr<sdk::vis::sdl::IVisualObject>> passVisuals_;
    // The texture and target of the last pass, reused while the scene keeps its size (draw thread only).
    sdk::SDKRefPtr<sdk::vis::scene::ITexture> sceneTexture_;
    sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget> sceneTarget_;
    sdk::gfx::Colour fillPatternColour_{0, 0, 0, 0};
    sdk::SDKRefPtr<sdk::gfx::I2DRenderTargetBrush> fillPatternBrush_;
    RenderedFeatureMap renderedFeatures_;
    // Written by the inspector on the main thread, read by the pass.
    std::array<std::atomic<bool>, 7> displayFilter_{true, true, true, true, true, true, true};
    // The pass's kernel objects (draw thread only).
    chartkernel::IGeoProjection* passProjection_ = nullptr;
    chartkernel::IMapViewport* passViewport_ = nullptr;
    std::set<std::pair<uint64_t, std::string>> logged_;
    std::atomic<uint64_t> skipped_{0};
};

// Logging of the overlay (stderr and the program's log hook).
void AioLog(const std::string& text);

}  // namespace razava
