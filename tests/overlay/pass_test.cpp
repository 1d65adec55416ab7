// The overlay pass: its frame, the layer order, the own-ship block and the
// repaint rectangle; the target table's capacity alerts.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "overlay/overlay_pass.h"
#include "overlay/target_layer.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::FakeView;

struct PassFixture : ::testing::Test {
    FakeView view{60, 10, 100};
    QImage image = test::WhiteBitmap(view);
    OverlayPass pass;
    PassState state;
    std::vector<std::string> drawn;
    PassFixture() {
        state.startupComplete = true;
        state.displayScale = 50000;
        state.positionValid = true;
        state.ownShipScreen = QPoint(400, 300);
    }
    std::optional<PixelRect> Run(bool cyclic) {
        QPainter p(&image);
        return pass.Paint(p, view, view.Measures(), OverlayColours(), state, cyclic);
    }
    OverlayPass::Layer Recorder(std::string name, PixelRect box = {}) {
        return [this, name, box](OverlayCanvas& c) {
            drawn.push_back(name);
            if (box.right > box.left) c.dirty.Add(box.left, box.top, box.right, box.bottom);
        };
    }
};

TEST_F(PassFixture, NothingBeforeStartupOrWithoutScale) {
    pass.SetLayer(kLayerTargets, "targets", Recorder("targets"));
    state.startupComplete = false;
    EXPECT_FALSE(Run(true).has_value());
    state.startupComplete = true;
    state.displayScale = 0;
    EXPECT_FALSE(Run(true).has_value());
    EXPECT_TRUE(drawn.empty());
}

TEST_F(PassFixture, LayersDrawInNumberOrderAndOwnShipBlockNeedsAPosition) {
    pass.SetLayer(kLayerOwnShipLines, "own lines", Recorder("42"));
    pass.SetLayer(kLayerWeatherPanel, "weather", Recorder("46"));
    pass.SetLayer(kLayerTideStation, "tide", Recorder("1"));
    pass.SetLayer(kLayerTargets, "targets", Recorder("34"), [this](OverlayCanvas&) { drawn.push_back("34 hidden"); });
    Run(false);
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "34", "42", "46"}));
    drawn.clear();
    state.positionValid = false;
    Run(false);
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "34 hidden", "46"}));
}

TEST_F(PassFixture, CyclicPassStartsAtTheOwnShipAndCopiesThePreviousBoxToo) {
    pass.SetLayer(kLayerTargets, "t", Recorder("t", PixelRect{100, 100, 120, 120}));
    auto first = Run(true);
    ASSERT_TRUE(first);
    // The own-ship box (x - 20, y - 20, x + 40, y + 20) joined with the layer's.
    EXPECT_EQ(*first, (PixelRect{100, 100, 440, 320}));
    pass.RemoveLayer("t");
    // A non-cyclic pass that draws nothing copies the previous rectangle again
    // and keeps it.
    auto second = Run(false);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (PixelRect{100, 100, 440, 320}));
    EXPECT_EQ(pass.Dirty().Rect(), (PixelRect{100, 100, 440, 320}));
}

TEST_F(PassFixture, WholeBitmapOrientationCopiesEverything) {
    state.wholeBitmap = true;
    auto copy = Run(true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, (PixelRect{0, 0, 800, 600}));
}

// The table fills to 1901 and 2000 slots and empties again: each alert is
// raised and cleared once, also while the own position is invalid.
TEST(TargetCapacity, AlertsFollowTheCountWhateverThePosition) {
    auto table = std::make_unique<std::array<shell::Arpa_typ, shell::kTargetSlots>>();
    for (shell::Arpa_typ& t : *table) t.slotInUse = -1;
    SpeedVectorPainter vectors;
    TargetPainter painter(*table, vectors, [](int, bool) { return true; });
    TargetLayer layer(*table, painter);
    std::vector<std::string> events;
    layer.alert = [&](int code, int instance, bool raise) {
        events.push_back((raise ? "raise " : "clear ") + std::to_string(code) + "/" + std::to_string(instance));
    };
    auto fill = [&](int n) {
        for (int i = 0; i < kCountedTargetSlots; ++i) (*table)[i].slotInUse = i < n ? 100000 + i : -1;
    };
    fill(1901);
    layer.CountOnly();
    layer.CountOnly();
    EXPECT_EQ(events, (std::vector<std::string>{"raise 548/1548"}));
    fill(2000);
    layer.CountOnly();
    fill(1900);
    layer.CountOnly();
    EXPECT_EQ(events,
              (std::vector<std::string>{"raise 548/1548", "raise 549/1549", "clear 549/1549", "clear 548/1548"}));

    // Through the pass with the own position invalid.
    FakeView view(60, 10, 100);
    QImage image = test::WhiteBitmap(view);
    OverlayPass pass;
    pass.SetLayer(
        kLayerTargets, "targets", [](OverlayCanvas&) {}, [&](OverlayCanvas&) { layer.CountOnly(); });
    PassState state;
    state.startupComplete = true;
    state.displayScale = 50000;
    fill(2000);
    QPainter p(&image);
    pass.Paint(p, view, view.Measures(), OverlayColours(), state, false);
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(layer.LastTargetCount(), 2000);
}

}  // namespace
}  // namespace overlay
