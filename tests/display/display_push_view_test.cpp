// The display-settings push over the demo chart set drawn by a real view:
// the safety contour, the display category and a viewing group switched
// through the catalogue each change the drawn chart, and the update-review
// period reaches the view. Pictures land in view-output/.

#include <gtest/gtest.h>

#include "chart/viewing_group.h"
#include "display/display_push.h"
#include "display/map_config.h"
#include "tests/chart/view/view_fixture.h"

namespace {

using namespace viewtest;
using namespace display;

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class PushView : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
        ASSERT_EQ(view_.Init(&window_, chart::view::kMapViewMain), 1);
        AttachView(view_, demo_.db.Get(), DemoValues(20000));
        ASSERT_TRUE(WaitUntilSettled(view_));
        tree_.BuildDefaultTree();
        config_.AttachTree(&tree_);
    }
    QImage Push(const char* name) {
        ApplyChartDisplaySettings(view_, nullptr, config_, tree_, 1, settings_);
        EXPECT_TRUE(WaitUntilSettled(view_));
        QImage image = view_.Renderer().FrontSceneImage().copy();
        QDir().mkpath(QStringLiteral(PELVO_VIEW_OUTPUT_DIR));
        image.save(QStringLiteral(PELVO_VIEW_OUTPUT_DIR "/push_%1.png").arg(name));
        return image;
    }

    DemoDatabase demo_;
    FakeWindow window_{640, 480};
    chart::view::MapView view_;
    chart::TMapViewingGroup tree_;
    TMapConfig config_;
    DisplayPushSettings settings_;
};

TEST_F(PushView, EachSettingChangesTheDrawnChart) {
    settings_.safetyContour = 30;
    const QImage base = Push("base");
    ASSERT_FALSE(base.isNull());
    EXPECT_EQ(DifferentPixels(base, Push("again")), 0);  // the same settings draw the same chart

    settings_.safetyContour = 5;
    const QImage shallow = Push("safety5");
    EXPECT_GT(DifferentPixels(base, shallow), 100) << "safety contour";
    settings_.safetyContour = 30;

    config_.SetBool(cfg::kSoundingsAll, false);  // switches group 33010 off in the tree
    EXPECT_FALSE(tree_.IsOn(33010, false));
    const QImage noSoundings = Push("no_soundings");
    EXPECT_GT(DifferentPixels(base, noSoundings), 10) << "viewing group";
    config_.SetBool(cfg::kSoundingsAll, true);

    tree_.SwitchOff(30000, true, false);  // standard display
    const QImage standard = Push("standard");
    EXPECT_GT(DifferentPixels(base, standard), 10) << "display category";
    EXPECT_EQ(IndicatorFor(tree_, 1).image, 39);
    tree_.SwitchOn(30000, true, false);

    // The update-review period reaches the view (what it highlights is the view's).
    config_.SetInt(cfg::kUpdRevIndex, 10);
    config_.SetDouble(cfg::kUpdRevDateStart, chartkernel::OleDateFromCivil(2026, 12, 1));
    config_.SetDouble(cfg::kUpdRevDateStop, chartkernel::OleDateFromCivil(2026, 12, 31));
    Push("review");
    EXPECT_TRUE(view_.UpdateReviewOn());
    chartkernel::Variant start;
    double day = 0;
    ASSERT_GE(view_.GetKernelProperty(128, &start), 0);
    ASSERT_TRUE(start.ToDouble(&day));
    EXPECT_EQ(day, chartkernel::OleDateFromCivil(2026, 12, 1));
    config_.SetInt(cfg::kUpdRevIndex, 0);
    Push("review_off");
    EXPECT_FALSE(view_.UpdateReviewOn());
}

TEST_F(PushView, ParametersReachTheViewTable) {
    config_.SetBool(cfg::kFourShades, false);
    settings_.safetyContour = 12;
    Push("params");
    chartkernel::Variant v;
    double d = 0;
    ASSERT_GE(view_.GetKernelProperty(3, &v), 0);
    ASSERT_TRUE(v.ToDouble(&d));
    EXPECT_EQ(d, 1);  // four shades off
    ASSERT_GE(view_.GetKernelProperty(1, &v), 0);
    ASSERT_TRUE(v.ToDouble(&d));
    EXPECT_EQ(d, 12);
    ASSERT_GE(view_.GetKernelProperty(65, &v), 0);
    ASSERT_TRUE(v.ToDouble(&d));
    EXPECT_EQ(d, 1);  // scale min off passes 1
}

}  // namespace
