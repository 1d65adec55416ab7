// Redraws of the two real exchange sets (skipped when the machine lacks
// them) at 1280 x 1024 on one core, as the view's drawing pass runs them:
// the query of the database, the presentation portraying the cells and the
// drawing object playing them into the scene. Per set, from overscale to
// small scale, each a full redraw (and at two scales with the symbols at
// x0.5 and x1.5 of their size); a pan by a tenth of the window, which
// keeps the chart layer and paints the strip that came into view; and
// a zoom in and out by steps; the first draw after the database is opened
// (cells loaded and prepared); the label placement of a full redraw; and
// GDAL's own read of the same cell as the yardstick. Goal: every scale
// under 30 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <map>

#include "bench/support/gdal_cell_read.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/sprite_cache.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "support/real_enc_database.h"

namespace {

namespace fs = std::filesystem;
using namespace chartkernel;

const char* const kSets[] = {"US4MD81M", "US5MD1MC"};
constexpr int kWidth = 1280, kHeight = 1024;

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication a(argc, argv);
    return a;
}

// Both sets imported once into a database of a temporary chart area.
struct RealDatabase {
    fs::path area;
    ComPtr<IGeoDatabase> db;
    std::map<std::string, GeoPoint> centres;
    std::string missing;

    RealDatabase() {
        missing = testsupport::RealEncMissingOf({kSets[0], kSets[1]});
        if (!missing.empty()) return;
        std::string pattern = (fs::temp_directory_path() / "pelvo-render-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            missing = "no temporary folder";
            return;
        }
        area = pattern;
        std::map<std::string, DataSetInfo> infos;
        missing = testsupport::ImportRealEncSets(area, "Real", {kSets[0], kSets[1]}, &db, &infos);
        for (const auto& [set, info] : infos) centres[set] = testsupport::RealEncCentre(info);
    }
    ~RealDatabase() {
        db = nullptr;
        SetChartArea("");
        std::error_code ec;
        if (!area.empty()) fs::remove_all(area, ec);
    }
};

// The sets, imported on first use (with the application the painting needs).
RealDatabase& real() {
    app();
    static RealDatabase r;
    return r;
}

// One pass as the view runs it: query, portrayal, play.
struct Pass {
    ComPtr<IPresentationLibrary> library;
    ComPtr<IPresentationCatalogue> catalogue;
    ComPtr<IGeoDraw> draw;
    ComPtr<IGeoProjection> projection;
    ComPtr<IMapViewport> viewport;
    ComPtr<IDisplayList> list;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    std::vector<int32_t> ids{dispprop::kSafetyContour, dispprop::kPalette, dispprop::kTextFlags};
    std::vector<Variant> values{Variant::R4(10.0f), Variant::I4(0), Variant::I4(0xFFF)};
    CMDispParams params{values.data(), ids.data(), 3, 3};

    // `symbolMetric`: the symbol metric of the presentation (0: none, x1.0).
    explicit Pass(int32_t symbolMetric = 0) {
        CreatePresentationLibrary(library.Put());
        ComPtr<IUnknown> presentation;
        library->CreatePresentation(kDefaultPresentationTopic, "S52", symbolMetric, symbolMetric, presentation.Put());
        presentation.As(&catalogue);
        library->GetDrawObject(draw.Put());
        CreateGeoProjection(projection.Put());
        CreateMapViewport(viewport.Put());
        CreateDisplayList(list.Put());
    }

    // keepLayer: the drawing object of the last pass plays again (a view's
    // passes), so a pass after a move paints only what came into view;
    // otherwise every pass is a full redraw.
    void Run(IGeoDatabase* db, uint32_t scale, GeoPoint centre, bool keepLayer = false) {
        if (!keepLayer) {
            draw = nullptr;
            library->GetDrawObject(draw.Put());
        }
        TGeoProjectionInit init;
        init.scale = scale;
        init.centreLon = centre.lon;
        init.centreLat = centre.lat;
        init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
        projection->SetInit(&init);
        PlaneRect screen;
        screen.left = -kWidth / 2 - 10;
        screen.right = kWidth / 2 + 10;
        screen.bottom = -kHeight / 2 - 10;
        screen.top = kHeight / 2 + 10;
        GeoRect rect = kWholeWorldGeoRect;
        projection->PlaneRectToGeo(&screen, &rect, 1);
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, rect);
        ComPtr<IGeoDatabaseQuery> query;
        db->CreateQuery(query.Put());
        query->SetArea(cover, scale * 5 / 6, scale, -1);
        query->Execute();
        GeoCover__clear(&cover);

        image.fill(QColor(0xAB, 0xC0, 0xB1));
        QPainter painter(&image);
        painter.setTransform(SceneLogicalTransform(kWidth, kHeight));
        GeoCanvas canvas;
        canvas.dc = &painter;
        canvas.left = -kWidth / 2;
        canvas.right = kWidth / 2;
        canvas.top = -kHeight / 2;
        canvas.bottom = kHeight / 2;
        canvas.draw = draw.Get();
        canvas.projection = projection.Get();
        canvas.viewport = viewport.Get();
        canvas.displayList = list.Get();
        list->Clear();
        IGeoDatabaseQuery* queries[] = {query.Get()};
        catalogue->DrawQueries(queries, 1, &canvas, &params);
        draw->Play(&canvas, &params);
        draw->Finish();
        query->Close();
    }
};

void redraw(benchmark::State& state, int32_t symbolMetric) {
    RealDatabase& r = real();
    if (!r.missing.empty()) return state.SkipWithError(r.missing.c_str());
    const char* set = kSets[state.range(0)];
    const auto scale = static_cast<uint32_t>(state.range(1));
    Pass pass(symbolMetric);
    pass.Run(r.db.Get(), scale, r.centres[set]);  // the cells are loaded and prepared once
    for (auto _ : state) pass.Run(r.db.Get(), scale, r.centres[set]);
    uint32_t items = 0;
    pass.list->GetCount(&items);
    state.SetLabel(set);
    state.counters["items"] = items;
    // What drawing keeps: the prepared cells (all bands made so far) and
    // this thread's symbols and texts; a view keeps one chart layer of its
    // window size (4 bytes a pixel) besides.
    state.counters["prepared_MB"] = static_cast<double>(PreparedCellCacheStatistics().bytes) / (1 << 20);
    state.counters["sprites_MB"] = static_cast<double>(ThisThreadSpriteCache().bytes) / (1 << 20);
    if (std::getenv("PELVO_BENCH_PNG"))
        pass.image.save(QStringLiteral("%1/%2_%3.png")
                            .arg(QString::fromLocal8Bit(std::getenv("PELVO_BENCH_PNG")))
                            .arg(QLatin1String(set))
                            .arg(scale));
}

void BM_RealSetRedraw(benchmark::State& state) { redraw(state, 0); }

void Scales(benchmark::internal::Benchmark* b) {
    for (int set = 0; set < 2; ++set)
        for (int64_t scale : {2000, 5000, 12000, 22000, 50000, 80000, 150000, 350000, 700000, 1500000})
            b->Args({set, scale});
}
BENCHMARK(BM_RealSetRedraw)->Apply(Scales)->Unit(benchmark::kMillisecond);

// The same redraws with the symbols magnified: the metric of x0.5 and of
// x1.5 on a monitor at 100 % (larger symbols cover more pixels).
void BM_RealSetRedrawMagnified(benchmark::State& state) { redraw(state, static_cast<int32_t>(state.range(2))); }
BENCHMARK(BM_RealSetRedrawMagnified)
    ->Args({0, 22000, 3025})
    ->Args({0, 22000, 7525})
    ->Args({1, 12000, 3025})
    ->Args({1, 12000, 7525})
    ->Unit(benchmark::kMillisecond);

// A pan: the view moves a tenth of its width (128 pixels) between passes,
// back and forth, keeping the chart layer it painted.
void BM_RealSetPan(benchmark::State& state) {
    RealDatabase& r = real();
    if (!r.missing.empty()) return state.SkipWithError(r.missing.c_str());
    const char* set = kSets[state.range(0)];
    const auto scale = static_cast<uint32_t>(state.range(1));
    Pass pass;
    GeoPoint centre = r.centres[set];
    pass.Run(r.db.Get(), scale, centre, true);
    double step = kWidth / 10.0;
    int steps = 0;
    for (auto _ : state) {
        TGeoProjectionInit init;
        pass.projection->GetInit(&init);
        MercatorProjection projection;
        projection.setInit(init);
        if (++steps % 10 == 0) step = -step;
        centre = projection.planeToGeo({step, 0.0});
        pass.Run(r.db.Get(), scale, centre, true);
    }
    state.SetLabel(set);
}
BENCHMARK(BM_RealSetPan)->Args({0, 22000})->Args({0, 80000})->Args({1, 12000})->Unit(benchmark::kMillisecond);

// A zoom: the view keeps its chart layer and steps in and out by a quarter
// of the scale, from half to twice the cell's compilation scale, so every
// pass is a full redraw at a scale the last pass did not have.
void BM_RealSetZoom(benchmark::State& state) {
    RealDatabase& r = real();
    if (!r.missing.empty()) return state.SkipWithError(r.missing.c_str());
    const char* set = kSets[state.range(0)];
    const double compilation = static_cast<double>(state.range(1));
    Pass pass;
    double scale = compilation / 2.0, factor = 1.25;
    pass.Run(r.db.Get(), static_cast<uint32_t>(scale), r.centres[set], true);
    for (auto _ : state) {
        if (scale * factor > compilation * 2.0 || scale * factor < compilation / 2.0) factor = 1.0 / factor;
        scale *= factor;
        pass.Run(r.db.Get(), static_cast<uint32_t>(scale), r.centres[set], true);
    }
    state.SetLabel(set);
}
BENCHMARK(BM_RealSetZoom)->Args({0, 80000})->Args({1, 12000})->Unit(benchmark::kMillisecond);

// The first draw after the chart database is opened: the cells are loaded
// from their stored form and prepared for drawing, then drawn, at the
// cell's compilation scale.
void BM_RealSetFirstDraw(benchmark::State& state) {
    RealDatabase& r = real();
    if (!r.missing.empty()) return state.SkipWithError(r.missing.c_str());
    const char* set = kSets[state.range(0)];
    const auto scale = static_cast<uint32_t>(state.range(1));
    Pass pass;
    for (auto _ : state) {
        ComPtr<IGeoDatabase> db;
        CreateInstance(CLSID_GeoDatabase, &db);
        db->Open("Real");
        pass.Run(db.Get(), scale, r.centres[set]);
    }
    state.SetLabel(set);
}
BENCHMARK(BM_RealSetFirstDraw)->Args({0, 80000})->Args({1, 12000})->Unit(benchmark::kMillisecond);

// Placing the labels of a full redraw (a paint worker does it beside the
// strips): each label against those placed before and against the symbols
// and soundings that show, where its cell shows. The scene alternates
// between two a pixel apart, so every run places anew. Where both cells
// show, the less detailed one is cut by the better one's coverage.
void BM_RealSetLabelPlacement(benchmark::State& state) {
    RealDatabase& r = real();
    if (!r.missing.empty()) return state.SkipWithError(r.missing.c_str());
    const char* set = kSets[state.range(0)];
    Pass pass;
    pass.Run(r.db.Get(), static_cast<uint32_t>(state.range(1)), r.centres[set]);
    const DisplayItems& items = pass.list->Items();
    const QRectF scenes[] = {QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth - 1, kHeight)};
    size_t turn = 0;
    for (auto _ : state) items.PlaceLabels(scenes[turn++ % 2]);
    state.counters["labels"] = static_cast<double>(std::count_if(
        items.items().begin(), items.items().end(),
        [](const DisplayItem& i) { return i.kind == ItemKind::Text && i.textGroup != textgroup::kNone; }));
    state.counters["placed"] = static_cast<double>(
        std::count_if(items.items().begin(), items.items().end(), [](const DisplayItem& i) {
            return i.kind == ItemKind::Text && i.textGroup != textgroup::kNone && i.placed;
        }));
    state.SetLabel(set);
}
BENCHMARK(BM_RealSetLabelPlacement)
    ->Args({0, 160000})
    ->Args({0, 350000})
    ->Args({1, 22000})
    ->Args({1, 50000})
    ->Unit(benchmark::kMillisecond);

// The yardstick: GDAL's C read of the same cell with its updates applied.
void BM_GdalReadOfTheCell(benchmark::State& state) { benchsupport::GdalReadOfRealCell(state, kSets[state.range(0)]); }
BENCHMARK(BM_GdalReadOfTheCell)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
