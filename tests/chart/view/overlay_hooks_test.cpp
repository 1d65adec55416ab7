// Several overlays on one view: each is called in its order at every draw
// stage, one that throws does not keep the others from drawing, and one
// that was removed is never called again, even with a pass under way; a
// new scene reaches the window only after the layers had it.

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/chart/view/view_fixture.h"

namespace viewtest {
namespace {

class Recording final : public chart::view::MapViewOverlayHooks {
public:
    Recording(int id, std::vector<int>* order, std::mutex* lock, bool throws = false)
        : id_(id), order_(order), lock_(lock), throws_(throws) {}
    void OnDrawStage(chart::view::MapView&, QPainter&, int32_t) override {
        ++stages;
        {
            std::lock_guard<std::mutex> hold(*lock_);
            order_->push_back(id_);
        }
        if (throws_) throw std::runtime_error("overlay failed");
    }
    void OnSceneSwapped(chart::view::MapView&, const QImage&) override { ++swaps; }
    std::atomic<int> stages{0}, swaps{0};

private:
    int id_;
    std::vector<int>* order_;
    std::mutex* lock_;
    bool throws_;
};

// A main view over the demo database, not yet attached.
class OverlayHooks : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo.Open(&why)) GTEST_SKIP() << why;
        ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
    }

    DemoDatabase demo;
    FakeWindow window{320, 240};
    chart::view::MapView view;
};

TEST_F(OverlayHooks, SeveralLayersInOrderAndARemovedOneIsNeverCalledAgain) {
    std::mutex lock;
    std::vector<int> calls;
    auto upper = std::make_shared<Recording>(2, &calls, &lock);
    auto lower = std::make_shared<Recording>(1, &calls, &lock, true);
    view.Renderer().AddOverlayHooks(upper, 10);
    view.Renderer().AddOverlayHooks(lower, -10);
    AttachView(view, demo.db.Get(), DemoValues());
    ASSERT_TRUE(WaitUntilSettled(view));
    // Both drew at every stage, the lower first, though the lower one throws each time.
    {
        std::lock_guard<std::mutex> hold(lock);
        ASSERT_GE(calls.size(), 4u);
        for (size_t i = 0; i + 1 < calls.size(); i += 2) EXPECT_EQ(calls[i], 1) << i;
        for (size_t i = 1; i < calls.size(); i += 2) EXPECT_EQ(calls[i], 2) << i;
    }
    EXPECT_GT(upper->swaps.load(), 0);
    EXPECT_EQ(upper->stages.load(), lower->stages.load());
    // Each of the lower layer's failures is counted as what it is.
    EXPECT_GE(view.Renderer().OverlayFailures().Count(win::FailureKind::Standard),
              static_cast<uint64_t>(lower->stages.load() - 1));  // a stage may be on its way

    // Removed while passes run: no call once the removal returned.
    for (int i = 0; i < 5; ++i) {
        view.BeginUpdate();
        view.SetView(15000 + i * 500, view.Centre().lon, view.Centre().lat, 0, 0);
        view.EndUpdate(false);
    }
    view.Renderer().RemoveOverlayHooks(lower.get());
    const int stagesAtRemoval = lower->stages.load(), swapsAtRemoval = lower->swaps.load();
    const int upperBefore = upper->stages.load();
    view.BeginUpdate();
    view.EndUpdate(false);
    ASSERT_TRUE(WaitUntilSettled(view));
    EXPECT_EQ(lower->stages.load(), stagesAtRemoval);
    EXPECT_EQ(lower->swaps.load(), swapsAtRemoval);
    EXPECT_GT(upper->stages.load(), upperBefore);
    EXPECT_TRUE(view.Renderer().HasOverlayHooks());
    view.Renderer().RemoveOverlayHooks(upper.get());
    EXPECT_FALSE(view.Renderer().HasOverlayHooks());
}

// What a layer lays on a new scene as it is swapped in is there when the
// window first copies it: the window's query lock is held meanwhile.
TEST_F(OverlayHooks, TheWindowCannotCopyANewSceneBeforeTheLayersHadIt) {
    class Laying final : public chart::view::MapViewOverlayHooks {
    public:
        void OnSceneSwapped(chart::view::MapView& view, const QImage&) override {
            // The window's thread tries meanwhile.
            std::thread window([&] {
                if (!view.QueryLock()->TryEnter()) return;
                view.QueryLock()->Leave();
                ++copiedBefore;
            });
            window.join();
            ++swaps;
        }
        std::atomic<int> swaps{0}, copiedBefore{0};
    };
    auto laying = std::make_shared<Laying>();
    view.Renderer().AddOverlayHooks(laying, 0);
    AttachView(view, demo.db.Get(), DemoValues());
    ASSERT_TRUE(WaitUntilSettled(view));
    ASSERT_GT(laying->swaps.load(), 0);
    EXPECT_EQ(laying->copiedBefore.load(), 0);
    view.Renderer().RemoveOverlayHooks(laying.get());
}

}  // namespace
}  // namespace viewtest
