// One overlay pass of the bridge tools (six lines of position, 100 bearings,
// 20 DezEza lines of 500 points) and the one-second conning update.
// Goal: each under 2 ms. The pass is measured as the overlay repaints it
// while the chart stands still (labels and line geometry kept), while it is
// panned every pass (line geometry shifted) and while it is zoomed every
// pass (everything converted anew).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "bridge/chart_drawing.h"
#include "bridge/conning_motion.h"
#include "bridge/dezeza_lines.h"

namespace {

using namespace bridge;

GeoPoint Deg(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

// 1920 x 1080 pixels over 54..55 N, 10..12 E, panned by (panX, 0) and zoomed by `zoom`.
int panX = 0;
double zoom = 1;
QPoint ToScreen(const GeoPoint& g) {
    return QPoint(static_cast<int>((nrm2deg(g.lon) - 10) * 960 * zoom) + panX,
                  static_cast<int>((55 - nrm2deg(g.lat)) * 1080 * zoom));
}

struct Scene {
    LopTable table;
    std::array<LopSlotView, kLopSlots> views;
    BearingList bearings;
    DezEzaManager dezeza;
    DezEzaView view;
    Scene() {
        for (int i = 0; i < kLopSlots; ++i) {
            table.slot[i].anchor = Deg(54.3 + 0.05 * i, 10.5);
            table.slot[i].farPoint = Deg(54.5, 10.7 + 0.05 * i);
            table.slot[i].advAnchor = table.slot[i].anchor;
            table.slot[i].advFarPoint = table.slot[i].farPoint;
            table.slot[i].age = 30;
            views[i].shown = true;
        }
        bearings.now = [] { return 46000.5; };
        BearingInputs in;
        for (int i = 0; i < 100; ++i) {
            in.ownShip = Deg(54.5, 11);
            in.cursor = Deg(54.2 + 0.006 * i, 10.2 + 0.01 * i);
            bearings.AddBearing(kBearingToCursor, 0, in);
        }
        for (int line = 1; line <= 20; ++line)
            for (int p = 1; p <= 500; ++p)
                dezeza.OnLineRecord(0, 'X', "L", line, p, 500, p % 10 == 0 ? 'C' : 'S', 54.05 + 0.04 * line,
                                    10.1 + 0.0036 * p, 1, 54.05 + 0.04 * line + 0.001, 10.1 + 0.0036 * p);
        view.visible = GeoRect{deg2nrm(10), deg2nrm(54), deg2nrm(12), deg2nrm(55)};
        view.toScreen = ToScreen;
    }
};

// Arg 0: the chart stands still between passes; 1: it is panned a pixel
// each pass; 2: its scale changes each pass.
void BM_BridgeOverlayPass(benchmark::State& state) {
    Scene scene;
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ChartColours colours;
    LabelCache labels;
    uint64_t key = 1;
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        if (state.range(0) == 1) panX = pass % 2;
        if (state.range(0) == 2) zoom = pass % 2 ? 1.0 : 0.999;
        if (state.range(0) != 0) ++key;
        scene.view.key = key;
        QPainter p(&canvas);
        DrawLops(p, scene.table, scene.views, ToScreen, colours);
        DrawBearings(p, scene.bearings, ToScreen, colours, &labels);
        scene.dezeza.Draw(&p, scene.view, {});
    }
    panX = 0;
    zoom = 1;
}
BENCHMARK(BM_BridgeOverlayPass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The three parts of the pass apart (chart standing still), to see where its time goes.
void BM_PassPart(benchmark::State& state) {
    Scene scene;
    scene.view.key = 1;
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ChartColours colours;
    LabelCache labels;
    for (auto _ : state) {
        QPainter p(&canvas);
        if (state.range(0) == 0) DrawLops(p, scene.table, scene.views, ToScreen, colours);
        if (state.range(0) == 1) DrawBearings(p, scene.bearings, ToScreen, colours, &labels);
        if (state.range(0) == 2) scene.dezeza.Draw(&p, scene.view, {});
    }
}
BENCHMARK(BM_PassPart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ConningSecond(benchmark::State& state) {
    ConningMotion motion;
    uint32_t word = 0;
    ConningInputs in;
    in.sog = 8;
    int i = 0;
    for (auto _ : state) {
        in.heading = std::fmod(100 + 0.2 * ++i, 360);
        in.cog = in.heading + 2;
        benchmark::DoNotOptimize(motion.Update(in, &word));
        benchmark::DoNotOptimize(WindInUnit(9.5, 2));
    }
}
BENCHMARK(BM_ConningSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

// Text on the overlay needs a GUI application; without a display it runs offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
