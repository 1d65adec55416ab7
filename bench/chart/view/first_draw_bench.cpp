// The first draw of a chart in a fresh process, timed from the process start
// (its loading and Qt's start included) to the first scene of the main view
// shown in a 1280 x 1024 window, with the program's default display settings:
// - US4MD81M at its compilation scale (goal: under 250 ms);
// - a portfolio of 500 copies of US5MD1MC in a grid (PELVO_FIRST_DRAW_CELLS
//   sets another count), the whole grid at the scale that fits it (goal:
//   under 2 s).
// The parent writes and imports each database (the grid takes minutes),
// then starts itself once per run (--child) with the page cache as writing
// left it, and prints each run with the machine's cores, memory and load;
// the warm figure (a second full draw in the same process) on the line after.
//
//   bench_chart_view_first_draw [runs]
//
// $PELVO_FIRST_DRAW_AREA keeps the databases there (a later run opens the
// grid instead of making it again) and prints the command of one run, to
// run by hand under a profiler.

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/chart/view/cell_grid.h"
#include "bench/chart/view/repaint_window.h"
#include "bench/support/fresh_process.h"
#include "bench/support/machine_facts.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/program_folder.h"
#include "tests/support/real_enc_database.h"

namespace {

namespace fs = std::filesystem;

using Window = benchview::RepaintWindow;

// What one view shows: the database, and either a centre and scale or
// (scale 0) an area fitted whole.
struct Shown {
    std::string area, database;
    int32_t lat = 0, lon = 0;
    uint32_t scale = 0;
    GeoRect fit;
};

// One fresh process started at `spawnNs` (the parent's clock just before the
// spawn): prints "<first scene> <main entered> <Qt started> <manager open>
// <processor ms> <page faults> <warm draw>", the times in ms from the spawn.
int Child(const Shown& shown, int64_t spawnNs) {
    const double loadedMs = benchsupport::MsSince(spawnNs);
    int argc = 1;
    char program[] = "first_draw";
    char* argv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double qtMs = benchsupport::MsSince(spawnNs);
    win::SetProgramFolder(shown.area);
    chartkernel::SetChartArea(shown.area);
    chartkernel::RegisterRenderClasses();
    chart::manager::MapManager manager;
    manager.SetRegistryFile(shown.area + "/Registry.ini");
    if (manager.Init(shown.database) != 1) return 2;
    const double managerMs = benchsupport::MsSince(spawnNs);
    Window window;
    chart::view::MapView view;
    view.BeginUpdate();
    if (view.Init(&window, chart::view::kMapViewMain) != 1) return 3;
    chart::manager::TMapViewInitialValues values;
    values.centreLat = shown.lat;
    values.centreLon = shown.lon;
    values.scale = shown.scale ? shown.scale : 1000000;
    // The program passes property 65 (SCAMIN applied) as 1 while "scale
    // min" is off, its default; the view's own initial value is 0.
    values.displayParams.values[52].i = 1;
    if (manager.AddView(&view, &values) != 1) return 4;
    if (!shown.scale)
        view.ShowGeoArea(nrm2deg(shown.fit.south), nrm2deg(shown.fit.west), nrm2deg(shown.fit.north),
                         nrm2deg(shown.fit.east), 1);
    view.EndUpdate(false);
    auto waitForScene = [&](uint64_t swaps) {
        std::unique_lock lock(window.mutex);
        while (view.Renderer().SwapCount() == swaps) window.wake.wait_for(lock, std::chrono::milliseconds(1));
    };
    waitForScene(0);
    const double firstMs = benchsupport::MsSince(spawnNs);
    const double processorMs = benchsupport::ProcessorMs();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    {
        std::unique_lock lock(window.mutex);
        while (!view.Renderer().IsIdle()) window.wake.wait_for(lock, std::chrono::milliseconds(1));
    }
    // The warm figure: the same view drawn once more in full.
    const uint64_t swaps = view.Renderer().SwapCount();
    const int64_t warmStart = benchsupport::MonotonicNs();
    view.Redraw();
    waitForScene(swaps);
    const double warmMs = benchsupport::MsSince(warmStart);
    std::printf("%.1f %.1f %.1f %.1f %.1f %ld %.1f\n", firstMs, loadedMs, qtMs, managerMs, processorMs, usage.ru_minflt,
                warmMs);
    std::fflush(stdout);
    view.Renderer().StopBackgroundDraw();
    std::_Exit(0);  // the measurement is taken; tearing down is not part of it
}

std::string Machine() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    char text[200];
    std::snprintf(text, sizeof text, "cores %u, memory %.1f GB, load %s %s %s, one core's probe %.0f ms",
                  benchsupport::Cores(), benchsupport::MemoryGb(), one.c_str(), five.c_str(), fifteen.c_str(),
                  benchsupport::CoreProbeMs());
    return text;
}

std::vector<std::string> ChildArgs(const Shown& s) {
    return {"--child",
            s.area,
            s.database,
            "{spawn}",
            std::to_string(s.lat),
            std::to_string(s.lon),
            std::to_string(s.scale),
            std::to_string(s.fit.west),
            std::to_string(s.fit.south),
            std::to_string(s.fit.east),
            std::to_string(s.fit.north)};
}

void Measure(const std::string& what, const Shown& shown, int runs, double goalMs, bool printCommand) {
    std::printf("%s, goal under %.0f ms:\n", what.c_str(), goalMs);
    std::vector<double> warm;
    for (int run = 0; run < runs; ++run) {
        const std::string line = benchsupport::RunFresh("/proc/self/exe", ChildArgs(shown));
        if (line.empty()) std::fprintf(stderr, "%s: run %d failed\n", shown.database.c_str(), run + 1);
        double first = 0, loaded = 0, qt = 0, manager = 0, processor = 0, faults = 0, warmMs = 0;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &first, &loaded, &qt, &manager, &processor,
                        &faults, &warmMs) != 7)
            continue;
        warm.push_back(warmMs);
        std::printf(
            "  run %d: %.0f ms from the process start (main entered %.0f, Qt started %.0f, database open %.0f; "
            "processor %.0f ms, %.0f page faults) %s\n",
            run + 1, first, loaded, qt, manager, processor, faults, Machine().c_str());
        std::fflush(stdout);
    }
    if (!warm.empty()) {
        std::printf("  warm (a second full draw in the same process):");
        for (double w : warm) std::printf(" %.0f ms", w);
        std::printf(" %s\n", Machine().c_str());
    }
    if (printCommand) {
        std::string command = fs::read_symlink("/proc/self/exe").string();
        for (const std::string& a : ChildArgs(shown)) command += " " + (a == "{spawn}" ? "0" : a);
        std::printf("  one run (times from the spawn meaningless): %s\n", command.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 12 && std::string(argv[1]) == "--child") {
        Shown shown;
        shown.area = argv[2];
        shown.database = argv[3];
        shown.lat = std::atoi(argv[5]);
        shown.lon = std::atoi(argv[6]);
        shown.scale = static_cast<uint32_t>(std::atol(argv[7]));
        shown.fit = GeoRect{std::atoi(argv[8]), std::atoi(argv[9]), std::atoi(argv[10]), std::atoi(argv[11])};
        return Child(shown, std::atoll(argv[4]));
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const char* kept = std::getenv("PELVO_FIRST_DRAW_AREA");
    const bool keep = kept && *kept;
    const fs::path area = keep ? fs::path(kept) : fs::path(dir.path().toStdString());
    int count = 500;
    if (const char* n = std::getenv("PELVO_FIRST_DRAW_CELLS")) count = std::max(1, std::atoi(n));

    // US4MD81M, imported anew each run of the bench.
    Shown one;
    one.area = (area / "one").string();
    one.database = "US4MD81M";
    {
        std::error_code ec;
        fs::remove_all(one.area, ec);
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        std::map<std::string, chartkernel::DataSetInfo> infos;
        if (const std::string why = testsupport::ImportRealEncSets(one.area, one.database, {"US4MD81M"}, &db, &infos);
            !why.empty()) {
            std::fprintf(stderr, "skipped: %s\n", why.c_str());
            return 0;
        }
        const GeoPoint centre = testsupport::RealEncCentre(infos["US4MD81M"]);
        one.lat = centre.lat;
        one.lon = centre.lon;
        one.scale = infos["US4MD81M"].compilationScale;
        chartkernel::SetChartArea("");
    }
    // The grid, made unless a kept area holds one of the same count.
    Shown grid;
    const fs::path gridArea = area / ("grid_" + std::to_string(count));
    grid.area = (gridArea / "area").string();
    grid.database = "Grid";
    {
        const auto start = std::chrono::steady_clock::now();
        std::string why;
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        if (fs::exists(gridArea / "made")) {
            why = benchview::OpenCellGrid(gridArea, grid.database, &db, &grid.fit);
        } else {
            std::error_code ec;
            fs::remove_all(gridArea, ec);
            why = benchview::MakeCellGrid(gridArea, grid.database, "US5MD1MC", count, &db, &grid.fit);
            if (why.empty()) std::ofstream{gridArea / "made"};
        }
        db = nullptr;
        chartkernel::SetChartArea("");
        if (!why.empty()) {
            std::fprintf(stderr, "skipped: %s\n", why.c_str());
            return 0;
        }
        std::printf("set-up: US4MD81M imported; %d copies of US5MD1MC in the grid, ready in %.0f s\n", count,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("first draw in a fresh process, from the process start to the first scene, %d runs each\n", runs);
    Measure("US4MD81M at 1:" + std::to_string(one.scale), one, runs, 250, keep);
    Measure(std::to_string(count) + " cells, the whole grid", grid, runs, 2000, keep);
    return 0;
}
