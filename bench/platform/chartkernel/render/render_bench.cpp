// Time of one full redraw of a chart at 1920 x 1080: the presentation
// portrays the queried cells into the display list, the drawing object plays
// it into the scene. Goal: a harbour cell set under 30 ms on one core.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>

#include "fixed_cells_query.h"
#include "harbour_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace {

using namespace chartkernel;

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication a(argc, argv);
    return a;
}

void redraw(benchmark::State& state, IGeoDatabaseQuery* query, uint32_t scale, double lon = 10.668,
            double lat = 58.91) {
    app();
    constexpr int w = 1920, h = 1080;
    QImage image(w, h, QImage::Format_RGB32);
    ComPtr<IPresentationLibrary> library;
    CreatePresentationLibrary(library.Put());
    ComPtr<IUnknown> presentation;
    library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, presentation.Put());
    ComPtr<IPresentationCatalogue> catalogue;
    presentation.As(&catalogue);
    ComPtr<IGeoDraw> draw;
    library->GetDrawObject(draw.Put());
    ComPtr<IGeoProjection> projection;
    ComPtr<IMapViewport> viewport;
    ComPtr<IDisplayList> list;
    CreateGeoProjection(projection.Put());
    CreateMapViewport(viewport.Put());
    CreateDisplayList(list.Put());
    TGeoProjectionInit init;
    init.scale = scale;
    init.centreLon = deg2nrm(lon);
    init.centreLat = deg2nrm(lat);
    init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
    projection->SetInit(&init);
    int32_t ids[] = {dispprop::kSafetyContour, dispprop::kPalette, dispprop::kTextFlags};
    Variant values[] = {Variant::R4(10.0f), Variant::I4(0), Variant::I4(0x15)};
    CMDispParams params{values, ids, 3, 3};
    IGeoDatabaseQuery* queries[] = {query};
    size_t items = 0;
    for (auto _ : state) {
        // A drawing object of its own each time: a full redraw, not one
        // that keeps the chart layer of the last pass.
        draw = nullptr;
        library->GetDrawObject(draw.Put());
        image.fill(QColor(0xAB, 0xC0, 0xB1));
        QPainter painter(&image);
        painter.setTransform(SceneLogicalTransform(w, h));
        GeoCanvas canvas;
        canvas.dc = &painter;
        canvas.left = -w / 2;
        canvas.right = w / 2;
        canvas.top = -h / 2;
        canvas.bottom = h / 2;
        canvas.draw = draw.Get();
        canvas.projection = projection.Get();
        canvas.viewport = viewport.Get();
        canvas.displayList = list.Get();
        list->Clear();
        catalogue->DrawQueries(queries, 1, &canvas, &params);
        draw->Play(&canvas, &params);
        items = list->Items().items().size();
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_HarbourRedraw(benchmark::State& state) {
    // A harbour cell with a dense sounding grid (40 x 40).
    static auto cell = std::make_shared<const CellData>(harbour::BuildHarbourCell(40));
    auto query = testing::FixedCellsQuery::Create(std::vector<CellDataPtr>{cell});
    redraw(state, query.Get(), static_cast<uint32_t>(state.range(0)));
}
BENCHMARK(BM_HarbourRedraw)->Arg(8000)->Arg(22000)->Arg(60000)->Unit(benchmark::kMillisecond);

// The demo exchange set (approach and harbour cell) imported into a kernel
// database in a temporary chart area; the query runs in every redraw as the
// view's drawing pass does.
void BM_DemoDatabaseRedraw(benchmark::State& state) {
    const std::filesystem::path root(PELVO_DEMO_ENC_ROOT);
    if (!std::filesystem::exists(root / "CATALOG.031")) {
        state.SkipWithError("demo exchange set not built");
        return;
    }
    const std::filesystem::path area = std::filesystem::temp_directory_path() / "pelvo_render_bench_charts";
    std::filesystem::remove_all(area);
    std::filesystem::create_directories(area);
    SetChartArea(area.string());
    ComPtr<IInstalledDatabases> installed;
    CreateInstance(CLSID_InstalledDatabases, &installed);
    installed->Create("Demo");
    ComPtr<IGeoDatabase> db;
    CreateInstance(CLSID_GeoDatabase, &db);
    db->Open("Demo");
    ComPtr<IGeoDatabaseImport> import;
    db.As(&import);
    uint32_t imported = 0, failed = 0;
    import->ImportFolder(root.string(), &imported, &failed);
    if (imported == 0) {
        state.SkipWithError("demo exchange set did not import");
        return;
    }
    const uint32_t scale = static_cast<uint32_t>(state.range(0));
    ComPtr<IGeoDatabaseQuery> query;
    db->CreateQuery(query.Put());
    GeoCover all;
    GeoCover__asn_GeoRect(&all, kWholeWorldGeoRect);
    query->SetArea(all, scale * 5 / 6, scale, -1);
    query->Execute();
    redraw(state, query.Get(), scale, 10.0 + 40.5 / 60.0, 58.9);
    query->Close();
    db->Close();
    SetChartArea("");
    std::filesystem::remove_all(area);
}
BENCHMARK(BM_DemoDatabaseRedraw)->Arg(10000)->Arg(20000)->Arg(45000)->Unit(benchmark::kMillisecond);

}  // namespace
