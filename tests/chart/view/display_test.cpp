// Display-parameter block, property tables, display category and the
// per-object filter.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/chartsdk/chart_versions.h"
#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

TEST(ViewDisplay, DefaultBlockAndFixedValuesReachTheViewTable) {
    FakeWindow window(100, 100);
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    chart::manager::TMapDisplayParams params;
    view.GetDefaultDisplayParams(&params);
    EXPECT_EQ(params.values[1].f, 30.0f);
    EXPECT_EQ(params.values[12].i, 2);
    params.values[1].f = 12.5f;
    params.values[16].i = 1;
    params.values[59].i = 7;
    view.SetDisplayParams(&params);
    Variant v;
    ASSERT_EQ(view.GetKernelProperty(1, &v), S_OK);
    double d = 0;
    ASSERT_TRUE(v.ToDouble(&d));
    EXPECT_EQ(d, 12.5);
    ASSERT_EQ(view.GetKernelProperty(81, &v), S_OK);  // fixed 0 whatever slot 59 holds
    int32_t i = -1;
    ASSERT_TRUE(v.ToInt32(&i));
    EXPECT_EQ(i, 0);
    ASSERT_EQ(view.GetKernelProperty(51, &v), S_OK);  // first date of the date-dependent display
    ASSERT_TRUE(v.ToDouble(&d));
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(view.GetKernelProperty(9999, &v), S_FALSE);
    EXPECT_EQ(view.GetKernelProperty(1, nullptr), E_INVALIDARG);
}

// Properties 101 and 102 go to kernels above 5.0 only; the bundled defaults
// record 5.2, the older generations stay as they were.
TEST(ViewDisplay, NewerKernelPropertiesOnlyAbove500) {
    const int32_t detected = ChartKernelVersion;
    struct Case {
        int32_t kernel;
        bool sent;
    } const cases[] = {{402, false}, {500, false}, {501, true}, {502, true}};
    for (const Case& c : cases) {
        ChartKernelVersion = c.kernel;
        FakeWindow window(100, 100);
        MapView view;
        ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
        chart::manager::TMapDisplayParams params;
        view.GetDefaultDisplayParams(&params);
        params.values[11].i = 1;  // other text shown
        view.SetDisplayParams(&params);
        Variant v;
        EXPECT_EQ(view.GetKernelProperty(101, &v), c.sent ? S_OK : S_FALSE) << c.kernel;
        EXPECT_EQ(view.GetKernelProperty(102, &v), c.sent ? S_OK : S_FALSE) << c.kernel;
        int32_t i = 0;
        if (c.sent) { EXPECT_TRUE(v.ToInt32(&i) && i == 1) << c.kernel; }
    }
    ChartKernelVersion = detected;
}

TEST(ViewDisplay, ClassSlotsFollowTheCodeRanges) {
    struct Case {
        int32_t code;
        int32_t slot;
    } cases[] = {{1, 0},       {163, 162},   {301, 163},   {400, 175},   {500, 178},   {504, 179}, {17000, 180},
                 {17005, 182}, {17018, 194}, {17050, 195}, {53354, 211}, {53357, 213}, {164, -1},  {0, -1}};
    for (const Case& c : cases) EXPECT_EQ(MapView::ObjectClassSlot(c.code), c.slot) << c.code;
}

TEST(ViewDisplay, DisplayCategorySwitchesTheTopGroups) {
    MapView view;
    EXPECT_EQ(view.State().DisplayCategory(), 2);
    for (auto [category, standard, other] : {std::tuple{0, false, false}, std::tuple{1, true, false},
                                             std::tuple{2, true, true}, std::tuple{7, true, true}}) {
        view.SetDisplayCategory(category);
        chart::TMapViewingGroup tree;
        ASSERT_EQ(view.GetViewingGroups(&tree), 1);
        EXPECT_TRUE(tree.IsOn(10000, false)) << category;
        EXPECT_EQ(tree.IsOn(20000, false), standard) << category;
        EXPECT_EQ(tree.IsOn(30000, false), other) << category;
    }
    EXPECT_EQ(view.GetViewingGroups(nullptr), 0);
}

TEST(ViewDisplay, StoppingViewStopsEveryQuery) {
    FakeWindow window(64, 64);
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    ASSERT_TRUE(view.Renderer().StartBackgroundDraw());
    ASSERT_TRUE(view.Renderer().StopBackgroundDraw());
    int32_t decision = 0;
    EXPECT_EQ(view.FilterObject(nullptr, &decision), S_OK);
    EXPECT_EQ(decision, kFilterStop);
}

TEST(ViewDisplay, PaletteSchemeSetsTheKernelPaletteNumber) {
    FakeWindow window(64, 64);
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    auto palette = std::make_shared<ChartPalette>();
    palette->entries = {0x000000, 0xFFFFFF};
    ASSERT_EQ(view.SetPalette(palette, 3), S_OK);
    EXPECT_EQ(view.State().KernelPalette(), 3);
    ASSERT_EQ(view.SetPalette(palette, 7), S_OK);
    EXPECT_EQ(view.State().KernelPalette(), 3) << "an unknown scheme keeps the number";
    EXPECT_EQ(view.SetPalette(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(view.ColourMap().size(), 1024u);
}

TEST(ViewDisplay, DatabasesKeepTheirDrawOrder) {
    MapView view;
    FakeWindow window(64, 64);
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    for (const char* name : {"World", "CAES", "ENC+", "A", "Professional+", "JeppesenPRIMAR"}) {
        TMapViewDatabase r;
        r.name = name;
        r.database = ComPtr<IUnknown>(db.Get());
        ASSERT_EQ(view.AddDatabase(r), S_OK);
    }
    std::vector<std::string> names;
    for (const auto& r : view.Databases()) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "World", "Professional+", "JeppesenPRIMAR", "ENC+", "CAES"}));
    TMapViewDatabase gone;
    gone.name = "nothing";
    EXPECT_EQ(view.RemoveDatabase(gone), E_FAIL);
    EXPECT_EQ(view.AddDatabase(TMapViewDatabase{}), E_INVALIDARG);
    EXPECT_EQ(view.Renderer().UpdateCount(), 0);
}

}  // namespace
}  // namespace viewtest

namespace viewtest {
namespace {

TEST(ViewLifeCycle, InitKernelObjectsAndIdentity) {
    FakeWindow window(64, 64);
    std::vector<std::string> lines;  // outlives the view, whose destructor still logs
    MapView view;
    view.SetNotify([&](int32_t code, int32_t, void*, int32_t, const std::string& text) {
        if (code == kMapNotifyLog) lines.push_back(text);
        return 0;
    });
    ASSERT_EQ(view.Init(&window, kMapViewOverview), 1);
    EXPECT_EQ(view.Init(&window, kMapViewOverview), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<MapView::Init> Already Initialized, completed"), lines.end());
    // The overview shows the alarm list's dangers, not the route check's, and is not clipped.
    EXPECT_TRUE(view.Dangers().AlarmListOverlay());
    EXPECT_FALSE(view.Dangers().RouteCheckOverlay());
    EXPECT_FALSE(view.Dangers().DatasetClipping());
    EXPECT_EQ(view.ApplyInitialValues(nullptr), 1);

    IUnknown* out = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(view.GetKernelObject(8, nullptr), E_POINTER);
    EXPECT_EQ(view.GetKernelObject(3, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(view.GetKernelObject(18, &out), S_OK);
    out->Release();
    EXPECT_EQ(view.SetKernelObject(99, nullptr), E_INVALIDARG);
    EXPECT_EQ(view.SetOption(42, 1), E_INVALIDARG);
    ComPtr<IMapViewport> notALibrary;
    ASSERT_EQ(CreateMapViewport(notALibrary.Put()), S_OK);
    EXPECT_EQ(view.SetKernelObject(3, notALibrary.Get()), E_INVALIDARG);

    void* filter = nullptr;
    ASSERT_EQ(view.QueryInterface(IGeoDatabaseQueryFilter::kIID, &filter), S_OK);
    EXPECT_EQ(filter, static_cast<IGeoDatabaseQueryFilter*>(&view));
    EXPECT_EQ(view.Release(), 0u);  // counts never delete the view
    EXPECT_EQ(view.QueryInterface(IGeoDraw::kIID, &filter), E_NOINTERFACE);
    EXPECT_EQ(filter, nullptr);

    view.UnInit();
    EXPECT_FALSE(view.IsInitialised());
    EXPECT_EQ(view.QueryLock(), nullptr);
}

}  // namespace
}  // namespace viewtest
