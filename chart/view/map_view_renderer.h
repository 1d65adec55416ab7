#pragma once

// Scene rendering of a chart view: the background drawing thread, the
// update counter that wakes it, the three scenes (front, back and the
// cached S-52 decoration), the drawing pass with its property table, and
// presenting the front scene to the window with the danger highlights and
// the selected-object marker on top.
//
// Threads: the drawing thread runs BK_Execute and the pass; the window's
// thread calls Paint / PresentScene; BeginUpdate / EndUpdate come from any
// thread. The back scene belongs to the drawing thread; the front scene
// changes only in SwapScenes, under both the scene swap lock and the view's
// query lock, so reading it under either is safe.

#include <QImage>
#include <QPainter>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "chart/manager/view_scene.h"
#include "chart/view/map_view_event.h"
#include "chart/view/map_view_state.h"
#include "chart/view/map_view_weather.h"
#include "chart/view/view_window.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/caught_failure.h"
#include "platform/win/locks.h"
#include "platform/win/worker_thread.h"

namespace chart::view {

class MapView;

// Hooks for overlays that do not live in the view (radar, AIO layer).
class MapViewOverlayHooks {
public:
    virtual ~MapViewOverlayHooks() = default;
    // Draw-stage event of the kernel's play (stage numbers grow in a pass).
    virtual void OnDrawStage(MapView& /*view*/, QPainter& /*dc*/, int32_t /*stage*/) {}
    // After the kernel's play, with the stages' painter state: a layer whose
    // stage was not reported (no play, a failed one) draws here.
    virtual void OnPassEnd(MapView& /*view*/, QPainter& /*dc*/) {}
    // The front scene changed (the radar takes it as its background), the
    // scene swap and query locks held: what a hook lays on the scene here is
    // there when the window first shows it.
    virtual void OnSceneSwapped(MapView& /*view*/, const QImage& /*front*/) {}
    // Radar overlay shown: no code-1 notification after a swap.
    virtual bool RadarShowing() const { return false; }
};

// The radar overlay manager as the view uses it. PrepareOverlay runs in a
// draw stage on the drawing thread; PaintOnScene with the scene swap lock
// held, so no swap replaces the picture meanwhile.
class MapViewRadar {
public:
    virtual ~MapViewRadar() = default;
    // Shown: takes the chart drawn so far; otherwise draws the stored echo.
    virtual void PrepareOverlay(QPainter& dc) = 0;
    // The echo laid over the chart of the scene.
    virtual void PaintOnScene(QImage& scene) = 0;
};

// Selected-object marker drawn by PresentScene (object selection plugs in).
using MapViewMarkerPainter = std::function<void(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas)>;

class MapViewRenderer {
public:
    explicit MapViewRenderer(MapView& view);
    ~MapViewRenderer();
    MapViewRenderer(const MapViewRenderer&) = delete;
    MapViewRenderer& operator=(const MapViewRenderer&) = delete;

    // ---- drawing thread ------------------------------------------------------
    bool StartBackgroundDraw();
    bool StopBackgroundDraw();
    bool IsRunning() const { return thread_ != nullptr; }
    int32_t BK_Execute();
    // Restart policy of a failing drawing thread.
    static constexpr int kMaxThreadRestarts = 5;
    static constexpr int kThreadRestartDelayMs = 200;

    // ---- update counter --------------------------------------------------------
    int32_t BeginUpdate();
    // 1 and nothing else when no update is open; the last close wakes the thread.
    int32_t EndUpdate(bool noRedraw);
    int32_t UpdateCount() const { return updateCount_.load(); }
    uint64_t PassCount() const { return passCount_.load(); }
    // The canvas of the pass the drawing thread runs (draw-stage hooks only).
    chartkernel::GeoCanvas* ThreadCanvas() const { return threadCanvas_; }
    uint64_t SwapCount() const { return swapCount_.load(); }
    // Drawing passes that ended by an exception, by kind.
    const win::FailureCounts& PassFailures() const { return passFailures_; }
    uint32_t ThreadRestarts() const { return threadRestarts_.load(); }
    bool IsDrawing() const { return drawing_.load(); }
    // No pass asked for and none running: every change made before the call
    // that asked for a redraw has been drawn (and swapped in, unless the view
    // changed again meanwhile, which asks for another pass).
    bool IsIdle() const;
    // A pass drew cells from bands standing in for their own: the view draws
    // again once they are made and its changes pause (not counted by
    // IsIdle, which tells the changes asked for). False once it has.
    bool RefreshDue() const { return awaitingBands_.load() || refreshWanted_.load(); }
    bool IsStopping() const { return stopping_.load(); }

    // ---- scenes and the window ---------------------------------------------------
    // Paints the window from the front scene; 1 when the painter or the window is missing.
    int32_t Paint(QPainter* dc);
    void PresentScene(QPainter* dc);
    // Shows the back scene when the front one is outdated. `changesDrawn`:
    // the changes asked for (EndUpdate) when the back scene's pass began;
    // one asked for since leaves the new front outdated as well, so that
    // the pass it asked for replaces it.
    void SwapScenes(bool swap, uint64_t changesDrawn);
    // A copy of the front scene's picture (empty before the first swap).
    QImage FrontSceneImage() const;
    // The front scene's display list and drawn-objects record (null before a swap).
    chartkernel::ComPtr<chartkernel::IDisplayList> FrontDisplayList() const;
    chartkernel::ComPtr<chartkernel::IUnknown> FrontDrawResult() const;
    // Whether the last presenting drew own-ship danger highlights.
    bool DangersShown() const { return dangersShown_; }
    static void SetupSceneDC(QPainter* dc, int32_t originX, int32_t originY);
    void FillBackground(QPainter* dc, const ClientRect* rect);
    uint32_t BackgroundColour() const;
    // Overlay hooks, called in their order (lowest first) in every pass.
    // Set makes `hooks` the only ones (null: none); Add puts them behind
    // those of the same order or lower; once Remove returns, the drawing
    // thread no longer calls them, so their owner may go.
    void SetOverlayHooks(std::shared_ptr<MapViewOverlayHooks> hooks);
    void AddOverlayHooks(std::shared_ptr<MapViewOverlayHooks> hooks, int order = 0);
    void RemoveOverlayHooks(const MapViewOverlayHooks* hooks);
    bool HasOverlayHooks() const;
    // Calls `call` for each of them in order, under their lock. Each layer's
    // call is that layer's edge: what it throws is counted by kind in
    // OverlayFailures() and logged, and the next layer still runs. Answers
    // how many layers failed.
    int ForEachOverlayHooks(const std::function<void(MapViewOverlayHooks&)>& call) const;
    const win::FailureCounts& OverlayFailures() const { return overlayFailures_; }
    // The pass's layer queries at a stage of the play (drawing thread); a
    // layer that throws is counted and logged like an overlay layer.
    int DrawPassLayers(QPainter& dc, int32_t stage) const;
    void SetMarkerPainter(MapViewMarkerPainter painter);

    // ---- the drawing pass ----------------------------------------------------------
    void BackgroundDraw(QPainter* dc, const ClientRect* rect, chartkernel::GeoCanvas* canvas, chart::manager::Scene* scene);
    void SetPassProperty(int32_t id, const chartkernel::Variant& value);
    chartkernel::HRESULT GetPassProperty(int32_t id, chartkernel::Variant* out) const;
    void DrawChartBackground(QPainter* dc, chartkernel::IUnknown* secondPresentation);
    int32_t GetAnchorPoint(chartkernel::GeoCanvas* canvas, int32_t* x, int32_t* y);
    void DrawNorthArrow(chartkernel::GeoCanvas* canvas);

private:
    friend class MapView;

    void MakeLocks();
    void ReleaseLocks();
    // Drops the scenes' and the thread's kernel objects (the view is being released).
    void ReleaseKernelObjects();
    // The view has its starting state: a waiting thread may draw.
    void MarkReady();
    static bool SceneMatchesState(const chart::manager::Scene& scene, const ClientRect& client, const ViewSnapshot& state);
    // Logs the chart kernel's drawing faults (chartkernel::SharedDrawingFaults:
    // paths left out, drawing calls that failed, counted over the process)
    // the first time this view sees each kind grow: a fault that stays must
    // not flood the log. Drawing thread, after each pass.
    void ReportKernelFaults();
    bool FrontMatches(const ClientRect& client) const;
    std::string PositionText() const;

    MapView& view_;
    chart::manager::Scene front_;
    chart::manager::Scene back_;
    chart::manager::Scene decoration_;
    std::unique_ptr<MapViewEvent> redrawEvent_;
    std::unique_ptr<MapViewEvent> readyEvent_;
    std::atomic<int32_t> updateCount_{0};
    std::atomic<bool> sceneChanged_{false};
    // Redrawing changes asked for so far; counted under the scene swap lock.
    std::atomic<uint64_t> changes_{0};
    // A pass drew cells from bands standing in for their own (the kernel
    // makes those beside the passes): once they are made and the view's
    // changes pause, the view draws again. The listener is the kernel's
    // while the drawing thread runs.
    void RedrawWithOwnBands();
    // A redrawing change is counted and the front scene outdated (EndUpdate and the above).
    void noteChange();
    // The drawing thread, before it waits for the next request: while a pass
    // of own bands is awaited it wakes when the listener tells that they are
    // made, and draws once kRefreshPauseMs have passed since the last change
    // the view was asked for (at once when they have), so that steps in
    // quick succession are never held up by one. It looked every 100 ms
    // from the pass's end before: the final picture came a quarter to a
    // third of a second after the bands were made.
    void WaitForRequestOrRefresh();
    static constexpr int kRefreshLookMs = 100;  // while awaited, should the listener's word be missed
    static constexpr int kRefreshPauseMs = 250;
    // When the view was last asked to draw a change (EndUpdate), in steady-clock nanoseconds.
    std::atomic<int64_t> lastChangeNs_{0};
    uint64_t bandsListener_ = 0;
    std::atomic<bool> awaitingBands_{false};  // stand-ins drawn, their bands being made
    std::atomic<bool> refreshWanted_{false};  // their bands made
    mutable ordan::util::CritSection passTableLock_;
    std::vector<std::pair<int32_t, chartkernel::Variant>> passTable_;
    // Runs BK_Execute; a body that failed while the view still wants
    // drawing runs again after a pause, a limited number of times.
    std::unique_ptr<win::WorkerThread> thread_;
    std::atomic<bool> run_{false};
    std::atomic<bool> drawing_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> passCount_{0};
    win::FailureCounts passFailures_;  // drawing passes that ended by an exception
    // The kernel's drawing faults when the view was made, and which kinds it
    // logged (drawing thread only).
    struct KernelFaultsSeen {
        KernelFaultsSeen();
        uint64_t pathsLeftOut = 0;
        std::array<uint64_t, win::kFailureKinds> failedCalls{};
        bool pathsLogged = false;
        std::array<bool, win::kFailureKinds> callsLogged{};
    } kernelFaults_;
    mutable win::FailureCounts overlayFailures_;  // overlay layer calls that ended by an exception
    std::atomic<uint64_t> swapCount_{0};
    std::atomic<uint32_t> threadRestarts_{0};
    chartkernel::GeoCanvas* threadCanvas_ = nullptr;
    bool dangersShown_ = false;
    // Set on the main thread, called by the drawing thread: its own lock,
    // held while they are called.
    mutable std::mutex overlayHooksLock_;
    std::vector<std::pair<int, std::shared_ptr<MapViewOverlayHooks>>> overlayHooks_;
    // The layer queries of the pass being drawn (drawing thread only): they
    // draw at their stages of the play, under the overlay hooks.
    std::vector<chartkernel::ComPtr<IMapViewLayerQuery>> passLayers_;
    MapViewMarkerPainter markerPainter_;
    // the drawing thread's own kernel objects
    chartkernel::ComPtr<chartkernel::IGeoDraw> threadDraw_;
    chartkernel::ComPtr<chartkernel::IGeoProjection> threadProjection_;
    chartkernel::ComPtr<chartkernel::IMapViewport> threadViewport_;
    std::unique_ptr<ordan::util::CritSection> sceneSwapLock_;  // made by the view's Init
};

}  // namespace chart::view
