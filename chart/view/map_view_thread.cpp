// The background drawing thread, the update counter and the scenes: the
// thread draws into the back scene and swaps it to the front when it still
// describes what the view shows; the window only copies the front scene.

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "chart/view/map_view.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/drawing_faults.h"

namespace chart::view {

using namespace chartkernel;

// ---- draw-stage events ---------------------------------------------------------------

namespace {

class MapViewStageSink final : public ObjectBase<MapViewStageSink, IGeoDrawEvents> {
public:
    MapViewStageSink(MapView* view, const MapViewRenderer* renderer) : view_(view), renderer_(renderer) {}
    HRESULT Invoke(int32_t eventId, const Variant* args, int32_t argCount) override {
        if (!view_ || !renderer_) return S_OK;
        if (eventId == kDrawEventEnd) return S_OK;
        if (eventId != kDrawEventStage) return E_INVALIDARG;
        if (!args || argCount < 2) return E_INVALIDARG;
        int32_t handle = 0, stage = 0;
        if (!args[0].ToInt32(&handle) || !args[1].ToInt32(&stage)) return E_INVALIDARG;
        QPainter* dc = DrawContextFromHandle(handle);
        if (!dc) return S_OK;
        // One overlay that fails does not keep the others from drawing.
        const int failed =
            renderer_->DrawPassLayers(*dc, stage) +
            renderer_->ForEachOverlayHooks([&](MapViewOverlayHooks& hooks) { hooks.OnDrawStage(*view_, *dc, stage); });
        return failed ? E_FAIL : S_OK;
    }

private:
    MapView* view_;
    const MapViewRenderer* renderer_;
};

}  // namespace

// ---- the renderer's parts -------------------------------------------------------------------

MapViewRenderer::MapViewRenderer(MapView& view) : view_(view) {}

MapViewRenderer::KernelFaultsSeen::KernelFaultsSeen() {
    const chartkernel::DrawingFaults& faults = chartkernel::SharedDrawingFaults();
    pathsLeftOut = faults.pathsLeftOut.load(std::memory_order_relaxed);
    for (int k = 0; k < win::kFailureKinds; ++k)
        failedCalls[static_cast<size_t>(k)] = faults.failedCalls.Count(static_cast<win::FailureKind>(k));
}

void MapViewRenderer::ReportKernelFaults() {
    const chartkernel::DrawingFaults& faults = chartkernel::SharedDrawingFaults();
    KernelFaultsSeen& seen = kernelFaults_;
    const uint64_t leftOut = faults.pathsLeftOut.load(std::memory_order_relaxed);
    if (!seen.pathsLogged && leftOut > seen.pathsLeftOut) {
        seen.pathsLogged = true;
        view_.Log(0, "<MapView->BackgroundDraw> Chart paths left out: a point the scene could not place (" +
                         std::to_string(leftOut - seen.pathsLeftOut) + "); further ones are only counted");
    }
    for (int k = 0; k < win::kFailureKinds; ++k) {
        const auto kind = static_cast<win::FailureKind>(k);
        const uint64_t failed = faults.failedCalls.Count(kind);
        const size_t at = static_cast<size_t>(k);
        if (seen.callsLogged[at] || failed <= seen.failedCalls[at]) continue;
        seen.callsLogged[at] = true;
        view_.Log(0, std::string("<MapView->BackgroundDraw> Chart kernel drawing calls failed: ") +
                         win::FailureKindName(kind) + " (" + std::to_string(failed - seen.failedCalls[at]) +
                         "); further ones are only counted");
    }
}

MapViewRenderer::~MapViewRenderer() { StopBackgroundDraw(); }

void MapViewRenderer::MakeLocks() { sceneSwapLock_ = std::make_unique<ordan::util::CritSection>(); }

void MapViewRenderer::ReleaseLocks() { sceneSwapLock_.reset(); }

void MapViewRenderer::ReleaseKernelObjects() {
    threadDraw_ = nullptr;
    threadProjection_ = nullptr;
    threadViewport_ = nullptr;
    front_.displayList = nullptr;
    back_.displayList = nullptr;
    front_.drawResult = nullptr;
    back_.drawResult = nullptr;
}

ComPtr<IDisplayList> MapViewRenderer::FrontDisplayList() const {
    ordan::util::cLock lock(sceneSwapLock_.get());
    return front_.displayList;
}

ComPtr<IUnknown> MapViewRenderer::FrontDrawResult() const {
    ordan::util::cLock lock(sceneSwapLock_.get());
    return front_.drawResult;
}

void MapViewRenderer::SetOverlayHooks(std::shared_ptr<MapViewOverlayHooks> hooks) {
    decltype(overlayHooks_) previous;
    {
        std::lock_guard<std::mutex> hold(overlayHooksLock_);
        previous.swap(overlayHooks_);
        if (hooks) overlayHooks_.emplace_back(0, std::move(hooks));
    }
    // The old hooks go outside the lock: their end may take time.
}

void MapViewRenderer::AddOverlayHooks(std::shared_ptr<MapViewOverlayHooks> hooks, int order) {
    if (!hooks) return;
    std::lock_guard<std::mutex> hold(overlayHooksLock_);
    const auto at = std::find_if(overlayHooks_.begin(), overlayHooks_.end(),
                                 [order](const auto& entry) { return entry.first > order; });
    overlayHooks_.emplace(at, order, std::move(hooks));
}

void MapViewRenderer::RemoveOverlayHooks(const MapViewOverlayHooks* hooks) {
    std::shared_ptr<MapViewOverlayHooks> removed;
    {
        std::lock_guard<std::mutex> hold(overlayHooksLock_);
        const auto it = std::find_if(overlayHooks_.begin(), overlayHooks_.end(),
                                     [hooks](const auto& entry) { return entry.second.get() == hooks; });
        if (it == overlayHooks_.end()) return;
        removed = std::move(it->second);
        overlayHooks_.erase(it);
    }
}

bool MapViewRenderer::HasOverlayHooks() const {
    std::lock_guard<std::mutex> hold(overlayHooksLock_);
    return !overlayHooks_.empty();
}

int MapViewRenderer::ForEachOverlayHooks(const std::function<void(MapViewOverlayHooks&)>& call) const {
    std::lock_guard<std::mutex> hold(overlayHooksLock_);
    int failed = 0;
    for (const auto& entry : overlayHooks_) {
        try {
            call(*entry.second);
        } catch (...) {
            // The overlay layer's edge: counted and logged; the next layer runs.
            const win::CaughtFailure failure = win::CurrentFailure();
            if (overlayFailures_.Add(failure.kind)) view_.Log(0, "<MapView> Overlay layer exception: " + failure.what);
            ++failed;
        }
    }
    return failed;
}

int MapViewRenderer::DrawPassLayers(QPainter& dc, int32_t stage) const {
    int failed = 0;
    for (const ComPtr<IMapViewLayerQuery>& layer : passLayers_) {
        try {
            layer->DrawStage(view_, dc, stage);
        } catch (...) {
            // The layer's edge, as for the overlay hooks.
            const win::CaughtFailure failure = win::CurrentFailure();
            if (overlayFailures_.Add(failure.kind)) view_.Log(0, "<MapView> Layer query exception: " + failure.what);
            ++failed;
        }
    }
    return failed;
}

void MapViewRenderer::SetMarkerPainter(MapViewMarkerPainter painter) { markerPainter_ = std::move(painter); }

// ---- start and stop ---------------------------------------------------------------------

bool MapViewRenderer::StartBackgroundDraw() {
    if (thread_) return false;
    redrawEvent_ = std::make_unique<MapViewEvent>();
    readyEvent_ = std::make_unique<MapViewEvent>();
    // A body that failed while the view still wants drawing runs again after
    // a pause, at most kMaxThreadRestarts times, so a persistent kernel
    // failure neither spins the processor nor stops the chart after one hiccup.
    win::WorkerThread::Options options;
    options.runOnce = true;
    options.retryDelay = std::chrono::milliseconds(kThreadRestartDelayMs);
    options.onFailure = [this](uint64_t) {
        if (!run_.load()) return false;
        if (threadRestarts_.load() >= static_cast<uint32_t>(kMaxThreadRestarts)) {
            view_.Log(1, "<MapView::BK_Execute> Restart limit reached, drawing stopped");
            return false;
        }
        threadRestarts_.fetch_add(1);
        return true;
    };
    // The refresh is wanted before the wait for bands ends, so that
    // `RefreshDue` holds all along from the pass to the redraw.
    bandsListener_ = chartkernel::AddBandsMadeListener([this] {
        if (!awaitingBands_.load()) return;
        refreshWanted_.store(true);
        awaitingBands_.store(false);
        // Removed before the event goes (StopBackgroundDraw).
        if (redrawEvent_) redrawEvent_->Nudge();
    });
    thread_ = std::make_unique<win::WorkerThread>(options, [this] { BK_Execute(); });
    stopping_.store(false);
    // Set before the thread runs: a stop that comes first must not be undone.
    run_.store(true);
    threadRestarts_.store(0);
    // Initial values already applied (the manager applies them after the
    // start in the usual order): the thread may draw at once.
    if (view_.initialValuesApplied_) readyEvent_->Set();
    if (!thread_->Start()) {
        run_.store(false);
        thread_.reset();
        redrawEvent_.reset();
        readyEvent_.reset();
        return false;
    }
    return true;
}

bool MapViewRenderer::StopBackgroundDraw() {
    if (!thread_) return false;
    // Before the events go: once removed, the listener is not called again.
    chartkernel::RemoveBandsMadeListener(bandsListener_);
    awaitingBands_.store(false);
    refreshWanted_.store(false);
    run_.store(false);
    if (readyEvent_) readyEvent_->Set();
    if (redrawEvent_) redrawEvent_->Set();
    stopping_.store(true);   // running queries are stopped through the filter
    thread_->RequestStop();  // cuts a restart delay short
    if (!thread_->WaitFinished(std::chrono::milliseconds(5000))) {
        view_.Log(1, "<MapView::StopBackgroundDraw> Thread still drawing after 5000 ms, waiting for it");
    }
    // Joined before the events and the kernel objects go: a pass still
    // running must never touch freed objects.
    thread_->Stop();
    thread_.reset();
    redrawEvent_.reset();
    readyEvent_.reset();
    return true;
}

// ---- update counter ------------------------------------------------------------------------

int32_t MapViewRenderer::BeginUpdate() {
    updateCount_.fetch_add(1);
    return 0;
}

int32_t MapViewRenderer::EndUpdate(bool noRedraw) {
    int32_t count = updateCount_.load();
    do {
        if (count <= 0) return 1;
    } while (!updateCount_.compare_exchange_weak(count, count - 1));
    if (noRedraw) return 0;
    lastChangeNs_.store(std::chrono::steady_clock::now().time_since_epoch().count());
    noteChange();
    if (count - 1 != 0) return 0;
    view_.dateObjectsShown_.store(0);
    if (redrawEvent_) redrawEvent_->Set();
    return 0;
}

void MapViewRenderer::noteChange() {
    ordan::util::cLock lock(sceneSwapLock_.get());
    changes_.fetch_add(1);
    front_.MarkStale();
}

void MapViewRenderer::RedrawWithOwnBands() {
    // A redraw as EndUpdate asks for one, with no update open.
    noteChange();
    if (redrawEvent_) redrawEvent_->Set();
}

void MapViewRenderer::WaitForRequestOrRefresh() {
    using Clock = std::chrono::steady_clock;
    while ((awaitingBands_.load() || refreshWanted_.load()) && run_.load()) {
        int waitMs = kRefreshLookMs;
        if (refreshWanted_.load()) {
            const Clock::time_point due = Clock::time_point(Clock::duration(lastChangeNs_.load())) +
                                          std::chrono::milliseconds(kRefreshPauseMs);
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
            // The wish stands until the pass starts: the view is never seen idle between.
            if (left <= 0) {
                RedrawWithOwnBands();
                return;
            }
            waitMs = static_cast<int>(std::min<int64_t>(left, kRefreshPauseMs));
        }
        if (redrawEvent_->WaitFor(waitMs)) return;
    }
    redrawEvent_->Wait();
}

bool MapViewRenderer::IsIdle() const {
    // The request first: the thread marks itself drawing before it clears
    // the request, so a pass that starts between the two reads is seen.
    if (redrawEvent_ && redrawEvent_->IsSet()) return false;
    return !drawing_.load();
}

void MapViewRenderer::MarkReady() {
    if (readyEvent_) readyEvent_->Set();
}

// ---- state snapshot -----------------------------------------------------------------------

bool MapViewRenderer::SceneMatchesState(const chart::manager::Scene& scene, const ClientRect& client,
                                        const ViewSnapshot& s) {
    return scene.IsCurrent(client.Width(), client.Height(), s.Parameters());
}

bool MapViewRenderer::FrontMatches(const ClientRect& client) const {
    const ViewSnapshot s = view_.state_.Snapshot();
    ordan::util::cLock lock(sceneSwapLock_.get());
    return SceneMatchesState(front_, client, s);
}

// ---- thread body -------------------------------------------------------------------------------

int32_t MapViewRenderer::BK_Execute() {
    GeoCanvas canvas{};
    std::exception_ptr crash;
    view_.Log(0, "<MapView::BK_Execute> BK_Execute started");
    if (readyEvent_) readyEvent_->Wait();
    try {
        if (!run_.load()) {
            view_.Log(1, "<MapView::BK_Execute> Terminated");
            return 0;
        }
        ComPtr<IGeoProjection> projection;
        ComPtr<IMapViewport> viewport;
        TGeoProjectionInit probe;
        if (FAILED(CreateGeoProjection(projection.Put())) || !projection || FAILED(projection->GetInit(&probe)) ||
            FAILED(CreateMapViewport(viewport.Put())) || !viewport) {
            throw std::runtime_error("kernel objects");
        }
        threadProjection_ = projection;
        threadViewport_ = viewport;
        canvas.projection = projection.Get();
        canvas.viewport = viewport.Get();
        threadCanvas_ = &canvas;
        view_.Log(1, "<MapView::BK_Execute> Entering main loop");
        ComPtr<MapViewStageSink> sink;
        uint32_t cookie = 0;
        while (run_.load()) {
            drawing_.store(false);
            WaitForRequestOrRefresh();
            if (!run_.load()) break;
            if (!threadDraw_) {
                ordan::util::cLock lock(view_.queryLock_.get());
                if (view_.library_) {
                    ComPtr<IGeoDraw> draw;
                    if (view_.library_->GetDrawObject(draw.Put()) == S_OK) {
                        threadDraw_ = draw;
                        canvas.draw = threadDraw_.Get();
                        sink = nullptr;
                    }
                }
            }
            const bool hooks = HasOverlayHooks() || view_.WeatherLayerWanted();
            if (sink && !hooks) {
                if (threadDraw_) threadDraw_->Unadvise(cookie);
                sink = nullptr;
            }
            if (!sink && hooks && threadDraw_) {
                sink = MapViewStageSink::Create(&view_, this);
                if (FAILED(threadDraw_->Advise(sink.Get(), &cookie))) sink = nullptr;
            }
            drawing_.store(true);
            redrawEvent_->Reset();
            // Any pass draws with the bands made so far.
            refreshWanted_.store(false);
            passCount_.fetch_add(1);
            // Before anything of the view is read: a change counted later may
            // not be in this pass.
            const uint64_t changesDrawn = changes_.load();

            ViewSnapshot state = view_.state_.Snapshot();
            TGeoProjectionInit init = state.init;
            init.param1 = 2000;
            init.param2 = 2000;
            projection->SetInit(&init);
            projection->GetInit(&init);
            viewport->SetRotation(state.rotation);
            state.init = init;

            const ClientRect client = view_.WindowClient();
            bool changed = true;
            QImage* picture = back_.Prepare(client.Width(), client.Height(), state.Parameters(), &changed);
            if (picture) {
                QPainter painter(picture);
                QPainter* dc = &painter;
                ClientRect logical;
                int32_t ox = 0, oy = 0;
                CentredClientRect(ClientRect{0, 0, client.Width(), client.Height()}, &logical, &ox, &oy);
                dc->save();
                FillBackground(dc, nullptr);
                SetupSceneDC(dc, ox, oy);
                canvas.displayList = back_.displayList.Get();
                const uint64_t standIns = chartkernel::StandInsDrawn();
                const uint64_t bandsMade = chartkernel::BandsMadeBeside();
                try {
                    const chartkernel::DrawingPassUnderWay underWay;
                    BackgroundDraw(dc, &logical, &canvas, &back_);
                } catch (...) {
                    // The drawing pass's edge: the thread draws the next pass.
                    const win::CaughtFailure failure = win::CurrentFailure();
                    if (passFailures_.Add(failure.kind))
                        view_.Log(0, "<MapView->BackgroundDraw> Drawing exception: " + failure.what);
                }
                dc->restore();
                painter.end();
                ReportKernelFaults();
                if (!run_.load()) break;
                // Dropped when the view changed while it was drawn.
                if (SceneMatchesState(back_, client, view_.state_.Snapshot())) SwapScenes(true, changesDrawn);
                const ClientRect again = view_.WindowClient();
                if (!FrontMatches(again)) redrawEvent_->Set();
                // Stand-ins drawn (by this view's pass or another's): drawn
                // again once their bands are made (the listener tells), or
                // were made meanwhile. A band that could not be made asks
                // for no pass: the stand-in stays.
                if (chartkernel::StandInsDrawn() != standIns) {
                    awaitingBands_.store(true);
                    if (chartkernel::BandsPending() == 0 && awaitingBands_.exchange(false) &&
                        chartkernel::BandsMadeBeside() != bandsMade)
                        refreshWanted_.store(true);
                }
            }
            if (auto plugin = view_.dangers_.DangerPluginRef()) {
                try {
                    plugin->AfterDrawingPass(view_);
                } catch (const std::exception&) {
                    view_.Log(0, "<MapView::BK_Execute> Danger check hand-over exception");
                }
            }
            // The back scene's list is of a pass that is over (shown before
            // this one, or dropped): emptied while the thread waits for the
            // next request rather than at the start of the next pass, where
            // an overview's hundreds of thousands of items took milliseconds.
            if (back_.displayList) back_.displayList->Clear();
        }
        if (sink && threadDraw_) threadDraw_->Unadvise(cookie);
        sink = nullptr;
    } catch (...) {
        // The thread body's edge: the drawing thread counts it and may run the body again.
        crash = std::current_exception();
        const win::CaughtFailure failure = win::CurrentFailure();
        view_.Log(1, "<MapView::BK_Execute> CRASHED!!");
        view_.Log(1, std::string("<MapView::BK_Execute> ") + win::FailureKindName(failure.kind) + ": " + failure.what);
    }
    view_.Log(1, "<MapView::BK_Execute> Exited main loop");
    drawing_.store(false);
    threadCanvas_ = nullptr;
    view_.Log(1, "<MapView::BK_Execute> Terminated");
    // The drawing thread decides whether the body runs again.
    if (crash) std::rethrow_exception(crash);
    return 0;
}

// ---- scenes --------------------------------------------------------------------------------------

void MapViewRenderer::SwapScenes(bool swap, uint64_t changesDrawn) {
    ordan::util::cLock swapLock(sceneSwapLock_.get());
    const ClientRect client = view_.WindowClient();
    // The window copies the front scene under the query lock: held until the
    // overlay hooks have laid their echo on the new scene, the window never
    // shows it without.
    ordan::util::cLock queryLock(view_.queryLock_.get());
    if (swap && !SceneMatchesState(front_, client, view_.state_.Snapshot())) {
        front_.Swap(back_);
        view_.canvas_.displayList = front_.displayList.Get();
        if (view_.canvasProjection_) {
            TGeoProjectionInit init;
            view_.canvasProjection_->GetInit(&init);
            init.centreLon = front_.parameters.centreX;
            init.centreLat = front_.parameters.centreY;
            init.scale = static_cast<uint32_t>(front_.parameters.scale);
            init.pixelsPerMetreX = init.pixelsPerMetreY = front_.parameters.pixelDensity;
            view_.canvasProjection_->SetInit(&init);
            view_.canvasProjection_->GetInit(&init);
        }
        if (view_.canvasViewport_) view_.canvasViewport_->SetRotation(front_.parameters.rotation);
        sceneChanged_.store(true);
        swapCount_.fetch_add(1);
        // A setting changed while this scene was drawn may be drawn in part
        // or not at all: marking the old front outdated is not enough, as
        // it has just gone to the back.
        if (changes_.load() != changesDrawn) front_.MarkStale();
    }
    bool radarShowing = false;
    ForEachOverlayHooks([&](MapViewOverlayHooks& hooks) {
        radarShowing = radarShowing || (view_.radarOverlay_ && hooks.RadarShowing());
        if (front_.image) hooks.OnSceneSwapped(view_, *front_.image);
    });
    queryLock.Unlock();
    if (view_.notify_ && !radarShowing && sceneChanged_.load()) {
        try {
            view_.notify_(kMapNotifySceneShown, 1, nullptr, 0, std::string());
        } catch (const std::exception&) {}
        sceneChanged_.store(false);
    }
    if (view_.window_) view_.window_->RequestRepaint();
    if (readyEvent_) readyEvent_->Set();
}

QImage MapViewRenderer::FrontSceneImage() const {
    ordan::util::cLock lock(view_.queryLock_.get());
    return front_.image ? front_.image->copy() : QImage();
}

void MapViewRenderer::SetupSceneDC(QPainter* dc, int32_t originX, int32_t originY) {
    if (!dc) return;
    // One logical unit per pixel, y up, origin at the given point.
    dc->setTransform(QTransform(1, 0, 0, -1, originX, originY));
}

uint32_t MapViewRenderer::BackgroundColour() const {
    static constexpr uint32_t kFill[5] = {0xB1C0AB, 0x8B9888, 0x99A695, 0x373D38, 0};
    const size_t databases = view_.state_.DatabaseCount();
    const int32_t scheme = databases == 0 ? 0 : std::clamp(view_.state_.PaletteScheme(), 0, 4);
    return kFill[scheme];
}

// COLORREF (0x00BBGGRR) to a Qt colour.
static QColor MapViewColourOf(uint32_t colorref) {
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

void MapViewRenderer::FillBackground(QPainter* dc, const ClientRect* rect) {
    if (!dc) return;
    const QColor colour = MapViewColourOf(BackgroundColour());
    if (rect) {
        dc->fillRect(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)), colour);
    } else {
        dc->save();
        dc->resetTransform();
        dc->fillRect(QRect(0, 0, dc->device() ? dc->device()->width() : 0, dc->device() ? dc->device()->height() : 0),
                     colour);
        dc->restore();
    }
}

// ---- window side ------------------------------------------------------------------------------------

int32_t MapViewRenderer::Paint(QPainter* dc) {
    if (!dc || !view_.window_) return 1;
    const ClientRect client = view_.WindowClient();
    if (view_.initialised_ && view_.presentation_ && view_.canvasProjection_) {
        if (!drawing_.load() && !FrontMatches(client) && redrawEvent_) redrawEvent_->Set();
        bool sameSize = false;
        {
            ordan::util::cLock lock(view_.queryLock_.get());
            sameSize = front_.width == client.Width() && front_.height == client.Height() && front_.image;
        }
        if (sameSize) PresentScene(dc);
    } else {
        dc->fillRect(QRect(0, 0, client.Width(), client.Height()), MapViewColourOf(BackgroundColour()));
    }
    return 0;
}

void MapViewRenderer::PresentScene(QPainter* dc) {
    // The locks in the order the swap takes them: the marker and the danger
    // painters ask for the front display list, under the swap lock, while
    // the query lock is held here.
    ordan::util::cLock swapLock(sceneSwapLock_.get());
    ordan::util::cLock lock(view_.queryLock_.get());
    if (!front_.image || !dc) return;
    const int32_t w = front_.width, h = front_.height;
    // The front scene goes to the window as it is and the highlights and the
    // marker are drawn over it there: the scene itself stays unmarked.
    dc->save();
    dc->resetTransform();
    if (view_.clearBeforePresent_) dc->fillRect(QRect(0, 0, w, h), MapViewColourOf(BackgroundColour()));
    dc->drawImage(0, 0, *front_.image);
    dangersShown_ = false;
    ClientRect logical;
    int32_t ox = 0, oy = 0;
    CentredClientRect(ClientRect{0, 0, w, h}, &logical, &ox, &oy);
    SetupSceneDC(dc, ox, oy);
    GeoCanvas canvas = view_.canvas_;
    canvas.dc = dc;
    canvas.left = logical.left;
    canvas.top = logical.top;
    canvas.right = logical.right;
    canvas.bottom = logical.bottom;
    if (!drawing_.load() && view_.state_.OwnShip().set && view_.dangers_.GroundingHighlightMask() != 0) {
        if (auto plugin = view_.dangers_.DangerPluginRef()) {
            try {
                dc->save();
                dangersShown_ = plugin->DrawPresentDangers(view_, *dc, canvas);
                dc->restore();
            } catch (const std::exception&) {}
        }
    }
    if (markerPainter_) {
        try {
            dc->save();
            markerPainter_(view_, *dc, canvas);
            dc->restore();
        } catch (const std::exception&) {}
    }
    dc->restore();
}

}  // namespace chart::view
