// 200 stored routes of 500 waypoints drawn on a full-HD view.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "support/temp_dir.h"
#include "userobjects/fake_viewport.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/overlay_painters.h"

namespace {

using namespace userobjects;

// 200 routes of 500 waypoints each, stacked north-south over one area.
void FillRoutes(TDbObj& store) {
    isam::Batch objects(store.engine(), kObjectFile);
    isam::Batch points(store.engine(), kPointFile);
    for (int r = 0; r < 200; ++r) {
        ObjectRecord rec;
        rec.type = kRoute;
        rec.id = r + 1;
        rec.lat1 = 35400000 + r * 600;
        rec.lon1 = 3000000;
        rec.style = 2;
        rec.valueA = 100;
        rec.valueB = 500;
        store.AddObjectOnce(rec);
        for (int w = 0; w < 500; ++w) {
            PointRecord p;
            p.objectId = rec.id;
            p.number = static_cast<int16_t>(w + 1);
            p.lat = 35400000 + r * 600 + (w % 2) * 300;
            p.lon = 3000000 + w * 1200;
            store.SavePoint(p);
        }
    }
}

void Aim(UserObjectPainter& painter, test::FakeViewport& view, shell::R_typ& active) {
    test::AimPainter(painter, view, 50000);
    painter.env.zoomLevel = 12;
    painter.env.active = &active;
}

// The stored routes drawn again, as each overlay cycle does.
void BM_DrawStoredRoutes(benchmark::State& state) {
    testsupport::TempDir folder;
    StoreSettings settings;
    settings.programFolder = folder.path();
    TDbObj store(settings, {});
    store.OpenDatabase();
    FillRoutes(store);
    test::FakeViewport view(59.1, 5.5, 2500.0);
    OverlayPainters painters;
    UserObjectPainter painter(store, painters);
    shell::R_typ active;
    Aim(painter, view, active);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    {
        // The first draw after start is measured below, not here.
        QPainter p(&image);
        painter.DrawObjectsOfType(&p, 2);
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        painter.DrawObjectsOfType(&p, 2);
    }
    // PELVO_BENCH_PICTURE names a file that receives the last picture drawn.
    if (const char* picture = std::getenv("PELVO_BENCH_PICTURE")) image.save(picture);
    state.SetItemsProcessed(state.iterations() * 200 * 500);
    store.CloseDatabase();
}
BENCHMARK(BM_DrawStoredRoutes)->Unit(benchmark::kMillisecond);

// The first draw after the program started: every point read from the
// store and every screen position computed.
void BM_DrawStoredRoutesFirstTime(benchmark::State& state) {
    testsupport::TempDir folder;
    StoreSettings settings;
    settings.programFolder = folder.path();
    {
        TDbObj store(settings, {});
        store.OpenDatabase();
        FillRoutes(store);
    }
    test::FakeViewport view(59.1, 5.5, 2500.0);
    OverlayPainters painters;
    shell::R_typ active;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TDbObj>(settings, StoreHooks{});
        store->OpenDatabase();
        auto painter = std::make_unique<UserObjectPainter>(*store, painters);
        Aim(*painter, view, active);
        image.fill(Qt::white);
        state.ResumeTiming();
        QPainter p(&image);
        painter->DrawObjectsOfType(&p, 2);
        p.end();
        state.PauseTiming();
        painter.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200 * 500);
}
BENCHMARK(BM_DrawStoredRoutesFirstTime)->Unit(benchmark::kMillisecond);

}  // namespace

// Text drawing needs a GUI application; the offscreen platform serves.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
