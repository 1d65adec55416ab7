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
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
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

class Window : public chart::view::MapViewWindow {
public:
    chart::view::ClientRect GetClientRect() const override { return chart::view::ClientRect{0, 0, 1280, 1024}; }
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One fresh process: prints "<total ms> <manager ms> <attach ms>".
int Child(const std::string& area, const std::string& name, int32_t lat, int32_t lon, uint32_t scale) {
    int argc = 1;
    char program[] = "first_draw";
    char* argv[] = {program, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    win::SetProgramFolder(area);
    chartkernel::SetChartArea(area);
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
    while (view.Renderer().SwapCount() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::printf("%.1f %.1f %.1f\n", Since(start), managerMs, attachMs);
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
    QTemporaryDir dir;
    const std::string area = dir.path().toStdString();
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
        std::vector<double> total, manager, attach;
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
            double t = 0, m = 0, a = 0;
            if (std::sscanf(out.c_str(), "%lf %lf %lf", &t, &m, &a) != 3) {
                std::fprintf(stderr, "%s: run %d failed (status %d)\n", set.name.c_str(), run, status);
                continue;
            }
            total.push_back(t);
            manager.push_back(m);
            attach.push_back(a);
        }
        if (total.empty()) continue;
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("%s 1:%u: median %.0f ms (min %.0f, max %.0f; manager open %.0f, view attached %.0f) load %s\n",
                    set.name.c_str(), set.info.compilationScale, median(total),
                    *std::min_element(total.begin(), total.end()), *std::max_element(total.begin(), total.end()),
                    median(manager), median(attach), Load().c_str());
    }
    return 0;
}
