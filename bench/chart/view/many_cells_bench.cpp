// Many cells in one database: 500 copies of the real harbour cell US5MD1MC
// (PELVO_MANY_CELLS sets another count), each moved to its own place in a
// grid and written by the project's S-57 tool, imported, then viewed in the
// main view at 1280 x 1024:
// - the whole grid at the scale that fits it (every cell far beyond its
//   compilation scale, drawn as the best data there is), full redraws;
// - a pan by a tenth of the window at that scale;
// - full redraws at a sixteenth of that scale, where some thirty cells show;
// - the whole grid drawn again in the night colours and back.
// Each reports the memory the process holds (resident now and at its peak)
// and what the prepared cells and the kept items of cells take, with the
// machine's cores, memory and load; five steps each, their median printed
// (the full redraws' after both scales were drawn once, the first visit of
// the other scale beside it). Goal: redraws under 100 ms, memory bounded.
// Before them, a zoom sequence through eight scales none drawn before, as
// the mariner's steps at an overview are (BM_ManyCellsZoomSequence): the
// first visit of a new scale and each step's median and maximum.
// Its steps start after two untimed draws and time the first scene, cells
// drawn from stand-ins included: the mariner's walk from the program's own
// first draw, to the final picture, is bench_chart_view_walk.
// PELVO_MANY_CELLS_PNG=file saves the whole grid as drawn, GRAB_DIR=folder
// the picture of each full redraw's scale (grid_<divisor>.png) and the
// whole grid in the night colours (grid_night.png).
// The grid is drawn with the display settings the program passes by default
// ("scale min" off: objects beyond their SCAMIN hidden, as the program shows
// them); PELVO_MANY_CELLS_SCAMIN=0 draws every object. Steps are timed
// as the real sets' view is (real_view.h): until the scene is painted.
// The set-up (writing and importing the cells) takes minutes and is printed;
// PELVO_MANY_CELLS_AREA=folder keeps the database there, and a later run
// with the same count opens it instead of making it again.
// Last, BM_ManyCellsFalseDangers counts the isolated-danger marks of the
// whole grid at five overview scales that the cells' own portrayal does not
// draw (goal: none); with GRAB_DIR, the grid at each of them
// (grid_dangers_<scale>.png).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "bench/chart/view/cell_grid.h"
#include "bench/chart/view/memory_counters.h"
#include "bench/chart/view/real_view.h"
#include "platform/chartkernel/render/cell_geometry.h"

namespace {

namespace fs = std::filesystem;
using benchview::OtherThreadsTime;
using namespace chartkernel;

constexpr const char* kSource = "US5MD1MC";

struct ManyCells : benchview::TemporaryDatabase, benchview::SteppedView {
    ManyCells() {
        benchview::StartOffscreenApp();
        if (const char* n = std::getenv("PELVO_MANY_CELLS")) count = std::max(1, std::atoi(n));
        missing = testsupport::RealEncMissingOf({kSource});
        if (missing.empty()) missing = Make();
        if (!missing.empty()) return;
        if (view.Init(&window, chart::view::kMapViewMain) != 1) {
            missing = "view not initialised";
            return;
        }
        chart::manager::TMapViewInitialValues values;
        values.centreLat = (all.south / 2 + all.north / 2);
        values.centreLon = (all.west / 2 + all.east / 2);
        values.scale = 1000000;
        // The program's display settings pass property 65 (SCAMIN applied)
        // as 1 while "scale min" is off, its default; the view's own
        // initial value is 0.
        values.displayParams.values[52].i = 1;
        if (const char* on = std::getenv("PELVO_MANY_CELLS_SCAMIN")) values.displayParams.values[52].i = std::atoi(on);
        missing = testsupport::AttachDemoView(view, db.Get(), values);
        if (!missing.empty()) return;
        WaitForScene(0);
        WaitForIdle();
        fitScale = ShowArea(all);
        centre = view.Centre();
        // The whole grid as drawn, to look at.
        if (const char* png = std::getenv("PELVO_MANY_CELLS_PNG")) windowImage.save(png);
        std::printf("%d cells of %s written and imported in %.1f s; the whole grid fits at 1:%.0f\n", count, kSource,
                    setupSeconds, fitScale);
        std::fflush(stdout);
    }
    // The grid of copies of the source cell (cell_grid.h), or the one a kept area holds.
    std::string Make() {
        const auto start = std::chrono::steady_clock::now();
        const char* keep = std::getenv("PELVO_MANY_CELLS_AREA");
        const fs::path area = keep && *keep ? fs::path(keep) : fs::path(dir.path().toStdString());
        const fs::path made = area / ("made_" + std::to_string(count));
        if (fs::exists(made)) {
            if (std::string why = benchview::OpenCellGrid(area, "Many", &db, &all); !why.empty()) return why;
        } else {
            std::error_code ec;
            fs::remove_all(area / "area", ec);
            if (std::string why = benchview::MakeCellGrid(area, "Many", kSource, count, &db, &all); !why.empty())
                return why;
            std::ofstream{made};
        }
        setupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return {};
    }

    int count = 500;
    GeoRect all;
    double fitScale = 0, setupSeconds = 0;
    GeoPoint centre;
    std::string missing;
};

ManyCells& Many() {
    static ManyCells many;
    return many;
}

// Cells a step took from the kept items, and those it portrayed; forms it drew from packed.
struct KeptItemsUse {
    PortrayedCells::Statistics before = PortrayedCells::Shared().Stats();
    uint64_t unpackedBefore = SmallFormCacheStatistics().unpacked;
    uint64_t standInsBefore = StandInsDrawn();
};

// The median of a step's times, in ms.
double MedianMs(std::vector<double> seconds) {
    if (seconds.empty()) return -1;
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    return 1e3 * (n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2);
}

void Report(benchmark::State& state, const OtherThreadsTime& cpu, const KeptItemsUse& use,
            const std::vector<double>& steps) {
    state.counters["median_ms"] = MedianMs(steps);
    if (state.iterations() > 0) {
        state.counters["pass_cpu_ms"] = cpu.PerStepMs(state.iterations());
        const PortrayedCells::Statistics now = PortrayedCells::Shared().Stats();
        const auto perStep = [&](uint64_t n) {
            return static_cast<double>(n) / static_cast<double>(state.iterations());
        };
        state.counters["kept_taken"] = perStep(now.hits - use.before.hits);
        state.counters["kept_missed"] = perStep(now.misses - use.before.misses);
        state.counters["kept_refused"] = perStep(now.refused - use.before.refused);
        state.counters["forms_unpacked"] = perStep(SmallFormCacheStatistics().unpacked - use.unpackedBefore);
        state.counters["stand_ins"] = perStep(StandInsDrawn() - use.standInsBefore);
    }
    state.counters["cells"] = Many().count;
    benchview::AddMemoryCounters(state);
}

// Arg: the scale as the whole-grid fit divided by this.
void BM_ManyCellsFullRedraw(benchmark::State& state) {
    ManyCells& many = Many();
    if (!many.missing.empty()) return state.SkipWithError(many.missing.c_str());
    const double scale = std::floor(many.fitScale / static_cast<double>(state.range(0)));
    // The first visit of each scale portrays every cell; the steps timed go
    // back and forth between the two, both drawn before (a step to the
    // scale on show goes one further).
    state.counters["first_visit_ms"] = 1e3 * many.Step(scale + 1, many.centre);
    many.Step(scale, many.centre);
    bool odd = false;
    const KeptItemsUse use;
    const OtherThreadsTime cpu;
    std::vector<double> steps;
    for (auto _ : state) {
        odd = !odd;
        steps.push_back(many.Step(scale + (odd ? 1 : 0), many.centre));
        state.SetIterationTime(steps.back());
    }
    Report(state, cpu, use, steps);
    state.SetLabel("1:" + std::to_string(static_cast<long>(scale)));
    if (const char* dir = std::getenv("GRAB_DIR")) {
        // At the scale itself, whichever the last step was.
        many.Step(scale + 2, many.centre);
        many.Step(scale, many.centre);
        many.windowImage.save(QString("%1/grid_%2.png").arg(dir).arg(state.range(0)));
    }
}

// What the mariner waits for at an overview: each wheel or button step
// lands on a scale not drawn before. Eight such scales from the whole-grid
// fit, x1.25 apart, in three steps, out two and in three again (those out
// and back between the ones drawn in), each timed until its scene is
// painted. Each iteration runs the sequence again at scales 2 % further in
// than the last, none drawn before either. Reports the first visit (the
// first step of the first run), the median and maximum of all steps, and
// the median of each run's steps (run_<n>_ms), the cells drawn from a band
// standing in for their own per run (stand_ins) and, once the steps stop,
// how long until the view drew the last one from the cells' own bands
// (own_bands_ms); the back-and-forth figures of BM_ManyCellsFullRedraw are
// the warm ones.
void BM_ManyCellsZoomSequence(benchmark::State& state) {
    ManyCells& many = Many();
    if (!many.missing.empty()) return state.SkipWithError(many.missing.c_str());
    // Powers of 1.25 of the steps: in, in, in, out, out, in, in, in.
    constexpr double kSteps[] = {1, 2, 3, 2.5, 1.5, 3.5, 4, 4.5};
    const KeptItemsUse use;
    const OtherThreadsTime cpu;
    std::vector<double> all;
    int run = 0;
    for (auto _ : state) {
        std::vector<double> steps;
        for (double k : kSteps) {
            const double scale = std::floor(many.fitScale * (1.0 - 0.02 * run) / std::pow(1.25, k));
            steps.push_back(many.Step(scale, many.centre));
        }
        if (run == 0) state.counters["first_visit_ms"] = 1e3 * steps.front();
        state.counters["run_" + std::to_string(run) + "_ms"] = MedianMs(steps);
        all.insert(all.end(), steps.begin(), steps.end());
        double sum = 0;
        for (double t : steps) sum += t;
        state.SetIterationTime(sum);
        ++run;
    }
    Report(state, cpu, use, all);
    state.counters["max_ms"] = all.empty() ? -1 : 1e3 * *std::max_element(all.begin(), all.end());
    // Once the steps stop, how long until the view has drawn every cell of
    // the last one from its own band (what stood in shows until then).
    const auto stopped = std::chrono::steady_clock::now();
    many.window.WaitUntil([&] { return !many.view.Renderer().RefreshDue() && many.view.Renderer().IsIdle(); });
    state.counters["own_bands_ms"] = 1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    state.SetLabel("8 new scales from 1:" + std::to_string(static_cast<long>(many.fitScale)));
    if (const char* dir = std::getenv("GRAB_DIR")) {
        // Three of the new scales as the last run drew them.
        for (int k : {1, 3, 4}) {
            many.Step(std::floor(many.fitScale * (1.0 - 0.02 * (run - 1)) / std::pow(1.25, kSteps[k - 1] + 0.25)),
                      many.centre);
            many.windowImage.save(QString("%1/grid_zoom_%2.png").arg(dir).arg(k));
        }
    }
}
BENCHMARK(BM_ManyCellsZoomSequence)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// The warm figures, after it.
BENCHMARK(BM_ManyCellsFullRedraw)->Arg(1)->Arg(16)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole grid drawn again in the night colours and back, as the
// mariner's day and night switch does: the cells' kept items serve; the
// first switch paints the chart layer anew (first_switch_ms), the ones
// after it take back the layer of the scheme shown before.
void BM_ManyCellsColourRedraw(benchmark::State& state) {
    ManyCells& many = Many();
    if (!many.missing.empty()) return state.SkipWithError(many.missing.c_str());
    const double scale = std::floor(many.fitScale);
    many.Step(scale, many.centre);
    auto show = [&](int32_t scheme) {
        const uint64_t swaps = many.view.Renderer().SwapCount();
        const auto start = std::chrono::steady_clock::now();
        if (!many.view.SetColourScheme(scheme)) return -1.0;
        many.WaitForScene(swaps);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        many.WaitForIdle();
        return seconds;
    };
    int32_t scheme = 0;
    const KeptItemsUse use;
    const OtherThreadsTime cpu;
    std::vector<double> steps;
    for (auto _ : state) {
        scheme = scheme == 0 ? 2 : 0;
        const double seconds = show(scheme);
        if (seconds < 0) return state.SkipWithError("the view takes no colour scheme");
        if (steps.empty()) state.counters["first_switch_ms"] = 1e3 * seconds;
        steps.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    Report(state, cpu, use, steps);
    if (const char* dir = std::getenv("GRAB_DIR")) {
        if (scheme != 2) show(2);
        scheme = 2;
        many.windowImage.save(QString("%1/grid_night.png").arg(dir));
    }
    if (scheme != 0) show(0);
    state.SetLabel("1:" + std::to_string(static_cast<long>(scale)));
}
BENCHMARK(BM_ManyCellsColourRedraw)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ManyCellsPan(benchmark::State& state) {
    ManyCells& many = Many();
    if (!many.missing.empty()) return state.SkipWithError(many.missing.c_str());
    const double scale = std::floor(many.fitScale);
    GeoPoint at = many.centre;
    many.Step(scale, at);
    const int w = many.window.width.load(), h = many.window.height.load();
    int step = w / 10, steps = 0;
    const KeptItemsUse use;
    const OtherThreadsTime cpu;
    std::vector<double> times;
    for (auto _ : state) {
        if (++steps % 10 == 0) step = -step;
        int32_t lat = 0, lon = 0;
        many.view.ScreenToGeo(w / 2 + step, h / 2, &lat, &lon);
        at = GeoPoint{lon, lat};
        times.push_back(many.Step(scale, at));
        state.SetIterationTime(times.back());
    }
    Report(state, cpu, use, times);
    state.SetLabel("1:" + std::to_string(static_cast<long>(scale)));
}
BENCHMARK(BM_ManyCellsPan)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Identical data draws alike wherever it lies: the whole grid shown by the
// view at five overview scales (the fit x1/4 to x4; where the grid is wider
// than the screen, screen by screen over it), each screen's final picture
// (every cell drawn from its own band), and the isolated-danger marks in it
// counted once each; those on a rock, wreck or obstruction that its whole
// cell finds in water shallower than the view's safety contour (which the
// cell's own portrayal draws with its plain symbol) are the false ones
// (false_<n>, goal 0; marks_<n> all marks, screens_<n> the screens).
void BM_ManyCellsFalseDangers(benchmark::State& state) {
    ManyCells& many = Many();
    if (!many.missing.empty()) return state.SkipWithError(many.missing.c_str());
    constexpr double kOfFit[] = {0.25, 0.5, 1, 2, 4};
    for (auto _ : state) {
        // Each danger's water as its whole cell finds it, one cell at a time
        // (the whole grid at once would not fit), with the view's safety contour.
        Variant contour;
        double safety = 0;
        if (FAILED(many.view.GetKernelProperty(dispprop::kSafetyContour, &contour)) || !contour.ToDouble(&safety))
            return state.SkipWithError("no safety contour");
        std::map<GUID, bool> shallowAround;
        ComPtr<IGeoDataSetIterator> datasets;
        if (FAILED(many.db->GetDataSetIterator(datasets.Put()))) return state.SkipWithError("no datasets");
        for (;;) {
            ComPtr<IGeoDataSet> dataset;
            if (datasets->Next(1, dataset.Put(), nullptr) != S_OK || !dataset) break;
            CellDataPtr whole;
            if (FAILED(dataset->GetCellData(&whole)) || !whole) return state.SkipWithError("a cell does not load");
            const auto prepared = PreparedCell::Of(whole);
            for (uint32_t i = 0; i < whole->features.size(); ++i) {
                const uint16_t code = whole->features[i].classCode;
                if (code != objclass::OBSTRN && code != objclass::UWTROC && code != objclass::WRECKS) continue;
                double around = 0;
                shallowAround[whole->features[i].guid] = prepared->DepthAround(i, &around) && around < safety;
            }
        }
        int k = 0;
        for (double f : kOfFit) {
            const double scale = std::floor(many.fitScale * f);
            const int across = std::max(1, static_cast<int>(std::ceil(1.0 / f)));
            std::set<GUID> marks, falseMarks;
            for (int row = 0; row < across; ++row)
                for (int column = 0; column < across; ++column) {
                    const double w = static_cast<double>(lonDelta(many.all.west, many.all.east));
                    const double h = static_cast<double>(many.all.north) - many.all.south;
                    const GeoPoint at{static_cast<int32_t>(many.all.west + w * (column + 0.5) / across),
                                      static_cast<int32_t>(many.all.north - h * (row + 0.5) / across)};
                    many.Step(scale, at);
                    // To the final picture: every cell from its own band.
                    many.window.WaitUntil([&] {
                        return !many.view.Renderer().RefreshDue() && many.view.Renderer().IsIdle() &&
                               BandsPending() == 0;
                    });
                    const ComPtr<IDisplayList> list = many.view.Renderer().FrontDisplayList();
                    if (!list) return state.SkipWithError("no picture");
                    const DisplayItems& items = list->Items();
                    for (const DisplayItem& item : items.items()) {
                        if (item.kind != ItemKind::Symbol || item.symbol != SymbolKind::IsolatedDanger) continue;
                        const GUID object = items.ObjectOf(item.object).object;
                        marks.insert(object);
                        const auto it = shallowAround.find(object);
                        if (it != shallowAround.end() && it->second) falseMarks.insert(object);
                    }
                    if (const char* dir = std::getenv("GRAB_DIR"); dir && row == across / 2 && column == across / 2) {
                        many.WaitForScene(0);
                        many.windowImage.save(
                            QString("%1/grid_dangers_%2.png").arg(dir).arg(static_cast<long>(scale)));
                    }
                }
            state.counters["false_" + std::to_string(k)] = static_cast<double>(falseMarks.size());
            state.counters["marks_" + std::to_string(k)] = static_cast<double>(marks.size());
            state.counters["screens_" + std::to_string(k)] = across * across;
            std::printf("1:%.0f  %d screens, isolated-danger marks %zu, not drawn by the cells themselves %zu\n",
                        scale, across * across, marks.size(), falseMarks.size());
            std::fflush(stdout);
            ++k;
        }
    }
    state.counters["cells"] = many.count;
    state.SetLabel("the whole grid at x1/4 to x4 of 1:" + std::to_string(static_cast<long>(many.fitScale)));
}
BENCHMARK(BM_ManyCellsFalseDangers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
