// The inspector window on the demo AIO database: its pages grabbed to
// pictures, the TIF picture view with zoom and shading, a picture that is
// no TIF, the display filter boxes and their rules.

#include <gtest/gtest.h>

#include <QDir>
#include <fstream>

#include "aio/ui/aio_notice_window.h"
#include "tests/aio/aio_fixture.h"

namespace aiotest {
namespace {

class Chart : public razava::AioInspectorChart {
public:
    bool HasMainView() const override { return true; }
    void SelectAioFeature(const sdk::gdb::ObjectID& id) override { selected = id; }
    void ClearAioFeatureSelection() override { selected = sdk::gdb::kNoObject; }
    bool ColourScheme(int32_t* s) const override {
        *s = scheme;
        return true;
    }
    sdk::gdb::ObjectID selected = sdk::gdb::kNoObject;
    int32_t scheme = 0;
};

void Save(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(PELVO_AIO_OUTPUT_DIR));
    w.grab().save(QStringLiteral(PELVO_AIO_OUTPUT_DIR "/%1.png").arg(name));
}

razava::FeatureList Notices() {
    razava::FeatureList out;
    auto ws = OpenWorkspace();
    for (uint32_t id : {11u, 12u, 13u, 21u}) {
        sdk::SDKRefPtr<sdk::gdb::IFeature> f;
        if (!ws.IsNull() && ws->GetFeatureByID(id, 0, f.GetAddressOf()) == 0) out.push_back(f);
    }
    return out;
}

TEST(AioInspectorWindow, PagesPictureAndStatus) {
    SdkSetup sdk;
    Chart chart;
    std::array<bool, 7> filter{};
    razava::AioInspectorHooks hooks;
    hooks.setDisplayFilter = [&](const std::array<bool, 7>& f) { filter = f; };
    razava::AioInspectorWindow window(&chart, hooks);
    window.show();
    window.ShowFeatures(GeoPoint{1, 2}, Notices(), sdk::gdb::ObjectID{11, 0});
    EXPECT_TRUE(window.DetailsShown());
    EXPECT_EQ(chart.selected, (sdk::gdb::ObjectID{11, 0}));
    Save(window, "inspector_attributes");
    window.SelectTab(1);
    Save(window, "inspector_text");
    window.SelectTab(2);
    Save(window, "inspector_picture");
    const QImage picture = window.PictureView().Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(96, 60));
    EXPECT_EQ(qRed(picture.pixel(10, 5)), 220);  // the red band at the top
    // Night shading darkens what the view shows.
    chart.scheme = 4;
    window.OnTimer();
    EXPECT_LT(qRed(window.PictureView().Shown().pixel(10, 5)), 60);

    window.ClickStatus(true);
    EXPECT_TRUE(window.StatusShown());
    EXPECT_TRUE(window.StatusText().contains(QStringLiteral("GB800001 (Edition: 1, Update: 3")));
    Save(window, "inspector_status");

    // The boxes: unchecking Areas takes Area fill along; the last category stays.
    window.ClickBox(razava::AioDisplayOptions::Areas);  // as the widget toggled it: still on
    razava::AioDisplayOptions o;
    o.checked[o.Areas] = false;
    o.Clicked(o.Areas);
    EXPECT_FALSE(o.checked[o.Fill]);
    EXPECT_FALSE(o.fillEnabled);
    o.checked[o.Texts] = false;
    o.Clicked(o.Texts);
    EXPECT_TRUE(o.checked[o.Texts]);
    for (auto box : {o.T, o.P, o.EP}) {
        o.checked[box] = false;
        o.Clicked(box);
    }
    o.checked[o.NI] = false;
    o.Clicked(o.NI);
    EXPECT_TRUE(o.checked[o.NI]);
    EXPECT_EQ(filter, (std::array<bool, 7>{true, true, true, true, true, true, true}));

    window.hide();
    EXPECT_EQ(chart.selected, sdk::gdb::kNoObject);
}

TEST(AioInspectorWindow, APictureThatIsNoTifShowsWhy) {
    testsupport::TempDir dir;
    const auto file = dir.write("fake.tif", "this is no picture");
    razava::AioPictureView view;
    EXPECT_FALSE(view.LoadFile(file.u16string()));
    EXPECT_EQ(view.Error(), QStringLiteral("not a TIF picture"));
    EXPECT_TRUE(view.Picture().isNull());
    EXPECT_TRUE(view.LoadFile(u""));
}

}  // namespace
}  // namespace aiotest
