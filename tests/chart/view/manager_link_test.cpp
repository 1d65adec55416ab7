// The view as the chart manager reaches it: attached by MapManager::AddView
// over the demo database, records of the manager taken as they are, and
// detached by RemoveView.

#include <gtest/gtest.h>

#include "chart/manager/map_manager.h"
#include "tests/chart/view/view_fixture.h"

namespace viewtest {
namespace {

using namespace chartkernel;

TEST(ViewManagerLink, AttachedAndDetachedThroughTheChartManager) {
    std::string why;
    DemoDatabase demo;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    demo.db = nullptr;  // the manager opens its own
    RegisterRenderClasses();
    chart::manager::MapManager manager;
    manager.SetRegistryFile((demo.dir_.path() / "Registry.ini").string());
    ASSERT_EQ(manager.Init("Demo"), 1);

    FakeWindow window(640, 480);
    chart::view::MapView view;
    view.BeginUpdate();
    ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
    chart::manager::TMapViewInitialValues values = DemoValues(20000);
    values.zoneHalfWidth = 0.25;
    values.shipHeight = 31;
    values.resultHoldTime = 4;
    values.displayCategory = 1;
    ASSERT_EQ(manager.AddView(&view, &values), 1);
    view.EndUpdate(false);

    EXPECT_EQ(view.Owner(), &manager);
    EXPECT_TRUE(view.IsReady());
    EXPECT_EQ(view.ViewId(), chart::view::kMapViewMain);
    EXPECT_EQ(manager.MainView(), static_cast<chart::manager::MapViewLink*>(&view));
    ASSERT_EQ(view.Databases().size(), 1u);
    EXPECT_TRUE(view.Databases()[0].databaseInfo) << "the manager's cell-property interface is kept";
    EXPECT_TRUE(view.Databases()[0].companion);
    EXPECT_TRUE(view.Databases()[0].datasetFilter);
    EXPECT_NE(view.MainPresentation(), nullptr);
    EXPECT_EQ(view.State().DisplayCategory(), 1);
    EXPECT_EQ(view.Dangers().ZoneHalfWidth(), 0.25);
    EXPECT_EQ(view.Dangers().ShipHeight(), 31);
    EXPECT_EQ(view.Dangers().ResultHoldTime(), 4);
    EXPECT_EQ(&view.DefaultInitialValues(), &chart::manager::TMapViewInitialValues::Default());
    ASSERT_TRUE(WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));

    // Brightness goes to the manager, which hands the view fresh presentations.
    const ComPtr<IUnknown> before(view.MainPresentation());  // held, so its address stays taken
    view.SetPaletteBrightness(3000, 3000);
    EXPECT_NE(view.MainPresentation(), nullptr);
    EXPECT_NE(view.MainPresentation(), before.Get());
    EXPECT_EQ(view.Renderer().UpdateCount(), 0) << "every update the manager opened is closed";

    // Cells answer through the manager's records too.
    std::vector<std::string> databases, cells;
    EXPECT_TRUE(view.GetCellsAt(DegPoint(58.9, 10.7), &databases, &cells, false, false, false));

    // A record with neither interface is refused; an unknown name is not removed.
    chart::manager::TMapGeoDatabase empty;
    empty.name = "Nothing";
    EXPECT_EQ(view.AddDatabase(empty), E_INVALIDARG);
    EXPECT_EQ(view.RemoveDatabase(empty), E_FAIL);
    EXPECT_EQ(view.RemoveDatabase(manager.Databases()[0]), S_OK);
    EXPECT_TRUE(view.Databases().empty());
    EXPECT_EQ(view.AddDatabase(manager.Databases()[0]), S_OK);

    EXPECT_EQ(manager.RemoveView(chart::view::kMapViewMain), 1);
    EXPECT_FALSE(view.Renderer().IsDrawing());
    EXPECT_EQ(manager.RemoveView(chart::view::kMapViewMain), 0);
    view.UnInit();
    manager.UnInit();
}

}  // namespace
}  // namespace viewtest
