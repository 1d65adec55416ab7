// The first draw after opening a chart database, each in a fresh process:
// from the chart manager's start (Init opening the database) to the first
// scene of the main view shown, at the cell's compilation scale in a
// 1280 x 1024 window. The parent imports each real set into a database of
// its own, then starts itself once per run (--child) and prints the median,
// the spread and the machine's load. Goal: under 300 ms.
//
//   bench_chart_view_first_draw [runs]

#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/program_folder.h"
#include "tests/support/real_enc_database.h"

extern char** environ;

namespace {

const char* const kSets[] = {"US4MD81M", "US5MD1MC"};

// Wakes the waiting main thread when the view asks for a repaint (after its
// first swap), so that no polling takes processor time from the drawing.
class Window : public chart::view::MapViewWindow {
public:
    chart::view::ClientRect GetClientRect() const override { return chart::view::ClientRect{0, 0, 1280, 1024}; }
    void RequestRepaint() override {
        {
            std::lock_guard lock(mutex);
            repainted = true;
        }
        wake.notify_all();
    }
    std::mutex mutex;
    std::condition_variable wake;
    bool repainted = false;
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One fresh process: prints "<total ms> <manager ms> <attach ms> <processor
// ms> <page faults>", the processor time (all threads, user and system) and
// the faults counted over the same interval.
int Child(const std::string& area, const std::string& name, int32_t lat, int32_t lon, uint32_t scale) {
    int argc = 1;
    char program[] = "first_draw";
    char* argv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    win::SetProgramFolder(area);
    chartkernel::SetChartArea(area);
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    chartkernel::RegisterRenderClasses();
    chart::manager::MapManager manager;
    manager.SetRegistryFile(area + "/Registry.ini");
    if (manager.Init(name) != 1) return 2;
    const double managerMs = Since(start);
    Window window;
    chart::view::MapView view;
    view.BeginUpdate();
    if (view.Init(&window, chart::view::kMapViewMain) != 1) return 3;
    chart::manager::TMapViewInitialValues values;
    values.centreLat = lat;
    values.centreLon = lon;
    values.scale = scale;
    if (manager.AddView(&view, &values) != 1) return 4;
    view.EndUpdate(false);
    const double attachMs = Since(start);
    {
        std::unique_lock lock(window.mutex);
        while (view.Renderer().SwapCount() == 0) window.wake.wait_for(lock, std::chrono::milliseconds(1));
    }
    const double totalMs = Since(start);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    auto secs = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    std::printf("%.1f %.1f %.1f %.1f %ld\n", totalMs, managerMs, attachMs,
                secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime),
                after.ru_minflt - before.ru_minflt);
    std::fflush(stdout);
    view.Renderer().StopBackgroundDraw();
    std::_Exit(0);  // the measurement is taken; tearing down is not part of it
}

std::string Load() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "--child")
        return Child(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                     static_cast<uint32_t>(std::atol(argv[6])));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // $PELVO_FIRST_DRAW_AREA keeps the imported databases there, so that one
    // child can be run by hand (under a profiler) with the printed command.
    QTemporaryDir dir;
    const char* kept = std::getenv("PELVO_FIRST_DRAW_AREA");
    const std::string area = kept && *kept ? std::string(kept) : dir.path().toStdString();
    struct Set {
        std::string name;
        chartkernel::DataSetInfo info;
    };
    std::vector<Set> sets;
    for (const char* set : kSets) {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
        std::map<std::string, chartkernel::DataSetInfo> infos;
        const std::string why = testsupport::ImportRealEncSets(area, set, {set}, &db, &infos);
        if (!why.empty()) {
            std::fprintf(stderr, "skipped: %s\n", why.c_str());
            return 0;
        }
        sets.push_back({set, infos[set]});
    }
    chartkernel::SetChartArea("");
    std::printf("first draw in a fresh process (manager start to first scene), %d runs each\n", runs);
    for (const Set& set : sets) {
        const GeoPoint centre = testsupport::RealEncCentre(set.info);
        std::vector<double> total, manager, attach, cpu, faults;
        for (int run = 0; run < runs; ++run) {
            const std::string lat = std::to_string(centre.lat), lon = std::to_string(centre.lon),
                              scale = std::to_string(set.info.compilationScale);
            std::vector<std::string> args = {"/proc/self/exe", "--child", area, set.name, lat, lon, scale};
            std::vector<char*> raw;
            for (std::string& a : args) raw.push_back(a.data());
            raw.push_back(nullptr);
            int fds[2];
            if (pipe(fds) != 0) return 1;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            pid_t pid = 0;
            if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, raw.data(), environ) != 0) return 1;
            posix_spawn_file_actions_destroy(&actions);
            close(fds[1]);
            std::string out;
            char buffer[256];
            for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
            close(fds[0]);
            int status = 0;
            waitpid(pid, &status, 0);
            double t = 0, m = 0, a = 0, c = 0, f = 0;
            if (std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf", &t, &m, &a, &c, &f) != 5) {
                std::fprintf(stderr, "%s: run %d failed (status %d)\n", set.name.c_str(), run, status);
                continue;
            }
            total.push_back(t);
            manager.push_back(m);
            attach.push_back(a);
            cpu.push_back(c);
            faults.push_back(f);
        }
        if (kept && *kept)
            std::printf("one run: %s --child %s %s %d %d %u\n", argv[0], area.c_str(), set.name.c_str(), centre.lat,
                        centre.lon, set.info.compilationScale);
        if (total.empty()) continue;
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf(
            "%s 1:%u: median %.0f ms (min %.0f, max %.0f; manager open %.0f, view attached %.0f; processor %.0f ms, "
            "%.0f page faults) load %s\n",
            set.name.c_str(), set.info.compilationScale, median(total), *std::min_element(total.begin(), total.end()),
            *std::max_element(total.begin(), total.end()), median(manager), median(attach), median(cpu), median(faults),
            Load().c_str());
    }
    return 0;
}
