// The weather layer's query in the view's drawing passes: made for the main
// view only, at display scales of 1:500 000 and smaller, while the manager
// shows a forecast and keeps the layer on; a failing step leaves it out.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/chart/view/view_fixture.h"

namespace viewtest {
namespace {

using chartkernel::HRESULT;

class FakeWeather final : public chart::view::MapViewWeather {
public:
    bool IsShown() const override { return shown.load(); }
    bool IsLayerDisabled() const override { return disabled.load(); }
    HRESULT PrepareLayer(const chartkernel::GUID& id) override {
        ++prepared;
        if (id != chartkernel::GUID{}) ++nonZeroIds;
        return prepareFails.load() ? chartkernel::E_FAIL : chartkernel::S_OK;
    }
    // No database: the layer ends here, after the steps before it.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> GetWeatherInterface() override {
        ++databaseAsked;
        return nullptr;
    }
    HRESULT BuildDrawParams() override { return chartkernel::S_OK; }
    chart::view::MapViewWeatherParams GetDrawParams() const override { return nullptr; }

    std::atomic<bool> shown{true}, disabled{false}, prepareFails{false};
    std::atomic<int> prepared{0}, databaseAsked{0}, nonZeroIds{0};
};

// One pass at the scale; whether it went as far as the weather database.
bool PassAsksForWeather(chart::view::MapView& view, FakeWeather& weather, double scale) {
    const int before = weather.databaseAsked.load();
    const uint64_t passes = view.Renderer().PassCount();
    view.BeginUpdate();
    view.SetView(scale, view.Centre().lon, view.Centre().lat, 0, 0);
    view.EndUpdate(false);
    EXPECT_TRUE(WaitFor([&] { return view.Renderer().PassCount() > passes; }));
    EXPECT_TRUE(WaitUntilSettled(view));
    return weather.databaseAsked.load() > before;
}

TEST(WeatherQuery, OnlyTheMainViewAtSmallScalesWhileAForecastShows) {
    DemoDatabase demo;
    std::string why;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    FakeWindow window(320, 240);
    chart::view::MapView view;
    ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
    auto weather = std::make_shared<FakeWeather>();
    view.SetWeather(weather);
    AttachView(view, demo.db.Get(), DemoValues(100000));
    ASSERT_TRUE(WaitUntilSettled(view));

    EXPECT_FALSE(PassAsksForWeather(view, *weather, 100000)) << "harbour scale";
    EXPECT_FALSE(PassAsksForWeather(view, *weather, 400000));
    EXPECT_TRUE(PassAsksForWeather(view, *weather, 1000000));
    EXPECT_EQ(weather->nonZeroIds.load(), 0) << "the layer's identifier is all zero";
    weather->shown = false;
    EXPECT_FALSE(PassAsksForWeather(view, *weather, 2000000)) << "no forecast shown";
    weather->shown = true;
    weather->disabled = true;
    EXPECT_FALSE(PassAsksForWeather(view, *weather, 1000000)) << "layer kept off";
    weather->disabled = false;
    weather->prepareFails = true;
    const int prepared = weather->prepared.load();
    EXPECT_FALSE(PassAsksForWeather(view, *weather, 2000000)) << "preparation failed";
    EXPECT_GT(weather->prepared.load(), prepared);
    weather->prepareFails = false;
    EXPECT_TRUE(PassAsksForWeather(view, *weather, 1000000));
    // Once taken off the view, no pass calls the manager again.
    view.SetWeather(nullptr);
    const int prepares = weather->prepared.load();
    EXPECT_FALSE(PassAsksForWeather(view, *weather, 2000000));
    EXPECT_EQ(weather->prepared.load(), prepares);

    // The overview never draws the weather.
    FakeWindow overviewWindow(320, 240);
    chart::view::MapView overview;
    ASSERT_EQ(overview.Init(&overviewWindow, chart::view::kMapViewOverview), 1);
    overview.SetWeather(weather);
    AttachView(overview, demo.db.Get(), DemoValues(1000000));
    ASSERT_TRUE(WaitUntilSettled(overview));
    EXPECT_FALSE(PassAsksForWeather(overview, *weather, 2000000));
}

}  // namespace
}  // namespace viewtest
