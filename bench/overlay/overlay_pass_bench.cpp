// One overlay pass at full HD over a chart picture: 2000 targets (AIS and
// radar, some with vectors and names, the active ones with trails), two
// routes of 500 waypoints with lanes, the own ship with a full past track
// ring and 30 NAVTEX positions. Goal: below 8 ms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "interaction/edit_overlay.h"
#include "overlay/chart_layer_drawings.h"
#include "overlay/chart_notices.h"
#include "overlay/overlay_pass.h"
#include "overlay/own_ship_painter.h"
#include "overlay/own_track.h"
#include "overlay/plain_viewport.h"
#include "overlay/route_legs.h"
#include "overlay/target_layer.h"
#include "overlay/weather_drawings.h"
#include "shell/geometry/route_geometry.h"

namespace {

using namespace overlay;

struct Scene {
    PlainViewport view{57.7, 11.8, 40, 1920, 1080};
    QImage chart{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    QImage work{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<std::array<shell::Arpa_typ, shell::kTargetSlots>> table = std::make_unique<std::array<shell::Arpa_typ, shell::kTargetSlots>>();
    std::unique_ptr<shell::SettingsRecord> settings = std::make_unique<shell::SettingsRecord>();
    std::unique_ptr<shell::R_typ> routes[2] = {std::make_unique<shell::R_typ>(), std::make_unique<shell::R_typ>()};
    SpeedVectorPainter vectors;
    TargetPainter targetPainter{*table, vectors, [](int, bool) { return true; }};
    TargetLayer targets{*table, targetPainter};
    OwnShipPainter ownShip{vectors};
    OwnTrack track{*settings};
    RouteLegPainter legs;
    OverlayPass pass;
    OwnShip ship;
    TargetView tv;
    VectorSettings vs;
    std::vector<shell::navtexmsgtyp> navtex = std::vector<shell::navtexmsgtyp>(301);
    TrackInputs in;

    Scene() {
        chart.fill(QColor(201, 237, 252));
        const double spanE = 1920 / 2.0 / 40, spanN = 1080 / 2.0 / 40;  // NM from the centre to the edges
        uint32_t seed = 1;
        for (int i = 0; i < shell::kTargetSlots; ++i) {
            shell::Arpa_typ& t = (*table)[i];
            t.slotInUse = -1;
            if (i >= kCountedTargetSlots) continue;
            const bool ais = i % 3 != 0;
            t.slotInUse = ais ? 257000000 + i : 1000 + i % 2000;
            t.kind = ais ? 4 : 0;
            seed = seed * 1103515245u + 12345u;
            const double fx = (seed >> 8) % 10000 / 5000.0 - 1;
            seed = seed * 1103515245u + 12345u;
            const double fy = (seed >> 8) % 10000 / 5000.0 - 1;
            const GeoPoint g = view.At(fx * spanE, fy * spanN);
            t.lon = g.lon;
            t.lat = g.lat;
            view.ToScreen(g, &t.screenX, &t.screenY);
            t.status = 'T';
            t.course = static_cast<float>((i * 7) % 360);
            t.speed = 5 + i % 15;
            t.ais.cog = static_cast<uint16_t>(t.course * 10);
            t.ais.heading = ais ? t.ais.cog : 4095;
            t.active = i % 5 == 0;
            std::snprintf(t.name, sizeof t.name, "SHIP %d", i);
            // Twenty minutes of history behind it (the trails of active targets).
            t.historyCount = 20;
            for (int k = 0; k < 20; ++k) {
                const GeoPoint h = view.At(fx * spanE - (20 - k) * 0.01, fy * spanN - (20 - k) * 0.01);
                t.history[k][0] = h.lon;
                t.history[k][1] = h.lat;
            }
        }
        for (int r = 0; r < 2; ++r) {
            shell::R_typ& route = *routes[r];
            route.count = 500;
            route.mode = 1;
            route.defaultLane = 20;
            route.defaultTurnRadius = 30;
            route.defaultSpeed = 120;
            for (int i = 0; i < 500; ++i) {
                // A zigzag across the chart.
                const double east = -spanE + 2 * spanE * i / 499.0;
                const double north = (r == 0 ? -0.3 : 0.3) * spanN + ((i % 2) ? 1.5 : -1.5);
                const GeoPoint g = view.At(east, north);
                route.wp[i].lon = g.lon;
                route.wp[i].lat = g.lat;
            }
            PrepareRouteGeometry(route);
        }
        legs.settings.primary = routes[0].get();
        ship.geo = view.At(0, 0);
        ship.known = true;
        ship.cog = 45;
        ship.sog = 12;
        ship.heading = 44;
        ship.headingValid = true;
        ship.positionInputFresh = true;
        HullFromDimensions(&ship, 120, 20, 60, 10);
        view.ToScreen(ship.geo, &ship.screen.rx(), &ship.screen.ry());
        for (int i = 0; i < shell::kPastTrackSlots; ++i) {
            const GeoPoint g = view.At(-spanE + spanE * i / 720.0, -spanN * 0.5 + spanN * 0.5 * i / 720.0);
            settings->pastTrack[i] = shell::PastTrackPoint{g.lon, g.lat, 450, 120, 1000000 + i * 60};
        }
        settings->pastTrackIndex = 0;
        in.ownGeo = ship.geo;
        in.ownScreen = ship.screen;
        in.positionValid = true;
        tv.ownGeo = ship.geo;
        tv.ownScreen = ship.screen;
        tv.ownCog = ship.cog;
        tv.ownSog = ship.sog;

        // The NAVTEX store: 300 messages, every tenth with a position on the chart.
        for (int i = 0; i < 300; ++i) {
            shell::navtexmsgtyp& m = navtex[static_cast<std::size_t>(i)];
            std::snprintf(m.code, sizeof m.code, "N%03d", i);
            if (i % 10 != 0) continue;
            const GeoPoint g = view.At(-spanE + 2 * spanE * i / 300.0, spanN * 0.8);
            m.position[0] = g.lon;
            m.position[1] = g.lat;
            m.flag4 = 1;
            m.read = i % 20 == 0;
        }
        pass.SetLayer(kLayerRouteTimePositions, "navtex",
                      [this](OverlayCanvas& c) { DrawNavtexMarkers(c, navtex, -1); });
        pass.SetLayer(kLayerRouteTimePositions, "trails", [this](OverlayCanvas& c) {
            TrailSettings trails;
            trails.dots = 10;
            DrawTargetTrails(c, *table, trails, [](int, bool) { return true; });
        });
        pass.SetLayer(kLayerOwnTrack, "track", [this](OverlayCanvas& c) {
            track.DrawRing(c, in, 0);
            track.DrawNewest(c, in);
        });
        pass.SetLayer(kLayerTargets, "targets",
                      [this](OverlayCanvas& c) { targets.Draw(c, tv, vs, TargetButtons{}, false); });
        pass.SetLayer(kLayerOwnShipSymbols, "own ship", [this](OverlayCanvas& c) { ownShip.DrawSymbols(c, ship, {}); });
        pass.SetLayer(kLayerOwnShipLines, "own lines",
                      [this](OverlayCanvas& c) { ownShip.DrawLines(c, ship, {}, vs); });
    }

    DisplayMeasures Measures() const {
        DisplayMeasures m = view.Measures();
        m.zoomLevel = 12;
        return m;
    }
    // The chart layer: the chart picture with both routes, lanes included.
    void ChartLayer() {
        chartLayer = chart;
        QPainter p(&chartLayer);
        DirtyRect dirty;
        OverlayCanvas c{p, view, Measures(), OverlayColours(), dirty, true};
        for (auto& route : routes) {
            PlaceRouteOnScreen(c, *route);
            for (int i = 0; i + 1 < route->count; ++i) legs.DrawRouteLegs(c, *route, i, 0, 0, true, false);
        }
    }
    // The overlay pass over it.
    void Pass() {
        QPainter p(&work);
        PassState state;
        state.startupComplete = true;
        state.displayScale = 50000;
        state.positionValid = true;
        state.ownShipScreen = ship.screen;
        pass.Paint(p, view, Measures(), OverlayColours(), state, true, &chartLayer);
    }
    QImage chartLayer;
};

// The overlay pass of every 100 ms cycle, over the chart layer.
void BM_OverlayPassFullHd(benchmark::State& state) {
    Scene scene;
    scene.tv.targetNames = state.range(0) != 0;
    scene.ChartLayer();
    for (auto _ : state) scene.Pass();
    scene.work.save("/tmp/bench_overlay_pass.png");
}
BENCHMARK(BM_OverlayPassFullHd)->Arg(0)->Arg(1)->ArgName("names")->Unit(benchmark::kMillisecond);

// The chart layer's two routes of 500 waypoints with lanes (drawn when the chart is redrawn).
void BM_ChartLayerRoutes(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.ChartLayer();
}
BENCHMARK(BM_ChartLayerRoutes)->Unit(benchmark::kMillisecond);

// The same with the turns of both routes computed first, as the program's
// chart layer does before it draws them.
void BM_ChartLayerRoutesWithTurns(benchmark::State& state) {
    Scene scene;
    const shell::geometry::TurnContext turns;
    for (auto _ : state) {
        for (auto& route : scene.routes) {
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < route->count; ++i) shell::geometry::ComputeWheelOver(route.get(), i, turns);
            shell::geometry::RouteFlagOpenWaypoint(route.get());
            for (int i = 0; i < route->count; ++i) shell::geometry::ComputeLegLength(route.get(), i);
        }
        scene.ChartLayer();
    }
}
BENCHMARK(BM_ChartLayerRoutesWithTurns)->Unit(benchmark::kMillisecond);

// The editing layers of one pass over the 500-waypoint primary route:
// waypoint 250 moving (0), a turn radius dragged there (1), the route drawn
// up to waypoint 250 with the next following the cursor (2).
void BM_EditOverlay(benchmark::State& state) {
    Scene scene;
    shell::R_typ& route = *scene.routes[0];
    interaction::InteractionState s;
    s.editedRoute = &route;
    interaction::EditOverlayInputs in;
    in.legs = scene.legs.settings;
    in.wheelOver.wheelOverDistance = 30;
    in.wheelOver.primary = &route;
    const int mode = static_cast<int>(state.range(0));
    if (mode == 2) {
        route.mode = 2;
        route.count = 250;
        s.pointCount = 250;
    } else {
        route.mode = 3;
        s.movingPoint = 250;
        if (mode == 1) s.turnDragIndex = 249;
    }
    const shell::WP_typ& near = route.wp[249];
    s.cursorGeo = GeoPoint{near.lon + 20000, near.lat + 20000};
    scene.view.ToScreen(s.cursorGeo, &s.cursorPoint.x, &s.cursorPoint.y);
    if (mode == 0) {
        route.wp[249].lon = s.cursorGeo.lon;
        route.wp[249].lat = s.cursorGeo.lat;
    }
    const OverlayColours colours;
    for (auto _ : state) {
        QPainter p(&scene.work);
        DirtyRect dirty;
        OverlayCanvas c{p, scene.view, scene.Measures(), colours, dirty, true};
        interaction::PaintEditOverlays(c, s, in);
    }
}
BENCHMARK(BM_EditOverlay)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace {
// Parts of the pass by themselves.
void BM_PassPart(benchmark::State& state) {
    Scene scene;
    scene.ChartLayer();
    const char* keep[] = {"none", "track", "targets", "own ship", "trails", "navtex"};
    const std::string part = keep[state.range(0)];
    for (const char* name : {"track", "targets", "own ship", "own lines", "trails", "navtex"})
        if (part != name && !(part == "own ship" && std::string(name) == "own lines")) scene.pass.RemoveLayer(name);
    for (auto _ : state) scene.Pass();
    state.SetLabel(part);
}
BENCHMARK(BM_PassPart)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// The weather drawings of every pass while their windows show: two routes of
// 500 weather-coloured legs, then the model's coverage hatched outside and a
// download area hatched inside, at full HD.
void BM_WeatherDrawings(benchmark::State& state) {
    Scene scene;
    std::vector<WeatherLegPoint> legs[2];
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < shell::kRouteMaxWaypoints; ++i)
            legs[r].push_back({GeoPoint{scene.routes[r]->wp[i].lon, scene.routes[r]->wp[i].lat}, 1 + i % 3});
    const QRect map(0, 0, 1920, 1080);
    const OverlayColours colours;
    for (auto _ : state) {
        QPainter p(&scene.work);
        DirtyRect dirty;
        OverlayCanvas c{p, scene.view, scene.Measures(), colours, dirty, true};
        if (state.range(0) == 0) {
            for (const auto& points : legs) DrawWeatherLegs(c, points);
        } else {
            DrawWeatherCoverage(p, map, colours, {true, QPoint(1500, 200), QPoint(400, 900)});
            DrawWeatherDownloadArea(p, map, colours, {true, QPoint(1200, 300), QPoint(600, 800)});
        }
    }
    state.SetLabel(state.range(0) == 0 ? "legs" : "areas");
}
BENCHMARK(BM_WeatherDrawings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
