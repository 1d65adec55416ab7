// The background drawing thread: merged redraw requests, dropped outdated
// scenes, stopping in time and the bounded restart of a failing thread.

#include <gtest/gtest.h>

#include <QPainter>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/small_scale_form.h"
#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

class DrawingThread : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(view_.Init(&window_, kMapViewMain), 1);
        AttachView(view_, nullptr, DemoValues());
        ASSERT_TRUE(WaitFor([&] { return view_.Renderer().SwapCount() >= 1 && view_.Renderer().IsIdle(); }));
    }
    void Idle() {
        ASSERT_TRUE(WaitFor([&] {
            const uint64_t p = view_.Renderer().PassCount();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // No pass drawing or asked for: a request not begun yet on a
            // loaded machine would otherwise be counted by the next check.
            return view_.Renderer().IsIdle() && view_.Renderer().PassCount() == p;
        }));
    }
    FakeWindow window_{320, 240};
    MapView view_;
};

TEST_F(DrawingThread, NestedUpdateBracketsGiveOnePass) {
    Idle();
    const uint64_t passes = view_.Renderer().PassCount();
    view_.BeginUpdate();
    for (int i = 0; i < 10; ++i) {
        view_.BeginUpdate();
        view_.SetView(15000 + i * 100, view_.Centre().lon, view_.Centre().lat, 0, 0);
        view_.EndUpdate(false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(view_.Renderer().PassCount(), passes) << "nothing drawn while the outer bracket is open";
    view_.EndUpdate(false);
    Idle();
    EXPECT_EQ(view_.Renderer().PassCount(), passes + 1);
    EXPECT_EQ(view_.Renderer().UpdateCount(), 0);
}

TEST_F(DrawingThread, UnbalancedAndSilentEndUpdate) {
    Idle();
    const uint64_t passes = view_.Renderer().PassCount();
    EXPECT_EQ(view_.EndUpdate(false), 1);
    view_.BeginUpdate();
    EXPECT_EQ(view_.EndUpdate(true), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(view_.Renderer().PassCount(), passes);
    EXPECT_EQ(view_.Renderer().UpdateCount(), 0);
}

// Changes the view from inside a pass, once.
class ChangeDuringPass : public MapViewDangerPlugin {
public:
    void DrawRouteDangerHighlights(MapView& view, QPainter&, GeoCanvas&) override {
        if (armed.exchange(false)) {
            passOfChange = view.Renderer().PassCount();
            swapsAtChange = view.Renderer().SwapCount();
            view.SetView(30000, view.Centre().lon + 1000, view.Centre().lat, 0, 0);
        }
    }
    std::atomic<bool> armed{false};
    std::atomic<uint64_t> passOfChange{0};
    std::atomic<uint64_t> swapsAtChange{0};
};

TEST_F(DrawingThread, ViewChangedDuringAPassIsDrawnAgainAndTheOutdatedSceneDropped) {
    auto plugin = std::make_shared<ChangeDuringPass>();
    view_.Dangers().SetDangerPlugin(plugin);
    Idle();
    plugin->armed = true;
    view_.Redraw();
    ASSERT_TRUE(WaitFor([&] { return !plugin->armed && view_.Renderer().SwapCount() > plugin->swapsAtChange; }));
    Idle();
    EXPECT_EQ(view_.Renderer().SwapCount(), plugin->swapsAtChange + 1) << "the outdated scene is not shown";
    EXPECT_GE(view_.Renderer().PassCount(), plugin->passOfChange + 1);
    // The window side now converts with the new view.
    GeoPoint c;
    ASSERT_TRUE(view_.ToGeo(160, 120, &c));
    EXPECT_NEAR(c.lon, view_.Centre().lon, 200);
    view_.Dangers().SetDangerPlugin(nullptr);
}

// Changes a setting from inside a pass, once, as a settings push does: in
// an update bracket, the view left where it is.
class SettingDuringPass : public MapViewDangerPlugin {
public:
    void DrawRouteDangerHighlights(MapView& view, QPainter&, GeoCanvas&) override {
        if (armed.exchange(false)) {
            swapsAtChange = view.Renderer().SwapCount();
            view.BeginUpdate();
            view.EndUpdate(false);
        }
    }
    std::atomic<bool> armed{false};
    std::atomic<uint64_t> swapsAtChange{0};
};

// The pass that was drawing shows, as it is the best there is; the pass
// after it, which has the change, replaces it, though the view did not move.
TEST_F(DrawingThread, SettingChangedDuringAPassIsShownByThePassAfterIt) {
    auto plugin = std::make_shared<SettingDuringPass>();
    view_.Dangers().SetDangerPlugin(plugin);
    for (int round = 0; round < 3; ++round) {
        Idle();
        plugin->armed = true;
        view_.Redraw();
        ASSERT_TRUE(WaitFor([&] { return !plugin->armed; }));
        Idle();
        EXPECT_EQ(view_.Renderer().SwapCount(), plugin->swapsAtChange + 2) << "round " << round;
    }
    view_.Dangers().SetDangerPlugin(nullptr);
}

// Counts the hand-overs it gets; a freed instance would be caught by the sanitizers.
class CountingPlugin : public MapViewDangerPlugin {
public:
    void AfterDrawingPass(MapView&) override { passes.fetch_add(1); }
    std::atomic<int> passes{0};
};

TEST_F(DrawingThread, PluginSwappedWhileDrawingIsHeldByThePassThatUsesIt) {
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop.load()) {
            view_.Dangers().SetDangerPlugin(std::make_shared<CountingPlugin>());
            view_.Dangers().SetDangerPlugin(nullptr);
        }
    });
    auto last = std::make_shared<CountingPlugin>();
    for (int i = 0; i < 20; ++i) {
        view_.Redraw();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    swapper.join();
    view_.Dangers().SetDangerPlugin(last);
    Idle();
    view_.Redraw();
    EXPECT_TRUE(WaitFor([&] { return last->passes.load() > 0; }));
    view_.Dangers().SetDangerPlugin(nullptr);
}

TEST_F(DrawingThread, StopReturnsInTimeAndFreesNothingInUse) {
    Idle();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(view_.Renderer().StopBackgroundDraw());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(view_.Renderer().StopBackgroundDraw());
    EXPECT_TRUE(view_.Renderer().IsStopping());
    // Started again, it draws again.
    const uint64_t swaps = view_.Renderer().SwapCount();
    EXPECT_TRUE(view_.Renderer().StartBackgroundDraw());
    EXPECT_FALSE(view_.Renderer().StartBackgroundDraw());
    view_.Redraw();
    EXPECT_TRUE(WaitFor([&] { return view_.Renderer().SwapCount() > swaps; }));
}

// The chart kernel's drawing faults (counted over the process) are logged
// by the pass after they grew, the first time of each kind only.
TEST_F(DrawingThread, KernelDrawingFaultsAreLoggedOnceOfEachKind) {
    Idle();
    std::mutex mutex;
    std::vector<std::string> lines;
    view_.SetNotify([&](int32_t code, int32_t, void*, int32_t, const std::string& text) {
        std::lock_guard lock(mutex);
        if (code == kMapNotifyLog && text.find("Chart ") != std::string::npos) lines.push_back(text);
        return 0;
    });
    auto logged = [&] {
        std::lock_guard lock(mutex);
        return lines;
    };
    auto pass = [&] {
        const uint64_t passes = view_.Renderer().PassCount();
        view_.Redraw();
        ASSERT_TRUE(WaitFor([&] { return view_.Renderer().PassCount() > passes; }));
        Idle();
    };
    pass();
    EXPECT_TRUE(logged().empty()) << "no fault, nothing logged";
    DrawingFaults& faults = SharedDrawingFaults();
    for (int round = 0; round < 2; ++round) {
        faults.pathsLeftOut.fetch_add(3);
        faults.failedCalls.Add(win::FailureKind::Standard);
        faults.failedCalls.Add(win::FailureKind::OutOfMemory);
        pass();
    }
    EXPECT_EQ(logged(),
              (std::vector<std::string>{
                  "<MapView->BackgroundDraw> Chart paths left out: a point the scene could not place (3); further "
                  "ones are only counted",
                  "<MapView->BackgroundDraw> Chart kernel drawing calls failed: out of memory (1); further ones are "
                  "only counted",
                  "<MapView->BackgroundDraw> Chart kernel drawing calls failed: error (1); further ones are only "
                  "counted"}));
    view_.SetNotify(nullptr);
}

// A step in at an overview draws the cells from the band they were drawn
// from while their own is made; the view then draws again by itself, from
// their own bands.
TEST(DrawingThreadBands, AViewDrawnFromStandInBandsDrawsAgainOnceTheirOwnAreMade) {
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    FakeWindow window{320, 240};
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    AttachView(view, demo.db.Get(), DemoValues(4000000));
    ASSERT_TRUE(WaitUntilSettled(view));
    const uint64_t standIns = StandInsDrawn();
    const uint64_t passes = view.Renderer().PassCount();
    ASSERT_TRUE(view.SetScale(2000000));
    ASSERT_TRUE(WaitFor([&] { return StandInsDrawn() > standIns; })) << "no cell drew from a band standing in";
    // The step's pass, and one more that no one asked for.
    EXPECT_TRUE(WaitFor([&] { return view.Renderer().PassCount() >= passes + 2; }))
        << "the view did not draw again once the bands were made";
    ASSERT_TRUE(WaitFor([&] { return BandsPending() == 0; }));
    ASSERT_TRUE(WaitUntilSettled(view));
    const uint64_t settled = StandInsDrawn();
    view.Redraw();
    ASSERT_TRUE(WaitUntilSettled(view));
    EXPECT_EQ(StandInsDrawn(), settled) << "the cells draw from their own bands";
    view.UnInit();
}

// The same where the view's small forms are packed (more cells than their
// room: a cell's form goes with the pass that decoded it): the cells are
// portrayed for the step's scene beside the view, which then draws them
// again by itself, as a fresh portrayal draws them; in, back out to the
// scale first drawn and in again (each after a fresh portrayal), every
// time.
TEST(DrawingThreadBands, AViewWhoseFormsArePackedDrawsAgainOnceItsCellsArePortrayedBeside) {
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    SmallFormRoom::Shared().SetBounds(0, 1);  // no form fits, made or packed
    struct Restore {
        ~Restore() {
            SmallFormRoom::Shared().SetBounds(SmallFormRoom::kFloor, SmallFormRoom::kCeiling);
            PortrayedCells::Shared().Clear();
        }
    } restore;
    PortrayedCells::Shared().Clear();
    FakeWindow window{320, 240};
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    AttachView(view, demo.db.Get(), DemoValues(4000000));
    ASSERT_TRUE(WaitUntilSettled(view));
    ASSERT_TRUE(WaitFor([&] { return BandsPending() == 0; }));
    ASSERT_TRUE(SmallFormRoom::Shared().Packing());
    auto picture = [&] {
        QImage image(window.width, window.height, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        view.Renderer().Paint(&painter);
        return image;
    };
    for (const double scale : {3200000.0, 4000000.0, 3200000.0}) {
        SCOPED_TRACE(scale);
        const uint64_t standIns = StandInsDrawn(), made = BandsMadeBeside();
        const uint64_t passes = view.Renderer().PassCount();
        ASSERT_TRUE(view.SetScale(scale));
        ASSERT_TRUE(WaitFor([&] { return view.Renderer().PassCount() > passes; }));
        ASSERT_TRUE(WaitFor([&] { return BandsPending() == 0; }));
        ASSERT_TRUE(WaitUntilSettled(view));
        EXPECT_GT(StandInsDrawn(), standIns) << "no cell drew from the items of another band";
        EXPECT_GT(BandsMadeBeside(), made) << "no cell was portrayed beside the view";
        EXPECT_GE(view.Renderer().PassCount(), passes + 2) << "the view did not draw again by itself";
        const uint64_t settled = StandInsDrawn();
        view.Redraw();
        ASSERT_TRUE(WaitUntilSettled(view));
        EXPECT_EQ(StandInsDrawn(), settled) << "the cells draw from their own items";
        const QImage own = picture();
        PortrayedCells::Shared().Clear();
        view.Redraw();
        ASSERT_TRUE(WaitUntilSettled(view));
        EXPECT_TRUE(own == picture()) << "drawn otherwise than a fresh portrayal";
    }
    view.UnInit();
}

TEST(DrawingThreadStart, NothingIsDrawnBeforeTheInitialValuesAndStopStillReturns) {
    FakeWindow window(64, 64);
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewOverview), 1);
    view.SetAttached(true);
    ASSERT_TRUE(view.Renderer().StartBackgroundDraw());
    view.Redraw();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(view.Renderer().PassCount(), 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(view.Renderer().StopBackgroundDraw());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

// A library whose drawing object cannot be had: every cycle fails outside
// the drawing pass.
class FailingLibrary final : public ObjectBase<FailingLibrary, IPresentationLibrary> {
public:
    HRESULT CreatePresentation(const GUID&, const char*, int32_t, int32_t, IUnknown**) override { return E_FAIL; }
    HRESULT GetDrawObject(IGeoDraw**) override {
        ++calls;
        throw std::runtime_error("kernel failure");
    }
    std::atomic<int> calls{0};
};

TEST(DrawingThreadFailure, AFailingThreadRestartsWithADelayUpToTheLimit) {
    FakeWindow window(64, 64);
    MapView view;
    std::atomic<int> crashes{0};
    view.SetNotify([&](int32_t code, int32_t, void*, int32_t, const std::string& text) {
        if (code == kMapNotifyLog && text == "<MapView::BK_Execute> CRASHED!!") ++crashes;
        return 0;
    });
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    auto library = FailingLibrary::Create();
    view.BeginUpdate();
    EXPECT_EQ(view.SetKernelObject(3, library.Get()), S_OK);
    EXPECT_EQ(view.Renderer().UpdateCount(), 1) << "a failing drawing object leaves the bracket balanced";
    ASSERT_EQ(view.SetOption(11, 1), S_OK);
    const auto start = std::chrono::steady_clock::now();
    chart::manager::TMapViewInitialValues values = DemoValues();
    view.ApplyInitialValues(&values);
    view.SetAttached(true);
    view.EndUpdate(false);
    ASSERT_TRUE(WaitFor([&] { return crashes.load() == MapViewRenderer::kMaxThreadRestarts + 1; }, 8000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed,
              std::chrono::milliseconds(MapViewRenderer::kThreadRestartDelayMs * MapViewRenderer::kMaxThreadRestarts));
    std::this_thread::sleep_for(std::chrono::milliseconds(MapViewRenderer::kThreadRestartDelayMs * 3));
    EXPECT_EQ(crashes.load(), MapViewRenderer::kMaxThreadRestarts + 1) << "no restart beyond the limit";
    EXPECT_EQ(view.Renderer().ThreadRestarts(), static_cast<uint32_t>(MapViewRenderer::kMaxThreadRestarts));
    EXPECT_TRUE(view.Renderer().StopBackgroundDraw());
}

}  // namespace
}  // namespace viewtest
