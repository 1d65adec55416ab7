// The mariner's walk over a grid of copies of the real harbour cell
// US5MD1MC (cell_grid.h), in a fresh process, in the main view at
// 1280 x 1024 with the program's default display settings. The view opens
// on the whole grid as the program opens it (the first line: from the
// process start), and nothing is drawn untimed before the first step:
// - x1.25 steps in and out (the first of them the first step after the
//   program's own first draw), one of them out past the overview;
// - jumps of two, three and four bands (x4, x8, x16; a band is one
//   doubling of the scale);
// - a return to the scale drawn three steps before;
// - at four scales, a jump there and pans of a quarter screen east and south.
// Then the whole walk again in the same process, from the overview (warm),
// and last the warm step between two scales: the overview (A) and the
// first x1.25 step in that enters another band (B), both drawn just before,
// A to B and back three times (goal under 150 ms to the final picture with
// no cell missing its kept items).
// Each line: the time to the first whole picture (the first scene in front
// after the change, cells still drawn from a band standing in for their
// own) and to the final picture (the last scene swapped in before the view
// is idle, no redraw for own bands due and the band workers idle: every
// cell drawn from its own band), when the work beside the passes was done
// ("made": the final picture is the pass after it), the passes and the
// stand-ins drawn, the cells whose kept items the passes missed of those
// they looked for, the load and the peak resident. Each step waits for the final picture before
// the next. Goals: 500 cells under 250 ms to the first whole picture and
// 500 ms to the final; 2 000 cells under 1 s and 1.5 s.
//
//   bench_chart_view_walk [cells ...]     (500 unless told; runs: PELVO_WALK_RUNS)
//
// PELVO_WALK_STEPS=N walks the first N moves fresh and ends (to profile them);
// PELVO_WALK_ONLY_BETWEEN=1 times the steps between two scales alone, after the first draw;
// PELVO_WALK_MEMORY_EACH=1 prints the memory line after every step;
// PELVO_WALK_PERF_CTL=<fifo> enables perf's control fifo for the first step alone
// (PELVO_WALK_PERF_STEP=N: for the fresh walk's step N instead; with
// PELVO_WALK_ONLY_BETWEEN, for the steps between two scales after the first).
//
// With more than one run, the parent then prints each line's median and
// widest over the runs, of both times.
//
// The grids are written and imported by the parent (minutes each) unless
// $PELVO_WALK_AREA holds them: <area>/grid_<cells> laid out as the many-cells
// bench keeps its database (PELVO_MANY_CELLS_AREA: made_<cells>, area/Many),
// so that one made by either serves both.

#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "bench/chart/view/cell_grid.h"
#include "bench/chart/view/repaint_window.h"
#include "bench/support/fresh_process.h"
#include "bench/support/machine_facts.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "platform/chartkernel/large_block.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/large_image.h"
#include "platform/chartkernel/render/portrayed_cells.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/small_scale_form.h"
#include "platform/win/program_folder.h"
#include "tests/support/real_enc_database.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::MonotonicNs;

constexpr const char* kSource = "US5MD1MC";
constexpr const char* kDatabase = "Many";
constexpr int kWidth = 1280, kHeight = 1024;
// A step that has no final picture by then is reported as such.
constexpr double kStepLimitMs = 120000;

using Window = benchview::RepaintWindow;

// The goals of a step, to the first whole picture and to the final one.
double GoalFirstMs(int cells) { return cells <= 500 ? 250 : 1000; }
double GoalFinalMs(int cells) { return cells <= 500 ? 500 : 1500; }
// The warm step between two scales both drawn just before: to the final
// picture, with every cell drawn from its kept items.
constexpr double kGoalBetweenMs = 150;
// Its steps timed: three there and back.
constexpr int kStepsBetween = 6;

// The peak resident in MB of 10^6 bytes (the system counts kB of 1 024).
double PeakMb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024.0 / 1e6;
}

// MemTotal and MemAvailable of /proc/meminfo, in GB.
std::string Memory() {
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    double kb = 0, total = -1, available = -1;
    while (in >> key >> kb >> unit) {
        if (key == "MemTotal:") total = kb;
        if (key == "MemAvailable:") available = kb;
    }
    char text[96];
    std::snprintf(text, sizeof text, "memory %.1f GB, %.1f GB available", total * 1024 / 1e9, available * 1024 / 1e9);
    return text;
}

std::string LoadAverages() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Where the memory is now, in MB: resident, what the heap hands out (and
// keeps free), the large blocks (images among them), and the drawing's
// caches (each within the heap or the large blocks).
void PrintMemory() {
    using namespace chartkernel;
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    const struct mallinfo2 heap = mallinfo2();
    const PreparedCellStatistics prepared = PreparedCellCacheStatistics();
    const PortrayedCells::Statistics items = PortrayedCells::Shared().Stats();
    const SmallFormStatistics forms = SmallFormCacheStatistics();
    auto mb = [](double bytes) { return bytes / 1e6; };
    std::printf("      memory MB: resident %.0f, heap %.0f (free %.0f), large %.0f (images %.0f); prepared %.0f of "
                "room %.0f (bands %.0f, kept bands idle %.0f, %zu cells, set aside %zu of %.0f); forms %.0f of room %.0f (packed %.0f); "
                "items %.0f of room %.0f (%zu cells; misses for a form gone %llu, forms packing %s); load %s\n",
                static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6,
                mb(static_cast<double>(heap.uordblks + heap.hblkhd)), mb(static_cast<double>(heap.fordblks)),
                mb(static_cast<double>(LargeBlockBytes())), mb(static_cast<double>(LargeImageBytes())),
                mb(static_cast<double>(prepared.bytes)), mb(static_cast<double>(prepared.room)),
                mb(static_cast<double>(prepared.bandBytes)), mb(static_cast<double>(prepared.keptBandBytes)),
                prepared.cells, prepared.parkedCells, mb(static_cast<double>(prepared.parkedBytes)),
                mb(static_cast<double>(forms.bytes)), mb(static_cast<double>(forms.room)),
                mb(static_cast<double>(forms.packedBytes)), mb(static_cast<double>(items.bytes)),
                mb(static_cast<double>(items.budget)), items.cells, static_cast<unsigned long long>(items.formGone),
                SmallFormRoom::Shared().Packing() ? "yes" : "no", LoadAverages().c_str());
    std::fflush(stdout);
}

// PELVO_WALK_TRIM_PROBE=1: after each memory line, what the heaps hold
// freed and the system could have back (malloc_trim), and how long giving
// it back takes. It changes what the next steps find in the heaps.
void ProbeTrim() {
    if (!std::getenv("PELVO_WALK_TRIM_PROBE")) return;
    auto resident = [] {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, kept = 0;
        statm >> pages >> kept;
        return static_cast<double>(kept) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
    };
    const double before = resident();
    const int64_t start = MonotonicNs();
    malloc_trim(0);
    const double ms = benchsupport::MsSince(start);
    std::printf("      trimmed: resident %.0f -> %.0f MB in %.0f ms\n", before, resident(), ms);
    std::fflush(stdout);
}

// What one step took: to the first scene swapped in after the change and to
// the last one before the view had nothing more to draw.
struct Timed {
    double firstMs = -1, finalMs = -1;
    // When the work beside the passes (the cells' own bands, the cells
    // portrayed for the scene) was all done, after the first picture: the
    // final picture is the pass after it. -1: none was waited for.
    double madeMs = -1;
    uint64_t passes = 0, standIns = 0;
    // The cells whose kept items the step's passes looked for and did not
    // find (each portrayed anew), and those looked for.
    uint64_t keptMissed = 0, keptSought = 0;
    bool standInsStay = false;  // the final pass drew stand-ins still (a band that could not be made)
    bool timedOut = false;
};

struct Walker {
    chart::view::MapView& view;
    Window& window;

    bool Final() const {
        const auto& r = view.Renderer();
        return r.IsIdle() && !r.RefreshDue() && chartkernel::BandsPending() == 0;
    }
    // Waits from `startNs` (the change made just before) until the final
    // picture, noting each swap as it comes.
    Timed WaitFrom(int64_t startNs, uint64_t swaps, uint64_t passes, uint64_t standIns) {
        Timed t;
        const chartkernel::PortrayedCells::Statistics kept = chartkernel::PortrayedCells::Shared().Stats();
        uint64_t seenSwaps = swaps, standInsAtSwap = standIns, standInsBeforeLast = standIns;
        bool waitedForWork = false;
        std::unique_lock lock(window.mutex);
        for (;;) {
            const uint64_t now = view.Renderer().SwapCount();
            if (now != seenSwaps) {
                seenSwaps = now;
                const double ms = benchsupport::MsSince(startNs);
                if (t.firstMs < 0) t.firstMs = ms;
                t.finalMs = ms;
                standInsBeforeLast = standInsAtSwap;
                standInsAtSwap = chartkernel::StandInsDrawn();
            }
            if (t.firstMs >= 0 && t.madeMs < 0) {
                if (chartkernel::BandsPending() != 0)
                    waitedForWork = true;
                else if (waitedForWork)
                    t.madeMs = benchsupport::MsSince(startNs);
            }
            if (t.firstMs >= 0 && Final() && view.Renderer().SwapCount() == seenSwaps) break;
            if (benchsupport::MsSince(startNs) > kStepLimitMs) {
                t.timedOut = true;
                break;
            }
            window.wake.wait_for(lock, std::chrono::milliseconds(1));
        }
        t.passes = view.Renderer().PassCount() - passes;
        t.standIns = chartkernel::StandInsDrawn() - standIns;
        t.standInsStay = standInsAtSwap != standInsBeforeLast;
        const chartkernel::PortrayedCells::Statistics now = chartkernel::PortrayedCells::Shared().Stats();
        t.keptMissed = now.misses - kept.misses;
        t.keptSought = t.keptMissed + now.hits - kept.hits;
        return t;
    }
    Timed Step(double scale, GeoPoint centre) {
        const uint64_t swaps = view.Renderer().SwapCount(), passes = view.Renderer().PassCount();
        const uint64_t standIns = chartkernel::StandInsDrawn();
        const int64_t start = MonotonicNs();
        view.SetView(scale, centre.lon, centre.lat, 0, 0);
        return WaitFrom(start, swaps, passes, standIns);
    }
};

// One move of the walk, from the view as the one before left it.
struct Move {
    enum Kind { Zoom, Return, To, Pan } kind;
    double factor = 1;    // Zoom: of the scale shown; To: of the overview's
    int back = 0;         // Return: steps back
    int dx = 0, dy = 0;   // Pan: quarters of the screen
    const char* what;
};

const std::vector<Move>& TheWalk() {
    static const std::vector<Move> walk = {
        {Move::Zoom, 1 / 1.25, 0, 0, 0, "first step in x1.25"},
        {Move::Zoom, 1 / 1.25, 0, 0, 0, "in x1.25"},
        {Move::Zoom, 1 / 1.25, 0, 0, 0, "in x1.25"},
        {Move::Zoom, 1.25, 0, 0, 0, "out x1.25"},
        {Move::Zoom, 1.25, 0, 0, 0, "out x1.25"},
        {Move::Zoom, 1.25, 0, 0, 0, "out x1.25 (the overview)"},
        {Move::Zoom, 1.25, 0, 0, 0, "out x1.25 past the overview"},
        {Move::Zoom, 1 / 4.0, 0, 0, 0, "jump in 2 bands (x4)"},
        {Move::Zoom, 1 / 8.0, 0, 0, 0, "jump in 3 bands (x8)"},
        {Move::Zoom, 16, 0, 0, 0, "jump out 4 bands (x16)"},
        {Move::Return, 1, 3, 0, 0, "back to the scale 3 steps before"},
        {Move::To, 1 / 1.25, 0, 0, 0, "to the 1st pan scale"},
        {Move::Pan, 1, 0, 1, 0, "pan a quarter east"},
        {Move::Pan, 1, 0, 0, 1, "pan a quarter south"},
        {Move::To, 1 / 3.2, 0, 0, 0, "to the 2nd pan scale"},
        {Move::Pan, 1, 0, 1, 0, "pan a quarter east"},
        {Move::Pan, 1, 0, 0, 1, "pan a quarter south"},
        {Move::To, 1 / 10.0, 0, 0, 0, "to the 3rd pan scale"},
        {Move::Pan, 1, 0, 1, 0, "pan a quarter east"},
        {Move::Pan, 1, 0, 0, 1, "pan a quarter south"},
        {Move::To, 1 / 40.0, 0, 0, 0, "to the 4th pan scale"},
        {Move::Pan, 1, 0, 1, 0, "pan a quarter east"},
        {Move::Pan, 1, 0, 0, 1, "pan a quarter south"},
    };
    return walk;
}

// `everyCellKept`: the goal wants every cell drawn from its kept items too.
void PrintLine(int n, const char* what, double scale, const Timed& t, double goalFirst, double goalFinal,
               bool everyCellKept = false) {
    char scaleText[24];
    std::snprintf(scaleText, sizeof scaleText, "1:%.0f", scale);
    const bool over = t.firstMs > goalFirst || t.finalMs > goalFinal || (everyCellKept && t.keptMissed > 0);
    char made[16] = "-";
    if (t.madeMs >= 0) std::snprintf(made, sizeof made, "%.0f", t.madeMs);
    char kept[32];
    std::snprintf(kept, sizeof kept, "%llu/%llu", static_cast<unsigned long long>(t.keptMissed),
                  static_cast<unsigned long long>(t.keptSought));
    std::printf("  %2d  %-34s %-11s %8.0f %8.0f %6s %6llu %9llu %11s  %-16s %7.0f%s%s%s\n", n, what, scaleText,
                t.firstMs, t.finalMs, made, static_cast<unsigned long long>(t.passes),
                static_cast<unsigned long long>(t.standIns), kept, LoadAverages().c_str(), PeakMb(),
                over ? "  over goal" : "", t.standInsStay ? "  stand-ins stay" : "", t.timedOut ? "  NO FINAL PICTURE" : "");
    std::fflush(stdout);
}

void PrintHeader(const char* title) {
    std::printf("%s\n  %2s  %-34s %-11s %8s %8s %6s %6s %9s %11s  %-16s %7s\n", title, "#", "step", "scale", "first",
                "final", "made", "passes", "stand-ins", "kept missed", "load 1/5/15 min", "peak MB");
}

void PrintSummary(const std::vector<Timed>& steps) {
    std::vector<double> first, final;
    for (const Timed& t : steps) {
        first.push_back(t.firstMs);
        final.push_back(t.finalMs);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? -1.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    auto widest = [](const std::vector<double>& v) { return v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("      steps: first whole picture median %.0f ms, widest %.0f; final picture median %.0f ms, widest %.0f\n",
                median(first), widest(first), median(final), widest(final));
}

// The walk in a fresh process started at `spawnNs`: prints its table.
int Child(const std::string& area, int cells, const GeoRect& fit, int64_t spawnNs) {
    int argc = 1;
    char program[] = "walk";
    char* argv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    win::SetProgramFolder(area);
    chartkernel::SetChartArea(area);
    chartkernel::RegisterRenderClasses();
    chart::manager::MapManager manager;
    manager.SetRegistryFile(area + "/Registry.ini");
    if (manager.Init(kDatabase) != 1) return 2;
    Window window(kWidth, kHeight);
    chart::view::MapView view;
    Walker walker{view, window};
    view.BeginUpdate();
    if (view.Init(&window, chart::view::kMapViewMain) != 1) return 3;
    chart::manager::TMapViewInitialValues values;
    values.centreLat = fit.south / 2 + fit.north / 2;
    values.centreLon = fit.west / 2 + fit.east / 2;
    values.scale = 1000000;
    // The program passes property 65 (SCAMIN applied) as 1 while "scale
    // min" is off, its default; the view's own initial value is 0.
    values.displayParams.values[52].i = 1;
    if (manager.AddView(&view, &values) != 1) return 4;
    view.ShowGeoArea(nrm2deg(fit.south), nrm2deg(fit.west), nrm2deg(fit.north), nrm2deg(fit.east), 1);
    const double goalFirst = GoalFirstMs(cells), goalFinal = GoalFinalMs(cells);
    std::printf("%d cells, a fresh process: cores %u, %s; goals %.0f ms to the first whole picture, %.0f ms to the "
                "final (times in ms; the first line from the process start)\n",
                cells, benchsupport::Cores(), Memory().c_str(), goalFirst, goalFinal);
    // The program's own first draw, from the process start.
    view.EndUpdate(false);
    const Timed opened = walker.WaitFrom(spawnNs, 0, 0, 0);
    double overview = 0;
    GeoPoint centre;
    view.GetView(&overview, &centre.lon, &centre.lat, nullptr, nullptr);
    const GeoPoint start = centre;
    // For a profile of the first steps alone: the fresh walk's first N moves, then the end.
    size_t moves = TheWalk().size();
    if (const char* m = std::getenv("PELVO_WALK_STEPS"); m && std::atoi(m) > 0)
        moves = std::min(moves, static_cast<size_t>(std::atoi(m)));
    // PELVO_WALK_ONLY_BETWEEN=1: the steps between two scales alone, after the first draw.
    const bool onlyBetween = std::getenv("PELVO_WALK_ONLY_BETWEEN") != nullptr;
    if (onlyBetween) moves = 0;
    std::ofstream profiled;
    if (const char* ctl = std::getenv("PELVO_WALK_PERF_CTL"); ctl && *ctl) profiled.open(ctl);
    size_t profiledMove = 0;
    if (const char* n = std::getenv("PELVO_WALK_PERF_STEP"); n && std::atoi(n) > 0)
        profiledMove = static_cast<size_t>(std::atoi(n) - 1);
    // PELVO_WALK_MEMORY_EACH=1: the memory line after every step too.
    const bool memoryEach = std::getenv("PELVO_WALK_MEMORY_EACH") != nullptr;
    for (int round = 0; round < (onlyBetween ? 0 : moves < TheWalk().size() ? 1 : 2); ++round) {
        PrintHeader(round == 0 ? "fresh" : "warm (the same walk again in the same process)");
        std::vector<double> scales;
        std::vector<Timed> steps;
        double scale = overview;
        if (round == 0) {
            PrintLine(0, "the overview (first draw)", overview, opened, 1e9, 1e9);
        } else {
            centre = start;
            scale = overview;
            PrintLine(0, "back to the overview", overview, walker.Step(overview, centre), 1e9, 1e9);
        }
        if (memoryEach) PrintMemory();
        scales.push_back(overview);
        int n = 0;
        for (size_t m = 0; m < moves; ++m) {
            const Move& move = TheWalk()[m];
            switch (move.kind) {
                case Move::Zoom: scale = std::floor(scale * move.factor); break;
                case Move::To: scale = std::floor(overview * move.factor); break;
                case Move::Return: scale = scales[scales.size() - static_cast<size_t>(move.back)]; break;
                case Move::Pan: {
                    int32_t lat = 0, lon = 0;
                    view.ScreenToGeo(kWidth / 2 + move.dx * kWidth / 4, kHeight / 2 + move.dy * kHeight / 4, &lat, &lon);
                    centre = GeoPoint{lon, lat};
                    break;
                }
            }
            // A profile of one step alone: perf record --control
            // fifo:<ctl> -D -1 starts counting at the step and stops after it.
            const bool profile = profiled && round == 0 && m == profiledMove;
            if (profile) profiled << "enable" << std::endl;
            const Timed t = walker.Step(scale, centre);
            if (profile) profiled << "disable" << std::endl;
            // The scale as the view holds it (a return goes to it exactly).
            view.GetView(&scale, nullptr, nullptr, nullptr, nullptr);
            scales.push_back(scale);
            steps.push_back(t);
            PrintLine(++n, move.what, scale, t, goalFirst, goalFinal);
            if (memoryEach) PrintMemory();
        }
        PrintSummary(steps);
        PrintMemory();
        ProbeTrim();
    }
    // The warm step between two scales, as a mariner looks from the
    // overview (A) in to B and back: B is the first of the x1.25 steps in
    // that enters another simplification band (its cells draw from
    // stand-ins at first: A's items do not serve it stretched, each cell
    // has items of its own at each scale). Both drawn just before, untimed
    // (A, the steps in, B), then each step timed with the cells that
    // missed their kept items. After the whole walk, or alone with
    // PELVO_WALK_ONLY_BETWEEN.
    if (moves == TheWalk().size() || onlyBetween) {
        const double a = overview;
        double b = overview;
        walker.Step(a, start);
        for (int in = 0; in < 8; ++in) {
            b = std::floor(b / 1.25);
            if (walker.Step(b, start).standIns > 0) break;
        }
        char title[200];
        std::snprintf(title, sizeof title,
                      "between two scales (A the overview, B 1:%.0f the first step in x1.25 into another band, both "
                      "drawn just before; goal under 150 ms to the final picture, no cell missing its kept items)",
                      b);
        PrintHeader(title);
        std::vector<Timed> steps;
        for (int n = 1; n <= kStepsBetween; ++n) {
            const bool toA = n % 2 == 1;
            // Alone, a profile takes the steps after the first.
            const bool profile = profiled && onlyBetween && n > 1;
            if (profile) profiled << "enable" << std::endl;
            steps.push_back(walker.Step(toA ? a : b, start));
            if (profile) profiled << "disable" << std::endl;
            PrintLine(n, toA ? "B to A (the overview)" : "A to B", toA ? a : b, steps.back(),
                      kGoalBetweenMs, kGoalBetweenMs, true);
        }
        PrintSummary(steps);
        PrintMemory();
        ProbeTrim();
    }
    std::printf("  peak resident %.0f MB\n", PeakMb());
    std::fflush(stdout);
    view.Renderer().StopBackgroundDraw();
    std::_Exit(0);  // the figures are taken; tearing down is not part of them
}

// One line of a run's table as the parent reads it back: the round (0
// fresh, 1 warm), the line's number, what and scale, and its two times.
struct RunLine {
    int round = 0, n = 0;
    std::string what, scale;
    double firstMs = -1, finalMs = -1;
    unsigned long long keptMissed = 0;
};

// The lines of one run's printed tables.
std::vector<RunLine> ParseRun(const std::string& out) {
    std::vector<RunLine> lines;
    int round = -1;
    size_t from = 0;
    while (from < out.size()) {
        size_t to = out.find('\n', from);
        if (to == std::string::npos) to = out.size();
        const std::string line = out.substr(from, to - from);
        from = to + 1;
        if (line.rfind("fresh", 0) == 0) round = 0;
        if (line.rfind("warm", 0) == 0) round = 1;
        if (line.rfind("between", 0) == 0) round = 2;
        int n = -1;
        // "  NN  what ... 1:scale first final ..."
        if (round < 0 || std::sscanf(line.c_str(), " %d ", &n) != 1 || line.size() < 8) continue;
        const size_t at = line.find(" 1:");
        if (at == std::string::npos) continue;
        RunLine r;
        r.round = round;
        r.n = n;
        r.what = line.substr(6, at - 6);
        while (!r.what.empty() && r.what.back() == ' ') r.what.pop_back();
        char scale[32] = {};
        char made[16] = {};
        unsigned long long passes = 0, standIns = 0;
        if (std::sscanf(line.c_str() + at, " %31s %lf %lf %15s %llu %llu %llu/", scale, &r.firstMs, &r.finalMs, made,
                        &passes, &standIns, &r.keptMissed) < 3)
            continue;
        r.scale = scale;
        lines.push_back(std::move(r));
    }
    return lines;
}

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? -1.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double WidestOf(const std::vector<double>& v) { return v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()); }

// Over the runs, per line: the median and the widest of each time.
void PrintAcrossRuns(int cells, const std::vector<std::vector<RunLine>>& runs) {
    if (runs.size() < 2) return;
    const double goalFirst = GoalFirstMs(cells), goalFinal = GoalFinalMs(cells);
    std::printf("%d cells over %zu runs (load now %s): median / widest of the runs, in ms\n", cells, runs.size(),
                LoadAverages().c_str());
    for (int round = 0; round < 3; ++round) {
        const char* titles[] = {"fresh", "warm", "between two scales"};
        if (std::none_of(runs.front().begin(), runs.front().end(), [&](const RunLine& l) { return l.round == round; }))
            continue;
        std::printf("%s\n  %2s  %-34s %-11s %15s %15s\n", titles[round], "#", "step", "scale", "first med/wide",
                    "final med/wide");
        std::vector<double> allFirst, allFinal;
        for (const RunLine& line : runs.front()) {
            if (line.round != round) continue;
            std::vector<double> first, final;
            unsigned long long mostMissed = 0;
            for (const auto& run : runs)
                for (const RunLine& other : run)
                    if (other.round == round && other.n == line.n) {
                        first.push_back(other.firstMs);
                        final.push_back(other.finalMs);
                        mostMissed = std::max(mostMissed, other.keptMissed);
                    }
            if (line.n > 0) {
                allFirst.insert(allFirst.end(), first.begin(), first.end());
                allFinal.insert(allFinal.end(), final.begin(), final.end());
            }
            const double wantFirst = round == 2 ? kGoalBetweenMs : goalFirst;
            const double wantFinal = round == 2 ? kGoalBetweenMs : goalFinal;
            const bool over = line.n > 0 && (MedianOf(first) > wantFirst || MedianOf(final) > wantFinal);
            char missed[48] = "";
            if (round == 2) std::snprintf(missed, sizeof missed, "  kept missed at most %llu", mostMissed);
            std::printf("  %2d  %-34s %-11s %7.0f %7.0f %7.0f %7.0f%s%s\n", line.n, line.what.c_str(),
                        line.scale.c_str(), MedianOf(first), WidestOf(first), MedianOf(final), WidestOf(final),
                        missed, over || (round == 2 && mostMissed > 0) ? "  over goal" : "");
        }
        std::printf("      steps, all runs: first whole picture median %.0f ms, widest %.0f; final picture median "
                    "%.0f ms, widest %.0f\n",
                    MedianOf(allFirst), WidestOf(allFirst), MedianOf(allFinal), WidestOf(allFinal));
    }
    std::fflush(stdout);
}

// The grid of `cells` in `folder` (many-cells layout), made unless there.
std::string GridIn(const fs::path& folder, int cells, GeoRect* fit) {
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
    std::string why;
    const fs::path made = folder / ("made_" + std::to_string(cells));
    if (fs::exists(made)) {
        why = benchview::OpenCellGrid(folder, kDatabase, &db, fit);
    } else {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        why = benchview::MakeCellGrid(folder, kDatabase, kSource, cells, &db, fit);
        if (why.empty()) std::ofstream{made};
    }
    db = nullptr;
    chartkernel::SetChartArea("");
    return why;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 9 && std::string(argv[1]) == "--child") {
        const GeoRect fit{std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
        return Child(argv[2], std::atoi(argv[3]), fit, std::atoll(argv[4]));
    }
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty()) counts.push_back(500);
    int runs = 1;
    if (const char* r = std::getenv("PELVO_WALK_RUNS")) runs = std::max(1, std::atoi(r));
    QTemporaryDir dir;
    const char* kept = std::getenv("PELVO_WALK_AREA");
    const fs::path root = kept && *kept ? fs::path(kept) : fs::path(dir.path().toStdString());
    for (int cells : counts) {
        const fs::path folder = root / ("grid_" + std::to_string(cells));
        const auto start = std::chrono::steady_clock::now();
        GeoRect fit{};
        if (const std::string why = GridIn(folder, cells, &fit); !why.empty()) {
            std::fprintf(stderr, "skipped: %s\n", why.c_str());
            return 0;
        }
        std::printf("set-up: %d copies of %s ready in %.0f s; load %s\n", cells, kSource,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    LoadAverages().c_str());
        std::fflush(stdout);
        std::vector<std::vector<RunLine>> parsed;
        for (int run = 0; run < runs; ++run) {
            const std::string out = benchsupport::RunFresh(
                "/proc/self/exe", {"--child", (folder / "area").string(), std::to_string(cells), "{spawn}",
                                   std::to_string(fit.west), std::to_string(fit.south), std::to_string(fit.east),
                                   std::to_string(fit.north)});
            if (out.empty()) std::fprintf(stderr, "%d cells: run %d failed\n", cells, run + 1);
            std::printf("run %d of %d: %s", run + 1, runs, out.c_str());
            std::fflush(stdout);
            if (!out.empty()) parsed.push_back(ParseRun(out));
        }
        PrintAcrossRuns(cells, parsed);
    }
    return 0;
}
